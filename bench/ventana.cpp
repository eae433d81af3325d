// The combat commands through the main window (handler, then the events that
// repaint what changed), on the offscreen platform; start-up; memory.
//
//   bench_ventana [Google Benchmark flags]  the timings and their table rows
//   bench_ventana --arranque                start-up against an empty QMainWindow
//   bench_ventana --memoria                 resident size after start-up
// Internal modes, each run in a fresh process by the two above:
//   --frio completo | --frio vacio          microseconds to the first shown window
//   --memoria-vacia                         resident size with an empty window
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/entorno_ventanas.h"
#include "bench/grupo_combate.h"
#include "bench/medicion.h"
#include "model/importacion_tablas.h"
#include "ui/principal/arranque.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/principal/interfaz.h"
#include "ui/principal/panel_probabilidades.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/panel_texto.h"
#include "ui/ventanas/splash.h"
#include "ui/vistas/vista_jugadores.h"

using namespace quelvard;

namespace {

constexpr int lote = 512;

// ---- Start-up ----

// The start-up sequence of the program up to the first shown main window,
// without the splash's minimum time (its timer is never started).
struct Arranque {
    std::unique_ptr<TInterfazPrincipal> principal;
    QPointer<TSplashForm> splash;
    // Microseconds of each step: the main window (its FormCreate loads the
    // tables), the splash, the other windows, showing the main window.
    double pasos[4] = {};

