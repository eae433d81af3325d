// The cost of the combat store on every command: the same command with and
// without recording it, on the core and through the main window, and the
// memory a long fight takes with the store (older snapshots on disk) and
// without it (every snapshot in memory), and the memory its recovery takes.
//
//   bench_diario [Google Benchmark flags]  the timings and their table rows
//   bench_diario --memoria                 memory per command, each way in a fresh process,
//                                            the check of a long unfinished fight, and the
//                                            size of the write-ahead log over 20 000 fast commands
// Internal modes: --memoria-orden con|sin    bytes of resident memory per attack
//                 --escribir-combate ARCHIVO  an unfinished fight of 20 000 attacks
//                 --memoria-recuperacion ARCHIVO acotada|entera
//                                             peak bytes per command of recovering it
//                 --medir-log maximo|quieto   the log's largest size during 20 000 attacks
//                                             recorded as fast as they come, or its size
//                                             once the console has been still 3 s
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/entorno_ventanas.h"
#include "bench/grupo_combate.h"
#include "bench/medicion.h"
#include "diario/diario.h"
#include "files/archivo_grupo.h"
#include "model/importacion_tablas.h"
#include "ui/base/campo_numerico.h"
#include "ui/principal/interfaz.h"
#include "ui/base/panel_texto.h"
#include "ui/servicios/gestor_diario.h"

using namespace quelvard;

namespace {

constexpr int lote = 512;
QTemporaryDir* datos = nullptr;  // the databases of the run

QString carpetaNueva() {
    static int n = 0;
    return datos->filePath(QStringLiteral("combates-%1").arg(++n));
}

// ---- Core: the attack alone, and the attack recorded ----

struct Nucleo {
    std::unique_ptr<TablasCombate> tablas = cargarTablas(proveedorReal());
    EstadoConsola c;
    EstadoMesa mesa;
    std::unique_ptr<DiarioCombate> diario;
    OrdenAtaque orden;
    std::string archivo;

