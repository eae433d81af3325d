// The core's commands against the plainest work they could be: a copy of one
// TipoGrupo (3640 bytes), memcpy of one attack table, raw file system calls.
//
//   bench_nucleo [Google Benchmark flags]   the timings and their table rows
//   bench_nucleo --memoria                  bytes per undo snapshot
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/grupo_combate.h"
#include "bench/medicion.h"
#include "engine/consola.h"
#include "engine/estado_visible.h"
#include "engine/prevision.h"
#include "files/archivo_grupo.h"
#include "generation/generacion.h"
#include "generation/patrones.h"
#include "model/importacion_tablas.h"
#include "model/tablas.h"
#include "probabilidades/probabilidades.h"
#include "probabilidades/textos.h"
#include "simulacion/simulacion.h"
#include "tablas/exportacion.h"
#include "tablas/uso.h"
#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;

namespace {

// Commands between two clean-ups of the undo stacks (and of the group, so
// the enemies stay alive and the numbers ordinary).
constexpr int lote = 1024;

TablasCombate& tablas() {
    static const std::unique_ptr<TablasCombate> cargadas = cargarTablas(proveedorReal());
    return *cargadas;
}

using banco::grupoDeCombate;

struct Consola {
    EstadoConsola c;
    Consola() { reiniciar(); }
    // Back to the fight as it started: the group, round 1, only the start-up snapshot.
    void reiniciar() {
        c.pilaDeshacer.vaciar();
        c.pilaRehacer.vaciar();
        reiniciarGrupo();
        guardarEstado(c);
    }
    // The group and round only; the snapshots stay.
    void reiniciarGrupo() {
        c.grupo = grupoDeCombate();
        c.asalto.reiniciarAsalto();
    }
};

// Where a snapshot's memory comes from. As the program runs, the undo stack
// only grows, so every new snapshot lands on memory never touched before and
// pays its page faults: with argument 0 the stack grows the whole benchmark
// long (only the group is set back). With argument 1 the stack is emptied
// every `lote` commands and its freed memory is reused, which leaves the
// command's own work.
// The allocator is told which of the two it is: the freed memory of earlier
// benchmarks is first given back to the system, so a growing stack really
// touches new pages; and while a reusing benchmark runs, freed snapshots stay
// in the heap instead of being trimmed away and faulted in again.
struct MemoriaDelBanco {
    explicit MemoriaDelBanco(bool reutilizar) {
        malloc_trim(0);
        if (reutilizar) mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    ~MemoriaDelBanco() {
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
};

template <typename Orden>
void medirOrden(benchmark::State& state, Orden orden) {
    const bool reutilizar = state.range(0) == 1;
    const MemoriaDelBanco memoria(reutilizar);
    Consola k;
    int i = 0;
    for (auto _ : state) {
        orden(k.c, i);
        if (++i % lote == 0) {
            state.PauseTiming();
            if (reutilizar)
                k.reiniciar();
            else
                k.reiniciarGrupo();
            state.ResumeTiming();
        }
    }
}

// ---- Floors ----

void BM_CopiaGrupo(benchmark::State& state) {
    TipoGrupo origen = grupoDeCombate();
    TipoGrupo destino{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(&origen);
        destino = origen;
        benchmark::DoNotOptimize(&destino);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopiaGrupo);

// The same copy into a block allocated for it and kept, as a growing undo
// stack does: what the first touch of new memory costs on this machine.
void BM_CopiaGrupoMemoriaNueva(benchmark::State& state) {
    const TipoGrupo origen = grupoDeCombate();
    std::vector<std::unique_ptr<TipoGrupo>> copias;
    copias.reserve(1 << 20);
    for (auto _ : state) {
        copias.push_back(std::make_unique<TipoGrupo>(origen));
        benchmark::DoNotOptimize(copias.back().get());
    }
}
BENCHMARK(BM_CopiaGrupoMemoriaNueva);

// The copy a page change makes, from the same stored tables in the same order.
void BM_Memcpy72160(benchmark::State& state) {
    TablasCombate& t = tablas();
    int pagina = 0;
    for (auto _ : state) {
        std::memcpy(&t.tablaActiva, &t.tablasArma[pagina], sizeof(TipoTablaAtaque));
        benchmark::DoNotOptimize(&t.tablaActiva);
        benchmark::ClobberMemory();
        pagina = (pagina + 1) % numPaginasArma;
    }
}
BENCHMARK(BM_Memcpy72160);

// ---- Core commands ----

void BM_Atacar(benchmark::State& state) {
    medirOrden(state, [](EstadoConsola& c, int i) {
        OrdenAtaque o;
        o.tirada = 40 + (i * 37) % 220;
        o.aturdido = (i & 8) != 0;
        o.parapeto = parapetoDeItem(i % 5);
        o.enemigo = 1 + (i & 7);
        benchmark::DoNotOptimize(quelvard::atacar(c, tablas().tablaActiva, o));
    });
}
BENCHMARK(BM_Atacar)->Arg(0)->Arg(1);

// A critical of corte: the rule copies the 500-entry table before the lookup.
void BM_Critico(benchmark::State& state) {
    medirOrden(state, [](EstadoConsola& c, int i) {
        OrdenCritico o;
        o.tirada = 1 + (i * 13) % 100;
        o.gravedad = *gravedadCritico(1 + i % 5);
        o.tipo = ClaseCritico::Corte;
        o.enemigo = 1 + (i & 7);
        benchmark::DoNotOptimize(quelvard::tirarCritico(c, tablas(), o));
    });
}
BENCHMARK(BM_Critico)->Arg(0)->Arg(1);

void BM_CriticoGC(benchmark::State& state) {
    medirOrden(state, [](EstadoConsola& c, int i) {
        OrdenCritico o;
        o.tirada = 1 + (i * 13) % 251;
        o.gravedad = *gravedadCritico(1 + i % 5);
        o.tipo = ClaseCritico::GrandesCriaturas;
        o.enemigo = 1 + (i & 7);
        benchmark::DoNotOptimize(quelvard::tirarCritico(c, tablas(), o));
    });
}
BENCHMARK(BM_CriticoGC)->Arg(0)->Arg(1);

void BM_OtroAsalto(benchmark::State& state) {
    medirOrden(state, [](EstadoConsola& c, int) { quelvard::otroAsalto(c); });
}
BENCHMARK(BM_OtroAsalto)->Arg(0)->Arg(1);

void BM_AjustePV(benchmark::State& state) {
    medirOrden(state, [](EstadoConsola& c, int i) { aplicarValor(c, 1 + (i & 7), "PV", 20 + i % 60); });
}
BENCHMARK(BM_AjustePV)->Arg(0)->Arg(1);

void BM_GuardarEstado(benchmark::State& state) {
    medirOrden(state, [](EstadoConsola& c, int) { guardarEstado(c); });
}
BENCHMARK(BM_GuardarEstado)->Arg(0)->Arg(1);

// What every panel redraw of the window adds: the preview of the round end
// with its text, and the players' words of one enemy.
void BM_PrevisionAsalto(benchmark::State& state) {
    const TipoGrupo grupo = grupoDeCombate();
    Asalto asalto;
    asalto.reiniciarAsalto();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&grupo);
        auto texto = textoPrevision(preverFinDeAsalto(grupo, asalto));
        benchmark::DoNotOptimize(texto.data());
    }
}
BENCHMARK(BM_PrevisionAsalto);

void BM_EstadoVisible(benchmark::State& state) {
    const TipoGrupo grupo = grupoDeCombate();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&grupo);
        auto v = estadoVisible(grupo[1 + (n++ & 7)]);
        benchmark::DoNotOptimize(v.descripcion.data());
    }
}
BENCHMARK(BM_EstadoVisible);

