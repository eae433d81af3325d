// The journal in the game master's words: the words of every field, the row
// of each command, what undo and redo name, the filters, the summary of the
// fight and the exported files; and stores that are not ours or newer.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "diario/cambios.h"
#include "diario/textos.h"
#include "sesion_diario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

namespace fs = std::filesystem;

// Runs console commands against a temporary SQLite store and compares the journal text that comes
// back with literal strings. The fixture tests share one path: a command changes the console
// state, anotar hands that state to the journal, and the journal works out the changed fields, so
// the command has to run before its entry is recorded. Rows, filters and exports are then built
// from entries read back from the store. The field words, dates and summary are tested without a
// store, on states or entries built by hand. The last two tests damage or alter database files and
// expect opening to be refused. The enemy made here has a fixed seed and fixed values, because the
// expected texts quote its numbers.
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
    // The journal starts while slot 1 is still empty, so the group entry that follows holds the
    // orc as a change from nothing. These two steps leave two entries, the one written at the
    // start and "Abrir Grupo"; that is why the first command of a test gets id 3 and why filas[1]
    // is the opened group.
    DiarioPrueba() {
        diario = std::make_unique<DiarioCombate>(almacenPrueba(carpeta / "combate.db"));
        iniciarConsola(c);
        diario->comenzar(c, mesa, 0);
        c.grupo[1] = orcoDiario();
        mostrarGrupo(c.grupo, c.asalto);
        anotar(entradaGrupo("Abrir Grupo", "/home/dj/partidas/orcos.pnj", c.grupo));
    }
    // Takes its own copy of the entry, which the journal completes: the id is set, and for undo
    // and redo the text of what was taken back or repeated. Callers read those from the returned
    // copy. It must follow the command at once, since whatever changed in the console since the
    // last entry is credited to this one.
    EntradaDiario anotar(EntradaDiario e) {
        EXPECT_EQ(diario->anotar(c, mesa, e), DiarioCombate::Aviso::ninguno);
        EXPECT_GT(e.id, 0);
        return e;
    }
    // Each attack uses the same modifiers, so the total depends on the roll alone: 95 + 15 for the
    // flank - 20 for the parapet - 20 for BD gives 70.
    EntradaDiario atacar(std::int64_t tirada) {
        OrdenAtaque o;
        o.tirada = tirada;
        o.enemigo = 1;
        o.flanco = true;
        o.parapeto = Parapeto::MedioBlando;
        o.pagina = 8;
        // The namespace is needed because this member hides the console's function of the same
        // name. The attack is evaluated as an argument, so it has already changed the console when
        // anotar runs.
        return anotar(entradaAtaque(o, quelvard::atacar(c, tablas->tablaActiva, o)));
    }
    // The console goes back first and the entry is written after, so the journal sees the restored
    // values as the changes of the undo: PV 30 before, 34 after.
    EntradaDiario deshacer() {
        quelvard::deshacer(c);
        return anotar(entradaDeshacer());
    }
    EntradaDiario rehacer() {
        quelvard::rehacer(c);
        return anotar(entradaRehacer());
    }
    std::vector<EntradaDiario> leidas() { return diario->entradas(); }
    // The undone marks of the journal, oldest first, as a string of 0 and 1.
    std::string marcas() {
        // The character at index i belongs to the entry with id i + 1. "000110" therefore means
        // that entries 4 and 5 are undone out of six.
        std::string r;
        for (const EntradaDiario& e : leidas()) r += e.deshecha ? '1' : '0';
        return r;
    }
    // The row of the newest entry as it was read back from the store.
    FilaDiario ultimaFila() { return filasDiario(leidas()).back(); }

    // Declared before the journal because members are destroyed in reverse order: the journal goes
    // first, and the folder that holds its database goes after it.
    CarpetaTemporal carpeta;
    std::unique_ptr<TablasCombate> tablas = tablasSesion();
    std::unique_ptr<DiarioCombate> diario;
    EstadoConsola c;
    EstadoMesa mesa;
};

// Noon of a day, local time, in milliseconds since 1970.
std::int64_t mediodia(int anyo, int mes, int dia) {
    // The C calendar counts years from 1900 and months from 0, so December 2026 is entered as 126
    // and 11.
    std::tm tm{};
    tm.tm_year = anyo - 1900;
    tm.tm_mon = mes - 1;
    tm.tm_mday = dia;
    tm.tm_hour = 12;
    // A negative value lets mktime decide whether summer time applies. The 0 left by the
    // initialisation would claim that it does not, and noon could come out an hour off on a summer
    // date.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

// Builds a change between two numbers. The 64-bit parameters fix the type of the values, so plain
// literals can be passed; changes of text are written out with std::string instead.
CambioDiario cambio(int ranura, const char* campo, std::int64_t antes, std::int64_t despues) {
    return {ranura, campo, antes, despues};
}

}  // namespace

