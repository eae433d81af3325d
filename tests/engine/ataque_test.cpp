/*
 * Checks the attack command and the helpers around it. An order goes into atacar, which adds the
 * state and cover modifiers to the roll, subtracts the BD of an enemy target, limits the sum to
 * -150..300 for the row, and takes the column from the target's ta. The cell read is then applied
 * to an enemy, or only reported for a player character. Tests fill chosen cells, or use a table
 * whose cells identify themselves, to see which one was read. Further tests cover sharing the BD
 * among attackers, the rules between state boxes, and the agreement of the separate helpers with
 * the command.
 */
#include <gtest/gtest.h>

#include <climits>

#include "accesorios.h"

namespace quelvard {
namespace {

// Opens two orcs and starts from an empty table, so a test fills only the cells it needs. The orcs
// begin with 40 points, BD 20 and ta 5, which is why a roll of 20 reads row 0, column 5.
class Ataque : public prueba::ConsolaPrueba {
protected:
    std::unique_ptr<TipoTablaAtaque> tabla = prueba::tablaVacia();

    Ataque() { abrir({prueba::orco(), prueba::orco()}); }

    // This member hides the free function of the same name, hence the qualified call inside. taPJ
    // matters only when enemigo does not pick an enemy; otherwise the column comes from the
    // enemy's own ta.
    ResultadoAtaqueOrden atacar(std::int64_t tirada, int enemigo, int taPJ = 1) {
        OrdenAtaque o;
        o.tirada = tirada;
        o.enemigo = enemigo;
        o.taPJ = taPJ;
        return quelvard::atacar(c, *tabla, o);
    }
};

// ---- Which row and column an attack reads ----

struct CasoFila {
    const char* nombre;
    OrdenAtaque orden;
    std::int32_t bdAtaque;  // of enemy 1 (when the order targets it)
    std::int32_t ta;        // of enemy 1
    // The row expected after the limit to -150..300; the sum before it may lie far outside.
    std::int32_t total;
    // The column expected after ta is limited to 1..20.
    int columna;
};

OrdenAtaque orden(std::int64_t tirada, int enemigo = 1) {
    OrdenAtaque o;
    o.tirada = tirada;
    o.enemigo = enemigo;
    return o;
}
// The pointer to member lets one helper tick whichever box the caller names. The order is taken by
// value, so calls can be nested and the caller's copy stays unchanged.
OrdenAtaque con(OrdenAtaque o, bool OrdenAtaque::*casilla) {
    o.*casilla = true;
    return o;
}
OrdenAtaque parapeto(OrdenAtaque o, int item) {
    o.parapeto = static_cast<Parapeto>(item);  // unknown items included: they count as none
    return o;
}
OrdenAtaque pj(std::int64_t tirada, int ta) {
    OrdenAtaque o = orden(tirada, 0);
    o.taPJ = ta;
    return o;
}

class FilaYColumna : public ::testing::TestWithParam<CasoFila> {};

TEST_P(FilaYColumna, LeeLaCeldaEsperada) {
    const CasoFila& caso = GetParam();
    EstadoConsola c;
    iniciarConsola(c);
    c.grupo[1] = prueba::orco();
    c.grupo[1].bdAtaque = caso.bdAtaque;
    c.grupo[1].ta = caso.ta;
    // Built once and shared by the cases. The points in a cell encode its place as row * 100 +
    // column, so row 20, column 5 holds 2005. Columns stop at 20, so no two cells share a value
    // and the text alone proves which one was read.
    static const auto tabla = prueba::tablaSenyalada();

    const ResultadoAtaqueOrden r = quelvard::atacar(c, *tabla, caso.orden);
    EXPECT_EQ(r.totalAtaque, caso.total);
    EXPECT_EQ(r.columna, caso.columna);
    EXPECT_EQ(r.texto, std::to_string(caso.total * 100 + caso.columna) + " Puntos de Vida ");
    EXPECT_EQ(c.grupo[1].ta, caso.ta);  // the clamp is for the lookup only
}

// The first case traces the whole sum: 80 + 20 for aturdido - 50 for cover 3 - 30 of BD = 20.
// Espalda adds 20 on top of the 15 of flanco, which makes 35. The extreme cases require a sum that
// does not overflow before it is limited: INT64_MAX against a BD of INT_MIN must still end at 300.
// In the player-character cases the 999 is the enemy's BD and must not enter the sum.
const CasoFila casosFila[] = {
    {"Ejemplo80Aturdido_MedioDuro_BD30",
     parapeto(con(orden(80), &OrdenAtaque::aturdido), 3), 30, 5, 20, 5},
    {"Sorprendido", con(orden(0), &OrdenAtaque::sorprendido), 0, 5, 20, 5},
    {"Caido", con(orden(0), &OrdenAtaque::caido), 0, 5, 50, 5},
    {"Derribado", con(orden(0), &OrdenAtaque::derribado), 0, 5, 30, 5},
    {"Flanco", con(orden(0), &OrdenAtaque::flanco), 0, 5, 15, 5},
    {"EspaldaConFlanco", con(con(orden(0), &OrdenAtaque::espalda), &OrdenAtaque::flanco), 0, 5, 35, 5},
    {"MedioBlando", parapeto(orden(100), 1), 0, 5, 80, 5},
    {"CompletoBlando", parapeto(orden(100), 2), 0, 5, 60, 5},
    {"CompletoDuro", parapeto(orden(100), 4), 0, 5, 0, 5},
    {"ParapetoDesconocidoCuentaCero", parapeto(orden(100), 9), 0, 5, 100, 5},
    {"ParapetoNegativoCuentaCero", parapeto(orden(100), -1), 0, 5, 100, 5},
    {"Tirada400Fila300", orden(400), 0, 5, 300, 5},
    {"Menos500ConCompletoDuroFilaMenos150", parapeto(orden(-500), 4), 0, 5, -150, 5},
    {"TiradaIntMax", orden(INT_MAX), 0, 5, 300, 5},
    {"TiradaIntMin", orden(INT_MIN), 0, 5, -150, 5},
    {"TiradaInt64Max", orden(INT64_MAX), INT_MIN, 5, 300, 5},
    {"TiradaInt64Min", parapeto(orden(INT64_MIN), 4), INT_MAX, 5, -150, 5},
    {"BDIntMinSuma", orden(0), INT_MIN, 5, 300, 5},
    {"BDIntMaxResta", orden(0), INT_MAX, 5, -150, 5},
    {"TA0Columna1", orden(10), 0, 0, 10, 1},
    {"TA25Columna20", orden(10), 0, 25, 10, 20},
    {"TAIntMinColumna1", orden(10), 0, INT_MIN, 10, 1},
    {"PJ7SinBD", pj(10, 7), 999, 5, 10, 7},
    {"PJ0Columna1", pj(10, 0), 999, 5, 10, 1},
    {"PJ21Columna20", pj(10, 21), 999, 5, 10, 20},
    {"EnemigoFueraDeRangoEsPJ", [] { OrdenAtaque o = pj(10, 3); o.enemigo = 9; return o; }(), 999, 5, 10, 3},
    {"EnemigoNegativoEsPJ", [] { OrdenAtaque o = pj(10, 4); o.enemigo = -2; return o; }(), 999, 5, 10, 4},
};

// GoogleTest makes the test name from nombre, so the names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, FilaYColumna, ::testing::ValuesIn(casosFila),
                         [](const auto& p) { return std::string(p.param.nombre); });

// ---- What an attack does to its target ----

TEST_F(Ataque, QuitaPuntosAplicaHeridasYRedibuja) {
    // Roll 20 minus BD 20 gives row 0. 40 - 11 leaves 29 points, which is 72.5 % of 40 and so just
    // inside the first wound level.
    prueba::ponerCelda(*tabla, 0, 5, 11);
    const std::int32_t antes = instantaneas();
    atacar(20, 1);
    EXPECT_EQ(instantaneas(), antes + 1);
    EXPECT_EQ(en(1).pv, 29);
    EXPECT_EQ(en(1).modificadores, -10);  // below 75 %
    EXPECT_EQ(en(1).nivelHeridas, 1);
    EXPECT_EQ(en(1).bo, 50);

    // Takes exactly the 29 points that are left, because 0 is the edge case: it already counts as
    // dead.
    prueba::ponerCelda(*tabla, -10, 5, 29);
    atacar(0, 1);  // BD now the fixed 10: row -10
    EXPECT_EQ(en(1).pv, 0);
    EXPECT_FALSE(activa(en(1).vivo));  // the redraw rule inside the command
    EXPECT_EQ(en(1).modificadores, -30);
}

TEST_F(Ataque, ConOpcionBD0ElSegundoAtaqueSoloRestaLaFija) {
    en(1).bd = 40;
    en(1).bdFija = 10;
    en(1).bdAtaque = 40;
    // 50 - 40 = 10, and this attack uses up the variable part of the BD, leaving bdFija: the
    // second gives 50 - 10 = 40. The round end puts bd back, so the third gives 10 again.
    EXPECT_EQ(atacar(50, 1).totalAtaque, 10);
    EXPECT_EQ(en(1).bdAtaque, 10);
    EXPECT_EQ(atacar(50, 1).totalAtaque, 40);
    otroAsalto(c);
    EXPECT_EQ(atacar(50, 1).totalAtaque, 10);
}

TEST_F(Ataque, ConOpcionBD1ElAtaqueNoTocaLaBD) {
    c.opcionBD = 1;
    en(1).bd = 45;
    en(1).bdFija = 5;
    en(1).bdAtaque = 45;
    cambiarAtacantes(c, 1, +1);
    cambiarAtacantes(c, 1, +1);
    EXPECT_EQ(c.atacantes[0], 2);
    // The part above bdFija is shared among the attackers: (45 - 5) / 2 + 5 = 25. With one
    // attacker again it is whole, 45.
    EXPECT_EQ(en(1).bdAtaque, 25);
    EXPECT_EQ(atacar(100, 1).totalAtaque, 75);
    EXPECT_EQ(en(1).bdAtaque, 25);
    cambiarAtacantes(c, 1, -1);
    EXPECT_EQ(c.atacantes[0], 1);
    EXPECT_EQ(en(1).bdAtaque, 45);
}

TEST_F(Ataque, UnEnemigoMuertoRecibeElAtaqueIgual) {
    en(2).vivo = 0;
    prueba::ponerCelda(*tabla, 0, 5, 7);
    atacar(20, 2);
    // The points come off even with vivo at 0: 40 - 7 = 33.
    EXPECT_EQ(en(2).pv, 33);
}

TEST_F(Ataque, ContraUnPJNoCambiaNingunEnemigo) {
    const TipoGrupo antes = c.grupo;
    // The roll alone gives row 10 and taPJ gives column 7. Kind 3 and severity 4 become
    // "Perforación" and "D" in the text.
    prueba::ponerCelda(*tabla, 10, 7, 9, 3, 4);
    const ResultadoAtaqueOrden r = atacar(10, 0, 7);
    // The accented letters are single Latin-1 bytes. A hex escape swallows all hex digits after
    // it, so the literal can stay in one piece only because the next letters, t and n, are not hex
    // digits.
    EXPECT_EQ(r.texto, "9 Puntos de Vida y un cr\xEDtico D de Perforaci\xF3n");
    EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes));
}