    double medir() {
        QElapsedTimer reloj;
        reloj.start();
        auto marca = [&, antes = qint64{0}](int paso) mutable {
            const qint64 ahora = reloj.nsecsElapsed();
            pasos[paso] = static_cast<double>(ahora - antes) / 1000;
            antes = ahora;
        };
        principal = std::make_unique<TInterfazPrincipal>(proveedorReal());
        marca(0);
        splash = new TSplashForm();
        marca(1);
        principal->setDiagSalir(new TDiagSalir(principal.get()));
        crearOtrasVentanas(*principal);
        marca(2);
        principal->show();
        banco::esperarMostrada(*principal);
        marca(3);
        return static_cast<double>(reloj.nsecsElapsed()) / 1000;
    }
    ~Arranque() {
        delete splash.data();
        principal.reset();
        QCoreApplication::processEvents();
    }
};

double ventanaVacia() {
    QElapsedTimer reloj;
    reloj.start();
    auto w = std::make_unique<QMainWindow>();
    w->show();
    banco::esperarMostrada(*w);
    const double us = static_cast<double>(reloj.nsecsElapsed()) / 1000;
    w.reset();
    QCoreApplication::processEvents();
    return us;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int arranque() {
    constexpr int veces = 7;
    // In this process, after one window has paid Qt's first-window costs,
    // alternating so both see the same machine.
    cargarTraduccion(*qApp);
    ventanaVacia();
    std::vector<double> completo, vacio, pasos[4];
    for (int i = 0; i < veces; ++i) {
        vacio.push_back(ventanaVacia());
        Arranque a;
        completo.push_back(a.medir());
        for (int p = 0; p < 4; ++p) pasos[p].push_back(a.pasos[p]);
    }
    const double c = mediana(completo), v = mediana(vacio);
    banco::imprimirFila("Arranque hasta la ventana principal mostrada (mismo proceso)", banco::micros(c),
                        "QMainWindow vac\u00eda construida y mostrada", banco::micros(v), c / v, "\u2264 1.5\u00d7",
                        c / v <= 1.5);
    const char* nombres[4] = {"construir la ventana principal (con cargarTablas)", "crear el splash",
                              "crear las otras ventanas", "mostrar la ventana principal"};
    for (int p = 0; p < 4; ++p)
        banco::imprimirFila(std::string("\u2003de ello: ") + nombres[p], banco::micros(mediana(pasos[p])), "",
                            "", 0, "", true);
    // Each in a fresh process: what the user waits for, Qt's first window included.
    std::vector<double> completoFrio, vacioFrio;
    for (int i = 0; i < 5; ++i) {
        completoFrio.push_back(banco::enProcesoNuevo("--frio completo"));
        vacioFrio.push_back(banco::enProcesoNuevo("--frio vacio"));
    }
    const double cf = mediana(completoFrio), vf = mediana(vacioFrio);
    banco::imprimirFila("Arranque hasta la ventana principal mostrada (proceso nuevo)", banco::micros(cf),
                        "QMainWindow vac\u00eda en un proceso nuevo", banco::micros(vf), cf / vf, "", true);
    return 0;
}

int frio(std::string_view que) {
    double us;
    if (que == "completo") {
        QElapsedTimer reloj;
        reloj.start();
        cargarTraduccion(*qApp);
        Arranque a;
        a.medir();
        us = static_cast<double>(reloj.nsecsElapsed()) / 1000;
    } else {
        us = ventanaVacia();
    }
    std::printf("%.1f\n", us);
    return 0;
}

int memoria() {
    cargarTraduccion(*qApp);
    Arranque a;
    a.medir();
    const double rss = static_cast<double>(banco::memoriaResidente());
    const double vacia = banco::enProcesoNuevo("--memoria-vacia");
    auto mib = [](double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.1f MiB", b / (1024 * 1024));
        return std::string(texto);
    };
    banco::imprimirFila("Memoria residente tras el arranque (VmRSS)", mib(rss),
                        "proceso con una QMainWindow vac\u00eda mostrada", mib(vacia), rss / vacia, "", true);
    return 0;
}

int memoriaVacia() {
    auto w = std::make_unique<QMainWindow>();
    w->show();
    banco::esperarMostrada(*w);
    std::printf("%lld\n", banco::memoriaResidente());
    return 0;
}

// ---- Commands through the window ----

using banco::grupoDeCombate;

// One main window for every benchmark, enemy 1 selected, a group open.
struct Ventana {
    TInterfazPrincipal w{proveedorReal()};
    PanelTexto* panel = w.findChild<PanelTexto*>(QStringLiteral("PanelEnemigo1"));
    LibroPaginas* paginas = w.findChild<LibroPaginas*>(QStringLiteral("LibroArmas"));

    Ventana() {
        if (panel == nullptr || paginas == nullptr) std::abort();
        w.show();
        banco::esperarMostrada(w);
        w.findChild<QToolButton*>(QStringLiteral("BotonEnemigo1"))->click();
        w.findChild<CampoNumerico*>(QStringLiteral("EditResultado"))->setValor(120);
        w.findChild<CampoNumerico*>(QStringLiteral("EditCritico"))->setValor(57);
        reiniciar();
    }
    // The players' view open (made on first use) or closed: each benchmark
    // says which, since the repetitions of all of them run shuffled together.
    void vista(bool abierta) {
        if (abierta) {
            if (w.vistaJugadores() == nullptr || !w.vistaJugadores()->isVisible()) {
                w.Ver_VistaJugadoresClick();
                banco::esperarMostrada(*w.vistaJugadores());
            }
        } else if (w.vistaJugadores() != nullptr && w.vistaJugadores()->isVisible()) {
            w.vistaJugadores()->hide();
            QCoreApplication::processEvents();
        }
    }
    // The panel "Probabilidades" shown or hidden, as vista() does for the view.
    void probabilidades(bool abierto) {
        if (abierto != w.probabilidadesVisibles()) w.Ver_ProbabilidadesClick();
        QCoreApplication::processEvents();
    }
    // The group as opened, only the start-up snapshot left.
    void reiniciar() {
        w.estado().pilaDeshacer.vaciar();
        w.estado().pilaRehacer.vaciar();
        guardarEstado(w.estado());
        w.grupo() = grupoDeCombate();
        w.mostrarGrupo();
        QCoreApplication::processEvents();
    }
};

// Made on first use and destroyed by comandos(), while the application lives.
std::unique_ptr<Ventana> unicaVentana;

Ventana& ventana() {
    if (!unicaVentana) unicaVentana = std::make_unique<Ventana>();
    return *unicaVentana;
}

template <typename Orden>
void medirVentana(benchmark::State& state, Orden orden, bool conVista = false, bool conProbabilidades = false) {
    Ventana& v = ventana();
    v.vista(conVista);
    v.probabilidades(conProbabilidades);
    v.reiniciar();
    int i = 0;
    for (auto _ : state) {
        orden(v, i);
        QCoreApplication::processEvents();
        if (++i % lote == 0) {
            state.PauseTiming();
            v.reiniciar();
            state.ResumeTiming();
        }
    }
}

void BM_VentanaUpdate(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.panel->update(); });
}
BENCHMARK(BM_VentanaUpdate);

void BM_VentanaAtacar(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonAtacarClick(); });
}
BENCHMARK(BM_VentanaAtacar);

void BM_VentanaCritico(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonCriticoClick(); });
}
BENCHMARK(BM_VentanaCritico);

