// The journal's texts and marks, and a store that is damaged, newer or holds
// garbled records.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "diario/cambios.h"
#include "sesion_diario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

namespace fs = std::filesystem;

class Fichero {
public:
    Fichero() {
        std::string plantilla = fs::is_directory("/dev/shm") ? "/dev/shm/diario_XXXXXX" : "/tmp/diario_XXXXXX";
        const char* r = mkdtemp(plantilla.data());
        if (r == nullptr) std::abort();
        carpeta_ = r;
    }
    ~Fichero() {
        std::error_code e;
        fs::remove_all(carpeta_, e);
    }
    Fichero(const Fichero&) = delete;
    Fichero& operator=(const Fichero&) = delete;
    fs::path ruta() const { return carpeta_ / "combate.db"; }

private:
    fs::path carpeta_;
};

TipoEnemigo orcoDiario() {
    std::mt19937 rng(5);
    TipoEnemigo e = enemigoSesion(rng, 1);
    e.pv = e.pvMax = 40;
    e.bd = 20;
    e.bdFija = 10;
    e.bdAtaque = 20;
    e.ta = 5;
    e.criticosGC = 0;
    e.descripcion.asignar("Orco Nivel 3");
    return e;
}

// A console with the orc in slot 1, recording into a store of its own.
class DiarioPrueba : public ::testing::Test {
protected:
    DiarioPrueba() {
        ErrorAlmacen error;
        almacen = AlmacenCombate::abrir(fichero.ruta(), error, false);
        if (!almacen) std::abort();
        diario = std::make_unique<DiarioCombate>(*almacen);
        iniciarConsola(c);
        diario->comenzar(c, 0, 0);
        c.grupo[1] = orcoDiario();
        mostrarGrupo(c.grupo, c.asalto);
        anotar(entradaOrden("Abrir Grupo", 0, "orcos.pnj"));
    }
    EntradaDiario anotar(EntradaDiario e) {
        EXPECT_TRUE(diario->anotar(c, 1, e));
        return e;
    }
    EntradaDiario atacar(std::int64_t tirada) {
        OrdenAtaque o;
        o.tirada = tirada;
        o.enemigo = 1;
        o.flanco = true;
        o.parapeto = 1;
        o.pagina = 8;
        return anotar(entradaAtaque(o, BotonAtacarClick(c, tablas->tablaActiva, o)));
    }
    EntradaDiario deshacer() {
        Editar_DeshacerClick(c);
        return anotar(entradaDeshacer());
    }
    EntradaDiario rehacer() {
        Editar_RehacerClick(c);
        return anotar(entradaRehacer());
    }
    // The undone marks of the journal, oldest first, as a string of 0 and 1.
    std::string marcas() {
        std::string r;
        for (const EntradaDiario& e : almacen->leerDiario()) r += e.deshecha ? '1' : '0';
        return r;
    }

    Fichero fichero;
    std::unique_ptr<TablasCombate> tablas = tablasSesion();
    std::unique_ptr<AlmacenCombate> almacen;
    std::unique_ptr<DiarioCombate> diario;
    EstadoConsola c;
};

}  // namespace