// Undo and redo walk a stack of `lote` snapshots; refilling it is not timed.
void BM_Deshacer(benchmark::State& state) {
    Consola k;
    for (int i = 0; i < lote; ++i) quelvard::otroAsalto(k.c);
    for (auto _ : state) {
        if (!puedeDeshacer(k.c)) {
            state.PauseTiming();
            while (puedeRehacer(k.c)) quelvard::rehacer(k.c);
            state.ResumeTiming();
        }
        quelvard::deshacer(k.c);
    }
}
BENCHMARK(BM_Deshacer);

void BM_Rehacer(benchmark::State& state) {
    Consola k;
    for (int i = 0; i < lote; ++i) quelvard::otroAsalto(k.c);
    while (puedeDeshacer(k.c)) quelvard::deshacer(k.c);
    for (auto _ : state) {
        if (!puedeRehacer(k.c)) {
            state.PauseTiming();
            while (puedeDeshacer(k.c)) quelvard::deshacer(k.c);
            state.ResumeTiming();
        }
        quelvard::rehacer(k.c);
    }
}
BENCHMARK(BM_Rehacer);

void BM_ActivarPaginaArma(benchmark::State& state) {
    TablasCombate& t = tablas();
    int pagina = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quelvard::activarPaginaArma(t, pagina));
        benchmark::ClobberMemory();
        pagina = (pagina + 1) % numPaginasArma;
    }
}
BENCHMARK(BM_ActivarPaginaArma);