void BM_VentanaOtroAsalto(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonEndAsaltoClick(); });
}
BENCHMARK(BM_VentanaOtroAsalto);

void BM_VentanaAjustePV(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int i) { v.w.aplicarValor(QStringLiteral("PV"), 150 + i % 50); });
}
BENCHMARK(BM_VentanaAjustePV);

void BM_VentanaPagina(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int i) { v.paginas->setCurrentIndex((i + 1) % numPaginasArma); });
}
BENCHMARK(BM_VentanaPagina);

// The same commands with the players' view open on a second screen: its
// cards follow every change.
void BM_VentanaAtacarConVista(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonAtacarClick(); }, true);
}
BENCHMARK(BM_VentanaAtacarConVista);

void BM_VentanaOtroAsaltoConVista(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonEndAsaltoClick(); }, true);
}
BENCHMARK(BM_VentanaOtroAsaltoConVista);

// The same commands with the panel "Probabilidades" open: after each one it
// works the figures out again and shows them, in the same events.
void BM_VentanaAtacarConProbabilidades(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonAtacarClick(); }, false, true);
}
BENCHMARK(BM_VentanaAtacarConProbabilidades);

void BM_VentanaOtroAsaltoConProbabilidades(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int) { v.w.BotonEndAsaltoClick(); }, false, true);
}
BENCHMARK(BM_VentanaOtroAsaltoConProbabilidades);

void BM_VentanaPaginaConProbabilidades(benchmark::State& state) {
    medirVentana(state, [](Ventana& v, int i) { v.paginas->setCurrentIndex((i + 1) % numPaginasArma); }, false, true);
}
BENCHMARK(BM_VentanaPaginaConProbabilidades);

// The panel's own work for one change of what the attack reads (here the BO
// typed in it, another every time): the figures worked out, the texts that
// changed set and the panel repainted.
void BM_VentanaRecalcularProbabilidades(benchmark::State& state) {
    medirVentana(
        state,
        [](Ventana& v, int i) {
            auto* bo = v.w.panelProbabilidades()->findChild<CampoNumerico*>(QStringLiteral("ProbabilidadesBO"));
            bo->setValor(40 + i % 60);
        },
        false, true);
}
BENCHMARK(BM_VentanaRecalcularProbabilidades);

// The worst case for the view: every one of its eight cards changes its words.
// Two groups presented in turn, as opening files one after the other does.
void medirOchoTarjetas(benchmark::State& state, bool conVista) {
    TipoGrupo malheridos = grupoDeCombate();
    for (int n = 1; n <= numEnemigos; ++n) {
        malheridos[n].pv = malheridos[n].pvMax / 10;
        malheridos[n].asaltosAturdido = 2;
    }
    medirVentana(
        state,
        [&](Ventana& v, int i) {
            v.w.grupo() = i % 2 == 0 ? malheridos : grupoDeCombate();
            v.w.mostrarGrupo();
        },
        conVista);
}

void BM_VentanaOchoTarjetas(benchmark::State& state) { medirOchoTarjetas(state, false); }
BENCHMARK(BM_VentanaOchoTarjetas);

void BM_VentanaOchoTarjetasConVista(benchmark::State& state) { medirOchoTarjetas(state, true); }
BENCHMARK(BM_VentanaOchoTarjetasConVista);

// Undo and redo walk `lote` snapshots taken by "Otro Asalto"; refilling is not timed.
void medirDeshacer(benchmark::State& state, bool conVista, bool conProbabilidades = false) {
    Ventana& v = ventana();
    v.vista(conVista);
    v.probabilidades(conProbabilidades);
    v.reiniciar();
    for (int i = 0; i < lote; ++i) v.w.BotonEndAsaltoClick();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!puedeDeshacer(v.w.estado())) {
            state.PauseTiming();
            while (puedeRehacer(v.w.estado())) v.w.Editar_RehacerClick();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        v.w.Editar_DeshacerClick();
        QCoreApplication::processEvents();
    }
}

void BM_VentanaDeshacer(benchmark::State& state) { medirDeshacer(state, false); }
BENCHMARK(BM_VentanaDeshacer);

void BM_VentanaDeshacerConProbabilidades(benchmark::State& state) { medirDeshacer(state, false, true); }
BENCHMARK(BM_VentanaDeshacerConProbabilidades);

void BM_VentanaDeshacerConVista(benchmark::State& state) { medirDeshacer(state, true); }
BENCHMARK(BM_VentanaDeshacerConVista);