TEST(Cambios, CadaCampoConSuNombreYSusValores) {
    struct Caso {
        void (*cambiar)(TipoEnemigo&);
        const char* esperado;
    };
    const Caso casos[] = {
        {[](TipoEnemigo& e) { e.pv = 7; }, "Ranura 3 (Orco Nivel 3): pv 40 \xE2\x86\x92 7"},
        {[](TipoEnemigo& e) { e.muereEn = 2; }, "Ranura 3 (Orco Nivel 3): muereEn -1 \xE2\x86\x92 2"},
        {[](TipoEnemigo& e) { e.armaActual = 14; }, "Ranura 3 (Orco Nivel 3): armaActual 9 \xE2\x86\x92 14"},
        {[](TipoEnemigo& e) { e.escudo = 1; }, "Ranura 3 (Orco Nivel 3): escudo no \xE2\x86\x92 s\xC3\xAD"},
        {[](TipoEnemigo& e) { e.vivo = 0; }, "Ranura 3 (Orco Nivel 3): vivo s\xC3\xAD \xE2\x86\x92 no"},
        {[](TipoEnemigo& e) { e.ultimoCritico.asignar("Golpe en el pi\xE9"); },
         "Ranura 3 (Orco Nivel 3): ultimoCritico \"\" \xE2\x86\x92 \"Golpe en el pi\xC3\xA9\""},
        {[](TipoEnemigo& e) { e.descripcion.asignar("Trasgo \x80"); },
         "Ranura 3 (Trasgo \xE2\x82\xAC): descripcion \"Orco Nivel 3\" \xE2\x86\x92 \"Trasgo \xE2\x82\xAC\""},
        {[](TipoEnemigo& e) { e.efectoNuevo = 4; }, "Ranura 3 (Orco Nivel 3): efectoNuevo 0 \xE2\x86\x92 4"},
    };
    TipoEnemigo base = orcoDiario();
    base.armaActual = 9;
    base.ultimoCritico.asignar("");
    for (const Caso& caso : casos) {
        TipoGrupo antes{}, despues{};
        antes[3] = base;
        despues[3] = base;
        caso.cambiar(despues[3]);
        const auto cambios = cambiosGrupo(antes, despues);
        ASSERT_EQ(cambios.size(), 1U) << caso.esperado;
        EXPECT_EQ(textoCambio(cambios[0], despues), caso.esperado);
    }
    // Spare bytes of a string and the alignment gap are no values.
    TipoGrupo antes{}, despues{};
    antes[2] = base;
    despues[2] = base;
    despues[2].hueco[0] = 7;
    despues[2].descripcion.texto[29] = 'x';
    EXPECT_TRUE(cambiosGrupo(antes, despues).empty());
}

TEST_F(DiarioPrueba, TextosDeCadaOrden) {
    struct Caso {
        const char* nombre;
        std::function<EntradaDiario()> orden;
        const char* linea;  // after the time, which depends on the clock
    };
    const Caso casos[] = {
        {"Atacar", [&] { return atacar(95); },
         "asalto 1 | Enemigo 1 (Orco Nivel 3) | Atacar [95] | Tirada 95; Flanco +15; Parapeto Medio Blando -20; "
         "BD -20; total 70; columna TA 5; arma Espada Ancha; celda: 3 PV. Resultado: 3 Puntos de Vida  | "
         "Ranura 1 (Orco Nivel 3): pv 40 \xE2\x86\x92 37; Ranura 1 (Orco Nivel 3): bdAtaque 20 \xE2\x86\x92 10"},
        {"Tirar Crítico",
         [&] {
             OrdenCritico o;
             o.tirada = 10;
             o.tipo = 2;
             o.gravedad = 3;
             o.enemigo = 1;
             return anotar(entradaCritico(o, BotonCriticoClick(c, *tablas, o)));
         },
         "asalto 1 | Enemigo 1 (Orco Nivel 3) | Tirar Cr\xC3\xADtico [10] | Tirada 10; tipo K (aplastamiento); "
         "gravedad C; Cr\xC3\xADtico 3/10 | Ranura 1 (Orco Nivel 3): pv 37 \xE2\x86\x92 34; Ranura 1 (Orco Nivel 3): "
         "asaltosAturdido 0 \xE2\x86\x92 2; Ranura 1 (Orco Nivel 3): ultimoCritico \"\" \xE2\x86\x92 "
         "\"Cr\xC3\xADtico 3/10\"; Ranura 1 (Orco Nivel 3): efectoNuevo 0 \xE2\x86\x92 1"},
        {"Otro Asalto",
         [&] {
             BotonEndAsaltoClick(c);
             return anotar(entradaOrden("Otro Asalto", 0));
         },
         "asalto 2 | - | Otro Asalto | "
         "Ranura 1 (Orco Nivel 3): bdAtaque 10 \xE2\x86\x92 20; Ranura 1 (Orco Nivel 3): efectoNuevo 1 \xE2\x86\x92 0; "
         "Asalto 1 \xE2\x86\x92 2"},
        {"Variar PV",
         [&] {
             aplicarValor(c, 1, "PV", 30);
             return anotar(entradaAjuste("PV", 30, 1));
         },
         "asalto 2 | Enemigo 1 (Orco Nivel 3) | Modificar puntos de vida [30] | Ranura 1 (Orco Nivel 3): pv 34 "
         "\xE2\x86\x92 30"},
        {"Deshacer", [&] { return deshacer(); },
         "asalto 2 | - | Deshacer | Ranura 1 (Orco Nivel 3): pv 30 \xE2\x86\x92 34"},
        {"Rehacer", [&] { return rehacer(); },
         "asalto 2 | - | Rehacer | Ranura 1 (Orco Nivel 3): pv 34 \xE2\x86\x92 30"},
        {"Atacar a un PJ",
         [&] {
             OrdenAtaque o;
             o.tirada = -20;
             o.taPJ = 17;
             return anotar(entradaAtaque(o, BotonAtacarClick(c, tablas->tablaActiva, o)));
         },
         "asalto 2 | PJ con TA 17 | Atacar [-20] | Tirada -20; BD +0; total -20; columna TA 17; celda: 0 PV. "
         "Resultado: 0 Puntos de Vida "},
        {"Guardar Grupo",
         [&] {
             limpiarEfectosAlGuardar(c.grupo);
             return anotar(entradaOrden("Guardar Grupo", 0, "/tmp/orcos.pnj"));
         },
         "asalto 2 | - | Guardar Grupo [/tmp/orcos.pnj] | Ranura 1 (Orco Nivel 3): asaltosAturdido 2 \xE2\x86\x92 0"},
        {"Cerrar Grupo",
         [&] {
             c.grupo[2] = c.grupo[1];
             cerrarGrupo(c.grupo, c.asalto);
             c.grupo[2] = c.grupo[1];
             return anotar(entradaOrden("Cerrar Grupo", 0));
         },
         nullptr},
    };
    for (const Caso& caso : casos) {
        const EntradaDiario e = caso.orden();
        if (caso.linea == nullptr) continue;
        const std::string linea = lineaEntrada(e);
        ASSERT_GT(linea.size(), 11U);
        EXPECT_EQ(linea.substr(11), caso.linea) << caso.nombre;
    }
    // Closing writes the placeholders: its changes name every field it wrote.
    const std::vector<EntradaDiario> todas = almacen->leerDiario();
    ASSERT_EQ(todas.size(), 2U + std::size(casos));
    EXPECT_NE(todas.back().cambios.find("descripcion \"Orco Nivel 3\" \xE2\x86\x92 \"No disponible o\""),
              std::string::npos);
    EXPECT_NE(todas.back().cambios.find("Asalto 2 \xE2\x86\x92 1"), std::string::npos);
}

