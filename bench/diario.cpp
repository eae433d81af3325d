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
#include <QComboBox>
#include <QScrollBar>
#include <QTableView>
#include <sqlite3.h>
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
#include "ui/principal/arranque.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/ventanas/splash.h"
#include "ui/ventanas/ventana_diario.h"

using namespace quelvard;

namespace {

// Attacks or round ends between two resets. It bounds how far the group and the undo stack drift
// while timing, and in the undo benchmark it makes a stack far deeper than the 64 snapshots kept
// in memory.
constexpr int lote = 512;
QTemporaryDir* datos = nullptr;  // the databases of the run

// Gives a different path on each call (combates-1, combates-2...) inside the run's temporary
// folder. Nothing is created on disk here: callers add ".db" for a database file or create the
// directory themselves. `datos` has to be set first, which main does before choosing a mode.
QString carpetaNueva() {
    static int n = 0;
    return datos->filePath(QStringLiteral("combates-%1").arg(++n));
}

// ---- Core: the attack alone, and the attack recorded ----

struct Nucleo {
    // Loaded once per instance, so attacks find the active table already in memory and loading
    // never falls inside a timed loop.
    std::unique_ptr<TablasCombate> tablas = cargarTablas(proveedorReal());
    EstadoConsola c;
    EstadoMesa mesa;
    std::unique_ptr<DiarioCombate> diario;
    // The same order is repeated in a run, a roll of 120 against enemy 1, so differences in time
    // come from the recording and not from the input.
    OrdenAtaque orden;
    // Path of the database, empty when nothing is recorded. medirLog builds the name of the
    // write-ahead log from it.
    std::string archivo;

    // Order matters: the console is initialised before the journal starts on it, and the journal
    // exists before reiniciar, so the first group is already recorded as an entry.
    explicit Nucleo(bool conDiario) {
        iniciarConsola(c);
        orden.tirada = 120;
        orden.enemigo = 1;
        mesa.seleccion = 1;
        if (conDiario) {
            // As the program records: the log synced and cut back on a thread of its own.
            ErrorAlmacen error;
            // SQLite gets a file name in the system's own encoding, not a QString, hence
            // encodeName.
            archivo = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
            auto almacen = AlmacenCombate::abrir(archivo, error);
            if (!almacen) std::abort();
            diario = std::make_unique<DiarioCombate>(std::move(almacen));
            diario->comenzar(c, mesa, 0);
        }
        reiniciar();
    }
    // Starts a batch from the same point: empty stacks, one saved state, a fresh group. The state
    // is saved before the group is replaced, so that snapshot holds what was there earlier.
    void reiniciar() {
        c.pilaDeshacer.vaciar();
        c.pilaRehacer.vaciar();
        guardarEstado(c);
        c.grupo = banco::grupoDeCombate();
        mostrarGrupo(c.grupo, c.asalto);
        // The new group goes into the journal as a command of its own; otherwise the next attack
        // would be recorded against a group the store had never been told of.
        if (diario) {
            EntradaDiario e = entradaGrupo("Generar Grupo", {}, c.grupo);
            diario->anotar(c, mesa, e);
        }
    }
    // Attacks first and records afterwards: the entry is built from the order and its result, and
    // anotar receives the console as the attack left it. With no journal only the attack is left,
    // which is the baseline of the comparison.
    void atacar() {
        const ResultadoAtaqueOrden r = quelvard::atacar(c, tablas->tablaActiva, orden);
        if (diario) {
            EntradaDiario e = entradaAtaque(orden, r);
            diario->anotar(c, mesa, e);
        }
        // Without a journal nothing else reads the result, so this keeps the optimiser from
        // dropping work whose outcome goes unused.
        benchmark::DoNotOptimize(r);
    }
};

template <bool ConDiario>
void BM_NucleoAtacar(benchmark::State& state) {
    // Built before the loop, so loading tables and opening the database stay out of the timing.
    Nucleo n(ConDiario);
    int i = 0;
    for (auto _ : state) {
        n.atacar();
        // The counter goes up before the test, so the first reset comes after attack 512 and not
        // before attack 1. The clock is stopped meanwhile, since with a journal the reset writes
        // an entry too.
        if (++i % lote == 0) {
            state.PauseTiming();
            n.reiniciar();
            state.ResumeTiming();
        }
    }
}
// The explicit names are the keys that the table in comandos looks up; renaming one here means
// renaming it there as well. "Sin" runs without the store and "Con" with it.
BENCHMARK(BM_NucleoAtacar<false>)->Name("BM_NucleoAtacarSin");
BENCHMARK(BM_NucleoAtacar<true>)->Name("BM_NucleoAtacarCon");

// ---- Through the window ----

struct Ventana {
    TInterfazPrincipal w{proveedorReal()};