TEST_F(Ataque, PuntosQueDesbordanEnvuelven) {
    // INT_MIN - 1 wraps to INT_MAX. Further down, INT_MAX - INT_MIN is 4294967295, which wraps to
    // -1 in 32 bits.
    en(1).pv = INT_MIN;
    prueba::ponerCelda(*tabla, 0, 5, 1);
    atacar(20, 1);
    EXPECT_EQ(en(1).pv, INT_MAX);
    en(2).pv = INT_MAX;
    en(2).pvMax = -1;
    prueba::ponerCelda(*tabla, 0, 5, INT_MIN);
    atacar(20, 2);
    EXPECT_EQ(en(2).pv, -1);
}

// ---- The critical announcement ----

struct CasoCritico {
    const char* nombre;
    int enemigo;  // 0: a player character
    bool granCriatura;
    int tipo, gravedad;
    const char* texto;
    bool critico;
    // 0 stands for no button, since the test turns an empty optional into 0 before comparing.
    int botonGravedad, botonTipo;
};

class Anuncio : public ::testing::TestWithParam<CasoCritico> {};

TEST_P(Anuncio, TextoYBotones) {
    const CasoCritico& k = GetParam();
    EstadoConsola c;
    iniciarConsola(c);
    c.grupo[1] = prueba::orco();
    // With BD 0 a roll of 50 reads row 50 for the enemy just as for a player character, and both
    // use column 5, so one filled cell serves all the cases.
    c.grupo[1].bdAtaque = 0;
    c.grupo[1].criticosGC = k.granCriatura ? 1 : 0;
    c.grupo[ranuraCriticoSinEnemigo].criticosGC = 1;  // never makes a PJ a large creature
    auto tabla = prueba::tablaVacia();
    prueba::ponerCelda(*tabla, 50, 5, 5, k.tipo, k.gravedad);
    OrdenAtaque o;
    o.tirada = 50;
    o.enemigo = k.enemigo;
    o.taPJ = 5;
    const ResultadoAtaqueOrden r = quelvard::atacar(c, *tabla, o);
    EXPECT_EQ(r.texto, k.texto);
    EXPECT_EQ(r.critico, k.critico);
    EXPECT_EQ(r.botonGravedad ? numero(*r.botonGravedad) : 0, k.botonGravedad);
    EXPECT_EQ(r.botonTipo ? numero(*r.botonTipo) : 0, k.botonTipo);
    if (k.enemigo == 1) {
        EXPECT_EQ(c.grupo[1].pv, 35);
    }
}

