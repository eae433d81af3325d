// The property that matters: whatever moment a console dies at, recovery
// gives back the group, the round, both undo stacks and the journal as they
// were after the last command that reached the store. A child process runs a
// random session on the store and dies with _exit (nothing closed, as kill -9
// leaves it); sometimes the write-ahead log is then cut at a random byte, as
// a power cut may leave it. The same session run again without dying says
// what every state should be.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "sesion_diario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

namespace fs = std::filesystem;

class CarpetaTemporal {
public:
    // In memory when the system offers it: the suite then waits for no disk.
    CarpetaTemporal() {
        std::string plantilla = fs::is_directory("/dev/shm") ? "/dev/shm/diario_prueba_XXXXXX" : "/tmp/diario_prueba_XXXXXX";
        const char* r = mkdtemp(plantilla.data());
        if (r == nullptr) std::abort();
        ruta_ = r;
    }
    ~CarpetaTemporal() {
        std::error_code e;
        fs::remove_all(ruta_, e);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    fs::path operator/(const char* nombre) const { return ruta_ / nombre; }

private:
    fs::path ruta_;
};

bool mismoEstado(const TipoEstado& a, const TipoEstado& b) {
    return a.asalto == b.asalto && std::memcmp(&a.enemigos, &b.enemigos, sizeof(TipoGrupo)) == 0;
}

// Pops both consoles' stacks to the bottom, comparing each snapshot.
std::string diferenciaPilas(CPila& a, CPila& b, const char* nombre) {
    if (a.getTamanyo() != b.getTamanyo())
        return std::string(nombre) + ": " + std::to_string(a.getTamanyo()) + " instantáneas en lugar de " +
               std::to_string(b.getTamanyo());
    for (int i = 0; !a.estaVacia(); ++i)
        if (!mismoEstado(a.desapilar(), b.desapilar())) return std::string(nombre) + ": distinta la " + std::to_string(i) + "ª desde arriba";
    return {};
}

// Runs `ordenes` commands of session `semilla` on a store in `archivo`, left
// open in `almacen`.
void ejecutarSesion(const fs::path& archivo, std::uint32_t semilla, int ordenes, TablasCombate& tablas,
                    bool sincronizar, std::unique_ptr<AlmacenCombate>& almacen) {
    ErrorAlmacen error;
    almacen = AlmacenCombate::abrir(archivo, error, sincronizar);
    ASSERT_TRUE(almacen) << error.detalle;
    SesionAleatoria s(semilla, tablas);
    DiarioCombate diario(*almacen);
    ASSERT_TRUE(diario.comenzar(s.c, s.seleccion, 0));
    for (int i = 0; i < ordenes; ++i) {
        EntradaDiario e = s.paso();
        ASSERT_TRUE(diario.anotar(s.c, s.seleccion, e));
    }
}

std::string textoEntrada(const EntradaDiario& e) {
    std::ostringstream s;
    s << e.id << '|' << e.asalto << '|' << e.enemigo << '|' << e.enemigoTexto << '|' << e.orden << '|'
      << e.tecleado << '|' << e.resultado << '|' << e.cambios << '|' << static_cast<int>(e.clase) << '|'
      << e.deshecha;
    return s.str();
}

}  // namespace