TEST_F(DiarioPrueba, DeshacerMarcaYRehacerDesmarca) {
    atacar(50);   // entry 3
    atacar(60);   // 4
    BotonMatarClick(c, 1);
    anotar(entradaOrden("Matar enemigo", 1));  // 5, no snapshot of its own
    EXPECT_EQ(marcas(), "00000");
    deshacer();   // takes back 4 and the kill with it
    EXPECT_EQ(marcas(), "000110");
    deshacer();   // and 3
    EXPECT_EQ(marcas(), "0011100");
    rehacer();    // 3 again
    EXPECT_EQ(marcas(), "00011000");
    rehacer();    // 4 and the kill
    EXPECT_EQ(marcas(), "000000000");
    deshacer();
    atacar(70);   // a new command: what was undone stays undone
    EXPECT_EQ(marcas(), "00011000000");
    EXPECT_FALSE(puedeRehacer(c));
    EXPECT_EQ(almacen->tamRehacer(), 0);
    EXPECT_EQ(almacen->tamDeshacer(), c.pilaDeshacer.getTamanyo());
}

TEST_F(DiarioPrueba, MarkdownDelDiario) {
    atacar(95);
    deshacer();
    const std::string md = diarioMarkdown(almacen->leerDiario(), 0);
    EXPECT_EQ(md.rfind("# Registro de combate\n\n", 0), 0U);
    EXPECT_NE(md.find("4 entradas; las deshechas van tachadas."), std::string::npos);
    EXPECT_NE(md.find(" | asalto 1 | - | Abrir Grupo [orcos.pnj]\n"), std::string::npos);
    EXPECT_NE(md.find("- ~~"), std::string::npos);
    EXPECT_NE(md.find(" | asalto 1 | Enemigo 1 (Orco Nivel 3) | Atacar [95]~~ (deshecha)\n"
                      "  - Resultado: Tirada 95;"),
              std::string::npos);
    EXPECT_NE(md.find("  - Ranura 1 (Orco Nivel 3): pv 40 \xE2\x86\x92 37\n"), std::string::npos);
    // Every line is plain UTF-8 text: no control characters but the line ends.
    for (const char ch : md) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n');
}