    // The store is attached before the window is shown and before any command, so nothing goes
    // unrecorded. Enemy and roll are then set through the real widgets, once, because reiniciar
    // leaves them alone.
    explicit Ventana(bool conDiario) {
        if (conDiario) w.setGestorDiario(new GestorDiario(carpetaNueva(), &w));
        w.show();
        // Waiting here keeps the cost of the first showing out of the first measured command.
        banco::esperarMostrada(w);
        w.findChild<QToolButton*>(QStringLiteral("BotonEnemigo1"))->click();
        w.findChild<CampoNumerico*>(QStringLiteral("EditResultado"))->setValor(120);
        reiniciar();
    }
    // The group as generated; undo leads back to it.
    void reiniciar() {
        while (puedeDeshacer(w.estado())) w.Editar_DeshacerClick();
        // Replaced only after the undo loop, because an undo coming later would put an older group
        // back over this one.
        w.grupo() = banco::grupoDeCombate();
        w.mostrarGrupo();
        // Repaints left over from the undos and the new group are dealt with here, so they aren't
        // charged to the next timed command.
        QCoreApplication::processEvents();
    }
};

// Index 0 is the window without the store, 1 the one with it. They outlive a single benchmark, so
// comandos has to release them while the application object still exists; as globals they would
// otherwise last until after main.
std::unique_ptr<Ventana> ventanas[2];

// Builds the window the first time it is asked for and hands out the same one afterwards, so a run
// filtered down to one benchmark doesn't pay for the other window.
Ventana& ventana(bool conDiario) {
    auto& v = ventanas[conDiario ? 1 : 0];
    if (!v) v = std::make_unique<Ventana>(conDiario);
    return *v;
}

// Shared body of the window timings: `orden` issues one command and the events it causes are
// processed inside the timed part, so the figure includes repainting and not just the handler.
template <bool ConDiario, typename Orden>
void medirVentana(benchmark::State& state, Orden orden) {
    Ventana& v = ventana(ConDiario);
    // Google Benchmark may call the function several times while it looks for a good iteration
    // count, and the window is shared, so each call begins by clearing what the previous one left.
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
    // The handler is called directly: the timing leaves out the delivery of a mouse click but
    // keeps whatever the command does and paints.
    medirVentana<ConDiario>(state, [](Ventana& v) { v.w.BotonAtacarClick(); });
}
BENCHMARK(BM_VentanaAtacar<false>)->Name("BM_VentanaAtacarSin");
BENCHMARK(BM_VentanaAtacar<true>)->Name("BM_VentanaAtacarCon");

template <bool ConDiario>
void BM_VentanaOtroAsalto(benchmark::State& state) {
    // Same measurement for the end of a round, a command that needs neither the enemy nor the roll
    // chosen in the constructor to be passed here.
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
    // Builds a deep undo stack out of `lote` round ends. Called with the clock stopped or before
    // the loop, and it drains the events so the first timed undo doesn't inherit their painting.
    auto llenar = [&] {
        v.reiniciar();
        for (int i = 0; i < lote; ++i) v.w.BotonEndAsaltoClick();
        QCoreApplication::processEvents();
    };
    llenar();
    for (auto _ : state) {
        // Refills before the stack runs dry, so the timed line below has something to undo. From
        // about 512 snapshots down to the last few, some 450 undos of a pass go beyond the 64 held
        // in memory.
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

// Runs the registered benchmarks, then pairs their times by name into rows, the recorded command
// against the plain one.
int comandos(int argc, char** argv) {
    const auto tiempos = banco::ejecutar(argc, argv);
    // Times are handled in microseconds, so 1000 is one millisecond. The window rows carry it as
    // their last field; the core row has 0 there.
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
    // Closed here and not at program exit, because widgets must be destroyed before the
    // QApplication that main owns.
    ventanas[0].reset();
    ventanas[1].reset();
    return 0;
}

// ---- Memory ----

constexpr int ataquesMemoria = 20000;

// Resident bytes per attack over a long fight, after a warm-up.
int memoriaOrden(std::string_view como) {
    // Only the exact word "con" attaches the store; anything else measures without it.
    Ventana v(como == "con");
    // With 64 snapshots in memory this is 2 * 64 + 100 = 228 attacks, enough to fill the in-memory
    // part of the undo stack. What grows after that is the lasting cost per command, not the
    // initial filling.
    for (int i = 0; i < 2 * GestorDiario::instantaneasEnMemoria + 100; ++i) v.w.BotonAtacarClick();
    QCoreApplication::processEvents();
    const long long antes = banco::memoriaResidente();
    for (int i = 0; i < ataquesMemoria; ++i) {
        // Hit points to spare, so every attack changes the group.
        if (i % 256 == 0) v.w.grupo()[1].pv = 1000000;
        v.w.BotonAtacarClick();
        // Events are handled in groups of 64 attacks: often enough that they don't pile up and
        // count as memory, seldom enough to keep the run short.
        if (i % 64 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // Only the growth since the warm-up counts: 2 000 000 bytes more after 20 000 attacks prints
    // 100.0. The bare number is what memoria reads back from this process.
    std::printf("%.1f\n", static_cast<double>(banco::memoriaResidente() - antes) / ataquesMemoria);
    return 0;
}

// ---- Recovery ----

constexpr int ordenesRecuperacion = 20000;

// A fight of `ordenesRecuperacion` attacks in `archivo`, left unfinished;
// prints 0 when it is all written.
int escribirCombate(const char* archivo) {
    // The core is made without a journal because the store has to go to the path given by the
    // caller, not to a temporary one; only its console, tables and order are used.
    Nucleo n(false);
    OpcionesAlmacen opciones;
    opciones.sincronizarEnSegundoPlano = false;
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, opciones);
    // Has to be worked out before the move below, which leaves `almacen` empty.
    bool bien = almacen != nullptr;
    if (bien) {
        // Lives in this inner block so that the journal, and the store it took over, are destroyed
        // before the result is printed: whoever reads 0 finds the file already released.
        DiarioCombate diario(std::move(almacen));
        bien = diario.comenzar(n.c, n.mesa, 0) == DiarioCombate::Aviso::ninguno;
        for (int i = 0; bien && i < ordenesRecuperacion; ++i) {
            // Restores enemy 1's hit points at intervals so it lasts the whole fight and attacks
            // keep producing changes to record.
            if (i % 256 == 0) n.c.grupo[1].pv = 1000000;
            const ResultadoAtaqueOrden r = quelvard::atacar(n.c, n.tablas->tablaActiva, n.orden);
            EntradaDiario e = entradaAtaque(n.orden, r);
            // The first warning ends the loop, since a fight with a gap would spoil the
            // measurements that later read this file.
            bien = diario.anotar(n.c, n.mesa, e) == DiarioCombate::Aviso::ninguno;
        }
    }
    std::printf("%d\n", bien ? 0 : 1);
    return bien ? 0 : 1;
}

// Peak resident bytes per command of recovering that fight into a console,
// holding as many snapshots as the running console does, or all of them.
OpcionesAlmacen sinHilo() {
    // Options for stores opened with no background syncing, so that a measurement or a file being
    // prepared isn't mixed with work from another thread. Code that writes with them has to sync
    // by itself, as escribirCombateDe does.
    OpcionesAlmacen o;
    o.sincronizarEnSegundoPlano = false;
    return o;
}

int memoriaRecuperacion(const char* archivo, std::string_view como) {
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, sinHilo());
    if (!almacen) return 1;
    // "acotada" keeps the running console's number of snapshots; any other word sets no limit, so
    // the whole stack is loaded.
    const std::size_t enMemoria =
        como == "acotada" ? GestorDiario::instantaneasEnMemoria : std::numeric_limits<std::size_t>::max();
    // On Linux, writing 5 to this file resets the process's peak resident size. The temporary
    // stream is closed at the end of the statement, so the write has taken place before the base
    // figure is read on the next line.
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long long antes = banco::memoriaResidente();
    {
        EstadoConsola c;
        // The second argument tells the two stacks apart in the store: 0 for undo, 1 for redo.
        RespaldoAlmacen deshacer(almacen.get(), 0), rehacer(almacen.get(), 1);
        c.pilaDeshacer.setRespaldo(&deshacer, GestorDiario::instantaneasEnMemoria);
        c.pilaRehacer.setRespaldo(&rehacer, GestorDiario::instantaneasEnMemoria);
        const auto r = almacen->recuperar(enMemoria);
        // The fight has 20 000 attacks, so a shorter undo stack means the recovery didn't bring
        // everything back. Dividing by 20 000 would then give too low a figure, so the mode ends
        // without printing one.
        if (!r || r->deshacer.tamanyo < ordenesRecuperacion) return 1;
        restaurarConsola(*r, c);
    }
    // The console is already gone here, but the peak is a high-water mark and still includes it.
    std::printf("%.1f\n", static_cast<double>(banco::picoResidente() - antes) / ordenesRecuperacion);
    return 0;
}

// The check an unfinished fight passes before it is offered, against reading
// the same file whole; both from the page cache, median of five.
int comprobacion(const std::string& combate) {
    // Odd on purpose of the median: with five values sorted, index 5 / 2 = 2 is the middle one,
    // and a single slow turn can't move it far.
    constexpr int veces = 5;
    // Takes the list by value, so sorting doesn't disturb the caller's.
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> leer, comprobar;
    // One MiB, allocated once outside the clock and reused for each read.
    std::vector<char> bloque(1 << 20);
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        std::ifstream archivo(combate, std::ios::binary);
        // A short last block makes read fail although it delivered bytes, hence the check on
        // gcount. For a 2.5 MiB file: two full blocks, a failed read with half a MiB, then one
        // with 0 bytes that ends the loop.
        while (archivo.read(bloque.data(), static_cast<std::streamsize>(bloque.size())) || archivo.gcount() > 0) {
        }
        leer.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);

        ErrorAlmacen error;
        // Opened before the clock restarts, so only the check itself is timed. The complete read
        // just above has also brought the file into the page cache.
        auto almacen = AlmacenCombate::abrir(combate, error, sinHilo());
        if (!almacen) return 1;
        reloj.restart();
        // A fight that fails its check ends the mode with 1 and prints no row, as the time of a
        // failed check would not be comparable.
        if (!almacen->intacta()) return 1;
        comprobar.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
    auto ms = [](double v) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.1f ms", v);
        return std::string(texto);
    };
    const double c = mediana(comprobar), l = mediana(leer);
    // The empty limit and the fixed `true` make this an informative row: it has a ratio but no
    // threshold to meet.
    banco::imprimirFila("Comprobar un combate de 20 000 \u00f3rdenes sin terminar antes de ofrecerlo", ms(c),
                        "leer el archivo entero", ms(l), c / l, "", true);
    return 0;
}

// ---- The write-ahead log ----

constexpr int ordenesLog = 20000;

// The log's size in bytes during a long run of attacks recorded as fast as
// the core gives them (its largest), or once the console has been still.
int medirLog(std::string_view que) {
    // Uses the default options, with the background thread at work, because that thread is what
    // cuts the log back.
    Nucleo n(true);
    // SQLite keeps the write-ahead log beside the database, under the same name plus "-wal".
    const std::filesystem::path log = n.archivo + "-wal";
    // A log that isn't there counts as 0 bytes instead of as an error, since SQLite may not have
    // created it yet.
    auto tamanyo = [&] {
        std::error_code ec;
        const auto t = std::filesystem::file_size(log, ec);
        return ec ? 0.0 : static_cast<double>(t);
    };
    double maximo = 0;
    for (int i = 0; i < ordenesLog; ++i) {
        if (i % 256 == 0) n.c.grupo[1].pv = 1000000;
        n.atacar();
        // Sampled once in 50 attacks so that asking for the size hardly slows the writing; the
        // line after the loop takes one last sample.
        if (i % 50 == 0) maximo = std::max(maximo, tamanyo());
    }
    maximo = std::max(maximo, tamanyo());
    // Leaves at once with the maximum. Any other word goes on to the quiet period below.
    if (que == "maximo") {
        std::printf("%.0f\n", maximo);
        return 0;
    }
    // Nothing is recorded for three seconds. This thread only sleeps, in steps of 50 ms, so
    // whatever happens to the log is the work of the store's thread.
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 3000) QThread::msleep(50);
    std::printf("%.0f\n", tamanyo());
    return 0;
}