    explicit Nucleo(bool conDiario) {
        iniciarConsola(c);
        orden.tirada = 120;
        orden.enemigo = 1;
        mesa.seleccion = 1;
        if (conDiario) {
            // As the program records: the log synced and cut back on a thread of its own.
            ErrorAlmacen error;
            archivo = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
            auto almacen = AlmacenCombate::abrir(archivo, error);
            if (!almacen) std::abort();
            diario = std::make_unique<DiarioCombate>(std::move(almacen));
            diario->comenzar(c, mesa, 0);
        }
        reiniciar();
    }
    void reiniciar() {
        c.pilaDeshacer.vaciar();
        c.pilaRehacer.vaciar();
        guardarEstado(c);
        c.grupo = banco::grupoDeCombate();
        mostrarGrupo(c.grupo, c.asalto);
        if (diario) {
            EntradaDiario e = entradaGrupo("Generar Grupo", {}, c.grupo);
            diario->anotar(c, mesa, e);
        }
    }
    void atacar() {
        const ResultadoAtaqueOrden r = quelvard::atacar(c, tablas->tablaActiva, orden);
        if (diario) {
            EntradaDiario e = entradaAtaque(orden, r);
            diario->anotar(c, mesa, e);
        }
        benchmark::DoNotOptimize(r);
    }
};

template <bool ConDiario>
void BM_NucleoAtacar(benchmark::State& state) {
    Nucleo n(ConDiario);
    int i = 0;
    for (auto _ : state) {
        n.atacar();
        if (++i % lote == 0) {
            state.PauseTiming();
            n.reiniciar();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NucleoAtacar<false>)->Name("BM_NucleoAtacarSin");
BENCHMARK(BM_NucleoAtacar<true>)->Name("BM_NucleoAtacarCon");

// ---- Through the window ----

struct Ventana {
    TInterfazPrincipal w{proveedorReal()};

    explicit Ventana(bool conDiario) {
        if (conDiario) w.setGestorDiario(new GestorDiario(carpetaNueva(), &w));
        w.show();
        banco::esperarMostrada(w);
        w.findChild<QToolButton*>(QStringLiteral("BotonEnemigo1"))->click();
        w.findChild<CampoNumerico*>(QStringLiteral("EditResultado"))->setValor(120);
        reiniciar();
    }
    // The group as generated; undo leads back to it.
    void reiniciar() {
        while (puedeDeshacer(w.estado())) w.Editar_DeshacerClick();
        w.grupo() = banco::grupoDeCombate();
        w.mostrarGrupo();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Ventana> ventanas[2];

Ventana& ventana(bool conDiario) {
    auto& v = ventanas[conDiario ? 1 : 0];
    if (!v) v = std::make_unique<Ventana>(conDiario);
    return *v;
}

template <bool ConDiario, typename Orden>
void medirVentana(benchmark::State& state, Orden orden) {
    Ventana& v = ventana(ConDiario);
    v.reiniciar();
    int i = 0;
    for (auto _ : state) {
        orden(v);
        QCoreApplication::processEvents();
        if (++i % lote == 0) {
            state.PauseTiming();
            v.reiniciar();
            state.ResumeTiming();
        }
    }
}

template <bool ConDiario>
void BM_VentanaAtacar(benchmark::State& state) {
    medirVentana<ConDiario>(state, [](Ventana& v) { v.w.BotonAtacarClick(); });
}
BENCHMARK(BM_VentanaAtacar<false>)->Name("BM_VentanaAtacarSin");
BENCHMARK(BM_VentanaAtacar<true>)->Name("BM_VentanaAtacarCon");

template <bool ConDiario>
void BM_VentanaOtroAsalto(benchmark::State& state) {
    medirVentana<ConDiario>(state, [](Ventana& v) { v.w.BotonEndAsaltoClick(); });
}
BENCHMARK(BM_VentanaOtroAsalto<false>)->Name("BM_VentanaOtroAsaltoSin");
BENCHMARK(BM_VentanaOtroAsalto<true>)->Name("BM_VentanaOtroAsaltoCon");

// Undo walks `lote` snapshots taken by "Otro Asalto": with the store, all but
// the newest 64 are read back from it.
template <bool ConDiario>
void BM_VentanaDeshacer(benchmark::State& state) {
    Ventana& v = ventana(ConDiario);
    v.reiniciar();
    auto llenar = [&] {
        v.reiniciar();
        for (int i = 0; i < lote; ++i) v.w.BotonEndAsaltoClick();
        QCoreApplication::processEvents();
    };
    llenar();
    for (auto _ : state) {
        if (!puedeDeshacer(v.w.estado()) || v.w.estado().pilaDeshacer.getTamanyo() < 3) {
            state.PauseTiming();
            llenar();
            state.ResumeTiming();
        }
        v.w.Editar_DeshacerClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_VentanaDeshacer<false>)->Name("BM_VentanaDeshacerSin");
BENCHMARK(BM_VentanaDeshacer<true>)->Name("BM_VentanaDeshacerCon");

int comandos(int argc, char** argv) {
    const auto tiempos = banco::ejecutar(argc, argv);
    constexpr double unMs = 1000;
    const std::vector<banco::Relacion> filas = {
        {"N\u00facleo: Diario y recuperaci\u00f3n por orden (Atacar anotado)", "BM_NucleoAtacarCon",
         "BM_NucleoAtacarSin", "Atacar sin diario", 0, 0},
        {"Ventana: Diario y recuperaci\u00f3n por orden (Atacar)", "BM_VentanaAtacarCon", "BM_VentanaAtacarSin",
         "Atacar sin diario", 0, unMs},
        {"Ventana: Diario y recuperaci\u00f3n por orden (Otro Asalto)", "BM_VentanaOtroAsaltoCon",
         "BM_VentanaOtroAsaltoSin", "Otro Asalto sin diario", 0, unMs},
        {"Ventana: Diario y recuperaci\u00f3n por orden (Deshacer, le\u00eddo del diario)",
         "BM_VentanaDeshacerCon", "BM_VentanaDeshacerSin", "Deshacer sin diario", 0, unMs},
    };
    banco::imprimirFilas(tiempos, filas);
    ventanas[0].reset();
    ventanas[1].reset();
    return 0;
}

// ---- Memory ----

constexpr int ataquesMemoria = 20000;

// Resident bytes per attack over a long fight, after a warm-up.
int memoriaOrden(std::string_view como) {
    Ventana v(como == "con");
    for (int i = 0; i < 2 * GestorDiario::instantaneasEnMemoria + 100; ++i) v.w.BotonAtacarClick();
    QCoreApplication::processEvents();
    const long long antes = banco::memoriaResidente();
    for (int i = 0; i < ataquesMemoria; ++i) {
        // Hit points to spare, so every attack changes the group.
        if (i % 256 == 0) v.w.grupo()[1].pv = 1000000;
        v.w.BotonAtacarClick();
        if (i % 64 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    std::printf("%.1f\n", static_cast<double>(banco::memoriaResidente() - antes) / ataquesMemoria);
    return 0;
}

// ---- Recovery ----

constexpr int ordenesRecuperacion = 20000;

// A fight of `ordenesRecuperacion` attacks in `archivo`, left unfinished;
// prints 0 when it is all written.
int escribirCombate(const char* archivo) {
    Nucleo n(false);
    OpcionesAlmacen opciones;
    opciones.sincronizarEnSegundoPlano = false;
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, opciones);
    bool bien = almacen != nullptr;
    if (bien) {
        DiarioCombate diario(std::move(almacen));
        bien = diario.comenzar(n.c, n.mesa, 0) == DiarioCombate::Aviso::ninguno;
        for (int i = 0; bien && i < ordenesRecuperacion; ++i) {
            if (i % 256 == 0) n.c.grupo[1].pv = 1000000;
            const ResultadoAtaqueOrden r = quelvard::atacar(n.c, n.tablas->tablaActiva, n.orden);
            EntradaDiario e = entradaAtaque(n.orden, r);
            bien = diario.anotar(n.c, n.mesa, e) == DiarioCombate::Aviso::ninguno;
        }
    }
    std::printf("%d\n", bien ? 0 : 1);
    return bien ? 0 : 1;
}

// Peak resident bytes per command of recovering that fight into a console,
// holding as many snapshots as the running console does, or all of them.
OpcionesAlmacen sinHilo() {
    OpcionesAlmacen o;
    o.sincronizarEnSegundoPlano = false;
    return o;
}

int memoriaRecuperacion(const char* archivo, std::string_view como) {
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, sinHilo());
    if (!almacen) return 1;
    const std::size_t enMemoria =
        como == "acotada" ? GestorDiario::instantaneasEnMemoria : std::numeric_limits<std::size_t>::max();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long long antes = banco::memoriaResidente();
    {
        EstadoConsola c;
        RespaldoAlmacen deshacer(almacen.get(), 0), rehacer(almacen.get(), 1);
        c.pilaDeshacer.setRespaldo(&deshacer, GestorDiario::instantaneasEnMemoria);
        c.pilaRehacer.setRespaldo(&rehacer, GestorDiario::instantaneasEnMemoria);
        const auto r = almacen->recuperar(enMemoria);
        if (!r || r->deshacer.tamanyo < ordenesRecuperacion) return 1;
        restaurarConsola(*r, c);
    }
    std::printf("%.1f\n", static_cast<double>(banco::picoResidente() - antes) / ordenesRecuperacion);
    return 0;
}

// The check an unfinished fight passes before it is offered, against reading
// the same file whole; both from the page cache, median of five.
int comprobacion(const std::string& combate) {
    constexpr int veces = 5;
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> leer, comprobar;
    std::vector<char> bloque(1 << 20);
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        std::ifstream archivo(combate, std::ios::binary);
        while (archivo.read(bloque.data(), static_cast<std::streamsize>(bloque.size())) || archivo.gcount() > 0) {
        }
        leer.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);

        ErrorAlmacen error;
        auto almacen = AlmacenCombate::abrir(combate, error, sinHilo());
        if (!almacen) return 1;
        reloj.restart();
        if (!almacen->intacta()) return 1;
        comprobar.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
    auto ms = [](double v) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.1f ms", v);
        return std::string(texto);
    };
    const double c = mediana(comprobar), l = mediana(leer);
    banco::imprimirFila("Comprobar un combate de 20 000 \u00f3rdenes sin terminar antes de ofrecerlo", ms(c),
                        "leer el archivo entero", ms(l), c / l, "", true);
    return 0;
}

// ---- The write-ahead log ----

constexpr int ordenesLog = 20000;

// The log's size in bytes during a long run of attacks recorded as fast as
// the core gives them (its largest), or once the console has been still.
int medirLog(std::string_view que) {
    Nucleo n(true);
    const std::filesystem::path log = n.archivo + "-wal";
    auto tamanyo = [&] {
        std::error_code ec;
        const auto t = std::filesystem::file_size(log, ec);
        return ec ? 0.0 : static_cast<double>(t);
    };
    double maximo = 0;
    for (int i = 0; i < ordenesLog; ++i) {
        if (i % 256 == 0) n.c.grupo[1].pv = 1000000;
        n.atacar();
        if (i % 50 == 0) maximo = std::max(maximo, tamanyo());
    }
    maximo = std::max(maximo, tamanyo());
    if (que == "maximo") {
        std::printf("%.0f\n", maximo);
        return 0;
    }
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 3000) QThread::msleep(50);
    std::printf("%.0f\n", tamanyo());
    return 0;
}

int memoria() {
    const double con = banco::enProcesoNuevo("--memoria-orden con");
    const double sin = banco::enProcesoNuevo("--memoria-orden sin");
    auto bytes = [](double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.0f B", b);
        return std::string(texto);
    };
    const double estado = static_cast<double>(sizeof(TipoEstado));
    banco::imprimirFila("Memoria por orden con el diario (20 000 ataques por la ventana)", bytes(con),
                        "sizeof(TipoEstado)", bytes(estado), con / estado, "\u2264 0.1\u00d7", con / estado <= 0.1);
    banco::imprimirFila("Memoria por orden sin el diario (20 000 ataques por la ventana)", bytes(sin),
                        "sizeof(TipoEstado)", bytes(estado), sin / estado, "", true);

    const std::string combate = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
    if (banco::enProcesoNuevo("--escribir-combate '" + combate + "'") != 0) return 1;
    const double acotada = banco::enProcesoNuevo("--memoria-recuperacion '" + combate + "' acotada");
    const double entera = banco::enProcesoNuevo("--memoria-recuperacion '" + combate + "' entera");
    banco::imprimirFila("Memoria para recuperar un combate de 20 000 \u00f3rdenes (pico, por orden)", bytes(acotada),
                        "sizeof(TipoEstado)", bytes(estado), acotada / estado, "\u2264 0.1\u00d7",
                        acotada / estado <= 0.1);
    banco::imprimirFila("Memoria para recuperarlo con todas las instant\u00e1neas en memoria (pico, por orden)",
                        bytes(entera), "sizeof(TipoEstado)", bytes(estado), entera / estado, "", true);

    // The log against the size it is cut back to (journal_size_limit).
    const double limite = 4.0 * 1024 * 1024;
    auto mb = [](double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.2f MB", b / (1024 * 1024));
        return std::string(texto);
    };
    const double maximo = banco::enProcesoNuevo("--medir-log maximo");
    const double quieto = banco::enProcesoNuevo("--medir-log quieto");
    banco::imprimirFila("Archivo WAL, tama\u00f1o m\u00e1ximo durante 20 000 \u00f3rdenes seguidas",
                        mb(maximo), "journal_size_limit", mb(limite), maximo / limite, "\u2264 2.0\u00d7",
                        maximo <= 2 * limite);
    banco::imprimirFila("Archivo WAL tras ellas, con la consola quieta 3 s", mb(quieto),
                        "journal_size_limit", mb(limite), quieto / limite, "\u2264 0.1\u00d7", quieto <= 0.1 * limite);
    return comprobacion(combate);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view modo = argc > 1 ? argv[1] : "";
    QTemporaryDir carpeta;
    if (!banco::prepararVentanas(carpeta)) return 1;
    datos = &carpeta;
    int argumentosQt = 1;
    QApplication aplicacion(argumentosQt, argv);
    if (modo == "--memoria") return memoria();
    if (modo == "--memoria-orden" && argc > 2) return memoriaOrden(argv[2]);
    if (modo == "--escribir-combate" && argc > 2) return escribirCombate(argv[2]);
    if (modo == "--memoria-recuperacion" && argc > 3) return memoriaRecuperacion(argv[2], argv[3]);
    if (modo == "--medir-log" && argc > 2) return medirLog(argv[2]);
    return comandos(argc, argv);
}