TEST(Almacen, DanadoOMasNuevoNoSeAbre) {
    Fichero f;
    {
        std::ofstream(f.ruta(), std::ios::binary) << std::string(8192, 'x');
    }
    ErrorAlmacen error;
    EXPECT_FALSE(AlmacenCombate::abrir(f.ruta(), error, false));
    EXPECT_EQ(error.tipo, ErrorAlmacen::danada) << error.detalle;
    fs::remove(f.ruta());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.ruta().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA user_version=9", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_FALSE(AlmacenCombate::abrir(f.ruta(), error, false));
    EXPECT_EQ(error.tipo, ErrorAlmacen::versionNueva);
}

// A database that holds anything besides the store's own tables could answer
// anything (a trigger that empties a stack, a stack whose keys are no longer
// its positions): it is refused as damaged, and a file of someone else's is
// not written into.
TEST(Almacen, EsquemaAjenoNoSeAbre) {
    const char* const cambios[] = {
        "CREATE TRIGGER t AFTER INSERT ON diario BEGIN DELETE FROM pila; END",
        "DROP TABLE pila; CREATE TABLE pila(id INT PRIMARY KEY, marca INTEGER, estado BLOB)",
        "CREATE TABLE otra(x)",
        "CREATE VIEW v AS SELECT * FROM diario",
        "DROP INDEX diario_deshecha",
    };
    for (const char* cambio : cambios) {
        SCOPED_TRACE(cambio);
        Fichero f;
        {
            ErrorAlmacen error;
            auto a = AlmacenCombate::abrir(f.ruta(), error, false);
            ASSERT_TRUE(a) << error.detalle;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.ruta().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, cambio, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ErrorAlmacen error;
        EXPECT_FALSE(AlmacenCombate::abrir(f.ruta(), error, false));
        EXPECT_EQ(error.tipo, ErrorAlmacen::danada) << error.detalle;
    }
    {
        Fichero f;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.ruta().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notas(texto)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ErrorAlmacen error;
        EXPECT_FALSE(AlmacenCombate::abrir(f.ruta(), error, false));
        EXPECT_EQ(error.tipo, ErrorAlmacen::danada);
        ASSERT_EQ(sqlite3_open(f.ruta().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(s, 0), 1);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}

TEST_F(DiarioPrueba, RegistrosAlteradosSeSaltanConSusVecinos) {
    for (int i = 0; i < 6; ++i) atacar(40 + i);
    const TipoGrupo antesDeDeshacer = c.grupo;
    deshacer();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fichero.ruta().c_str(), &db), SQLITE_OK);
        // The newest state torn, one journal row of the wrong kind, one undo snapshot garbled.
        EXPECT_EQ(sqlite3_exec(db,
                               "UPDATE actual SET estado = substr(estado, 1, 100) WHERE entrada = (SELECT max(entrada) FROM actual);"
                               "UPDATE diario SET orden = x'00ff' WHERE id = 4;"
                               "UPDATE pila SET estado = zeroblob(3692) WHERE id = 2;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    almacen.reset();
    ErrorAlmacen error;
    almacen = AlmacenCombate::abrir(fichero.ruta(), error, false);
    ASSERT_TRUE(almacen);
    // Garbled values are not a damaged file: SQLite finds nothing wrong.
    EXPECT_TRUE(almacen->intacta());
    const auto r = almacen->recuperar();
    ASSERT_TRUE(r);
    // The state falls back to the one before the undo; the neighbours are all there.
    EXPECT_EQ(std::memcmp(&r->estado.estado.enemigos, &antesDeDeshacer, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(almacen->leerDiario().size(), 8U);  // 9 recorded, the one with a garbled text left out
    EXPECT_EQ(r->ordenes, 7);                      // and the start-up is no command
    EXPECT_EQ(r->deshacer.tamanyo, c.pilaDeshacer.getTamanyo() - 1);
    EXPECT_EQ(r->deshacer.estados.size(), static_cast<std::size_t>(c.pilaDeshacer.getTamanyo() - 1));
    EXPECT_EQ(r->rehacer.estados.size(), 1U);
    // The stack was closed up in the store too: recording goes on after it.
    EXPECT_EQ(almacen->tamDeshacer(), c.pilaDeshacer.getTamanyo() - 1);
}