// Launches the measuring modes as separate processes, so memory one run has kept from its
// allocator can't hide or inflate the growth of another, and turns their numbers into rows.
int memoria() {
    const double con = banco::enProcesoNuevo("--memoria-orden con");
    const double sin = banco::enProcesoNuevo("--memoria-orden sin");
    auto bytes = [](double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.0f B", b);
        return std::string(texto);
    };
    // The yardstick is the size of one console state. If it were 40 000 bytes, the 0.1 limit would
    // allow up to 4 000 bytes per command.
    const double estado = static_cast<double>(sizeof(TipoEstado));
    banco::imprimirFila("Memoria por orden con el diario (20 000 ataques por la ventana)", bytes(con),
                        "sizeof(TipoEstado)", bytes(estado), con / estado, "\u2264 0.1\u00d7", con / estado <= 0.1);
    banco::imprimirFila("Memoria por orden sin el diario (20 000 ataques por la ventana)", bytes(sin),
                        "sizeof(TipoEstado)", bytes(estado), sin / estado, "", true);

    // Written once and then used three times: by the two recoveries and by the check at the end.
    // It lies in this process's temporary folder, so it lasts until the last of them is done.
    const std::string combate = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
    // The child prints 0 when the fight is complete; without it the recovery figures would mean
    // nothing. The quotes keep a path with spaces in one argument.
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
    // Divides by 1024 * 1024, so the 4 194 304 bytes of the limit appear as "4.00 MB". The
    // function of the same name further down uses 1e6 instead.
    auto mb = [](double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.2f MB", b / (1024 * 1024));
        return std::string(texto);
    };
    // Two full runs, since medirLog returns either the maximum or the quiet size, never both.
    const double maximo = banco::enProcesoNuevo("--medir-log maximo");
    const double quieto = banco::enProcesoNuevo("--medir-log quieto");
    banco::imprimirFila("Archivo WAL, tama\u00f1o m\u00e1ximo durante 20 000 \u00f3rdenes seguidas",
                        mb(maximo), "journal_size_limit", mb(limite), maximo / limite, "\u2264 2.0\u00d7",
                        maximo <= 2 * limite);
    // The row passes when the log has shrunk to a tenth of the limit, about 0.4 MiB, whereas the
    // previous one tolerates up to 8 MiB while commands keep coming.
    banco::imprimirFila("Archivo WAL tras ellas, con la consola quieta 3 s", mb(quieto),
                        "journal_size_limit", mb(limite), quieto / limite, "\u2264 0.1\u00d7", quieto <= 0.1 * limite);
    return comprobacion(combate);
}


