// The round's order through the main window, with everything on: the order's
// window open beside the fight, a party of four, the players' second screen,
// the combat store recording every command and note. Each change of the
// order and "Siguiente" are timed on the window's thread (the core's rule,
// the window's redraw, the views, the journal's note); "Otro Asalto" against
// the same command in a window whose order was never opened.
#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/entorno_ventanas.h"
#include "bench/grupo_combate.h"
#include "bench/medicion.h"
#include "ui/base/panel_texto.h"
#include "ui/principal/interfaz.h"
#include "diario/almacen.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/ventana_orden.h"
#include "ui/vistas/vista_jugadores.h"

using namespace quelvard;

namespace {

constexpr int lote = 256;

struct Ventana {
    QTemporaryDir combates;
    TInterfazPrincipal w{proveedorReal()};
    PanelTexto* panel = w.findChild<PanelTexto*>(QStringLiteral("PanelEnemigo1"));

    explicit Ventana(bool conOrden) {
        if (panel == nullptr || !combates.isValid()) std::abort();
        w.setGestorDiario(new GestorDiario(combates.path(), &w));
        w.show();
        banco::esperarMostrada(w);
        w.setPartida({{"Brena", 12, 5, 70}, {"Tork", 17, 3, 85}, {"Lis", 1, 2, 60}, {"Mara", 5, 0, 55}});
        w.Ver_VistaJugadoresClick();
        banco::esperarMostrada(*w.vistaJugadores());
        w.findChild<QToolButton*>(QStringLiteral("BotonEnemigo1"))->click();
        reiniciar();
        if (conOrden) {
            w.Ver_OrdenClick();
            banco::esperarMostrada(*w.ventanaOrden());
        }
        QCoreApplication::processEvents();
    }
    void reiniciar() {
        w.estado().pilaDeshacer.vaciar();
        w.estado().pilaRehacer.vaciar();
        guardarEstado(w.estado());
        w.grupo() = banco::grupoDeCombate();
        w.mostrarGrupo();
        QCoreApplication::processEvents();
    }
    // Every line pending again, as a new round leaves it (not timed).
    void otraRonda() {
        GeneradorTiradas g(1);
        nuevoAsaltoOrden(w.ordenAsalto(), IniciativaSiguiente::Mantener, ReglaIniciativa::D10, g, w.grupo());
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Ventana> conOrden, sinOrden;

Ventana& ventana(bool orden) {
    auto& v = orden ? conOrden : sinOrden;
    if (!v) v = std::make_unique<Ventana>(orden);
    return *v;
}

void BM_OrdenUpdate(benchmark::State& state) {
    Ventana& v = ventana(true);
    for (auto _ : state) {
        v.panel->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OrdenUpdate);

void BM_OrdenSiguiente(benchmark::State& state) {
    Ventana& v = ventana(true);
    v.otraRonda();
    for (auto _ : state) {
        if (lineaActual(v.w.ordenAsalto()) == nullptr) {
            state.PauseTiming();
            v.otraRonda();
            state.ResumeTiming();
        }
        v.w.Orden_SiguienteClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OrdenSiguiente);

// An initiative typed into the order's table: the line moves, the rows follow.
void BM_OrdenIniciativa(benchmark::State& state) {
    Ventana& v = ventana(true);
    QTableWidget* tabla = v.w.ventanaOrden()->tabla();
    int i = 0;
    for (auto _ : state) {
        const int fila = i % tabla->rowCount();
        tabla->item(fila, 3)->setText(QString::number(1 + (i * 7) % 20));
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_OrdenIniciativa);

// A declaration chosen in a line's list.
void BM_OrdenDeclaracion(benchmark::State& state) {
    Ventana& v = ventana(true);
    QTableWidget* tabla = v.w.ventanaOrden()->tabla();
    int i = 0;
    for (auto _ : state) {
        static const QString fases[] = {QStringLiteral("Conjuros"), QStringLiteral("Proyectiles"),
                                        QStringLiteral("Movimiento"), QStringLiteral("Cuerpo a cuerpo")};
        // What the declaration's list writes into its cell.
        tabla->item(i % tabla->rowCount(), 2)->setText(fases[(i / tabla->rowCount()) % 4]);
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_OrdenDeclaracion);

void medirOtroAsalto(benchmark::State& state, bool orden) {
    Ventana& v = ventana(orden);
    v.reiniciar();
    int i = 0;
    for (auto _ : state) {
        v.w.BotonEndAsaltoClick();
        QCoreApplication::processEvents();
        if (++i % lote == 0) {
            state.PauseTiming();
            v.reiniciar();
            state.ResumeTiming();
        }
    }
}
void BM_OtroAsaltoSinOrden(benchmark::State& state) { medirOtroAsalto(state, false); }
BENCHMARK(BM_OtroAsaltoSinOrden);
void BM_OtroAsaltoConOrden(benchmark::State& state) { medirOtroAsalto(state, true); }
BENCHMARK(BM_OtroAsaltoConOrden);

// ---- A long fight ----

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// "Siguiente" `veces` times through the window, each with the events it
// brings, a new round (not timed) whenever every line has acted: each one's
// microseconds.
std::vector<double> siguienteVeces(Ventana& v, int veces) {
    std::vector<double> r;
    QElapsedTimer reloj;
    for (int i = 0; i < veces; ++i) {
        if (lineaActual(v.w.ordenAsalto()) == nullptr) v.otraRonda();
        reloj.start();
        v.w.Orden_SiguienteClick();
        QCoreApplication::processEvents();
        r.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1000);
    }
    return r;
}

// "Siguiente" with 100 and with 10 000 entries of the fight behind it in the
// journal and the store, all of them its own notes: what the order costs
// must not grow with the evening.
int aLoLargo() {
    Ventana v(true);
    auto entradas = [&] { return v.w.gestorDiario()->almacen()->ultimaEntrada(); };
    double corto = 0;
    for (const std::int64_t tam : {std::int64_t{100}, std::int64_t{10000}}) {
        while (entradas() < tam) siguienteVeces(v, 1);
        const double m = mediana(siguienteVeces(v, 500));
        if (tam == 100) {
            corto = m;
            continue;
        }
        banco::imprimirFila("Orden del asalto: Siguiente con 10000 entradas en el diario (todo abierto)", banco::micros(m),
                            "lo mismo con 100 entradas", banco::micros(corto), m / corto, "\u2264 1.2\u00d7",
                            m / corto <= 1.2);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    if (!banco::prepararVentanas(carpeta)) return 1;
    int argumentosQt = 1;
    QApplication aplicacion(argumentosQt, argv);
    if (argc > 1 && std::string_view(argv[1]) == "--a-lo-largo") return aLoLargo();
    const auto tiempos = banco::ejecutar(argc, argv);
    constexpr double unMs = 1000;
    const std::string suelo = "update() del panel + eventos";
    const std::vector<banco::Relacion> filas = {
        {"Orden del asalto: Siguiente (todo abierto, con el diario)", "BM_OrdenSiguiente", "BM_OrdenUpdate", suelo, 0,
         unMs},
        {"Orden del asalto: teclear una iniciativa (todo abierto, con el diario)", "BM_OrdenIniciativa",
         "BM_OrdenUpdate", suelo, 0, unMs},
        {"Orden del asalto: elegir una declaraci\u00f3n (todo abierto, con el diario)", "BM_OrdenDeclaracion",
         "BM_OrdenUpdate", suelo, 0, unMs},
        {"Ventana: Otro Asalto, con el orden del asalto abierto", "BM_OtroAsaltoConOrden", "BM_OtroAsaltoSinOrden",
         "la misma orden sin el orden abierto", 1.2, unMs},
    };
    banco::imprimirFilas(tiempos, filas);
    conOrden.reset();
    sinOrden.reset();
    return 0;
}