// The table of field → words: every field the game master can see changes
// in the words the panels use; no code name, no bookkeeping.
TEST(PalabrasDelDiario, CadaCampoEnPalabras) {
    struct Caso {
        // A plain function pointer is enough, since none of the lambdas in the table captures
        // anything.
        void (*cambiar)(TipoEnemigo&);
        const char* esperado;  // "" when the change is not shown
    };
    // Each case alters one field of the same base enemy. The unit follows the new value, as in "1
    // asalto" against "2 asaltos", and flags read as yes or no. Names are stored with one byte per
    // character and shown as UTF-8, so the single byte \xE9 must come out as the pair \xC3\xA9.
    // For the last critical just the new text is shown, with no old value.
    const Caso casos[] = {
        {[](TipoEnemigo& e) { e.pv = 7; }, "PV 40 \xE2\x86\x92 7"},
        {[](TipoEnemigo& e) { e.pvMax = 50; }, "PV m\xC3\xA1ximos 40 \xE2\x86\x92 50"},
        {[](TipoEnemigo& e) { e.bo = 65; }, "BO arma 50 \xE2\x86\x92 65"},
        {[](TipoEnemigo& e) { e.asaltosAturdido = 2; }, "Aturdido 0 \xE2\x86\x92 2 asaltos"},
        {[](TipoEnemigo& e) { e.asaltosSinParar = 1; }, "Sin parar 0 \xE2\x86\x92 1 asalto"},
        {[](TipoEnemigo& e) { e.asaltosDebeParar = 3; }, "Debe parar 0 \xE2\x86\x92 3 asaltos"},
        {[](TipoEnemigo& e) { e.ta = 9; }, "TA 5 \xE2\x86\x92 9"},
        {[](TipoEnemigo& e) { e.hemorragia = 3; }, "Hemorragia 0 \xE2\x86\x92 3 PV/asalto"},
        {[](TipoEnemigo& e) { e.modificadores = -10; }, "Modificadores 0 \xE2\x86\x92 -10"},
        {[](TipoEnemigo& e) { e.muereEn = 3; }, "Muere en \xE2\x80\x94 \xE2\x86\x92 3 asaltos"},
        {[](TipoEnemigo& e) { e.hemorragia = 1; }, "Hemorragia 0 \xE2\x86\x92 1 PV/asalto"},
        {[](TipoEnemigo& e) { e.efectoAdicional = 5; }, "Efecto adicional 0 \xE2\x86\x92 5"},
        {[](TipoEnemigo& e) { e.boPrinc = 70; }, "BO arma principal 50 \xE2\x86\x92 70"},
        {[](TipoEnemigo& e) { e.boSec = 10; }, "BO arma secundaria 30 \xE2\x86\x92 10"},
        {[](TipoEnemigo& e) { e.nivelHeridas = 1; }, "Nivel de heridas 0 \xE2\x86\x92 1"},
        {[](TipoEnemigo& e) { e.bd = 30; }, "BD 20 \xE2\x86\x92 30"},
        {[](TipoEnemigo& e) { e.bdFija = 5; }, "BD fija 10 \xE2\x86\x92 5"},
        {[](TipoEnemigo& e) { e.bdAtaque = 10; }, "BD del asalto 20 \xE2\x86\x92 10"},
        {[](TipoEnemigo& e) { e.armaPrinc = 14; }, "Arma principal Arco Corto \xE2\x86\x92 Daga"},
        {[](TipoEnemigo& e) { e.armaSec = 13; }, "Arma secundaria Daga \xE2\x86\x92 Bast\xC3\xB3n / Cayado"},
        {[](TipoEnemigo& e) { e.armaActual = 19; }, "Arma Arco Corto \xE2\x86\x92 Espada Ancha"},
        {[](TipoEnemigo& e) { e.vivo = 0; }, "Vivo s\xC3\xAD \xE2\x86\x92 no"},
        {[](TipoEnemigo& e) { e.escudo = 1; }, "Escudo no \xE2\x86\x92 s\xC3\xAD"},
        {[](TipoEnemigo& e) { e.descripcion.asignar("Trasgo \x80"); },
         "Nombre \"Orco Nivel 3\" \xE2\x86\x92 \"Trasgo \xE2\x82\xAC\""},
        {[](TipoEnemigo& e) { e.ultimoCritico.asignar("Golpe en el pi\xE9"); },
         "\xC3\x9Altimo cr\xC3\xADtico: \"Golpe en el pi\xC3\xA9\""},
        {[](TipoEnemigo& e) { e.aturdible = 0; }, "Aturdible s\xC3\xAD \xE2\x86\x92 no"},
        {[](TipoEnemigo& e) { e.sufreHemorragias = 0; }, "Sufre hemorragias s\xC3\xAD \xE2\x86\x92 no"},
        {[](TipoEnemigo& e) { e.criticosGC = 1; }, "Cr\xC3\xADticos de grandes criaturas no \xE2\x86\x92 s\xC3\xAD"},
        // Which effects are new this round: the round end's bookkeeping.
        {[](TipoEnemigo& e) { e.efectoNuevo = 4; }, ""},
    };
    TipoEnemigo base = orcoDiario();
    // These fix the old values that the cases quote, such as weapon 9 for "Arco Corto" and 14 for
    // "Daga". Others, like the 30 of the secondary BO, come straight from the session's enemy, so
    // a change to that generator alters the expected words here.
    base.armaPrinc = base.armaActual = 9;
    base.armaSec = 14;
    base.bo = base.boPrinc = 50;
    base.ultimoCritico.asignar("");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        TipoEstado antes{}, despues{};
        // Both states get the same enemy before one of them is altered, so a second reported
        // change could come from nothing but the comparison itself.
        antes.enemigos[3] = base;
        despues.enemigos[3] = base;
        caso.cambiar(despues.enemigos[3]);
        const auto cambios = cambiosCombate(antes, despues);
        if (caso.esperado[0] == '\0') {
            EXPECT_TRUE(cambios.empty());
            continue;
        }
        // A fatal check, because the next lines read the first element and there would be none if
        // the field were ignored.
        ASSERT_EQ(cambios.size(), 1U);
        EXPECT_EQ(cambios[0].ranura, 3);
        EXPECT_EQ(textoCambio(cambios[0]), caso.esperado);
    }
    // The round; and slots 9 and 10, spare bytes and the gap are not shown.
    TipoEstado antes{}, despues{};
    // Five differences are made below and one must be reported. Byte 29 lies beyond the end of
    // "Orco Nivel 3", which has 12 characters, so the name still counts as equal.
    antes.enemigos[2] = despues.enemigos[2] = base;
    despues.enemigos[2].hueco[0] = 7;
    despues.enemigos[2].descripcion.texto[29] = 'x';
    despues.enemigos[9].pv = 12;
    despues.enemigos[10].ultimoCritico.asignar("A");
    despues.asalto = 4;
    const auto cambios = cambiosCombate(antes, despues);
    ASSERT_EQ(cambios.size(), 1U);
    EXPECT_EQ(textoCambio(cambios[0]), "Asalto 0 \xE2\x86\x92 4");
}