// ---- The journal window at scale ----

double medianaDe(std::vector<double> v) {
    // Works on its own copy. An empty list gives 0, and an even count gives the upper of the two
    // middle values: 1, 2, 3, 4 yields 3.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// `p` is a fraction from 0 to 1, and the result is a value from the list, not an interpolation.
// With 4 000 values and 0.99: 0.99 * 3999 + 0.5 = 3959.51, so index 3959. The test for an empty
// list has to come before size() - 1, which would wrap around.
double percentil(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Takes microseconds. From 100 ms up the decimal is dropped: 1 234 gives "1.2 ms" and 123 456
// gives "123 ms".
std::string ms(double us) {
    char texto[32];
    std::snprintf(texto, sizeof texto, us >= 100000 ? "%.0f ms" : "%.1f ms", us / 1000);
    return texto;
}

// "Atacar" through the window, `veces` times, each with the events it
// brings (the journal window's painting included when it is open): each
// command's microseconds.
std::vector<double> atacarVeces(Ventana& v, int veces) {
    std::vector<double> r;
    QElapsedTimer reloj;
    for (int i = 0; i < veces; ++i) {
        // The count starts again in each call, so calls for a single attack restore the hit points
        // each time, and long ones do so every 256 attacks.
        if (i % 256 == 0) v.w.grupo()[1].pv = 1000000;
        reloj.start();
        v.w.BotonAtacarClick();
        QCoreApplication::processEvents();
        r.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1000);
    }
    return r;
}

// The journal grown to 100, 10 000 and 50 000 entries by attacks through the
// window; at each, the same command with the journal window closed and open
// (alternating blocks, so both see the same machine), opening it, its enemy
// filter, and the memory it holds.
// Resident bytes the journal window takes when it opens on 50 000 entries
// and is scrolled from the newest to the oldest, in a fresh process.
int memoriaVentanaDiario() {
    // The journal is filled first with its window still closed, so the base figure already
    // includes the store, the main window and the fight; the difference is what opening and
    // scrolling add.
    Ventana v(true);
    v.w.grupo()[1].pv = 1000000;
    while (v.w.gestorDiario()->almacen()->ultimaEntrada() < 50000) atacarVeces(v, 1);
    TVentanaDiario* ventana = v.w.ventanaDiario();
    QCoreApplication::processEvents();
    const long long antes = banco::memoriaResidente();
    v.w.Ver_DiarioClick();
    banco::esperarMostrada(*ventana);
    for (int i = 0; i < 20; ++i) {
        // Goes from 20/20 of the range down to 1/20. The maximum is asked for again at each step
        // in case the range changes as rows are read, and it's multiplied before dividing because
        // (20 - i) / 20 in integers would be 0 from the second step on.
        ventana->tabla()->verticalScrollBar()->setValue(ventana->tabla()->verticalScrollBar()->maximum() * (20 - i) / 20);
        QCoreApplication::processEvents();
    }
    std::printf("%lld\n", banco::memoriaResidente() - antes);
    return 0;
}

// Attacks with the journal window open, for a profiler.
int perfilVentana() {
    Ventana v(true);
    v.w.grupo()[1].pv = 1000000;
    // Optional number of entries to start with; an unset, non-numeric or non-positive value falls
    // back to 500.
    const int cuantas = qEnvironmentVariableIntValue("QUELVARD_ENTRADAS");
    atacarVeces(v, cuantas > 0 ? cuantas : 500);
    // First pass with the journal window closed, second with it open, on the same main window, so
    // a profile shows both cases in one run.
    for (int abierta = 0; abierta < 2; ++abierta) {
        if (abierta == 1) {
            v.w.Ver_DiarioClick();
            banco::esperarMostrada(*v.w.ventanaDiario());
        }
        // The command and the events after it are kept apart, which shows whether the time goes
        // into the handler or into the repainting that follows.
        std::vector<double> orden, eventos;
        QElapsedTimer reloj;
        for (int i = 0; i < 1000; ++i) {
            if (i % 256 == 0) v.w.grupo()[1].pv = 1000000;
            reloj.start();
            v.w.BotonAtacarClick();
            orden.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1000);
            reloj.start();
            QCoreApplication::processEvents();
            eventos.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1000);
        }
        std::printf("%s orden %.1f eventos %.1f\n", abierta == 1 ? "abierta" : "cerrada", medianaDe(orden),
                    medianaDe(eventos));
    }
    return 0;
}