void BM_VentanaRehacer(benchmark::State& state) {
    Ventana& v = ventana();
    v.vista(false);
    v.probabilidades(false);
    v.reiniciar();
    for (int i = 0; i < lote; ++i) v.w.BotonEndAsaltoClick();
    while (puedeDeshacer(v.w.estado())) v.w.Editar_DeshacerClick();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!puedeRehacer(v.w.estado())) {
            state.PauseTiming();
            while (puedeDeshacer(v.w.estado())) v.w.Editar_DeshacerClick();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        v.w.Editar_RehacerClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_VentanaRehacer);

int comandos(int argc, char** argv) {
    const auto tiempos = banco::ejecutar(argc, argv);
    constexpr double unMs = 1000;
    const std::string suelo = "update() del panel + eventos";
    const std::string sinVista = "la misma orden con la vista cerrada";
    const std::string sinPanel = "la misma orden con el panel cerrado";
    const std::vector<banco::Relacion> filas = {
        {"Ventana: Atacar", "BM_VentanaAtacar", "BM_VentanaUpdate", suelo, 0, unMs},
        {"Ventana: Tirar Cr\u00edtico", "BM_VentanaCritico", "BM_VentanaUpdate", suelo, 0, unMs},
        {"Ventana: Otro Asalto", "BM_VentanaOtroAsalto", "BM_VentanaUpdate", suelo, 0, unMs},
        {"Ventana: Modificar puntos de vida (aplicarValor)", "BM_VentanaAjustePV", "BM_VentanaUpdate", suelo, 0,
         unMs},
        {"Ventana: Deshacer", "BM_VentanaDeshacer", "BM_VentanaUpdate", suelo, 0, unMs},
        {"Ventana: Rehacer", "BM_VentanaRehacer", "BM_VentanaUpdate", suelo, 0, unMs},
        {"Ventana: otra p\u00e1gina de arma", "BM_VentanaPagina", "BM_VentanaUpdate", suelo, 0, unMs},
        // What the players' view adds: against the same command with the view closed.
        {"Ventana: Atacar, con la vista de jugadores abierta", "BM_VentanaAtacarConVista", "BM_VentanaAtacar",
         sinVista, 1.2, unMs},
        {"Ventana: Otro Asalto, con la vista de jugadores abierta", "BM_VentanaOtroAsaltoConVista",
         "BM_VentanaOtroAsalto", sinVista, 1.2, unMs},
        {"Ventana: Deshacer, con la vista de jugadores abierta", "BM_VentanaDeshacerConVista", "BM_VentanaDeshacer",
         sinVista, 1.2, unMs},
        {"Ventana: presentar otro grupo (cambian las ocho tarjetas), con la vista abierta",
         "BM_VentanaOchoTarjetasConVista", "BM_VentanaOchoTarjetas", sinVista, 0, unMs},
        // What the panel "Probabilidades" costs: its own work for one change, and
        // the commands with it open against the same commands with it closed.
        {"Ventana: recalcular y mostrar el panel Probabilidades (otra BO)", "BM_VentanaRecalcularProbabilidades",
         "BM_VentanaUpdate", suelo, 0, 300},
        {"Ventana: Atacar, con el panel Probabilidades abierto", "BM_VentanaAtacarConProbabilidades",
         "BM_VentanaAtacar", sinPanel, 1.2, unMs},
        {"Ventana: Otro Asalto, con el panel Probabilidades abierto", "BM_VentanaOtroAsaltoConProbabilidades",
         "BM_VentanaOtroAsalto", sinPanel, 1.2, unMs},
        {"Ventana: Deshacer, con el panel Probabilidades abierto", "BM_VentanaDeshacerConProbabilidades",
         "BM_VentanaDeshacer", sinPanel, 1.2, unMs},
        {"Ventana: otra p\u00e1gina de arma, con el panel Probabilidades abierto", "BM_VentanaPaginaConProbabilidades",
         "BM_VentanaPagina", sinPanel, 1.2, unMs},
    };
    banco::imprimirFilas(tiempos, filas);
    unicaVentana.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view modo = argc > 1 ? argv[1] : "";
    QTemporaryDir carpeta;
    if (!banco::prepararVentanas(carpeta)) return 1;

    int argumentosQt = 1;
    QApplication aplicacion(argumentosQt, argv);
    if (modo == "--arranque") return arranque();
    if (modo == "--frio" && argc > 2) return frio(argv[2]);
    if (modo == "--memoria") return memoria();
    if (modo == "--memoria-vacia") return memoriaVacia();
    return comandos(argc, argv);
}
