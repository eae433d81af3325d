/*
 * Plays combat rounds on an OrdenDelAsalto, which holds the phases, the lines and the id of the
 * current line. A line is one character or the enemies that share a description; sincronizarOrden
 * builds the lines from the party and the group, and has to run again when either changes.
 * Declaring a phase or setting an initiative sorts the lines anew, so the tests keep ids and look
 * lines up again instead of holding positions. The group is passed in on each call because the
 * order does not own it: who can still fight is read from it. The last tests save the order as
 * bytes and read it back.
 */
#include <gtest/gtest.h>

#include "accesorios_orden.h"
#include "model/vocabulario.h"

namespace quelvard {
namespace {

using prueba::grupoDe;
using prueba::idDe;
using prueba::nombreActual;
using prueba::nombres;
using prueba::partidaDeTres;
using V = std::vector<std::string>;

// Slots 1 to 3 hold orcs, 4 and 5 wolves, and the rest are empty, so the equal descriptions fold
// into two enemy lines.
const TipoGrupo cinco = grupoDe({"Orco Nivel 2", "Orco Nivel 2", "Orco Nivel 2", "Lobo", "Lobo"});

// The starting point of most tests: nothing declared, no initiative, nobody done. The lines stand
// as the party gives them, followed by the enemies.
OrdenDelAsalto ordenDeMesa(const TipoGrupo& g = cinco, const Jugadores& p = partidaDeTres()) {
    OrdenDelAsalto o = ordenNuevo();
    sincronizarOrden(o, p, g);
    return o;
}

TEST(Orden, LaPartidaYLosEnemigosDelGrupoEnLineas) {
    const OrdenDelAsalto o = ordenDeMesa();
    EXPECT_EQ(nombres(o), (V{"Brena (TA 12)", "Tork (TA 17)", "Lis (TA 1)", "Orco Nivel 2 (1, 2, 3)", "Lobo (4, 5)"}));
    // A character's bonus comes from the party.
    EXPECT_EQ(o.lineas[0].bono, 5);
    EXPECT_EQ(o.lineas[1].bono, 0);
    EXPECT_EQ(nombreActual(o), "Brena (TA 12)");
    EXPECT_EQ(o.fases, (V{"Conjuros", "Proyectiles", "Movimiento", "Cuerpo a cuerpo"}));
}

// Each case: phase and initiative per line (-1 none), in the party's and
// group's order, and the order expected.
struct CasoOrden {
    // Becomes the suffix of the test's name, where GoogleTest takes no spaces or punctuation.
    const char* nombre;
    bool conFases;
    std::vector<std::pair<int, int>> declaraciones;  // Brena, Tork, Lis, Orcos, Lobos
    V esperado;
};

class OrdenPorFaseEIniciativa : public ::testing::TestWithParam<CasoOrden> {};

TEST_P(OrdenPorFaseEIniciativa, Ordena) {
    const CasoOrden& c = GetParam();
    OrdenDelAsalto o = ordenDeMesa();
    if (!c.conFases) cambiarFases(o, {}, cinco);
    // Taken before the loop, because the first declaration may already move the lines. Position i
    // here keeps meaning the i-th entry of the case, and the name leads to the id.
    const V lineas = nombres(o);
    for (std::size_t i = 0; i < c.declaraciones.size(); ++i) {
        const std::int32_t id = idDe(o, lineas[i]);
        declarar(o, id, c.declaraciones[i].first, cinco);
        if (c.declaraciones[i].second >= 0) teclearIniciativa(o, id, c.declaraciones[i].second, cinco);
    }
    EXPECT_EQ(nombres(o), c.esperado);
}

const V brenaTorkLisOrcosLobos = {"Brena (TA 12)", "Tork (TA 17)", "Lis (TA 1)", "Orco Nivel 2 (1, 2, 3)", "Lobo (4, 5)"};

// Phase sorts first, then the higher initiative, then lines without initiative, and a tie keeps
// the starting order. In FasePrimero Tork goes first with a 1 because he is in phase 0, while in
// phase 3 the wolves' 30 beats Brena's 20. In SinIniciativaAlFinalDeSuFase Brena and the wolves
// have none, so they follow Tork's 3 in phase 0 yet still precede the orcs' 4 in phase 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, OrdenPorFaseEIniciativa,
    ::testing::Values(
        CasoOrden{"SinNadaDeclarado", true, {}, brenaTorkLisOrcosLobos},
        CasoOrden{"FasePrimero", true, {{3, 20}, {0, 1}, {1, 5}, {2, 9}, {3, 30}},
                  {"Tork (TA 17)", "Lis (TA 1)", "Orco Nivel 2 (1, 2, 3)", "Lobo (4, 5)", "Brena (TA 12)"}},
        CasoOrden{"IniciativaMasAltaPrimeroEnUnaFase", true, {{3, 7}, {3, 15}, {3, 2}, {3, 11}, {3, 15}},
                  {"Tork (TA 17)", "Lobo (4, 5)", "Orco Nivel 2 (1, 2, 3)", "Brena (TA 12)", "Lis (TA 1)"}},
        CasoOrden{"SinIniciativaAlFinalDeSuFase", true, {{0, -1}, {0, 3}, {1, -1}, {1, 4}, {0, -1}},
                  {"Tork (TA 17)", "Brena (TA 12)", "Lobo (4, 5)", "Orco Nivel 2 (1, 2, 3)", "Lis (TA 1)"}},
        CasoOrden{"SinFasesSoloIniciativa", false, {{3, 7}, {0, 15}, {1, 2}, {2, 11}, {0, -1}},
                  {"Tork (TA 17)", "Orco Nivel 2 (1, 2, 3)", "Brena (TA 12)", "Lis (TA 1)", "Lobo (4, 5)"}},
        CasoOrden{"IniciativasNegativas", true, {{2, -1}, {2, 0}, {2, 3}, {2, 5}, {2, 2}},
                  {"Orco Nivel 2 (1, 2, 3)", "Lis (TA 1)", "Lobo (4, 5)", "Tork (TA 17)", "Brena (TA 12)"}},
        CasoOrden{"EmpateDejaPrimeroALosPersonajes", true, {{3, 10}, {3, 10}, {3, 10}, {3, 10}, {3, 10}},
                  brenaTorkLisOrcosLobos}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST(Orden, EmpatesEnUnaFaseSonSimultaneos) {
    OrdenDelAsalto o = ordenDeMesa();
    struct Caso { const char* linea; int fase; int iniciativa; };
    // Brena and the orcs tie in melee; Tork and Lis tie, but in two phases; the wolves have none.
    for (const Caso& c : {Caso{"Brena (TA 12)", 3, 12}, Caso{"Orco Nivel 2 (1, 2, 3)", 3, 12},
                          Caso{"Tork (TA 17)", 1, 8}, Caso{"Lis (TA 1)", 2, 8}, Caso{"Lobo (4, 5)", 3, -1}}) {
        const std::int32_t id = idDe(o, c.linea);
        declarar(o, id, c.fase, cinco);
        if (c.iniciativa >= 0) teclearIniciativa(o, id, c.iniciativa, cinco);
    }
    // One number per line, parallel to o.lineas: 0 for a line that ties with nobody, and a shared
    // number for those that strike together. Tork and Lis both have 8 but stand in phases 1 and 2,
    // so they get 0; Brena and the orcs, both with 12 in phase 3, get 1.
    const std::vector<int> s = simultaneas(o, cinco);
    ASSERT_EQ(nombres(o), (V{"Tork (TA 17)", "Lis (TA 1)", "Brena (TA 12)", "Orco Nivel 2 (1, 2, 3)", "Lobo (4, 5)"}));
    EXPECT_EQ(s, (std::vector<int>{0, 0, 1, 1, 0}));
    // Without phases, Tork and Lis tie too.
    cambiarFases(o, {}, cinco);
    const std::vector<int> sinFases = simultaneas(o, cinco);
    // Dropping the phases has sorted the lines anew, so the two positions are found again through
    // the ids.
    EXPECT_EQ(sinFases[static_cast<std::size_t>(std::find(o.lineas.begin(), o.lineas.end(), *buscarLinea(o, idDe(o, "Tork (TA 17)"))) - o.lineas.begin())],
              sinFases[static_cast<std::size_t>(std::find(o.lineas.begin(), o.lineas.end(), *buscarLinea(o, idDe(o, "Lis (TA 1)"))) - o.lineas.begin())]);
    // A tie with a line out of the fight is none.
    TipoGrupo g = cinco;
    for (int n : {1, 2, 3}) g[n].vivo = 0;
    EXPECT_EQ(simultaneas(ordenDeMesa(), g), std::vector<int>(5, 0));
}

// siguiente marks the current line done and moves to the next pending one; lineaActual gives null
// once none is left, which is what ends the loop. A line marked pending after that becomes current
// at once.
TEST(Orden, SiguienteRecorreElAsaltoYSaltaLoHecho) {
    OrdenDelAsalto o = ordenDeMesa();
    V vistos;
    // Lis marked done by hand first: "Siguiente" passes over her.
    marcar(o, idDe(o, "Lis (TA 1)"), true, cinco);
    while (lineaActual(o) != nullptr) {
        vistos.push_back(nombreActual(o));
        siguiente(o, cinco);
    }
    EXPECT_EQ(vistos, (V{"Brena (TA 12)", "Tork (TA 17)", "Orco Nivel 2 (1, 2, 3)", "Lobo (4, 5)"}));
    for (const LineaAsalto& l : o.lineas) EXPECT_TRUE(l.hecha) << l.nombre;
    // One marked pending again becomes the current line.
    marcar(o, idDe(o, "Tork (TA 17)"), false, cinco);
    EXPECT_EQ(nombreActual(o), "Tork (TA 17)");
}

TEST(Orden, SiguienteVuelveArribaPorLoQueQueda) {
    OrdenDelAsalto o = ordenDeMesa();
    // The game master starts with the orcs; Brena and Tork still wait above.
    marcar(o, idDe(o, "Brena (TA 12)"), true, cinco);
    marcar(o, idDe(o, "Tork (TA 17)"), false, cinco);
    siguiente(o, cinco);  // Tork
    EXPECT_EQ(nombreActual(o), "Lis (TA 1)");
    // Marking Brena pending does not take the turn from Lis, who is current. The search runs down
    // from Lis to the wolves first and wraps round to Brena only when nothing below her is
    // pending.
    marcar(o, idDe(o, "Brena (TA 12)"), false, cinco);
    siguiente(o, cinco);  // Lis done
    siguiente(o, cinco);  // orcs done
    siguiente(o, cinco);  // wolves done: back to the top
    EXPECT_EQ(nombreActual(o), "Brena (TA 12)");
}

TEST(Orden, LosQueMuerenOCaenSalenYVuelvenAlDeshacer) {
    OrdenDelAsalto o = ordenDeMesa();
    TipoGrupo g = cinco;
    // Three separate ways out of the fight: no PV left, a count running in muereEn, and vivo at 0.
    // One of them is enough.
    g[4].pv = 0;                 // a wolf dead
    g[5].muereEn = 2;            // the other dying
    g[2].vivo = 0;               // an orc dead
    sincronizarOrden(o, partidaDeTres(), g);
    EXPECT_FALSE(enOrden(*buscarLinea(o, idDe(o, "Lobo (4, 5)")), g));
    // Bit n-1 stands for slot n: with orc 2 dead, slots 1 and 3 give binary 101. The line still
    // carries all three numbers in its name, and its attacker is the lowest slot able to fight.
    EXPECT_EQ(ranurasEnCombate(*buscarLinea(o, idDe(o, "Orco Nivel 2 (1, 2, 3)")), g), 0b101U);
    EXPECT_EQ(atacanteDeLinea(*buscarLinea(o, idDe(o, "Orco Nivel 2 (1, 2, 3)")), g), 1);
    // "Siguiente" never stops on the wolves.
    V vistos;
    while (lineaActual(o) != nullptr) {
        vistos.push_back(nombreActual(o));
        siguiente(o, g);
    }
    EXPECT_EQ(vistos, (V{"Brena (TA 12)", "Tork (TA 17)", "Lis (TA 1)", "Orco Nivel 2 (1, 2, 3)"}));
    // The group as it was (an undo): the wolves are back, with their line.
    const std::int32_t lobos = idDe(o, "Lobo (4, 5)");
    sincronizarOrden(o, partidaDeTres(), cinco);
    // The line was never removed while its wolves were down, so it returns with the same id. It
    // had not been marked done either, which makes it the one pending line and therefore the
    // current one.
    EXPECT_EQ(idDe(o, "Lobo (4, 5)"), lobos);
    EXPECT_EQ(nombreActual(o), "Lobo (4, 5)");
}

TEST(Orden, LineasDeGrupoSeSeparanYSeUnen) {
    OrdenDelAsalto o = ordenDeMesa();
    const std::int32_t orcos = idDe(o, "Orco Nivel 2 (1, 2, 3)");
    declarar(o, orcos, 3, cinco);
    teclearIniciativa(o, orcos, 9, cinco);
    // A character's line has nothing to split, so the call returns false.
    EXPECT_FALSE(separarLinea(o, idDe(o, "Brena (TA 12)"), cinco));
    ASSERT_TRUE(separarLinea(o, orcos, cinco));
    // The orcs stand below the wolves because they declared phase 3, while the wolves are still in
    // phase 0. The three new lines tie on 9 and stay in slot order.
    EXPECT_EQ(nombres(o), (V{"Brena (TA 12)", "Tork (TA 17)", "Lis (TA 1)", "Lobo (4, 5)", "Orco Nivel 2 (1)",
                             "Orco Nivel 2 (2)", "Orco Nivel 2 (3)"}));
    // Each keeps the declaration and the initiative; the first keeps the id.
    for (const char* n : {"Orco Nivel 2 (1)", "Orco Nivel 2 (2)", "Orco Nivel 2 (3)"}) {
        const LineaAsalto& l = *buscarLinea(o, idDe(o, n));
        EXPECT_EQ(l.fase, 3);
        EXPECT_EQ(l.iniciativa, 9);
        EXPECT_TRUE(l.separada);
    }
    EXPECT_EQ(idDe(o, "Orco Nivel 2 (1)"), orcos);
    // One of them rolls higher and moves; a new orc in slot 6 gets a line of its own.
    teclearIniciativa(o, idDe(o, "Orco Nivel 2 (3)"), 14, cinco);
    TipoGrupo g = cinco;
    g[6] = prueba::enemigoDeOrden("Orco Nivel 2");
    // The orcs are split by now, so the newcomer does not join one of their lines. Its own line
    // starts in phase 0 without initiative, which puts it right after the wolves and ahead of the
    // orcs in phase 3, where 14 now precedes the two 9s.
    sincronizarOrden(o, partidaDeTres(), g);
    EXPECT_NE(idDe(o, "Orco Nivel 2 (6)"), 0);
    EXPECT_EQ(nombres(o), (V{"Brena (TA 12)", "Tork (TA 17)", "Lis (TA 1)", "Lobo (4, 5)", "Orco Nivel 2 (6)",
                             "Orco Nivel 2 (3)", "Orco Nivel 2 (1)", "Orco Nivel 2 (2)"}));
    // Merged back into the first line: its declaration and initiative.
    ASSERT_TRUE(unirLineas(o, idDe(o, "Orco Nivel 2 (6)"), g));
    // The call was given the line of slot 6, yet the line that survives is that of slot 1, with
    // its id, its phase and its 9. The 14 of slot 3 is dropped.
    EXPECT_EQ(idDe(o, "Orco Nivel 2 (1, 2, 3, 6)"), orcos);
    EXPECT_EQ(buscarLinea(o, orcos)->iniciativa, 9);
    // With a single orc line left there is nothing to merge, and the call returns false.
    EXPECT_FALSE(unirLineas(o, orcos, g));
}

TEST(Orden, OtroGrupoCambiaLasLineasDeEnemigos) {
    OrdenDelAsalto o = ordenDeMesa();
    teclearIniciativa(o, idDe(o, "Brena (TA 12)"), 7, cinco);
    sincronizarOrden(o, partidaDeTres(), grupoDe({"Trasgo", "Orco Nivel 2"}));
    // The orc line outlives the change of group, matched by its description, and now names slot 2.
    // It therefore precedes the new line of the Trasgo, although that one has slot 1.
    EXPECT_EQ(nombres(o), (V{"Brena (TA 12)", "Tork (TA 17)", "Lis (TA 1)", "Orco Nivel 2 (2)", "Trasgo (1)"}));
    EXPECT_EQ(buscarLinea(o, idDe(o, "Brena (TA 12)"))->iniciativa, 7);
    // A party without Tork, and Lis now in other armour.
    Jugadores p = partidaDeTres();
    // With Tork erased, index 1 is Lis.
    p.erase(p.begin() + 1);
    p[1].ta = 4;
    sincronizarOrden(o, p, cinco);
    EXPECT_EQ(nombres(o), (V{"Brena (TA 12)", "Lis (TA 4)", "Orco Nivel 2 (1, 2, 3)", "Lobo (4, 5)"}));
}

struct CasoSiguienteAsalto {
    // The rule applied when the new round starts, followed by whether enemies and characters
    // should still have an initiative afterwards. For the characters that can mean Brena alone,
    // since no other gets one.
    IniciativaSiguiente regla;
    bool enemigosConIniciativa;
    bool personajesConIniciativa;
};

class OtroAsaltoDelOrden : public ::testing::TestWithParam<CasoSiguienteAsalto> {};

TEST_P(OtroAsaltoDelOrden, LlevaLasDeclaracionesYTodosPendientes) {
    const CasoSiguienteAsalto& c = GetParam();
    OrdenDelAsalto o = ordenDeMesa();
    GeneradorTiradas g(7);
    // Walks a copy, because declarar sorts o.lineas while the loop runs.
    for (const LineaAsalto& l : std::vector<LineaAsalto>(o.lineas)) declarar(o, l.id, l.clase == ClaseLinea::Jugador ? 3 : 1, cinco);
    teclearIniciativa(o, idDe(o, "Brena (TA 12)"), 17, cinco);
    // Rolled with D10 here and with D100 in the new round, so the rule kept in the line tells a
    // fresh roll from an old one.
    tirarEnemigos(o, ReglaIniciativa::D10, g, cinco);
    // The enemies declared phase 1 and the characters phase 3, so these two steps finish the orcs
    // and the wolves. The new round then has done lines to set back to pending.
    siguiente(o, cinco);
    siguiente(o, cinco);
    nuevoAsaltoOrden(o, c.regla, ReglaIniciativa::D100, g, cinco);
    for (const LineaAsalto& l : o.lineas) {
        EXPECT_FALSE(l.hecha) << l.nombre;
        EXPECT_EQ(l.fase, l.clase == ClaseLinea::Jugador ? 3 : 1) << l.nombre;
        // Mantener keeps Brena's 17 and the enemies' rolls, and Borrar clears both. TirarDeNuevo
        // rolls for the enemies but leaves the characters without initiative, as theirs is typed
        // in by hand.
        const bool espera = l.clase == ClaseLinea::Jugador ? c.personajesConIniciativa && l.nombre == "Brena"
                                                           : c.enemigosConIniciativa;
        EXPECT_EQ(l.origen != OrigenIniciativa::Ninguna, espera) << l.nombre;
    }
    const LineaAsalto& orcos = *buscarLinea(o, idDe(o, "Orco Nivel 2 (1, 2, 3)"));
    if (c.regla == IniciativaSiguiente::TirarDeNuevo) {
        EXPECT_EQ(orcos.regla, ReglaIniciativa::D100);
        EXPECT_GE(orcos.dado, 1);
        EXPECT_LE(orcos.dado, 100);
    }
    EXPECT_FALSE(o.empezado);
    // A round that has not begun has its first line as the current one.
    EXPECT_EQ(o.actual, o.lineas.front().id);
}

INSTANTIATE_TEST_SUITE_P(Reglas, OtroAsaltoDelOrden,
                         ::testing::Values(CasoSiguienteAsalto{IniciativaSiguiente::Mantener, true, true},
                                           CasoSiguienteAsalto{IniciativaSiguiente::Borrar, false, false},
                                           CasoSiguienteAsalto{IniciativaSiguiente::TirarDeNuevo, true, false}));

TEST(Orden, LaTiradaSumaElBonoDeLaLinea) {
    OrdenDelAsalto o = ordenDeMesa();
    GeneradorTiradas g(3);
    const std::int32_t brena = idDe(o, "Brena (TA 12)");
    ASSERT_TRUE(tirarLinea(o, brena, ReglaIniciativa::DosD10, g, cinco));
    const LineaAsalto& l = *buscarLinea(o, brena);
    // The die and the bonus are stored apart from the total: Brena's bonus is 5, so a roll of 11
    // would give 16 and read "16 (2d10: 11 + 5)".
    EXPECT_EQ(l.iniciativa, l.dado + 5);
    EXPECT_EQ(textoIniciativa(l), std::to_string(l.iniciativa) + " (2d10: " + std::to_string(l.dado) + " + 5)");
    ponerBono(o, brena, -3, cinco);
    // A new bonus is added to the stored die, not to the old total: a roll of 11 would now give 8.
    // The line is looked up again after each change, as l may no longer refer to it.
    EXPECT_EQ(buscarLinea(o, brena)->iniciativa, buscarLinea(o, brena)->dado - 3);
    teclearIniciativa(o, brena, 12, cinco);
    EXPECT_EQ(textoIniciativa(*buscarLinea(o, brena)), "12 (tecleada)");
    // A bonus does not change a typed total.
    ponerBono(o, brena, 4, cinco);
    EXPECT_EQ(buscarLinea(o, brena)->iniciativa, 12);
    borrarIniciativa(o, brena, cinco);
    // In Windows-1252 this byte is a long dash, the text for no initiative.
    EXPECT_EQ(textoIniciativa(*buscarLinea(o, brena)), "\x97");
}

TEST(Orden, CambiarLasFasesSigueLasDeclaracionesPorNombre) {
    OrdenDelAsalto o = ordenDeMesa();
    declarar(o, idDe(o, "Brena (TA 12)"), 3, cinco);  // Cuerpo a cuerpo
    declarar(o, idDe(o, "Tork (TA 17)"), 2, cinco);   // Movimiento
    // The names are trimmed, and empty or repeated ones dropped, so five entries leave three
    // phases. Each line then looks for its old phase by name: Brena's moves from index 3 to 0,
    // while Tork's Movimiento is gone and he falls back to index 0.
    cambiarFases(o, {"  Cuerpo a cuerpo ", "Conjuros", "", "Conjuros", "Huida"}, cinco);
    EXPECT_EQ(o.fases, (V{"Cuerpo a cuerpo", "Conjuros", "Huida"}));
    EXPECT_EQ(nombreFase(o, *buscarLinea(o, idDe(o, "Brena (TA 12)"))), "Cuerpo a cuerpo");
    EXPECT_EQ(nombreFase(o, *buscarLinea(o, idDe(o, "Tork (TA 17)"))), "Cuerpo a cuerpo");  // its phase went: the first
    // Three phases leave 0 to 2 as valid indices, so 3 is refused.
    EXPECT_FALSE(declarar(o, idDe(o, "Tork (TA 17)"), 3, cinco));
}

// An attack is remembered by the size of the undo stack just after it, here 5. An undo that leaves
// 5 has not reached it; one that leaves 4 has, and the line goes back to pending. A redo that
// brings the stack to 5 again makes it count once more.
TEST(Orden, UnAtaqueDeshechoVuelveAPendienteYRehechoCuentaOtraVez) {
    OrdenDelAsalto o = ordenDeMesa();
    const std::int32_t brena = idDe(o, "Brena (TA 12)");
    // Brena's attack pushed the 5th snapshot; it stays current until "Siguiente".
    anotarAtaque(o, brena, 5, cinco, cinco);
    EXPECT_TRUE(buscarLinea(o, brena)->hecha);
    EXPECT_EQ(nombreActual(o), "Brena (TA 12)");
    siguiente(o, cinco);
    EXPECT_EQ(nombreActual(o), "Tork (TA 17)");
    // An undo of some later command leaves her attack.
    seguirPilas(o, MovimientoPila::Deshacer, 5, cinco);
    EXPECT_TRUE(buscarLinea(o, brena)->hecha);
    // Undoing her attack: pending again, and current again.
    seguirPilas(o, MovimientoPila::Deshacer, 4, cinco);
    EXPECT_FALSE(buscarLinea(o, brena)->hecha);
    EXPECT_EQ(nombreActual(o), "Brena (TA 12)");
    // Redone: done again, and Tork's turn.
    seguirPilas(o, MovimientoPila::Rehacer, 5, cinco);
    EXPECT_TRUE(buscarLinea(o, brena)->hecha);
    EXPECT_EQ(nombreActual(o), "Tork (TA 17)");
    // Undone, then another command: the attack is forgotten, a redo of size 5 is another command.
    seguirPilas(o, MovimientoPila::Deshacer, 4, cinco);
    seguirPilas(o, MovimientoPila::Orden, 5, cinco);
    // Had the mark of 5 been kept, a stack of 6 would count her attack as made. The new command
    // cleared it to 0, so Brena stays pending.
    seguirPilas(o, MovimientoPila::Rehacer, 6, cinco);
    EXPECT_FALSE(buscarLinea(o, brena)->hecha);
    EXPECT_EQ(buscarLinea(o, brena)->marcaAtaque, 0);
}

// Equal initiative in the same phase means both blows land, so an enemy felled by such a tie still
// gets its turn. anotarAtaque receives the group before and after the attack, and what differs
// between the two tells who fell through it.
TEST(Orden, UnGolpeSimultaneoQueDerribaDejaGolpearAlOtro) {
    OrdenDelAsalto o = ordenDeMesa(grupoDe({"Orco Nivel 2", "Lobo"}));
    const TipoGrupo antes = grupoDe({"Orco Nivel 2", "Lobo"});
    const std::int32_t brena = idDe(o, "Brena (TA 12)"), orco = idDe(o, "Orco Nivel 2 (1)"), lobo = idDe(o, "Lobo (2)");
    for (const LineaAsalto& l : std::vector<LineaAsalto>(o.lineas)) declarar(o, l.id, 3, antes);
    teclearIniciativa(o, brena, 12, antes);
    teclearIniciativa(o, orco, 12, antes);
    teclearIniciativa(o, lobo, 11, antes);
    TipoGrupo despues = antes;
    despues[1].pv = -3;
    despues[2].pv = -3;
    // Brena's blow fells the orc (same initiative) and the wolf (not).
    const std::vector<int> caidos = anotarAtaque(o, brena, 3, antes, despues);
    // The result names slot 1, the orc, which tied at 12. The wolf has the same -3 PV but an
    // initiative of 11, so it is left out and loses its turn.
    EXPECT_EQ(caidos, (std::vector<int>{1}));
    EXPECT_TRUE(enOrden(*buscarLinea(o, orco), despues));
    EXPECT_FALSE(enOrden(*buscarLinea(o, lobo), despues));
    EXPECT_EQ(atacanteDeLinea(*buscarLinea(o, orco), despues), 1);
    siguiente(o, despues);
    EXPECT_EQ(nombreActual(o), "Orco Nivel 2 (1)");
    // Once the orc has struck it leaves the order.
    siguiente(o, despues);
    EXPECT_FALSE(enOrden(*buscarLinea(o, orco), despues));
    // The wolf's 11 would come next, but it is out of the fight. Tork follows, in the same phase
    // and without initiative.
    EXPECT_EQ(nombreActual(o), "Tork (TA 17)");
}

TEST(Orden, LaBOdeLaLineaActual) {
    OrdenDelAsalto o = ordenDeMesa();
    // A character's BO is read from the party and an enemy's from the group; the line itself is
    // asked only who attacks.
    EXPECT_EQ(boLineaActual(o, cinco, partidaDeTres()), 70);  // Brena
    siguiente(o, cinco);
    EXPECT_EQ(boLineaActual(o, cinco, partidaDeTres()), 85);  // Tork
    siguiente(o, cinco);
    EXPECT_EQ(boLineaActual(o, cinco, partidaDeTres()), std::nullopt);  // Lis has none
    siguiente(o, cinco);
    TipoGrupo g = cinco;
    // With slot 1 dead the attack passes to slot 2. Its BO is set to 65 because the other orcs
    // have 50, which would hide a wrong choice of slot.
    g[1].pv = 0;
    g[2].bo = 65;
    EXPECT_EQ(boLineaActual(o, g, partidaDeTres()), 65);  // the orc that attacks: slot 2
    EXPECT_EQ(boLineaActual(OrdenDelAsalto{}, g, partidaDeTres()), std::nullopt);
}

TEST(Orden, LoQueVenLosJugadores) {
    OrdenDelAsalto o = ordenDeMesa();
    TipoGrupo g = cinco;
    // Nothing is declared, so the lines are all in phase 0 and the two 9s make a real tie.
    teclearIniciativa(o, idDe(o, "Tork (TA 17)"), 9, g);
    teclearIniciativa(o, idDe(o, "Lobo (4, 5)"), 9, g);
    g[1].pv = g[2].pv = g[3].pv = 0;
    sincronizarOrden(o, partidaDeTres(), g);
    const std::vector<LineaVisible> sin = ordenVisible(o, g, false);
    ASSERT_EQ(sin.size(), 4U);  // the dead orcs are not shown
    EXPECT_EQ(sin[0].nombre, "Tork");
    EXPECT_EQ(sin[0].fase, "Conjuros");
    // No line has been done yet, so the turn did not stay with Brena: it went to the line that
    // rose to the top.
    EXPECT_TRUE(sin[0].turno);
    // With the last argument false the number is withheld, but the tie is still shown. The names
    // here carry no TA either.
    EXPECT_EQ(sin[0].iniciativa, std::nullopt);
    EXPECT_TRUE(sin[0].simultanea);
    EXPECT_EQ(sin[1].nombre, "Lobo (4, 5)");
    EXPECT_TRUE(sin[1].simultanea);
    EXPECT_EQ(sin[2].nombre, "Brena");
    EXPECT_FALSE(sin[2].simultanea);
    EXPECT_EQ(ordenVisible(o, g, true)[0].iniciativa, 9);
}

TEST(Orden, LaPaginaDelArmaDeUnEnemigo) {
    struct Caso { int codigo; std::optional<int> pagina; };
    // Every code with a page names the page's weapon.
    for (int codigo = 0; codigo < 20; ++codigo)
        if (const auto p = paginaDeArma(codigo)) {
            // Titles and weapon texts need not be identical, so their first four characters are
            // compared.
            std::string pagina(paginasArma[static_cast<std::size_t>(*p)].titulo), arma(textoArma(codigo));
            EXPECT_EQ(pagina.substr(0, 4), arma.substr(0, 4)) << codigo << " " << arma << " / " << pagina;
        }
    // The page is an index into paginasArma. Codes 0 to 2 have none, and -1 and 20, just outside
    // the range, give none instead of reading past the table.
    for (const Caso& c : {Caso{0, std::nullopt}, Caso{1, std::nullopt}, Caso{2, std::nullopt}, Caso{3, 9},
                          Caso{4, 10}, Caso{10, 2}, Caso{15, 13}, Caso{19, 8}, Caso{-1, std::nullopt},
                          Caso{20, std::nullopt}})
        EXPECT_EQ(paginaDeArma(c.codigo), c.pagina) << c.codigo;
}

TEST(OrdenGuardado, VaYVuelveIgual) {
    OrdenDelAsalto o = ordenDeMesa();
    GeneradorTiradas g(11);
    tirarEnemigos(o, ReglaIniciativa::D100Abierta, g, cinco);
    teclearIniciativa(o, idDe(o, "Lis (TA 1)"), -4, cinco);
    separarLinea(o, idDe(o, "Lobo (4, 5)"), cinco);
    // The attack leaves a mark of 9 on the current line, so the record has to carry the undo mark
    // as well as a done line, a split one, the rolled dice and a negative initiative.
    anotarAtaque(o, o.actual, 9, cinco, cinco);
    siguiente(o, cinco);
    // The 40 characters do not fit the name field of the record. The equality below holds because
    // cambiarFases has already shortened the name, so writing loses nothing more.
    cambiarFases(o, {"Conjuros", "Cuerpo a cuerpo", std::string(40, 'x')}, cinco);
    const std::vector<std::uint8_t> bytes = codificarOrden(o);
    const auto leido = leerOrden(bytes);
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, o);
    EXPECT_TRUE(leerOrden(codificarOrden(OrdenDelAsalto{})));
}

// A record is taken whole or not at all: one byte too few or one too many gives no order.
TEST(OrdenGuardado, RechazaLoQueNoEsUnRegistroEntero) {
    const std::vector<std::uint8_t> bien = codificarOrden(ordenDeMesa());
    EXPECT_FALSE(leerOrden({}));
    EXPECT_FALSE(leerOrden(std::span(bien).first(bien.size() - 1)));
    std::vector<std::uint8_t> largo = bien;
    largo.push_back(0);
    EXPECT_FALSE(leerOrden(largo));
    // Any one byte changed breaks the checksum.
    for (std::size_t i = 0; i < bien.size(); i += 7) {
        std::vector<std::uint8_t> mal = bien;
        // Flips a single bit, which a CRC-32 always detects; every seventh byte is enough to touch
        // header, phases, lines and the checksum itself.
        mal[i] ^= 0x20;
        EXPECT_FALSE(leerOrden(mal)) << i;
    }
}

// A record as the console wrote it before: its bytes, checksum included,
// still read, and the same order still writes them.
TEST(OrdenGuardado, UnRegistroDeAntesSeLeeIgual) {
    OrdenDelAsalto o;
    o.fases = {"Conjuros", "Huida"};
    LineaAsalto lis;
    lis.id = 1;
    lis.nombre = "Lis";
    lis.ta = 3;
    lis.fase = 1;
    lis.origen = OrigenIniciativa::Tecleada;
    lis.iniciativa = 57;
    lis.hecha = true;
    LineaAsalto lobos;
    lobos.id = 2;
    lobos.clase = ClaseLinea::Enemigos;
    lobos.nombre = "Lobo (4, 5)";
    // Bits 3 and 4, that is slots 4 and 5, as in the name.
    lobos.ranuras = 0x18U;
    lobos.origen = OrigenIniciativa::Tirada;
    lobos.regla = ReglaIniciativa::D100Abierta;
    lobos.dado = 97;
    lobos.bono = -3;
    // Die plus bonus: 97 - 3.
    lobos.iniciativa = 94;
    o.lineas = {lis, lobos};
    o.actual = 2;
    o.siguienteId = 3;
    o.empezado = true;
    const std::string hex =
        "51564f4101000000020000000200000002000000030000000100000000000000"  // header
        "08436f6e6a75726f730000000000000000000000000000000000000000000000"  // "Conjuros"
        "0548756964610000000000000000000000000000000000000000000000000000"  // "Huida"
        "010000000000000003000000000000000100000001000000390000000000000000000000000000000000000000000000"  // Lis
        "02000000034c697300000000000000000000000000000000000000000000000000000000"
        "0200000001000000010000001800000000000000020000005e00000061000000fdffffff030000000000000000000000"  // the wolves
        "000000000b4c6f626f2028342c2035290000000000000000000000000000000000000000"
        "8bbedea4";  // CRC-32
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    // 32 bytes of header, 2 phases of 32, 2 lines of 84 and 4 of checksum: 32 + 64 + 168 + 4 =
    // 268. A different count would mean the text above was mistyped, not that reading failed.
    ASSERT_EQ(bytes.size(), 268u);
    const auto leido = leerOrden(bytes);
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, o);
    // Byte equality also pins the padding and the order of the fields, so a change in the layout
    // fails here even if new records still read back.
    EXPECT_EQ(codificarOrden(o), bytes);
}

TEST(OrdenGuardado, SoloFasesQueLaConsolaHabriaDejado) {
    struct Caso { std::vector<std::string> fases; bool lee; };
    const Caso casos[] = {
        {{"Conjuros", "Huida"}, true},
        {{}, true},
        {{"Conjuros", "Conjuros"}, false},
        {{"Conjuros", ""}, false},
        {{" Conjuros"}, false},
        {{"Huida", "Conjuros "}, false},
    };
    for (const Caso& c : casos) {
        OrdenDelAsalto o = ordenDeMesa();
        // Set directly, since cambiarFases would trim the names and drop the repeats. The checksum
        // is computed over these names and is right, so a refusal can only come from the names.
        o.fases = c.fases;
        // Keeps a phase index from being the reason for a refusal. 0 is accepted even when the
        // list of phases is empty.
        for (LineaAsalto& l : o.lineas) l.fase = 0;
        const auto leido = leerOrden(codificarOrden(o));
        EXPECT_EQ(leido.has_value(), c.lee) << ::testing::PrintToString(c.fases);
        if (leido) {
            EXPECT_EQ(leido->fases, c.fases);
        }
    }
}

}  // namespace
}  // namespace quelvard
