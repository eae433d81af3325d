// The layer over SQLite: every failure comes back with SQLite's own message
// and code, a use of a statement is reset whatever happens, a transaction
// rolls back unless it is committed, and a full database is told as full.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "diario/base_datos.h"
#include "sesion_diario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

std::int64_t filas(bd::Conexion& db) { return db.entero("SELECT count(*) FROM t"); }

}  // namespace

TEST(BaseDatos, ElErrorLlevaElMensajeYElCodigo) {
    CarpetaTemporal carpeta;
    bd::Conexion db = bd::Conexion::abrir(carpeta / "a.db", true);
    try {
        db.preparar("SELECT * FROM no_existe");
        FAIL() << "preparó una consulta imposible";
    } catch (const bd::Error& e) {
        EXPECT_EQ(e.primario(), SQLITE_ERROR);
        EXPECT_EQ(e.mensaje(), "no such table: no_existe");
    }
    db.ejecutar("CREATE TABLE t(x INTEGER PRIMARY KEY, y TEXT NOT NULL)");
    // A bind past the statement's parameters, and a step that breaks a constraint.
    bd::Sentencia s = db.preparar("INSERT INTO t(x, y) VALUES(?, ?)");
    try {
        s.usar().ligar(3, std::int64_t{1});
        FAIL() << "ligó un parámetro que no existe";
    } catch (const bd::Error& e) {
        EXPECT_EQ(e.primario(), SQLITE_RANGE);
    }
    try {
        s.usar().ligar(1, std::int64_t{1}).ligarNulo(2).hecho();
        FAIL() << "insertó un NULL en una columna NOT NULL";
    } catch (const bd::Error& e) {
        EXPECT_EQ(e.codigo(), SQLITE_CONSTRAINT_NOTNULL);
        EXPECT_NE(e.mensaje().find("NOT NULL"), std::string::npos) << e.mensaje();
    }
    // The same statement works again: its failed use was reset.
    s.usar().ligar(1, std::int64_t{1}).ligar(2, std::string_view("uno")).hecho();
    EXPECT_EQ(filas(db), 1);
    // A file that is not a database.
    {
        std::FILE* f = std::fopen((carpeta / "b.db").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 4096; ++i) std::fputc('x', f);
        std::fclose(f);
    }
    try {
        bd::Conexion otra = bd::Conexion::abrir(carpeta / "b.db", false);
        otra.entero("PRAGMA user_version");
        FAIL() << "leyó un archivo que no es una base de datos";
    } catch (const bd::Error& e) {
        EXPECT_TRUE(e.danada()) << e.codigo() << " " << e.mensaje();
    }
}

TEST(BaseDatos, UnUsoSeReiniciaAlAcabar) {
    CarpetaTemporal carpeta;
    bd::Conexion db = bd::Conexion::abrir(carpeta / "a.db", true);
    db.ejecutar("PRAGMA journal_mode=WAL; CREATE TABLE t(x INTEGER PRIMARY KEY, y TEXT);"
                "INSERT INTO t VALUES(1, 'a'), (2, 'b'), (3, 'c')");
    bd::Sentencia s = db.preparar("SELECT x FROM t ORDER BY x");
    {
        auto uso = s.usar();
        ASSERT_TRUE(uso.fila());
        EXPECT_EQ(uso.entero(0), 1);
        // Left after one row of three: its read must not outlive it.
    }
    // A truncating checkpoint from another connection waits for no reader.
    bd::Conexion otra = bd::Conexion::abrir(carpeta / "a.db", false);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(otra.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    auto uso = s.usar();
    ASSERT_TRUE(uso.fila());
    EXPECT_EQ(uso.entero(0), 1);  // from the start again
}

TEST(BaseDatos, LaTransaccionSeDeshaceSalvoQueSeConfirme) {
    CarpetaTemporal carpeta;
    bd::Conexion db = bd::Conexion::abrir(carpeta / "a.db", true);
    db.ejecutar("CREATE TABLE t(x INTEGER PRIMARY KEY)");
    {
        bd::Transaccion t(db);
        db.ejecutar("INSERT INTO t VALUES(1)");
        EXPECT_TRUE(db.enTransaccion());
    }
    EXPECT_FALSE(db.enTransaccion());
    EXPECT_EQ(filas(db), 0);
    try {
        bd::Transaccion t(db);
        db.ejecutar("INSERT INTO t VALUES(2)");
        db.ejecutar("INSERT INTO t VALUES(2)");  // the same key: the whole transaction goes
        t.confirmar();
    } catch (const bd::Error& e) {
        EXPECT_EQ(e.primario(), SQLITE_CONSTRAINT);
    }
    EXPECT_EQ(filas(db), 0);
    {
        bd::Transaccion t(db);
        db.ejecutar("INSERT INTO t VALUES(3)");
        t.confirmar();
    }
    EXPECT_EQ(filas(db), 1);
}

TEST(BaseDatos, UnDiscoLlenoSeDiceYLaBaseSigueComoEstaba) {
    CarpetaTemporal carpeta;
    bd::Conexion db = bd::Conexion::abrir(carpeta / "a.db", true);
    db.ejecutar("PRAGMA journal_mode=WAL; CREATE TABLE t(x INTEGER PRIMARY KEY, y BLOB)");
    const std::vector<std::uint8_t> grande(3000, 7);
    bd::Sentencia s = db.preparar("INSERT INTO t(y) VALUES(?)", true);
    s.usar().ligarBlob(1, grande).hecho();
    db.ejecutar("PRAGMA max_page_count=" + std::to_string(db.entero("PRAGMA page_count")));
    try {
        bd::Transaccion t(db);
        for (int i = 0; i < 4; ++i) s.usar().ligarBlob(1, grande).hecho();
        t.confirmar();
        FAIL() << "la base llena aceptó más páginas";
    } catch (const bd::Error& e) {
        EXPECT_TRUE(e.lleno()) << e.codigo() << " " << e.mensaje();
        EXPECT_EQ(e.mensaje(), "database or disk is full");
    }
    EXPECT_FALSE(db.enTransaccion());
    EXPECT_EQ(filas(db), 1);
    // Room again: the same connection and statement go on.
    db.ejecutar("PRAGMA max_page_count=100000");
    s.usar().ligarBlob(1, grande).hecho();
    EXPECT_EQ(filas(db), 2);
}