// The cases are a single fight and depend on their order: each starts from what the previous one
// left. PV goes 40, 37, 34, 30, back to 34 on undo and to 30 again on redo. Inserting or moving a
// case changes the old values expected in those after it.
TEST_F(DiarioPrueba, CadaOrdenEnSuFila) {
    struct Caso {
        const char* nombre;
        // Needs std::function, as these lambdas capture the fixture and the local helpers by
        // reference.
        std::function<void()> orden;
        FilaDiario esperada;  // hora and fecha aside, which follow the clock
    };
    auto fila = [](const char* asalto, const char* enemigo, const char* orden, const char* tecleado,
                   const char* resultado, const char* cambios) {
        FilaDiario f;
        f.asalto = asalto;
        f.enemigo = enemigo;
        f.orden = orden;
        f.tecleado = tecleado;
        f.resultado = resultado;
        f.cambios = cambios;
        return f;
    };
    const Caso casos[] = {
        {"Atacar", [&] { atacar(95); },
         fila("1", "Orco Nivel 3 (1)", "Atacar", "95",
              "3 Puntos de Vida\nTirada 95; Flanco +15; Parapeto Medio Blando -20; BD -20; total 70; columna TA 5; arma "
              "Espada Ancha; celda: 3 PV",
              "PV 40 \xE2\x86\x92 37\nBD del asalto 20 \xE2\x86\x92 10")},
        {"Tirar Crítico",
         [&] {
             OrdenCritico o;
             o.tirada = 10;
             o.tipo = ClaseCritico::Aplastamiento;
             o.gravedad = Gravedad::C;
             o.enemigo = 1;
             anotar(entradaCritico(o, quelvard::tirarCritico(c, *tablas, o)));
         },
         fila("1", "Orco Nivel 3 (1)", "Tirar Cr\xC3\xADtico", "10",
              "Cr\xC3\xADtico 3/10\nTirada 10; tipo K (aplastamiento); gravedad C",
              "PV 37 \xE2\x86\x92 34\nAturdido 0 \xE2\x86\x92 2 asaltos\n\xC3\x9Altimo cr\xC3\xADtico: "
              "\"Cr\xC3\xADtico 3/10\"")},
        {"Otro Asalto",
         [&] {
             // The entry is recorded after the round has advanced, so its row carries round 2 and
             // not 1. The attack had lowered the round's BD from 20 to the fixed 10; the new round
             // restores it. The stun stays at 2, which the save further down relies on.
             quelvard::otroAsalto(c);
             anotar(entradaOrden("Otro Asalto", 0));
         },
         fila("2", "\xE2\x80\x94", "Otro Asalto", "", "",
              "Orco Nivel 3 (1): BD del asalto 10 \xE2\x86\x92 20\nAsalto 1 \xE2\x86\x92 2")},
        {"Modificar puntos de vida",
         [&] {
             aplicarValor(c, 1, "PV", 30);
             anotar(entradaAjuste("PV", 30, 1));
         },
         fila("2", "Orco Nivel 3 (1)", "Modificar puntos de vida", "30", "", "PV 34 \xE2\x86\x92 30")},
        {"Deshacer", [&] { deshacer(); },
         fila("2", "\xE2\x80\x94", "Deshacer", "", "Deshace: Modificar puntos de vida [30] a Orco Nivel 3 (1)",
              "Orco Nivel 3 (1): PV 30 \xE2\x86\x92 34")},
        {"Rehacer", [&] { rehacer(); },
         fila("2", "\xE2\x80\x94", "Rehacer", "", "Rehace: Modificar puntos de vida [30] a Orco Nivel 3 (1)",
              "Orco Nivel 3 (1): PV 34 \xE2\x86\x92 30")},
        {"Atacar a un PJ",
         [&] {
             // No slot is named and an armour type is given instead, so the target is a player
             // character. No enemy changes, hence the empty list of changes, and the BD of +0
             // leaves the total at the roll, -20.
             OrdenAtaque o;
             o.tirada = -20;
             o.taPJ = 17;
             anotar(entradaAtaque(o, quelvard::atacar(c, tablas->tablaActiva, o)));
         },
         fila("2", "PJ con TA 17", "Atacar", "-20",
              "0 Puntos de Vida\nTirada -20; BD +0; total -20; columna TA 17; celda: 0 PV", "")},
        {"Guardar Grupo",
         [&] {
             // Clearing the effects first makes the stun's 2 to 0 part of the save entry. The full
             // path goes into the entry, while the row shows just the file name.
             limpiarEfectosAlGuardar(c.grupo);
             anotar(entradaOrden("Guardar Grupo", 0, "/home/dj/partidas/orcos.pnj", "guardado"));
         },
         fila("2", "\xE2\x80\x94", "Guardar Grupo", "orcos.pnj", "guardado",
              "Orco Nivel 3 (1): Aturdido 2 \xE2\x86\x92 0 asaltos")},
        {"Opciones de BD",
         [&] {
             c.opcionBD = 1;
             // The chosen option is not listed as a change of a field; the text handed to the note
             // fills that column.
             anotar(entradaNota("Opciones de BD", {"Asignar atacantes y dividir la BD en partes iguales"}));
         },
         fila("2", "\xE2\x80\x94", "Opciones de BD", "", "", "Asignar atacantes y dividir la BD en partes iguales")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.orden();
        // Read again from the store after each command, so the words are tested on what was saved
        // and not on the entry in memory.
        const FilaDiario f = ultimaFila();
        EXPECT_EQ(f.asalto, caso.esperada.asalto);
        EXPECT_EQ(f.enemigo, caso.esperada.enemigo);
        EXPECT_EQ(f.orden, caso.esperada.orden);
        EXPECT_EQ(f.tecleado, caso.esperada.tecleado);
        EXPECT_EQ(f.resultado, caso.esperada.resultado);
        EXPECT_EQ(f.cambios, caso.esperada.cambios);
    }

    // A group presented is one line; its enemies with their values are the detail.
    const std::vector<FilaDiario> filas = filasDiario(leidas());
    const FilaDiario& abierto = filas[1];
    EXPECT_EQ(abierto.orden, "Abrir Grupo");
    EXPECT_EQ(abierto.tecleado, "orcos.pnj");
    EXPECT_EQ(abierto.resultado, "Grupo abierto: orcos.pnj, 1 enemigo: Orco Nivel 3");
    EXPECT_EQ(abierto.cambios.find('\n'), std::string::npos);
    EXPECT_NE(abierto.detalle.find("Orco Nivel 3 (1): PV 40, PV m\xC3\xA1ximos 40, BO arma "), std::string::npos)
        << abierto.detalle;
    EXPECT_NE(abierto.detalle.find("TA 5"), std::string::npos);
    // Closing is one line too: every slot left empty.
    cerrarGrupo(c.grupo, c.asalto);
    anotar(entradaGrupo("Cerrar Grupo", {}, c.grupo));
    const FilaDiario cerrado = ultimaFila();
    EXPECT_EQ(cerrado.resultado, "Grupo cerrado");
    // The literal is split before the "a" because a hex escape takes every hex digit that follows
    // it; joined, "\xADa" would be read as one oversized character.
    EXPECT_NE(cerrado.detalle.find("Ranura 1: vac\xC3\xAD" "a"), std::string::npos) << cerrado.detalle;
    // No absolute path in any row.
    for (const FilaDiario& f : filasDiario(leidas())) EXPECT_EQ(f.detalle.find("/home/"), std::string::npos);
}

// Follows the marks by position: the first two entries are the start and the group, and undo and
// redo add entries of their own that stay at 0. The kill saves no state to return to, so going
// back to the state before attack 4 takes the kill with it, and redoing 4 clears both marks.
TEST_F(DiarioPrueba, DeshacerMarcaYNombraLoQueDeshace) {
    atacar(50);   // entry 3
    atacar(60);   // 4
    quelvard::matar(c, 1);
    anotar(entradaOrden("Matar enemigo", 1));  // 5, no snapshot of its own
    EXPECT_EQ(marcas(), "00000");
    // Takes back 4 and the kill with it, and says so.
    EXPECT_EQ(deshacer().resultado,
              "Deshace: Atacar [60] a Orco Nivel 3 (1); Matar enemigo a Orco Nivel 3 (1)");
    EXPECT_EQ(marcas(), "000110");
    deshacer();   // and 3
    EXPECT_EQ(marcas(), "0011100");
    EXPECT_EQ(rehacer().resultado, "Rehace: Atacar [50] a Orco Nivel 3 (1)");
    EXPECT_EQ(marcas(), "00011000");
    rehacer();    // 4 and the kill
    EXPECT_EQ(marcas(), "000000000");
    deshacer();
    // This is entry 11, after an undo at 10 that marked 4 and 5 again. Those two keep their marks
    // for good in the string that follows.
    atacar(70);   // a new command: what was undone stays undone
    EXPECT_EQ(marcas(), "00011000000");
    // Notes are not taken back by an undo.
    anotar(entradaNota("Opciones de BD"));
    // Entry 13 passes over the note at 12 and marks the attack at 11.
    deshacer();
    EXPECT_EQ(marcas(), "0001100000100");
    // The stack kept in the store must be as deep as the console's own, or the two would disagree
    // about what the next undo takes back.
    EXPECT_EQ(diario->almacen()->tamDeshacer(), c.pilaDeshacer.getTamanyo());
}

TEST_F(DiarioPrueba, FiltrosYBusqueda) {
    TipoEnemigo troll = orcoDiario();
    troll.descripcion.asignar("Troll");
    c.grupo[2] = troll;
    anotar(entradaOrden("Resucitar Enemigo", 2));
    atacar(95);                               // Orco, round 1
    quelvard::otroAsalto(c);                   // bleeds no one: changes the round
    anotar(entradaOrden("Otro Asalto", 0));
    aplicarValor(c, 2, "hemorragia", 4);      // Troll, round 2
    anotar(entradaAjuste("hemorragia", 4, 2));
    quelvard::otroAsalto(c);                   // the Troll bleeds
    anotar(entradaOrden("Otro Asalto", 0));
    const std::vector<EntradaDiario> todas = leidas();

    const auto enemigos = enemigosDiario(todas);
    ASSERT_EQ(enemigos.size(), 2U);
    EXPECT_EQ(enemigos[1], (std::pair<int, std::string>{2, "Troll"}));
    // Round 0 comes from the entry written at the start, before the group was shown. An "Otro
    // Asalto" belongs to the round it opens, so the second one accounts for the 3.
    EXPECT_EQ(asaltosDiario(todas), (std::vector<std::int32_t>{0, 1, 2, 3}));

    // Names the commands of the rows a filter keeps, in journal order, so a wrong order fails as
    // well as a missing row.
    auto ordenes = [&](const FiltroDiario& f) {
        std::vector<std::string> r;
        for (const FilaDiario& fila : filasFiltradas(todas, f)) r.push_back(fila.orden);
        return r;
    };
    FiltroDiario troll2;
    troll2.enemigo = 2;
    // Aimed at it, or changing it (the round end that made it bleed).
    EXPECT_EQ(ordenes(troll2), (std::vector<std::string>{"Resucitar Enemigo", "Variar hemorragia", "Otro Asalto"}));
    FiltroDiario asalto2;
    asalto2.asalto = 2;
    EXPECT_EQ(ordenes(asalto2), (std::vector<std::string>{"Otro Asalto", "Variar hemorragia"}));
    FiltroDiario busqueda;
    // The words are found in the text of the change, "Hemorragia 0" and its new value. The later
    // round end is not matched: there the bleeding costs PV and does not itself change.
    busqueda.busqueda = "HEMORRAGIA 0";  // case aside
    EXPECT_EQ(ordenes(busqueda), (std::vector<std::string>{"Variar hemorragia"}));
    busqueda.busqueda = "variar hemorragia";
    // Text and enemy must both match. The command exists but was aimed at slot 2, so asking for
    // slot 1 leaves nothing.
    busqueda.enemigo = 1;
    EXPECT_TRUE(ordenes(busqueda).empty());
    // Folding lowers the case and drops accents, tilde and dieresis, so a search typed without
    // them still matches.
    EXPECT_EQ(plegar("Crítico ÁÉÍÓÚÑÜ"), "critico aeiounu");
}

TEST(FilasDelDiario, LaFechaApareceDondeCambia) {
    std::vector<EntradaDiario> e(4);
    e[0].momento = mediodia(2026, 12, 15);
    e[1].momento = e[0].momento + 60000;
    e[2].momento = mediodia(2026, 12, 16);
    e[3].momento = e[2].momento + 60000;
    const auto filas = filasDiario(e);
    EXPECT_EQ(filas[0].fecha, "15/12/2026");
    EXPECT_EQ(filas[1].fecha, "");
    EXPECT_EQ(filas[2].fecha, "16/12/2026");
    EXPECT_EQ(filas[3].fecha, "");
    EXPECT_EQ(filas[1].hora, "12:01:00");
    // Among the rows a filter keeps, too.
    FiltroDiario f;
    // Matches the time of the second and fourth entries, whose date is blank in the full list.
    // Each must now show it, which means dates are worked out over the rows kept and not copied
    // from the full list.
    f.busqueda = "12:01";
    const auto filtradas = filasFiltradas(e, f);
    ASSERT_EQ(filtradas.size(), 2U);
    EXPECT_EQ(filtradas[0].fecha, "15/12/2026");
    EXPECT_EQ(filtradas[1].fecha, "16/12/2026");
}

// What the summary counts, from the entries alone: only what the fight did
// (undone commands, undo and redo do not count), each group's enemies apart.
TEST(ResumenDelCombate, DanyoCriticosAturdimientoYCaida) {
    // Makes an entry without console or store. The time is noon plus one minute per round, so an
    // entry of round 2 reads 12:02:00.
    auto entrada = [](ClaseEntrada clase, const char* orden, int enemigo, std::int32_t asalto,
                      std::vector<CambioDiario> campos, bool deshecha = false) {
        EntradaDiario e;
        e.clase = clase;
        e.orden = orden;
        e.enemigo = enemigo;
        e.asalto = asalto;
        e.momento = mediodia(2026, 12, 16) + asalto * 60000;
        e.campos = std::move(campos);
        e.deshecha = deshecha;
        return e;
    };
    // The changes that bring an enemy into a slot: the name of an empty slot gives way to a real
    // one, PV rises from 0 and the death countdown becomes -1, meaning none. The summary must take
    // these as a new enemy and not as damage or a fall.
    auto presentar = [](int ranura, const char* nombre, std::int64_t pv) {
        return std::vector<CambioDiario>{{ranura, "descripcion", std::string("No disponible o"), std::string(nombre)},
                                         cambio(ranura, "pv", 0, pv), cambio(ranura, "vivo", 0, 1),
                                         cambio(ranura, "muereEn", 0, -1)};
    };
    std::vector<CambioDiario> grupo = presentar(1, "Goblin", 20);
    for (const CambioDiario& k : presentar(2, "Troll", 60)) grupo.push_back(k);
    const std::string critico(ordenCritico);
    // The first Goblin loses 8, 3 and 9, which makes 20, and falls in round 2. Its stun counts as
    // 2 when it is given; the drop from 2 to 1 is time passing and adds nothing. The Troll's loss
    // of 30 is marked undone and the undo's own change is ignored, so its damage is 0.
    const std::vector<EntradaDiario> entradas = {
        entrada(ClaseEntrada::Inicio, "Consola iniciada", 0, 0, {}),
        entrada(ClaseEntrada::Grupo, "Abrir Grupo", 0, 1, grupo),
        entrada(ClaseEntrada::Orden, "Atacar", 1, 1, {cambio(1, "pv", 20, 12)}),
        entrada(ClaseEntrada::Orden, "Atacar", 2, 1, {cambio(2, "pv", 60, 30)}, true),  // undone
        entrada(ClaseEntrada::Deshacer, "Deshacer", 0, 1, {cambio(2, "pv", 30, 60)}),
        entrada(ClaseEntrada::Orden, critico.c_str(), 1, 1,
                {cambio(1, "pv", 12, 9), cambio(1, "asaltosAturdido", 0, 2)}),
        entrada(ClaseEntrada::Orden, "Otro Asalto", 0, 2,
                {cambio(1, "pv", 9, 0), cambio(1, "asaltosAturdido", 2, 1), cambio(0, "asalto", 1, 2)}),
        entrada(ClaseEntrada::Orden, critico.c_str(), 2, 2, {cambio(2, "muereEn", -1, 0)}),
        // A second group in the same slots: other enemies.
        entrada(ClaseEntrada::Grupo, "Generar Grupo", 0, 1,
                [&] {
                    // Slot 1 receives another Goblin with the same name, and slot 2 goes back to
                    // the empty name. That yields three enemies in the summary, not four.
                    std::vector<CambioDiario> otro = presentar(1, "Goblin", 20);
                    otro.push_back({2, "descripcion", std::string("Troll"), std::string("No disponible o")});
                    return otro;
                }()),
        entrada(ClaseEntrada::Orden, "Atacar", 1, 1, {cambio(1, "pv", 20, 15)}),
    };
    const auto r = resumenCombate(entradas);
    ASSERT_EQ(r.size(), 3U);
    EXPECT_EQ(r[0].nombre, "Goblin");
    EXPECT_EQ(r[0].danyo, 20);
    EXPECT_EQ(r[0].criticos, 1);
    EXPECT_EQ(r[0].asaltosAturdido, 2);
    EXPECT_TRUE(r[0].cayo);
    EXPECT_EQ(r[0].asaltoCaida, 2);
    EXPECT_EQ(r[0].ordenCaida, "Otro Asalto");
    EXPECT_EQ(r[1].nombre, "Troll");
    EXPECT_EQ(r[1].danyo, 0);
    EXPECT_EQ(r[1].criticos, 1);
    EXPECT_TRUE(r[1].cayo);  // a death countdown at 0
    EXPECT_EQ(r[1].ordenCaida, critico);
    EXPECT_EQ(r[2].nombre, "Goblin");
    // From 20 to 15 in the second group. Had slot or name been used to tell enemies apart, these 5
    // would have been added to the first Goblin's 20.
    EXPECT_EQ(r[2].danyo, 5);
    EXPECT_FALSE(r[2].cayo);
    const auto fila = filaResumen(r[0]);
    EXPECT_EQ(fila[0], "Goblin (1)");
    EXPECT_EQ(fila[1], "20 PV");
    EXPECT_EQ(fila[4], "asalto 2, 12:02:00 (Otro Asalto)");
    EXPECT_EQ(filaResumen(r[2])[4], "no");
}

TEST_F(DiarioPrueba, ExportacionesMarkdownYCsv) {
    atacar(95);
    // Leaves the attack in the journal but marked, so both exports have an undone entry to show.
    deshacer();
    TipoEnemigo raro = orcoDiario();
    raro.descripcion.asignar("=1+2 *Jefe*");  // a formula to a spreadsheet, marks to Markdown
    c.grupo[2] = raro;
    // A result that ends in a line break (a critical text of the game master's
    // own tables may) leaves no empty line below it.
    anotar(entradaOrden("Resucitar Enemigo", 2, {}, "De vuelta\n"));
    OrdenAtaque o;
    o.tirada = -20;
    o.taPJ = 3;
    anotar(entradaAtaque(o, quelvard::atacar(c, tablas->tablaActiva, o)));
    const std::vector<EntradaDiario> todas = leidas();

    const std::string md = diarioMarkdown(todas, 0);
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the text begins with this heading.
    EXPECT_EQ(md.rfind("# Diario de combate\n\nExportado el ", 0), 0U);
    // The summary first, then the entries under their date.
    const std::size_t resumen = md.find("## Resumen del combate\n\n| Enemigo | Da\xC3\xB1o recibido |");
    const std::size_t entradas = md.find("\n## Entradas\n\n### ");
    ASSERT_NE(resumen, std::string::npos) << md;
    ASSERT_NE(entradas, std::string::npos) << md;
    EXPECT_LT(resumen, entradas);
    // The only attack on the orc was undone, so the summary gives it no damage.
    EXPECT_NE(md.find("| Orco Nivel 3 (1) | 0 PV | 0 | 0 | no |"), std::string::npos) << md;
    EXPECT_NE(md.find("Abrir Grupo \\[orcos.pnj\\]"), std::string::npos);
    EXPECT_EQ(md.find("/home/"), std::string::npos);
    // The undone attack struck whole: its title, its result and its changes.
    EXPECT_NE(md.find(" \xC2\xB7 Atacar (deshecha) \\[95\\]~~\n  - ~~3 Puntos de Vida~~\n  - ~~Tirada 95;"),
              std::string::npos)
        << md;
    // Every bullet has its own pair of strike marks, since a Markdown strike does not reach across
    // list items.
    EXPECT_NE(md.find("  - ~~PV 40 \xE2\x86\x92 37~~\n"), std::string::npos);
    EXPECT_NE(md.find("=1+2 \\*Jefe\\*"), std::string::npos);
    EXPECT_NE(md.find("  - De vuelta\n  - "), std::string::npos) << md;
    EXPECT_EQ(md.find("  - \n"), std::string::npos) << md;
    // The cast matters: where char is signed, the bytes of accented letters are negative and would
    // fail the comparison with 0x20.
    for (const char ch : md) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n');

    const std::string csv = diarioCsv(todas, 0);
    // The file opens with the UTF-8 byte order mark, by which spreadsheets recognise the encoding.
    // The literal is split because the D of "Diario" is a hex digit and would be absorbed by the
    // escape before it.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "Diario de combate;Exportado el ", 0), 0U);
    // Records end in a carriage return and line feed, while a break inside a cell is a bare line
    // feed.
    EXPECT_NE(csv.find("\r\nResumen del combate\r\nEnemigo;Da\xC3\xB1o recibido;Cr\xC3\xADticos recibidos;Asaltos "
                       "aturdido;Cay\xC3\xB3\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\n\r\nFecha;Hora;Asalto;Enemigo;Orden;Tecleado;Resultado;Cambios;Estado\r\n"), std::string::npos);
    // Cells with line breaks are quoted; the undone attack says so; a typed
    // negative number stays a number, a text that would be a formula does not.
    EXPECT_NE(csv.find(";Orco Nivel 3 (1);Atacar;95;\"3 Puntos de Vida\nTirada 95;"), std::string::npos) << csv;
    EXPECT_NE(csv.find("BD del asalto 20 \xE2\x86\x92 10\";deshecha\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";PJ con TA 3;Atacar;-20;"), std::string::npos);
    // The leading apostrophe makes a spreadsheet take the name as text. The asterisks stay bare
    // here, as the Markdown escapes have no place in a CSV cell.
    EXPECT_NE(csv.find(";'=1+2 *Jefe* (2);Resucitar Enemigo;"), std::string::npos) << csv;
    // The group's enemies in full, where the window only points to them.
    EXPECT_NE(csv.find("Orco Nivel 3 (1): PV 40, "), std::string::npos);
}

TEST(Almacen, DanadoOMasNuevoNoSeAbre) {
    CarpetaTemporal carpeta;
    const fs::path ruta = carpeta / "combate.db";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened as a database. These bytes do not begin with SQLite's header.
    std::ofstream(ruta, std::ios::binary) << std::string(8192, 'x');
    ErrorAlmacen error;
    EXPECT_FALSE(AlmacenCombate::abrir(ruta, error));
    EXPECT_EQ(error.tipo, ErrorAlmacen::danada) << error.detalle;
    fs::remove(ruta);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ruta.c_str(), &db), SQLITE_OK);
        // SQLite keeps this number in the file header and gives it no meaning of its own. The file
        // has no tables, so the version alone accounts for the refusal.
        sqlite3_exec(db, "PRAGMA user_version=9", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_FALSE(AlmacenCombate::abrir(ruta, error));
    EXPECT_EQ(error.tipo, ErrorAlmacen::versionNueva);
    EXPECT_EQ(motivoError(error), "es de una versi\xC3\xB3n m\xC3\xA1s nueva de la consola");
    EXPECT_EQ(AlmacenCombate::inspeccionar(ruta).error.tipo, ErrorAlmacen::versionNueva);
}

// A database that holds anything besides the store's own tables could answer
// anything (a trigger that empties a stack, a stack whose keys are no longer
// its positions): it is refused as damaged, and a file of someone else's is
// not written into.
TEST(Almacen, EsquemaAjenoNoSeAbre) {
    // Each statement leaves a valid SQLite file, so it is the schema that gets refused. In the
    // second, INT PRIMARY KEY is not the same as INTEGER PRIMARY KEY: only the latter makes the
    // column an alias of the row id. The last shows that something lacking is refused too, not
    // just something added.
    const char* const cambios[] = {
        "CREATE TRIGGER t AFTER INSERT ON diario BEGIN DELETE FROM pila; END",
        "DROP TABLE pila; CREATE TABLE pila(id INT PRIMARY KEY, marca INTEGER, estado BLOB)",
        "CREATE TABLE otra(x)",
        "CREATE VIEW v AS SELECT * FROM diario",
        "DROP INDEX diario_deshecha",
    };
    for (const char* cambio : cambios) {
        SCOPED_TRACE(cambio);
        CarpetaTemporal carpeta;
        const fs::path ruta = carpeta / "combate.db";
        // Called for the file it creates, with the store's own schema; the statement under test
        // then alters it through a plain connection.
        almacenPrueba(ruta);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ruta.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, cambio, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ErrorAlmacen error;
        EXPECT_FALSE(AlmacenCombate::abrir(ruta, error));
        EXPECT_EQ(error.tipo, ErrorAlmacen::danada) << error.detalle;
    }
    CarpetaTemporal carpeta;
    const fs::path ruta = carpeta / "notas.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notas(texto)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ErrorAlmacen error;
    EXPECT_FALSE(AlmacenCombate::abrir(ruta, error));
    EXPECT_EQ(error.tipo, ErrorAlmacen::danada);
    // Looks at the file again through a separate connection. The table made above is one row of
    // the schema, so a count of 1 shows that the refused opening added no tables or indexes of the
    // store's.
    bd::Conexion otra = bd::Conexion::abrir(ruta, false);
    EXPECT_EQ(otra.entero("SELECT count(*) FROM sqlite_schema"), 1);
}