TEST(Recuperacion, TrasCaidaEnCualquierOrdenLoRecuperaTodo) {
    auto tablas = tablasSesion();
    std::mt19937 azar(20261216);
    int truncados = 0, perdidas = 0;
    for (int prueba = 0; prueba < 40; ++prueba) {
        SCOPED_TRACE("prueba " + std::to_string(prueba));
        CarpetaTemporal carpeta;
        const auto semilla = static_cast<std::uint32_t>(azar());
        const int ordenes = static_cast<int>(1 + azar() % 120);
        const bool cortarLog = prueba % 2 == 1;
        const fs::path archivo = carpeta / "combate.db";

        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // The console: commands until it dies, without closing anything.
            std::unique_ptr<AlmacenCombate> abierto;
            ejecutarSesion(archivo, semilla, ordenes, *tablas, prueba % 4 < 2, abierto);
            _exit(::testing::Test::HasFailure() ? 3 : 0);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "la sesión falló en el proceso hijo";

        const fs::path log = archivo.string() + "-wal";
        if (cortarLog && fs::exists(log) && fs::file_size(log) > 0) {
            fs::resize_file(log, azar() % fs::file_size(log));
            ++truncados;
        }

        ErrorAlmacen error;
        auto almacen = AlmacenCombate::abrir(archivo, error, false);
        ASSERT_TRUE(almacen) << error.detalle;
        const auto r = almacen->recuperar();
        if (!r) {
            // Only a log cut before the first record can leave nothing at all.
            ASSERT_TRUE(cortarLog);
            ++perdidas;
            continue;
        }
        const int k = static_cast<int>(r->ordenes);
        if (!cortarLog) {
            ASSERT_EQ(k, ordenes);
        }
        ASSERT_LE(k, ordenes);
        if (k < ordenes) ++perdidas;

        // The same session up to command k, on a store of its own that is closed cleanly.
        const fs::path limpio = carpeta / "limpio.db";
        {
            std::unique_ptr<AlmacenCombate> cerrado;
            ejecutarSesion(limpio, semilla, k, *tablas, false, cerrado);
        }
        SesionAleatoria esperada(semilla, *tablas);
        for (int i = 0; i < k; ++i) esperada.paso();

        EstadoConsola recuperada;
        const std::int32_t seleccion = restaurarConsola(*r, recuperada);
        EXPECT_EQ(seleccion, esperada.seleccion);
        EXPECT_EQ(recuperada.asalto.getAsalto(), esperada.c.asalto.getAsalto());
        EXPECT_EQ(std::memcmp(&recuperada.grupo, &esperada.c.grupo, sizeof(TipoGrupo)), 0) << "el grupo";
        EXPECT_EQ(recuperada.atacantes, esperada.c.atacantes);
        EXPECT_EQ(puedeDeshacer(recuperada), puedeDeshacer(esperada.c));
        EXPECT_EQ(puedeRehacer(recuperada), puedeRehacer(esperada.c));
        EXPECT_EQ(diferenciaPilas(recuperada.pilaDeshacer, esperada.c.pilaDeshacer, "deshacer"), "");
        EXPECT_EQ(diferenciaPilas(recuperada.pilaRehacer, esperada.c.pilaRehacer, "rehacer"), "");

        auto referencia = AlmacenCombate::abrir(limpio, error, false);
        ASSERT_TRUE(referencia);
        const std::vector<EntradaDiario> diarioEsperado = referencia->leerDiario();
        const std::vector<EntradaDiario> diario = almacen->leerDiario();
        ASSERT_EQ(diario.size(), diarioEsperado.size());
        for (std::size_t i = 0; i < diarioEsperado.size(); ++i)
            EXPECT_EQ(textoEntrada(diario[i]), textoEntrada(diarioEsperado[i]));
    }
    // The cut logs did lose commands now and then: the check above was not vacuous.
    EXPECT_GT(truncados, 5);
    EXPECT_GT(perdidas, 0);
}

TEST(Recuperacion, SeSigueRegistrandoTrasRecuperar) {
    // Recovery, more commands on the same store, a second crash: still whole.
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    ErrorAlmacen error;
    SesionAleatoria s(77, *tablas);
    {
        auto almacen = AlmacenCombate::abrir(archivo, error, false);
        ASSERT_TRUE(almacen);
        DiarioCombate diario(*almacen);
        ASSERT_TRUE(diario.comenzar(s.c, s.seleccion, 0));
        for (int i = 0; i < 40; ++i) {
            EntradaDiario e = s.paso();
            ASSERT_TRUE(diario.anotar(s.c, s.seleccion, e));
        }
    }
    auto almacen = AlmacenCombate::abrir(archivo, error, false);
    ASSERT_TRUE(almacen);
    auto r = almacen->recuperar();
    ASSERT_TRUE(r);
    SesionAleatoria otra(1, *tablas);  // another console takes the fight over
    restaurarConsola(*r, otra.c);
    DiarioCombate diario(*almacen);
    diario.continuar(otra.c, r->estado.seleccion);
    // The continued console's own commands, recorded and read back.
    SesionAleatoria& sigue = otra;
    for (int i = 0; i < 40; ++i) {
        EntradaDiario e = sigue.paso();
        ASSERT_TRUE(diario.anotar(sigue.c, sigue.seleccion, e));
    }
    almacen.reset();
    almacen = AlmacenCombate::abrir(archivo, error, false);
    r = almacen->recuperar();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ordenes, 80);
    EstadoConsola de_nuevo;
    restaurarConsola(*r, de_nuevo);
    EXPECT_EQ(std::memcmp(&de_nuevo.grupo, &sigue.c.grupo, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(de_nuevo.asalto.getAsalto(), sigue.c.asalto.getAsalto());
    EXPECT_EQ(diferenciaPilas(de_nuevo.pilaDeshacer, sigue.c.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(de_nuevo.pilaRehacer, sigue.c.pilaRehacer, "rehacer"), "");

    // A long fight comes back with only its newest snapshots in memory; the
    // ones below are read back from the store as they are undone.
    const auto pocas = almacen->recuperar(3);
    ASSERT_TRUE(pocas);
    ASSERT_GT(pocas->deshacer.tamanyo, 3);
    EXPECT_EQ(pocas->deshacer.estados.size(), 3U);
    EstadoConsola acotada;
    RespaldoAlmacen respaldoDeshacer(almacen.get(), 0), respaldoRehacer(almacen.get(), 1);
    acotada.pilaDeshacer.setRespaldo(&respaldoDeshacer, 3);
    acotada.pilaRehacer.setRespaldo(&respaldoRehacer, 3);
    restaurarConsola(*pocas, acotada);
    EXPECT_LE(acotada.pilaDeshacer.enMemoria(), 3);
    EstadoConsola completa;
    restaurarConsola(*r, completa);
    EXPECT_EQ(diferenciaPilas(acotada.pilaDeshacer, completa.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(acotada.pilaRehacer, completa.pilaRehacer, "rehacer"), "");
}