// Measures on one window whose journal only grows: the sizes are reached in ascending order, each
// starting from the entries of the one before. Rows for opening, filtering and memory are printed
// only for the largest size.
int ventanaDiario() {
    Ventana v(true);
    v.w.grupo()[1].pv = 1000000;
    TVentanaDiario* ventana = v.w.ventanaDiario();
    // A fixed size keeps the amount of table to paint the same from one run to another.
    ventana->resize(980, 560);
    auto entradas = [&] { return v.w.gestorDiario()->almacen()->ultimaEntrada(); };
    // Gives 4 * 100 = 400 samples for the closed window and as many for the open one at each size.
    constexpr int bloque = 100, bloques = 4;
    for (const std::int64_t tam : {std::int64_t{100}, std::int64_t{10000}, std::int64_t{50000}}) {
        while (entradas() < tam) atacarVeces(v, 1);
        QCoreApplication::processEvents();
        // Opening, with what it reads of the journal (closed, it followed nothing).
        ventana->hide();
        // One command while the window is hidden leaves it something new to catch up with, so
        // opening it is measured with that work included.
        atacarVeces(v, 1);
        QCoreApplication::processEvents();
        QElapsedTimer reloj;
        reloj.start();
        v.w.Ver_DiarioClick();
        banco::esperarMostrada(*ventana);
        // In microseconds, like the other times here; the limits of 200 ms and 100 ms are
        // therefore written as 200000 and 100000.
        const double abrir = static_cast<double>(reloj.nsecsElapsed()) / 1000;
        auto* enemigo = ventana->findChild<QComboBox*>(QStringLiteral("FiltroEnemigoDiario"));
        reloj.restart();
        // Index 0 is the entry that shows everything, so 1 is the first real filter. Going back to
        // 0 is timed separately, as it brings the whole journal back into the table.
        enemigo->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const double filtro = static_cast<double>(reloj.nsecsElapsed()) / 1000;
        reloj.restart();
        enemigo->setCurrentIndex(0);
        QCoreApplication::processEvents();
        const double todos = static_cast<double>(reloj.nsecsElapsed()) / 1000;
        std::vector<double> abierta, cerrada;
        for (int b = 0; b < bloques; ++b) {
            ventana->hide();
            QCoreApplication::processEvents();
            const auto c = atacarVeces(v, bloque);
            cerrada.insert(cerrada.end(), c.begin(), c.end());
            v.w.Ver_DiarioClick();
            banco::esperarMostrada(*ventana);
            atacarVeces(v, 5);  // the first ones after opening pay for what opening left to do
            const auto a = atacarVeces(v, bloque);
            abierta.insert(abierta.end(), a.begin(), a.end());
        }
        // The limit applies to the ratio of medians: with 500 µs closed, up to 600 µs open passes.
        const double a = medianaDe(abierta), c = medianaDe(cerrada);
        const std::string n = std::to_string(tam);
        banco::imprimirFila("Ventana: Atacar con el registro de combate abierto, " + n + " entradas", banco::micros(a),
                            "la misma orden con el registro cerrado", banco::micros(c), a / c, "\u2264 1.2\u00d7",
                            a / c <= 1.2);
        if (tam == 50000) {
            banco::imprimirFila("Registro de combate: abrirlo con 50 000 entradas", ms(abrir), "", "", 0,
                                "\u2264 200 ms", abrir <= 200000);
            banco::imprimirFila("Registro de combate: filtro por enemigo con 50 000 entradas", ms(filtro), "", "", 0,
                                "\u2264 100 ms", filtro <= 100000);
            banco::imprimirFila("Registro de combate: vuelta a \u00abTodos\u00bb con 50 000 entradas", ms(todos), "", "", 0,
                                "", true);
            // Taken in a new process because this one has already opened and closed the window
            // many times, and memory it reuses would not show up as growth.
            const double memoria = banco::enProcesoNuevo("--memoria-ventana-diario");
            char mib[32];
            std::snprintf(mib, sizeof mib, "%.1f MiB", memoria / (1024 * 1024));
            banco::imprimirFila("Registro de combate: memoria que toma al abrirse con 50 000 entradas (proceso nuevo)",
                                mib, "", "", 0, "\u2264 20 MiB", memoria <= 20.0 * 1024 * 1024);
        }
    }
    return 0;
}

// ---- Start-up with a fight to recover ----

// A fight of `ordenes` commands (attacks, a round end every tenth) left
// unfinished in `archivo`, as the console records it.
bool escribirCombateDe(const std::string& archivo, int ordenes) {
    // Supplies console, tables and order only; the journal is created below on the given file.
    Nucleo n(false);
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, sinHilo());
    if (!almacen) return false;
    DiarioCombate diario(std::move(almacen));
    bool bien = diario.comenzar(n.c, n.mesa, 0) == DiarioCombate::Aviso::ninguno;
    n.c.grupo = banco::grupoDeCombate();
    mostrarGrupo(n.c.grupo, n.c.asalto);
    EntradaDiario g = entradaGrupo("Generar Grupo", {}, n.c.grupo);
    // The chain with && skips the work after the first warning, so an earlier failure is never
    // overwritten by a later success.
    bien = bien && diario.anotar(n.c, n.mesa, g) == DiarioCombate::Aviso::ninguno;
    for (int i = 0; bien && i < ordenes; ++i) {
        if (i % 256 == 0) n.c.grupo[1].pv = 1000000;
        EntradaDiario e;
        // True for i = 9, 19, 29...: 1 000 commands make 900 attacks and 100 round ends.
        if (i % 10 == 9) {
            quelvard::otroAsalto(n.c);
            e = entradaOrden("Otro Asalto", 0);
        } else {
            e = entradaAtaque(n.orden, quelvard::atacar(n.c, n.tablas->tablaActiva, n.orden));
        }
        bien = diario.anotar(n.c, n.mesa, e) == DiarioCombate::Aviso::ninguno;
    }
    // This store has no thread syncing it, so it's done here before the file is handed to another
    // process. A true result from sincronizar counts as failure, and it is only called when the
    // commands went well.
    return bien && !diario.almacen()->sincronizar();
}

// In a fresh process: the program's start-up (main window, splash, the other
// windows, its store in `carpeta`, which looks for a fight to recover and
// checks it) up to the main window shown; microseconds.
int arranqueCon(const char* carpeta) {
    // Starts with the QApplication already built by main, so the figure covers the program's own
    // windows and store, not Qt's start.
    QElapsedTimer reloj;
    reloj.start();
    auto principal = std::make_unique<TInterfazPrincipal>(proveedorReal());
    // Has no parent to destroy it, so it's deleted by hand at the end.
    auto* splash = new TSplashForm();
    principal->setDiagSalir(new TDiagSalir(principal.get()));
    crearOtrasVentanas(*principal);
    // Installed after the windows are made and before the main one is shown, so the search for a
    // fight competes with the showing, which is what the measurement is after.
    principal->setGestorDiario(new GestorDiario(QString::fromLocal8Bit(carpeta), principal.get()));
    principal->show();
    banco::esperarMostrada(*principal);
    const double us = static_cast<double>(reloj.nsecsElapsed()) / 1000;
    // The fight is found (and its check, which runs meanwhile, over) by the time it is offered.
    QElapsedTimer espera;
    espera.start();
    // The folder's name tells which case this is: one containing "vacia" has no fight, and in any
    // other the absence of a pending fight makes the run fail. arranqueDiario has to keep that
    // word in the empty folder's name.
    if (std::string_view(carpeta).find("vacia") == std::string_view::npos && principal->gestorDiario()->pendiente() == nullptr)
        return 1;
    // Goes to the error output because the standard one must carry only the number that the
    // launching process reads.
    std::fprintf(stderr, "comprobado %.1f ms despues\n", static_cast<double>(espera.nsecsElapsed()) / 1e6);
    std::printf("%.1f\n", us);
    delete splash;
    return 0;
}