// Start-up's share of the core: the provider fills every table (the texts of
// the critical tables allocated one by one) and the console keeps its copies.
void BM_CargarTablas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cargarTablas(proveedorReal()));
}
BENCHMARK(BM_CargarTablas);

// The bytes of every table, copied once.
void BM_CopiaTablas(benchmark::State& state) {
    auto origen = std::make_unique<TablasCombate>();
    auto destino = std::make_unique<TablasCombate>();
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(destino.get()), origen.get(), sizeof(TablasCombate));
        benchmark::DoNotOptimize(destino.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopiaTablas);

// ---- Files and generation (in the system's temporary folder, on disk) ----

// Removed when the program ends.
const std::filesystem::path& carpeta() {
    static const prueba::CarpetaTemporal c(prueba::CarpetaTemporal::Lugar::disco, "quelvard-banco");
    return c.ruta();
}

void leerBruto(const std::filesystem::path& archivo, std::uint8_t* destino, std::size_t n) {
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, destino, n) < 0) std::abort();
    ::close(fd);
}

void BM_LeerBruto(benchmark::State& state) {
    const std::filesystem::path archivo = carpeta() / "bruto.pnj";
    if (escribirArchivoGrupo(archivo, grupoDeCombate())) std::abort();
    ImagenGrupo imagen{};
    for (auto _ : state) {
        leerBruto(archivo, imagen.data(), imagen.size());
        benchmark::DoNotOptimize(imagen.data());
    }
}
BENCHMARK(BM_LeerBruto);

void BM_LeerGrupo(benchmark::State& state) {
    const std::filesystem::path archivo = carpeta() / "leer.pnj";
    if (escribirArchivoGrupo(archivo, grupoDeCombate())) std::abort();
    TipoGrupo g{};
    for (auto _ : state) {
        if (leerArchivoGrupo(archivo, g)) std::abort();
        benchmark::DoNotOptimize(&g);
    }
}
BENCHMARK(BM_LeerGrupo);

// The least a durable write can do: write the bytes and fsync the file.
void BM_EscribirBruto(benchmark::State& state) {
    const std::filesystem::path archivo = carpeta() / "bruto-escrito.pnj";
    const ImagenGrupo imagen = codificarGrupo(grupoDeCombate());
    for (auto _ : state) {
        const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, imagen.data(), imagen.size()) != static_cast<ssize_t>(imagen.size()) ||
            ::fsync(fd) != 0)
            std::abort();
        ::close(fd);
    }
}
BENCHMARK(BM_EscribirBruto);

void BM_EscribirGrupo(benchmark::State& state) {
    const std::filesystem::path archivo = carpeta() / "escribir.pnj";
    const TipoGrupo& g = grupoDeCombate();
    for (auto _ : state)
        if (escribirArchivoGrupo(archivo, g)) std::abort();
}
BENCHMARK(BM_EscribirGrupo);

const TablaPatrones& patrones() {
    static const TablaPatrones t = [] {
        TablaPatrones r = tablaVacia();
        DatosPatron d;
        d.raza = "Orco";
        d.nivel = 3;
        d.pv = 40;
        d.boPrinc = 55;
        d.bd = 20;
        d.ta = 9;
        d.limInfAp = 2;
        d.limSupAp = 12;
        r[1] = patronDesdeEditor(d);
        return r;
    }();
    return t;
}

