// A store that fails mid-fight: the failure is told at the command that met
// it, the console plays on with its undo stacks whole in memory, the store
// never holds a state the fight did not have, and when it takes writes again
// it gets everything it missed. Also the background checkpoints failing, and
// an undo whose snapshot cannot be read back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "diario/textos.h"
#include "sesion_diario.h"
#include "vfs_fallos.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

namespace fs = std::filesystem;

// The same random session without any store, `ordenes` commands in.
std::unique_ptr<SesionAleatoria> referencia(std::uint32_t semilla, int ordenes, TablasCombate& tablas) {
    auto s = std::make_unique<SesionAleatoria>(semilla, tablas);
    for (int i = 0; i < ordenes; ++i) s->paso();
    return s;
}

// The store's fight, recovered as the next start would, against the session
// of `ordenes` commands: group, round and both stacks whole.
void comoLaSesion(const fs::path& archivo, std::uint32_t semilla, int ordenes, TablasCombate& tablas) {
    auto almacen = almacenPrueba(archivo);
    const auto r = almacen->recuperar();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ordenes, ordenes);
    auto esperada = referencia(semilla, ordenes, tablas);
    EstadoConsola c;
    RespaldoAlmacen respaldos[2] = {{almacen.get(), 0}, {almacen.get(), 1}};
    c.pilaDeshacer.setRespaldo(&respaldos[0], 3);
    c.pilaRehacer.setRespaldo(&respaldos[1], 3);
    restaurarConsola(*r, c);
    EXPECT_EQ(std::memcmp(&c.grupo, &esperada->c.grupo, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(c.asalto.getAsalto(), esperada->c.asalto.getAsalto());
    EXPECT_EQ(diferenciaPilas(c.pilaDeshacer, esperada->c.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(c.pilaRehacer, esperada->c.pilaRehacer, "rehacer"), "");
}

}  // namespace

TEST(FallosDelAlmacen, DiscoLlenoEnPlenoCombate) {
    constexpr std::uint32_t semilla = 11;
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    SesionAleatoria s(semilla, *tablas);
    DiarioCombate diario(almacenPrueba(archivo));
    // Few snapshots in memory: most of the history lies in the store.
    diario.vincular(s.c, 3);
    ASSERT_EQ(diario.comenzar(s.c, s.mesa(), 0), DiarioCombate::Aviso::ninguno);
    int ordenes = 0;
    for (; ordenes < 40; ++ordenes) {
        EntradaDiario e = s.paso();
        ASSERT_EQ(diario.anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    // The disk fills up: the first command that needs room is told, once.
    bd::Conexion& db = diario.almacen()->conexion();
    db.ejecutar("PRAGMA max_page_count=" + std::to_string(db.entero("PRAGMA page_count")));
    int guardadas = ordenes;
    int avisos = 0;
    for (int i = 0; i < 30; ++i, ++ordenes) {
        EntradaDiario e = s.paso();
        const DiarioCombate::Aviso aviso = diario.anotar(s.c, s.mesa(), e);
        if (aviso == DiarioCombate::Aviso::dejaDeGuardar) ++avisos;
        if (diario.guardando()) {
            ++guardadas;
        } else {
            EXPECT_TRUE(e.sinGuardar);
        }
    }
    ASSERT_EQ(avisos, 1);
    EXPECT_FALSE(diario.guardando());
    EXPECT_EQ(diario.motivo(), "el disco est\xC3\xA1 lleno (database or disk is full)");
    EXPECT_EQ(diario.pendientes(), static_cast<std::size_t>(ordenes - guardadas));
    // The journal shows what waits, marked, after what was saved.
    const std::vector<EntradaDiario> entradas = diario.entradas();
    ASSERT_EQ(entradas.size(), static_cast<std::size_t>(1 + ordenes));
    EXPECT_FALSE(entradas[static_cast<std::size_t>(guardadas)].sinGuardar);
    EXPECT_TRUE(entradas.back().sinGuardar);

    // Play goes on with the whole history in memory, none of it read back.
    EXPECT_EQ(s.c.pilaDeshacer.enMemoria(), s.c.pilaDeshacer.getTamanyo());
    {
        auto esperada = referencia(semilla, ordenes, *tablas);
        EXPECT_EQ(std::memcmp(&s.c.grupo, &esperada->c.grupo, sizeof(TipoGrupo)), 0);
        EXPECT_EQ(s.c.pilaDeshacer.getTamanyo(), esperada->c.pilaDeshacer.getTamanyo());
    }
    // Killed now, the store brings back the fight up to its last record,
    // whole: never a state out of turn.
    comoLaSesion(archivo, semilla, guardadas, *tablas);

    // Room again: everything it missed is written, in order.
    db.ejecutar("PRAGMA max_page_count=1000000");
    EXPECT_EQ(diario.reintentar(s.c, s.mesa(), 0), DiarioCombate::Aviso::vuelveAGuardar);
    EXPECT_TRUE(diario.guardando());
    EXPECT_EQ(diario.pendientes(), 0U);
    // Memory is bounded again: older snapshots are read back from the store.
    EXPECT_LE(s.c.pilaDeshacer.enMemoria(), 3);
    for (int i = 0; i < 10; ++i, ++ordenes) {
        EntradaDiario e = s.paso();
        ASSERT_EQ(diario.anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    comoLaSesion(archivo, semilla, ordenes, *tablas);
    for (const EntradaDiario& e : diario.entradas()) EXPECT_FALSE(e.sinGuardar);
    // And the console's own stacks read back as the session's.
    auto esperada = referencia(semilla, ordenes, *tablas);
    EXPECT_EQ(diferenciaPilas(s.c.pilaDeshacer, esperada->c.pilaDeshacer, "deshacer"), "");
}

// While the store takes no writes the journal goes on in memory with the
// store's own rules: an undo marks what it takes back and names it, a redo
// what it brings again, and the summary counts only what stands. At every
// command of the failure, and once the store has caught up, the journal reads
// as the one of a store that never failed.
TEST(FallosDelAlmacen, ElDiarioSigueEnMemoriaConSusReglas) {
    auto tablas = tablasSesion();
    for (std::uint32_t semilla : {21U, 22U, 23U}) {
        SCOPED_TRACE(semilla);
        CarpetaTemporal carpeta;
        SesionAleatoria s(semilla, *tablas);
        SesionAleatoria sana(semilla, *tablas);
        DiarioCombate diario(almacenPrueba(carpeta / "combate.db"));
        DiarioCombate referencia(almacenPrueba(carpeta / "referencia.db"));
        diario.vincular(s.c, 3);
        referencia.vincular(sana.c, 3);
        diario.comenzar(s.c, s.mesa(), 0);
        referencia.comenzar(sana.c, sana.mesa(), 0);
        auto paso = [&] {
            EntradaDiario e = s.paso();
            EntradaDiario r = sana.paso();
            diario.anotar(s.c, s.mesa(), e);
            referencia.anotar(sana.c, sana.mesa(), r);
            EXPECT_EQ(e.resultado, r.resultado);
        };
        for (int i = 0; i < 40; ++i) paso();
        bd::Conexion& db = diario.almacen()->conexion();
        db.ejecutar("PRAGMA max_page_count=" + std::to_string(db.entero("PRAGMA page_count")));
        int deshechasEnElFallo = 0;
        for (int i = 0; i < 60; ++i) {
            paso();
            const std::vector<EntradaDiario> entradas = diario.entradas();
            ASSERT_EQ(diferenciaDiarios(entradas, referencia.entradas()), "") << "orden " << i;
            if (!diario.guardando() && entradas.back().clase == ClaseEntrada::Deshacer) ++deshechasEnElFallo;
        }
        ASSERT_FALSE(diario.guardando());
        EXPECT_GT(deshechasEnElFallo, 0);
        const std::vector<EntradaDiario> entradas = diario.entradas();
        EXPECT_TRUE(entradas.back().sinGuardar);
        const auto resumen = resumenCombate(entradas);
        const auto esperado = resumenCombate(referencia.entradas());
        ASSERT_EQ(resumen.size(), esperado.size());
        for (std::size_t i = 0; i < resumen.size(); ++i) EXPECT_EQ(filaResumen(resumen[i]), filaResumen(esperado[i]));

        db.ejecutar("PRAGMA max_page_count=1000000");
        ASSERT_EQ(diario.reintentar(s.c, s.mesa(), 0), DiarioCombate::Aviso::vuelveAGuardar);
        for (int i = 0; i < 10; ++i) paso();
        EXPECT_EQ(diferenciaDiarios(diario.entradas(), referencia.entradas()), "");
        for (const EntradaDiario& e : diario.entradas()) EXPECT_FALSE(e.sinGuardar);
    }
}

// Commits reach the log while the checkpoints that copy it into the
// database fail: told like a failed write, and over when they work again.
TEST(FallosDelAlmacen, ElHiloDeSincronizacionFalla) {
    constexpr std::uint32_t semilla = 12;
    VfsFallos& vfs = VfsFallos::instancia();
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    SesionAleatoria s(semilla, *tablas);
    DiarioCombate diario(almacenPrueba(archivo, true, VfsFallos::nombre));
    diario.vincular(s.c, 3);
    ASSERT_EQ(diario.comenzar(s.c, s.mesa(), 0), DiarioCombate::Aviso::ninguno);
    int ordenes = 0;
    for (; ordenes < 10; ++ordenes) {
        EntradaDiario e = s.paso();
        ASSERT_EQ(diario.anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    vfs.fallarBase = SQLITE_IOERR_WRITE;
    EntradaDiario e = s.paso();
    ++ordenes;
    ASSERT_EQ(diario.anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);  // the log takes it
    // The thread checkpoints once the console has been still a second.
    DiarioCombate::Aviso aviso = DiarioCombate::Aviso::ninguno;
    for (int i = 0; i < 100 && aviso == DiarioCombate::Aviso::ninguno; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        aviso = diario.revisar(s.c);
    }
    ASSERT_EQ(aviso, DiarioCombate::Aviso::dejaDeGuardar);
    EXPECT_EQ(diario.motivo().rfind("el disco no deja leer o escribir (", 0), 0U) << diario.motivo();
    for (int i = 0; i < 5; ++i, ++ordenes) {
        e = s.paso();
        EXPECT_EQ(diario.anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);
        EXPECT_TRUE(e.sinGuardar);
    }
    // Still failing: nothing changes.
    EXPECT_EQ(diario.reintentar(s.c, s.mesa(), 0), DiarioCombate::Aviso::ninguno);
    vfs.reparar();
    EXPECT_EQ(diario.reintentar(s.c, s.mesa(), 0), DiarioCombate::Aviso::vuelveAGuardar);
    EXPECT_EQ(diario.pendientes(), 0U);
    comoLaSesion(archivo, semilla, ordenes, *tablas);
}

// A snapshot the store cannot give back: undo refuses and changes nothing,
// where it used to restore an empty group.
TEST(FallosDelAlmacen, DeshacerRechazaUnaInstantaneaIlegible) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    EstadoConsola c;
    iniciarConsola(c);
    DiarioCombate diario(almacenPrueba(archivo));
    diario.vincular(c, 2);
    diario.comenzar(c, {}, 0);
    std::mt19937 rng(1);
    c.grupo[1] = enemigoSesion(rng, 1);
    mostrarGrupo(c.grupo, c.asalto);
    for (int i = 0; i < 6; ++i) {
        quelvard::otroAsalto(c);
        EntradaDiario e = entradaOrden("Otro Asalto", 0);
        diario.anotar(c, {}, e);
    }
    // Positions 0..6; memory holds 5 and 6. Position 2 garbled on the disk.
    {
        bd::Conexion db = bd::Conexion::abrir(archivo, false);
        db.ejecutar("UPDATE pila SET estado = zeroblob(3656) WHERE id = 2");
    }
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(quelvard::deshacer(c));  // 6, 5 from memory, 4, 3 from the store
    const TipoGrupo antes = c.grupo;
    const std::int32_t asalto = c.asalto.getAsalto();
    EXPECT_FALSE(quelvard::deshacer(c));
    EXPECT_EQ(std::memcmp(&c.grupo, &antes, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(c.asalto.getAsalto(), asalto);
    EXPECT_EQ(c.pilaDeshacer.getTamanyo(), 3);
    EXPECT_EQ(c.pilaRehacer.getTamanyo(), 4);
    // Redo still brings the fight forward.
    EXPECT_TRUE(quelvard::rehacer(c));
    EXPECT_EQ(c.asalto.getAsalto(), asalto + 1);
}

// Commands without a pause would grow the write-ahead log without end (a
// checkpoint never finds it all copied): it stays within its limit, and the
// console still for a moment leaves it empty.
TEST(FallosDelAlmacen, ElArchivoWalSeMantieneAcotado) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    SesionAleatoria s(13, *tablas);
    DiarioCombate diario(almacenPrueba(archivo, true));
    diario.vincular(s.c, 64);
    ASSERT_EQ(diario.comenzar(s.c, s.mesa(), 0), DiarioCombate::Aviso::ninguno);
    const fs::path log = archivo.string() + "-wal";
    std::uintmax_t maximo = 0;
    for (int i = 0; i < 3000; ++i) {
        EntradaDiario e = s.paso();
        ASSERT_EQ(diario.anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);
        std::error_code ec;
        if (i % 20 == 0) maximo = std::max(maximo, fs::file_size(log, ec));
    }
    const std::uintmax_t limite = AlmacenCombate::framesLimite * std::uintmax_t{4096 + 24};
    EXPECT_LE(maximo, 2 * limite);
    std::error_code ec;
    for (int i = 0; i < 60 && fs::file_size(log, ec) > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(fs::file_size(log, ec), 0U);
    EXPECT_FALSE(diario.almacen()->falloSegundoPlano());
}