int arranqueDiario() {
    const std::string vacia = QFile::encodeName(carpetaNueva() + QStringLiteral("-vacia")).toStdString();
    std::filesystem::create_directories(vacia);
    // Seven starts, each in its own process so that nothing stays loaded between them, and the
    // fourth value in order is kept.
    auto medir = [](const std::string& carpeta) {
        std::vector<double> v;
        for (int i = 0; i < 7; ++i) v.push_back(banco::enProcesoNuevo("--arranque-con '" + carpeta + "'"));
        return medianaDe(v);
    };
    const double sin = medir(vacia);
    for (const int ordenes : {1000, 10000, 50000}) {
        // Each size has its own folder, so a start finds one fight and not those of the earlier
        // sizes too.
        const std::string carpeta = QFile::encodeName(carpetaNueva()).toStdString();
        std::filesystem::create_directories(carpeta);
        if (!escribirCombateDe(carpeta + "/combate-20270101-200000-000-1.db", ordenes)) return 1;
        const double con = medir(carpeta);
        char n[32];
        std::snprintf(n, sizeof n, "%d", ordenes);
        banco::imprimirFila(std::string("Arranque con un combate de ") + n + " \u00f3rdenes por recuperar (proceso nuevo)",
                            ms(con), "arranque sin combate por recuperar", ms(sin), con / sin, "\u2264 1.5\u00d7",
                            con / sin <= 1.5);
    }
    return 0;
}

// ---- The store: its size and its work per command ----

std::string mb(double b) {
    // Decimal megabytes, matching the limit of 10e6 bytes in almacen.
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.2f MB", b / 1e6);
    return texto;
}

// Adds the database and its write-ahead log, since recent data may still be only in the log. A
// file that doesn't exist adds nothing.
double tamanyoAlmacen(const std::string& archivo) {
    double t = 0;
    for (const char* sufijo : {"", "-wal"}) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(archivo + sufijo, ec);
        if (!ec) t += static_cast<double>(n);
    }
    return t;
}