// Severities 1 to 5 are the letters A to E, and kinds 1, 2 and 3 are corte, Aplastamiento and
// Perforación. For a large creature A counts as no critical, while C and E lead to buttons 1 and 4
// whatever the kind in the cell. A severity or kind with no name still leaves a critical, but its
// part of the text is dropped and its button stays empty.
const CasoCritico casosCritico[] = {
    {"SinCritico", 1, false, 1, 0, "5 Puntos de Vida ", false, 0, 0},
    {"CorteA", 1, false, 1, 1, "5 Puntos de Vida y un cr\xEDtico A de corte", true, 1, 1},
    {"PerforacionC", 1, false, 3, 3, "5 Puntos de Vida y un cr\xEDtico C de Perforaci\xF3n", true, 3, 3},
    {"AplastamientoE", 1, false, 2, 5, "5 Puntos de Vida y un cr\xEDtico E de Aplastamiento", true, 5, 2},
    {"GranCriaturaGravedadANoAnuncia", 1, true, 1, 1, "5 Puntos de Vida ", false, 0, 0},
    {"GranCriaturaGravedadC", 1, true, 2, 3, "5 Puntos de Vida y un cr\xEDtico contra grandes criaturas", true, 1, 4},
    {"GranCriaturaGravedadE", 1, true, 3, 5, "5 Puntos de Vida y un cr\xEDtico contra grandes criaturas", true, 1, 4},
    {"GranCriaturaSinCritico", 1, true, 1, 0, "5 Puntos de Vida ", false, 0, 0},
    {"PJGravedadA", 0, false, 1, 1, "5 Puntos de Vida y un cr\xEDtico A de corte", true, 1, 1},
    {"PJGravedadB", 0, false, 2, 2, "5 Puntos de Vida y un cr\xEDtico B de Aplastamiento", true, 2, 2},
    {"CeldaRaraGravedad7Tipo9", 1, false, 9, 7, "5 Puntos de Vida y un cr\xEDtico", true, 0, 0},
    {"CeldaSinTipo", 1, false, 0, 2, "5 Puntos de Vida y un cr\xEDtico B", true, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Casos, Anuncio, ::testing::ValuesIn(casosCritico),
                         [](const auto& p) { return std::string(p.param.nombre); });

// ---- How the result came about ----

struct CasoDetalle {
    const char* nombre;
    OrdenAtaque orden;
    std::int32_t bdAtaque, ta;  // of enemy 1
    const char* texto;
};

class Detalle : public ::testing::TestWithParam<CasoDetalle> {};

TEST_P(Detalle, NombraCadaPasoYCoincideConLoAplicado) {
    const CasoDetalle& k = GetParam();
    EstadoConsola c;
    iniciarConsola(c);
    c.grupo[1] = prueba::orco();
    c.grupo[1].bdAtaque = k.bdAtaque;
    c.grupo[1].ta = k.ta;
    auto tabla = prueba::tablaVacia();
    // Two orders arrive at this cell by different sums; the next one sits at the upper limit,
    // where a total of 1000 lands.
    prueba::ponerCelda(*tabla, 60, 7, 9, 1, 3);
    prueba::ponerCelda(*tabla, totalMaximo, 1, 4);
    const ResultadoAtaqueOrden r = quelvard::atacar(c, *tabla, k.orden);
    EXPECT_EQ(textoDetalleAtaque(r.detalle), k.texto);
    EXPECT_EQ(r.detalle.total, r.totalAtaque);
    EXPECT_EQ(r.detalle.columna, r.columna);
}

OrdenAtaque enPagina(OrdenAtaque o, int pagina) {
    o.pagina = pagina;
    return o;
}

// The first case adds up to 50 + 20 + 15 - 20 - 5 = 60. Boxes that are not ticked leave no trace
// in the text, but BD is written even when it is 0. The weapon is named only in the case that sets
// a page. In the last case the enemy's BD 40 and ta 1 must not show up, since the target is a
// player character.
const CasoDetalle casosDetalle[] = {
    {"Modificadores", enPagina(parapeto(con(con(orden(50), &OrdenAtaque::aturdido), &OrdenAtaque::flanco), 1), 0),
     5, 7,
     "Tirada 50; Aturdido +20; Flanco +15; Parapeto Medio Blando -20; BD -5; total 60; columna TA 7; arma Arco "
     "Compuesto; celda: 9 PV, cr\xEDtico C de corte"},
    {"LimitadoYSinPagina", orden(1000), 0, 1, "Tirada 1000; BD +0; total 1000 (limitado a 300); columna TA 1; celda: 4 PV"},
    {"ContraUnPJ", pj(60, 7), 40, 1, "Tirada 60; BD +0; total 60; columna TA 7; celda: 9 PV, cr\xEDtico C de corte"},
};

INSTANTIATE_TEST_SUITE_P(Casos, Detalle, ::testing::ValuesIn(casosDetalle),
                         [](const auto& p) { return std::string(p.param.nombre); });

// ---- Attacker counts ----

TEST_F(Ataque, AtacantesReparteLaBDTruncandoHaciaCero) {
    struct Caso {
        std::int32_t bd, bdFija;
        int clics;
        std::int32_t esperado;
    };
    // The result is (bd - bdFija) / attackers + bdFija in integer division: 40 / 3 = 13, plus 10
    // is 23. In the last two rows the difference is 4294967295, which needs 64 bits; halved it is
    // 2147483647, and adding INT_MIN gives -1.
    const Caso casos[] = {
        {50, 10, 3, 23},
        {45, 5, 2, 25},
        {0, 10, 3, 7},  // -10 / 3 is -3, not -4
        {INT_MAX, INT_MIN, 1, INT_MAX},
        {INT_MAX, INT_MIN, 2, -1},  // stored as 32 bits
    };
    for (const Caso& k : casos) {
        c.atacantes.fill(0);
        en(1).bd = k.bd;
        en(1).bdFija = k.bdFija;
        // A value that none of the cases expects, so a BD left unwritten is noticed.
        en(1).bdAtaque = 12345;
        for (int i = 0; i < k.clics; ++i) cambiarAtacantes(c, 1, +1);
        EXPECT_EQ(en(1).bdAtaque, k.esperado) << k.bd << " " << k.bdFija << " " << k.clics;
    }
}

TEST_F(Ataque, AtacantesBajarACeroDejaLaBD) {
    en(1).bd = 45;
    en(1).bdFija = 5;
    cambiarAtacantes(c, 1, +1);
    EXPECT_EQ(en(1).bdAtaque, 45);
    // A marker value: going down to 0 attackers must leave it alone, as there is no count left to
    // divide by.
    en(1).bdAtaque = 17;
    cambiarAtacantes(c, 1, -1);
    EXPECT_EQ(c.atacantes[0], 0);
    EXPECT_EQ(en(1).bdAtaque, 17);
    cambiarAtacantes(c, 1, -1);  // never below 0
    EXPECT_EQ(c.atacantes[0], 0);
    EXPECT_EQ(en(1).bdAtaque, 17);
}

TEST_F(Ataque, AtacantesOtroBotonSoloRecalcula) {
    en(1).bd = 45;
    en(1).bdFija = 5;
    c.atacantes[0] = 4;
    // A change of 0 keeps the count but still recomputes the BD: 40 / 4 + 5 = 15.
    cambiarAtacantes(c, 1, 0);
    EXPECT_EQ(c.atacantes[0], 4);
    EXPECT_EQ(en(1).bdAtaque, 15);
}

TEST_F(Ataque, AtacantesSobreUnMuertoSoloCuentan) {
    en(2).vivo = 0;
    cambiarAtacantes(c, 2, +1);
    cambiarAtacantes(c, 2, +1);
    EXPECT_EQ(c.atacantes[1], 2);
    // Two attackers would bring a living orc down to 10 / 2 + 10 = 15; the dead one keeps its 20.
    EXPECT_EQ(en(2).bdAtaque, 20);
}

TEST_F(Ataque, AtacantesSinInstantaneaNiRanurasAjenas) {
    const std::int32_t antes = instantaneas();
    const TipoGrupo grupo = c.grupo;
    // Only slots 1 to 8 have a counter, kept at index slot - 1, although the group itself reaches
    // slot 10. Slot 8 counts even though no orc was opened there.
    for (int slot : {0, 9, 10, -1}) cambiarAtacantes(c, slot, +1);
    EXPECT_TRUE(prueba::mismoGrupo(c.grupo, grupo));
    for (std::int32_t n : c.atacantes) EXPECT_EQ(n, 0);
    cambiarAtacantes(c, 8, +1);
    EXPECT_EQ(c.atacantes[7], 1);
    EXPECT_EQ(instantaneas(), antes);
}

TEST_F(Ataque, AtacantesSinLimiteEnvuelveSinFallo) {
    en(1).bd = 45;
    en(1).bdFija = 5;
    c.atacantes[0] = INT_MAX;
    // The count wraps to a negative number, which is used as the divisor as it stands and is not
    // taken for 0.
    cambiarAtacantes(c, 1, +1);
    EXPECT_EQ(c.atacantes[0], INT_MIN);
    EXPECT_EQ(en(1).bdAtaque, 5);  // 40 / INT_MIN is 0
}

// ---- State boxes ----

struct CasoCasilla {
    const char* nombre;
    CasillasEstado antes;  // with the clicked box already flipped
    Casilla pulsada;
    CasillasEstado despues;
};

// The first three boxes exclude one another and the last two go together, which is the order the
// rows of the table below are read in.
CasillasEstado casillas(bool aturdido, bool caido, bool derribado, bool flanco, bool espalda) {
    CasillasEstado k;
    k.aturdido = aturdido;
    k.caido = caido;
    k.derribado = derribado;
    k.flanco = flanco;
    k.espalda = espalda;
    k.sorprendido = true;  // no rule ever touches it
    return k;
}

class Casillas : public ::testing::TestWithParam<CasoCasilla> {};

TEST_P(Casillas, Regla) {
    const CasoCasilla& k = GetParam();
    CasillasEstado estado = k.antes;
    ajustarCasillas(estado, k.pulsada);
    EXPECT_EQ(estado.aturdido, k.despues.aturdido);
    EXPECT_EQ(estado.caido, k.despues.caido);
    EXPECT_EQ(estado.derribado, k.despues.derribado);
    EXPECT_EQ(estado.flanco, k.despues.flanco);
    EXPECT_EQ(estado.espalda, k.despues.espalda);
    EXPECT_TRUE(estado.sorprendido);
}

// The rules act on the new value of the clicked box. Ticking aturdido, caido or derribado clears
// the other two, and unticking one clears nothing. Clicking espalda gives flanco the same value,
// while flanco reaches back to espalda only when it is unticked.
const CasoCasilla casosCasilla[] = {
    {"AturdidoQuitaCaidoYDerribado", casillas(1, 1, 1, 0, 0), Casilla::Aturdido, casillas(1, 0, 0, 0, 0)},
    {"AturdidoDesmarcadoNoTocaNada", casillas(0, 1, 1, 0, 0), Casilla::Aturdido, casillas(0, 1, 1, 0, 0)},
    {"DerribadoQuitaAturdidoYCaido", casillas(1, 1, 1, 0, 0), Casilla::Derribado, casillas(0, 0, 1, 0, 0)},
    {"DerribadoDesmarcadoNoTocaNada", casillas(1, 1, 0, 0, 0), Casilla::Derribado, casillas(1, 1, 0, 0, 0)},
    {"CaidoQuitaAturdidoYDerribado", casillas(1, 1, 1, 0, 0), Casilla::Caido, casillas(0, 1, 0, 0, 0)},
    {"CaidoDesmarcadoNoTocaNada", casillas(1, 0, 1, 0, 0), Casilla::Caido, casillas(1, 0, 1, 0, 0)},
    {"EspaldaMarcaFlanco", casillas(0, 0, 0, 0, 1), Casilla::Espalda, casillas(0, 0, 0, 1, 1)},
    {"EspaldaDesmarcadaDesmarcaFlanco", casillas(0, 0, 0, 1, 0), Casilla::Espalda, casillas(0, 0, 0, 0, 0)},
    {"FlancoDesmarcadoDesmarcaEspalda", casillas(0, 0, 0, 0, 1), Casilla::Flanco, casillas(0, 0, 0, 0, 0)},
    {"FlancoMarcadoNoTocaEspalda", casillas(0, 0, 0, 1, 0), Casilla::Flanco, casillas(0, 0, 0, 1, 0)},
    {"LasDosFamiliasNoSeMezclan", casillas(1, 1, 0, 1, 1), Casilla::Aturdido, casillas(1, 0, 0, 1, 1)},
};

INSTANTIATE_TEST_SUITE_P(Casos, Casillas, ::testing::ValuesIn(casosCasilla),
                         [](const auto& p) { return std::string(p.param.nombre); });

// The console sets "Aturdido" (selecting an enemy, typing its stun rounds)
// with the box's own rule: ticked, "Caído" and "Derribado" go; unticked, the
// others stay; the flank and back boxes are never touched.
TEST(Casillas, FijarAturdido) {
    // With otros true the box starts unticked among ticked ones, so the clearing becomes visible;
    // with otros false it is already ticked and setting it again must change nothing.
    for (const bool otros : {false, true}) {
        CasillasEstado k = casillas(!otros, otros, otros, otros, otros);
        fijarAturdido(k, true);
        EXPECT_TRUE(k.aturdido);
        EXPECT_FALSE(k.caido);
        EXPECT_FALSE(k.derribado);
        EXPECT_EQ(k.flanco, otros);
        EXPECT_EQ(k.espalda, otros);
        EXPECT_TRUE(k.sorprendido);
        k = casillas(true, otros, otros, otros, otros);
        fijarAturdido(k, false);
        EXPECT_FALSE(k.aturdido);
        EXPECT_EQ(k.caido, otros);
        EXPECT_EQ(k.derribado, otros);
        EXPECT_EQ(k.flanco, otros);
        EXPECT_EQ(k.espalda, otros);
        EXPECT_TRUE(k.sorprendido);
    }
}

}  // namespace
}  // namespace quelvard