// Generating from a template: calcularTamanyo (the clock re-seeds the
// generator) and rellenarGrupo, against copying the group it writes.
void BM_GenerarPatron(benchmark::State& state) {
    TipoGrupo g = grupoDeCombate();
    Aleatorio aleatorio;
    OpcionesGeneracion o;
    o.radioRaza = razaOtros;
    o.comboIndice = 0;
    for (auto _ : state) {
        const ResultadoGeneracion r = generar(g, o, patrones(), carpeta() / "no-hay.ini", aleatorio);
        benchmark::DoNotOptimize(r.miembros);
        benchmark::DoNotOptimize(&g);
    }
}
BENCHMARK(BM_GenerarPatron);

std::filesystem::path estandar() {
    const std::filesystem::path copia = carpeta() / "pstandar.ini";
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(QUELVARD_DATOS) / "pstandar.ini", copia,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) std::abort();
    return copia;
}

void BM_LeerEstandarBruto(benchmark::State& state) {
    const std::filesystem::path archivo = estandar();
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(archivo));
    for (auto _ : state) {
        leerBruto(archivo, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_LeerEstandarBruto);

// Generating a standard race: the whole "pstandar.ini" read and parsed each time.
void BM_GenerarRaza(benchmark::State& state) {
    const std::filesystem::path archivo = estandar();
    TipoGrupo g = grupoDeCombate();
    Aleatorio aleatorio;
    OpcionesGeneracion o;
    o.radioRaza = 5;  // "[Olog-hai]", the last section of the shipped file
    for (auto _ : state) {
        const ResultadoGeneracion r = generar(g, o, patrones(), archivo, aleatorio);
        if (r.error) std::abort();
        benchmark::DoNotOptimize(&g);
    }
}
BENCHMARK(BM_GenerarRaza);

// ---- The simulator ----

// 100 000 attacks of one weapon, as "simular" plays them (its rolls, its
// figures, a working copy of the tables), against 100 000 bare "Atacar"
// commands on reused memory.
constexpr int cienMil = 100000;

void BM_CienMilAtaques(benchmark::State& state) {
    const MemoriaDelBanco memoria(true);
    Consola k;
    const TipoTablaAtaque& tabla = tablas().tablasArma[8];
    for (auto _ : state) {
        for (int i = 0; i < cienMil; ++i) {
            k.c.pilaDeshacer.vaciar();
            OrdenAtaque o;
            o.tirada = 56 + (i * 37) % 95;
            o.enemigo = 1 + (i & 7);
            benchmark::DoNotOptimize(quelvard::atacar(k.c, tabla, o));
        }
        state.PauseTiming();
        k.reiniciar();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CienMilAtaques)->Unit(benchmark::kMillisecond);

void BM_Simular(benchmark::State& state) {
    const MemoriaDelBanco memoria(true);
    simulacion::Opciones o;
    o.paginas = {8};  // "Espada Ancha"
    o.ataques = cienMil / simulacion::gruposArmadura;
    o.combates = 0;
    for (auto _ : state) benchmark::DoNotOptimize(simulacion::simularTablas(tablas(), o));
}
BENCHMARK(BM_Simular)->Unit(benchmark::kMillisecond);

// ---- The odds of the next attack ----

// What the panel "Probabilidades" has worked out at every change: the
// figures of the attack as it stands, and their texts. The enemies, boxes,
// cover, weapons and roll rules change from one call to the next.
void medirProbabilidades(benchmark::State& state, bool conTextos) {
    Consola k;
    int i = 0;
    for (auto _ : state) {
        probabilidades::Planteamiento p;
        p.orden.enemigo = 1 + (i & 7);
        p.orden.aturdido = (i & 8) != 0;
        p.orden.parapeto = parapetoDeItem(i % 5);
        p.orden.pagina = i % numPaginasArma;
        p.bo = 40 + (i * 7) % 80;
        p.regla = probabilidades::reglaDeNumero(i % 3);
        const probabilidades::Probabilidades r =
            probabilidades::calcular(tablas(), tablas().tablasArma[p.orden.pagina], k.c, p);
        benchmark::DoNotOptimize(r);
        if (conTextos) benchmark::DoNotOptimize(probabilidades::textos(r, p, k.c));
        ++i;
    }
}
void BM_Probabilidades(benchmark::State& state) { medirProbabilidades(state, false); }
BENCHMARK(BM_Probabilidades);
void BM_ProbabilidadesConTextos(benchmark::State& state) { medirProbabilidades(state, true); }
BENCHMARK(BM_ProbabilidadesConTextos);

// ---- Memory of the undo stack ----

int memoria() {
    constexpr int ordenes = 100000;
    tablas();
    auto k = std::make_unique<Consola>();
    const long long antes = banco::memoriaResidente();
    for (int i = 0; i < ordenes; ++i) {
        OrdenAtaque o;
        o.tirada = 40 + (i * 37) % 220;
        o.enemigo = 1 + (i & 7);
        quelvard::atacar(k->c, tablas().tablaActiva, o);
    }
    const long long despues = banco::memoriaResidente();
    if (antes < 0 || despues < 0 || k->c.pilaDeshacer.getTamanyo() != ordenes + 1) return 1;
    const double porInstantanea = static_cast<double>(despues - antes) / ordenes;
    const double proporcion = porInstantanea / static_cast<double>(sizeof(TipoEstado));
    banco::imprimirFila("Memoria por instant\u00e1nea de deshacer (100\u00a0000 ataques)",
                        std::to_string(static_cast<long long>(porInstantanea + 0.5)) + " B",
                        "sizeof(TipoEstado)", std::to_string(sizeof(TipoEstado)) + " B", proporcion,
                        "\u2264 1.2\u00d7", proporcion <= 1.2);
    return 0;
}

}  // namespace

// ---- The game master's own tables ----

// A working folder whose tablas/ holds the 23 exported tables; the benchmark
// runs in it and goes back to where it was.
class EnCarpetaConTablas {
public:
    EnCarpetaConTablas() : anterior_(std::filesystem::current_path()) {
        const std::filesystem::path trabajo = carpeta() / "con-tablas";
        std::filesystem::create_directories(trabajo);
        const auto hecho = tablas::exportarTablas((trabajo / "tablas").string(), false);
        if (!hecho.errores.empty()) std::abort();
        std::filesystem::current_path(trabajo);
    }
    ~EnCarpetaConTablas() { std::filesystem::current_path(anterior_); }
    EnCarpetaConTablas(const EnCarpetaConTablas&) = delete;
    EnCarpetaConTablas& operator=(const EnCarpetaConTablas&) = delete;

private:
    std::filesystem::path anterior_;
};

// Start-up with the folder: the provider reads and checks every file instead
// of computing the built-in tables.
void BM_CargarTablasDeCarpeta(benchmark::State& state) {
    const EnCarpetaConTablas en;
    for (auto _ : state) benchmark::DoNotOptimize(cargarTablas(proveedorReal()));
}
BENCHMARK(BM_CargarTablasDeCarpeta);

// What the main window then reads on a second thread: the same files, to
// tell which were used (compared with the tables loaded) and which refused.
void BM_RevisarTablas(benchmark::State& state) {
    const EnCarpetaConTablas en;
    const auto tablas = cargarTablas(proveedorReal());
    for (auto _ : state) {
        const auto informe = tablas::revisarTablas("tablas", *tablas);
        for (const auto& uso : informe.usos)
            if (uso.origen != tablas::Origen::archivo) std::abort();
        benchmark::DoNotOptimize(&informe);
    }
}
BENCHMARK(BM_RevisarTablas);

// "Recargar tablas" with the same files: the console reads each file once and
// fills its tables again (the built-in table where a file is missing), freeing
// the old critical texts, without the provider.
void BM_RecargarTablas(benchmark::State& state) {
    const EnCarpetaConTablas en;
    const auto tablas = cargarTablas(proveedorReal());
    tablas::Recarga recarga;
    for (auto _ : state) {
        if (!tablas::recargarTablas("tablas", *tablas, ClaseCritico::Corte, recarga)) std::abort();
        for (const auto& uso : recarga.informe.usos)
            if (uso.origen != tablas::Origen::archivo) std::abort();
        benchmark::DoNotOptimize(&recarga);
    }
}
BENCHMARK(BM_RecargarTablas);

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--memoria") return memoria();
    if (argc > 1 && std::string_view(argv[1]) == "--cabecera") {
        banco::imprimirCabecera();
        return 0;
    }

    const auto tiempos = banco::ejecutar(argc, argv);
    constexpr double cincoVeces = 5;
    const std::string copia = "copia de un TipoGrupo";
    std::vector<banco::Relacion> filas;
    const std::pair<const char*, const char*> ordenes[] = {
        {"Atacar", "BM_Atacar"},
        {"Tirar Cr\u00edtico (S, K o P)", "BM_Critico"},
        {"Tirar Cr\u00edtico (GC)", "BM_CriticoGC"},
        {"Otro Asalto", "BM_OtroAsalto"},
        {"Modificar puntos de vida", "BM_AjustePV"},
        {"guardarEstado", "BM_GuardarEstado"},
    };
    for (const auto& [nombre, banco] : ordenes) {
        filas.push_back({std::string("N\u00facleo: ") + nombre + ", memoria nueva", std::string(banco) + "/0",
                         "BM_CopiaGrupo", copia, cincoVeces, 0});
        filas.push_back({std::string("N\u00facleo: ") + nombre + ", memoria reutilizada", std::string(banco) + "/1",
                         "BM_CopiaGrupo", copia, cincoVeces, 0});
    }
    filas.insert(filas.end(), {
        {"Copia de un TipoGrupo a memoria nueva (la pila que crece)", "BM_CopiaGrupoMemoriaNueva", "BM_CopiaGrupo",
         copia, 0, 0},
        {"N\u00facleo: Deshacer", "BM_Deshacer", "BM_CopiaGrupo", copia, cincoVeces, 0},
        {"N\u00facleo: Rehacer", "BM_Rehacer", "BM_CopiaGrupo", copia, cincoVeces, 0},
        {"N\u00facleo: activarPaginaArma (copia de 72\u00a0160 B)", "BM_ActivarPaginaArma", "BM_Memcpy72160",
         "memcpy de 72\u00a0160 B", cincoVeces, 0},
        {"cargarTablas (el proveedor llena todas las tablas)", "BM_CargarTablas", "BM_CopiaTablas",
         "memcpy de todas las tablas", 0, 0},
        {"cargarTablas con las 23 tablas en archivos (tablas/)", "BM_CargarTablasDeCarpeta", "BM_CargarTablas",
         "cargarTablas con las tablas integradas", 3.0, 0},
        {"Revisi\u00f3n de las 23 tablas tras cargarTablas (en un segundo hilo)", "BM_RevisarTablas",
         "BM_CargarTablas", "cargarTablas con las tablas integradas", 0, 0},
        {"Recargar tablas: las 23 tablas en archivos, sin el proveedor", "BM_RecargarTablas",
         "BM_CargarTablasDeCarpeta", "cargarTablas con las 23 tablas en archivos", 1.2, 0},
        {"Leer un archivo de grupo", "BM_LeerGrupo", "BM_LeerBruto", "open + read + close", 0, 0},
        {"Escribir un archivo de grupo", "BM_EscribirGrupo", "BM_EscribirBruto", "open + write + fsync + close", 0,
         0},
        {"Generar un grupo de un patr\u00f3n", "BM_GenerarPatron", "BM_CopiaGrupo", copia, 0, 0},
        {"Previsi\u00f3n de Otro Asalto con su texto (tras cada redibujado)", "BM_PrevisionAsalto", "BM_CopiaGrupo",
         copia, 0, 0},
        {"Palabras de un enemigo para la vista de jugadores", "BM_EstadoVisible", "BM_CopiaGrupo", copia, 0, 0},
        {"Generar un grupo de una raza de pstandar.ini", "BM_GenerarRaza", "BM_LeerEstandarBruto",
         "leer pstandar.ini (open + read + close)", 0, 0},
        {"simular: 100\u00a0000 ataques de un arma", "BM_Simular", "BM_CienMilAtaques",
         "100\u00a0000 \u00d7 Atacar, memoria reutilizada", 2, 3e6},
        {"N\u00facleo: probabilidades del pr\u00f3ximo ataque", "BM_Probabilidades", "BM_Atacar/1",
         "Atacar, memoria reutilizada", 0, 300},
        {"N\u00facleo: probabilidades del pr\u00f3ximo ataque, con sus textos", "BM_ProbabilidadesConTextos",
         "BM_Atacar/1", "Atacar, memoria reutilizada", 0, 300},
    });
    banco::imprimirFilas(tiempos, filas);
    return 0;
}