// The bare floor: the rows and bytes the store wrote for each command of
// `origen`, written again into a new database with SQLite alone (the same
// pragmas, prepared statements, one transaction each): each command's microseconds.
std::vector<double> sueloSqlite(const std::string& origen, const std::string& destino, int pausaMs) {
    sqlite3* o = nullptr;
    sqlite3* d = nullptr;
    if (sqlite3_open(origen.c_str(), &o) != SQLITE_OK || sqlite3_open(destino.c_str(), &d) != SQLITE_OK) std::abort();
    // The layout has the same kinds of indexes to maintain, as they're part of the cost of a row.
    // With wal_autocheckpoint at 0 no COMMIT starts a checkpoint by itself; the log is copied back
    // only where the loop asks for it, outside the timing.
    sqlite3_exec(d,
                 "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL; PRAGMA journal_size_limit=4194304;"
                 "PRAGMA wal_autocheckpoint=0;"
                 "CREATE TABLE diario(id INTEGER PRIMARY KEY, momento INTEGER, asalto INTEGER, enemigo INTEGER,"
                 " enemigo_texto TEXT, orden TEXT, tecleado TEXT, resultado TEXT, cambios TEXT, clase INTEGER,"
                 " deshecha_por INTEGER);"
                 "CREATE INDEX diario_deshecha ON diario(deshecha_por);"
                 "CREATE INDEX diario_inicio ON diario(id) WHERE clase = 3;"
                 "CREATE TABLE actual(ranura INTEGER PRIMARY KEY, entrada INTEGER, estado BLOB, mesa BLOB);"
                 "CREATE TABLE pila(id INTEGER PRIMARY KEY, marca INTEGER, estado BLOB);"
                 "CREATE TABLE cambio(entrada INTEGER NOT NULL, n INTEGER NOT NULL, ranura INTEGER NOT NULL,"
                 " campo TEXT NOT NULL, antes, despues, PRIMARY KEY(entrada, n)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    // Compiles each statement once for the whole run. The persistent flag tells SQLite that it
    // will be kept and reused for long.
    auto preparar = [](sqlite3* db, const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) std::abort();
        return s;
    };
    // Column 0 is the id, used to find the related rows; columns 1 to 9 come in the same order as
    // the nine parameters of insDiario.
    sqlite3_stmt* filas = preparar(o, "SELECT id, momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado,"
                                      " cambios, clase FROM diario ORDER BY id");
    sqlite3_stmt* cambios = preparar(o, "SELECT n, ranura, campo, antes, despues FROM cambio WHERE entrada = ? ORDER BY n");
    // `marca` is matched with the id of a journal entry, so this returns the snapshots stored with
    // that entry.
    sqlite3_stmt* pilaDe = preparar(o, "SELECT id, estado FROM pila WHERE marca = ? ORDER BY id");
    // A single state and table image is enough: the same bytes are written again for each command.
    sqlite3_stmt* estado = preparar(o, "SELECT estado, mesa FROM actual LIMIT 1");
    sqlite3_stmt* empezar = preparar(d, "BEGIN IMMEDIATE");
    sqlite3_stmt* confirmar = preparar(d, "COMMIT");
    sqlite3_stmt* insDiario = preparar(d, "INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado,"
                                          " resultado, cambios, clase) VALUES(?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* insCambio = preparar(d, "INSERT INTO cambio(entrada, n, ranura, campo, antes, despues) VALUES(?,?,?,?,?,?)");
    sqlite3_stmt* insActual = preparar(d, "INSERT OR REPLACE INTO actual(ranura, entrada, estado, mesa) VALUES(?,?,?,?)");
    sqlite3_stmt* insPila = preparar(d, "INSERT OR REPLACE INTO pila(id, marca, estado) VALUES(?,?,?)");
    std::vector<std::uint8_t> est, mesa;
    if (sqlite3_step(estado) == SQLITE_ROW) {
        // Copies the bytes out, because SQLite's pointer to a blob stops being valid once the
        // statement moves on or is finalised.
        auto blob = [&](int c, std::vector<std::uint8_t>& v) {
            const auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(estado, c));
            v.assign(b, b + sqlite3_column_bytes(estado, c));
        };
        blob(0, est);
        blob(1, mesa);
    }
    // Everything is read first, so the timed part only writes.
    struct Orden {
        // Duplicates owned by this structure, which has no destructor to release them: the loop at
        // the end of the function does it.
        std::vector<sqlite3_value*> fila;
        std::vector<std::vector<sqlite3_value*>> cambios;
        std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> pila;
    };
    std::vector<Orden> ordenes;
    while (sqlite3_step(filas) == SQLITE_ROW) {
        Orden orden;
        // The value returned by a column only lasts until the next step, so it's duplicated in
        // order to be bound later in the other database.
        for (int c = 1; c < 10; ++c) orden.fila.push_back(sqlite3_value_dup(sqlite3_column_value(filas, c)));
        const std::int64_t id = sqlite3_column_int64(filas, 0);
        sqlite3_bind_int64(cambios, 1, id);
        while (sqlite3_step(cambios) == SQLITE_ROW) {
            std::vector<sqlite3_value*> c;
            for (int k = 0; k < 5; ++k) c.push_back(sqlite3_value_dup(sqlite3_column_value(cambios, k)));
            orden.cambios.push_back(std::move(c));
        }
        // A statement has to be reset before its parameter can be bound again for the next entry.
        sqlite3_reset(cambios);
        sqlite3_bind_int64(pilaDe, 1, id);
        while (sqlite3_step(pilaDe) == SQLITE_ROW) {
            const auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(pilaDe, 1));
            orden.pila.emplace_back(sqlite3_column_int64(pilaDe, 0),
                                    std::vector<std::uint8_t>(b, b + sqlite3_column_bytes(pilaDe, 1)));
        }
        sqlite3_reset(pilaDe);
        ordenes.push_back(std::move(orden));
    }
    std::vector<double> r;
    QElapsedTimer reloj;
    for (const Orden& orden : ordenes) {
        // The pause comes before the clock starts, so the cadence affects the state of the machine
        // but is not counted.
        if (pausaMs > 0) QThread::msleep(static_cast<unsigned long>(pausaMs));
        reloj.start();
        sqlite3_step(empezar);
        sqlite3_reset(empezar);
        // Parameters are numbered from 1 and the vector from 0, hence c + 1.
        for (int c = 0; c < 9; ++c) sqlite3_bind_value(insDiario, c + 1, orden.fila[static_cast<std::size_t>(c)]);
        sqlite3_step(insDiario);
        sqlite3_reset(insDiario);
        // Read right after the journal row goes in, since a later insert into `pila` would change
        // the value. The new id, not the one in the source, links the rows that follow.
        const std::int64_t id = sqlite3_last_insert_rowid(d);
        for (const auto& c : orden.cambios) {
            sqlite3_bind_int64(insCambio, 1, id);
            // Parameter 1 is the entry's id, so the five copied columns go to parameters 2 to 6.
            for (int k = 0; k < 5; ++k) sqlite3_bind_value(insCambio, k + 2, c[static_cast<std::size_t>(k)]);
            sqlite3_step(insCambio);
            sqlite3_reset(insCambio);
        }
        // The slot alternates between 0 and 1: entry 7 replaces slot 1 and leaves the state of
        // entry 6 untouched in slot 0.
        sqlite3_bind_int64(insActual, 1, id % 2);
        sqlite3_bind_int64(insActual, 2, id);
        // SQLITE_STATIC spares a copy but requires the bytes to stay in place while bound; `est`
        // and `mesa` live until the function returns and aren't modified after being read.
        sqlite3_bind_blob(insActual, 3, est.data(), static_cast<int>(est.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insActual, 4, mesa.data(), static_cast<int>(mesa.size()), SQLITE_STATIC);
        sqlite3_step(insActual);
        sqlite3_reset(insActual);
        for (const auto& [clave, bytes] : orden.pila) {
            sqlite3_bind_int64(insPila, 1, clave);
            sqlite3_bind_int64(insPila, 2, id);
            sqlite3_bind_blob(insPila, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            sqlite3_step(insPila);
            sqlite3_reset(insPila);
        }
        sqlite3_step(confirmar);
        sqlite3_reset(confirmar);
        r.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1000);
        // The log cut back now and then, as the store's thread would.
        if (r.size() % 512 == 0) sqlite3_wal_checkpoint_v2(d, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    for (Orden& orden : ordenes) {
        for (sqlite3_value* v : orden.fila) sqlite3_value_free(v);
        for (auto& c : orden.cambios)
            for (sqlite3_value* v : c) sqlite3_value_free(v);
    }
    // Statements are finalised before closing, because sqlite3_close refuses to close a connection
    // that still has some.
    for (sqlite3_stmt* st : {filas, cambios, pilaDe, estado, empezar, confirmar, insDiario, insCambio, insActual, insPila})
        sqlite3_finalize(st);
    sqlite3_close(o);
    sqlite3_close(d);
    return r;
}

// The store's own work per command (what the window's thread waits for:
// DiarioCombate::anotar, the background thread syncing as in the program):
// attacks, a round end every tenth, an undo and a redo now and then.
std::vector<double> trabajoAlmacen(const std::string& archivo, int ordenes, int pausaMs) {
    Nucleo n(false);
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error);
    if (!almacen) std::abort();
    DiarioCombate diario(std::move(almacen));
    // Joins the console's undo and redo to the journal with the number of snapshots the program
    // keeps in memory, so the undos and redos below run as they do there. Undone by desvincular at
    // the end.
    diario.vincular(n.c, GestorDiario::instantaneasEnMemoria);
    diario.comenzar(n.c, n.mesa, 0);
    n.c.grupo = banco::grupoDeCombate();
    mostrarGrupo(n.c.grupo, n.c.asalto);
    EntradaDiario g = entradaGrupo("Generar Grupo", {}, n.c.grupo);
    diario.anotar(n.c, n.mesa, g);
    std::vector<double> r;
    QElapsedTimer reloj;
    for (int i = 0; i < ordenes; ++i) {
        if (i % 256 == 0) n.c.grupo[1].pv = 1000000;
        EntradaDiario e;
        // A cycle of 50 has 44 attacks, 4 round ends, an undo at 48 and a redo at 49. The redo is
        // tested before the round end because 49 also ends in 9, and it follows the undo directly,
        // as another command in between could leave nothing to redo.
        if (i % 50 == 48 && puedeDeshacer(n.c)) {
            quelvard::deshacer(n.c);
            e = entradaDeshacer();
        } else if (i % 50 == 49 && puedeRehacer(n.c)) {
            quelvard::rehacer(n.c);
            e = entradaRehacer();
        } else if (i % 10 == 9) {
            quelvard::otroAsalto(n.c);
            e = entradaOrden("Otro Asalto", 0);
        } else {
            e = entradaAtaque(n.orden, quelvard::atacar(n.c, n.tablas->tablaActiva, n.orden));
        }
        if (pausaMs > 0) QThread::msleep(static_cast<unsigned long>(pausaMs));
        // The clock covers only anotar: the command itself and the building of its entry are
        // finished by now.
        reloj.start();
        if (diario.anotar(n.c, n.mesa, e) != DiarioCombate::Aviso::ninguno) std::abort();
        r.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1000);
    }
    // Separates the console from the journal before either is destroyed; `diario` was declared
    // later, so it goes first.
    diario.desvincular();
    diario.almacen()->sincronizar();
    return r;
}