namespace quelvard {
namespace {

// The pieces "Atacar" is made of, which the odds before a roll use too, give
// exactly what the command does: for every combination of boxes and cover the
// modifier is the sum of the detail's named steps (each cover by its caption),
// and the announcement is the command's.
TEST_F(Ataque, LosPasosDeAtacarSonLosDeLaOrden) {
    // Six bits, one for each box, give 64 combinations; with the five cover items that makes 320
    // orders.
    for (int casillas = 0; casillas < 64; ++casillas)
        for (int item = 0; item <= 4; ++item) {
            OrdenAtaque o = orden(37);
            o.aturdido = (casillas & 1) != 0;
            o.sorprendido = (casillas & 2) != 0;
            o.caido = (casillas & 4) != 0;
            o.derribado = (casillas & 8) != 0;
            o.flanco = (casillas & 16) != 0;
            o.espalda = (casillas & 32) != 0;
            o.parapeto = parapetoDeItem(item);
            const TipoEnemigo antes = en(1);
            const ResultadoAtaqueOrden r = quelvard::atacar(c, *tabla, o);
            // The attack lowers bdAtaque to the fixed value, so without this the next order would
            // meet a different BD. The same copy supplies the BD that this roll was set against.
            en(1) = antes;
            std::int64_t suma = 0;
            for (const auto& [nombre, valor] : r.detalle.modificadores) suma += valor;
            EXPECT_EQ(modificadorEstado(o), suma) << casillas << " " << item;
            EXPECT_EQ(sumaAtaque(o.tirada, modificadorEstado(o), antes.bdAtaque), r.detalle.totalSinLimite);
            if (item != 0) {
                ASSERT_FALSE(r.detalle.modificadores.empty());
                // The cover is expected to be the last named step, after those of the boxes.
                EXPECT_EQ(r.detalle.modificadores.back().first, textoParapeto(o.parapeto));
            }
        }
    EXPECT_EQ(textoParapeto(Parapeto::Ninguno), "Ninguno");

    // The announcement, for every byte of severity and kind, on an enemy and a large creature.
    const TipoEnemigo base = en(1);
    for (const bool grande : {false, true}) {
        for (int g = 0; g <= 6; ++g)
            for (int k = 0; k <= 5; ++k) {
                // Without this reset the next attack would meet BD 10 instead of 20 and read row
                // 27, not the cell filled below.
                en(1) = base;
                en(1).criticosGC = grande ? 1 : 0;
                // Roll 37 against BD 20: row 17.
                TipoResultadoAtaque& celda = tabla->celdas[indiceAtaque(17, base.ta)];
                celda = {2, static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(g), {0, 0}};
                const ResultadoAtaqueOrden r = atacar(37, 1);
                EXPECT_EQ(r.totalAtaque, 17);
                // The helper receives just the cell and the large-creature flag, with no console
                // state, and must still reach the command's answer. Severity 6, one past E, and
                // kind 0 are among the inputs, so cells with no name for a part are compared too.
                const AnuncioCritico a = anuncioCritico(celda, grande);
                EXPECT_EQ(a.critico, r.critico) << g << " " << k << " " << grande;
                EXPECT_EQ(a.botonGravedad, r.botonGravedad);
                EXPECT_EQ(a.botonTipo, r.botonTipo);
                EXPECT_EQ(objetivoAtaque(c.grupo, orden(37)).granCriatura, grande);
            }
    }
}

}  // namespace
}  // namespace quelvard