int almacen() {
    // Its size after a long fight (the log copied in and cut back first).
    for (const int ordenes : {2000, 20000}) {
        const std::string archivo = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
        trabajoAlmacen(archivo, ordenes, 0);
        const double t = tamanyoAlmacen(archivo);
        char n[64];
        std::snprintf(n, sizeof n, "%d", ordenes);
        // Only the long fight has a limit: 10 MB over 20 000 commands is 500 bytes each. The short
        // one is printed to show how the size per command changes with length.
        banco::imprimirFila(std::string("Tama\u00f1o del almac\u00e9n tras ") + n + " \u00f3rdenes", mb(t),
                            "por orden", std::to_string(static_cast<long long>(t / ordenes)) + " B", 0,
                            ordenes == 20000 ? "\u2264 10 MB" : "", ordenes != 20000 || t <= 10e6);
    }
    // Its work per command, commands back to back, against the same bytes written by SQLite alone.
    constexpr int ordenes = 4000;
    const std::string archivo = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
    const std::vector<double> propio = trabajoAlmacen(archivo, ordenes, 0);
    // Has to come after the store's own run, whose database it reads to know which rows and bytes
    // to write.
    const std::vector<double> suelo =
        sueloSqlite(archivo, QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString(), 0);
    const double m = medianaDe(propio), ms0 = medianaDe(suelo);
    const double p = percentil(propio, 0.99), ps = percentil(suelo, 0.99);
    banco::imprimirFila("Almac\u00e9n: trabajo por orden, mediana (\u00f3rdenes seguidas)", banco::micros(m),
                        "las mismas filas y bytes con SQLite solo", banco::micros(ms0), m / ms0, "\u2264 1.5\u00d7",
                        m / ms0 <= 1.5);
    banco::imprimirFila("Almac\u00e9n: trabajo por orden, percentil 99 (\u00f3rdenes seguidas)", banco::micros(p),
                        "las mismas filas y bytes con SQLite solo", banco::micros(ps), p / ps, "", true);
    // Counts the times strictly above `us` microseconds, so one of exactly 1 ms isn't counted.
    const auto mas = [](const std::vector<double>& v, double us) {
        return std::count_if(v.begin(), v.end(), [us](double t) { return t > us; });
    };
    char texto[96];
    std::snprintf(texto, sizeof texto, "%ld de %d (peor %.2f ms)", static_cast<long>(mas(propio, 1000)), ordenes,
                  *std::max_element(propio.begin(), propio.end()) / 1000);
    banco::imprimirFila("Almac\u00e9n: \u00f3rdenes de m\u00e1s de 1 ms (\u00f3rdenes seguidas)", texto, "", "", 0, "",
                        true);
    // At the table's pace: one command every 100 ms, checkpoints and all.
    constexpr int lentas = 300;
    const std::string otro = QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString();
    // 300 commands with 100 ms between them take at least 30 s, and the SQLite run at the same
    // pace takes as long again. The pauses give the background thread room to sync between
    // commands.
    const std::vector<double> mesa = trabajoAlmacen(otro, lentas, 100);
    const std::vector<double> sueloMesa =
        sueloSqlite(otro, QFile::encodeName(carpetaNueva() + QStringLiteral(".db")).toStdString(), 100);
    // A single command above 1 ms is enough for the row not to pass; the SQLite column beside it
    // shows how many the disk alone causes.
    const auto largas = mas(mesa, 1000);
    char textoSuelo[96];
    std::snprintf(texto, sizeof texto, "%ld de %d (peor %.2f ms, mediana %.0f \u00b5s)", static_cast<long>(largas), lentas,
                  *std::max_element(mesa.begin(), mesa.end()) / 1000, medianaDe(mesa));
    std::snprintf(textoSuelo, sizeof textoSuelo, "%ld (peor %.2f ms, mediana %.0f \u00b5s)", static_cast<long>(mas(sueloMesa, 1000)),
                  *std::max_element(sueloMesa.begin(), sueloMesa.end()) / 1000, medianaDe(sueloMesa));
    banco::imprimirFila("Almac\u00e9n: \u00f3rdenes de m\u00e1s de 1 ms a una orden cada 100 ms", texto,
                        "las mismas filas y bytes con SQLite solo, a la misma cadencia", textoSuelo,
                        medianaDe(mesa) / medianaDe(sueloMesa), "ninguna", largas == 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments the mode is empty, matches none of the tests below and leads to the
    // benchmarks.
    const std::string_view modo = argc > 1 ? argv[1] : "";
    // Declared before the application so that it's destroyed after it: the databases of the run
    // stay available while Qt objects are being taken down. Its contents are removed on exit.
    QTemporaryDir carpeta;
    // Done before the QApplication exists, so whatever it prepares is in place when Qt starts.
    if (!banco::prepararVentanas(carpeta)) return 1;
    datos = &carpeta;
    // Qt is given only the program's name, so it doesn't interpret the modes or the benchmark
    // flags. QApplication keeps a reference to this variable, which must therefore live as long as
    // the application does.
    int argumentosQt = 1;
    QApplication aplicacion(argumentosQt, argv);
    if (modo == "--memoria") return memoria();
    // The modes with arguments check that they're present; if one is missing, the command line
    // falls through to the benchmarks at the end.
    if (modo == "--memoria-orden" && argc > 2) return memoriaOrden(argv[2]);
    if (modo == "--escribir-combate" && argc > 2) return escribirCombate(argv[2]);
    if (modo == "--memoria-recuperacion" && argc > 3) return memoriaRecuperacion(argv[2], argv[3]);
    if (modo == "--medir-log" && argc > 2) return medirLog(argv[2]);
    if (modo == "--ventana-diario") return ventanaDiario();
    if (modo == "--perfil-ventana") return perfilVentana();
    if (modo == "--memoria-ventana-diario") return memoriaVentanaDiario();
    if (modo == "--arranque-diario") return arranqueDiario();
    if (modo == "--arranque-con" && argc > 2) return arranqueCon(argv[2]);
    if (modo == "--almacen") return almacen();
    return comandos(argc, argv);
}
