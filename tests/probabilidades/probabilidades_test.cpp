// The odds of an attack on tables made by hand, whose figures are worked out
// on paper, for each roll rule; and the steps shared with "Atacar".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>

#include "engine/consola.h"
#include "probabilidades/probabilidades.h"
#include "probabilidades/textos.h"
#include "tests/comun/tablas_a_mano.h"

namespace quelvard::probabilidades {
namespace {

using prueba::celda;
using prueba::llenar;

constexpr double exacto = 1e-12;

// The page of the paper figures: totals up to 0 a critical B of crushing
// (2 hits), 1..50 nothing, 51..95 4 hits, 96..100 a critical A of slashing and
// 101 up a critical C of slashing (4 hits each).
TipoResultadoAtaque reglaDePapel(int total, int) {
    if (total <= 0) return celda(2, 2, aplastamiento);
    if (total <= 50) return celda(0);
    if (total <= 95) return celda(4);
    if (total <= 100) return celda(4, 1, corte);
    return celda(4, 3, corte);
}

class Probabilidades : public ::testing::Test {
protected:
    std::unique_ptr<TablasCombate> tablas = prueba::tablasVacias();
    std::unique_ptr<EstadoConsola> c = std::make_unique<EstadoConsola>();
    Planteamiento p;

    Probabilidades() {
        iniciarConsola(*c);
        llenar(*tablas, 0, reglaDePapel);
        p.orden.pagina = 0;
        p.orden.enemigo = 0;
        p.orden.taPJ = 7;
    }
    // An enemy of `pv` hit points in slot 1, with no BD.
    TipoEnemigo& enemigo(std::int32_t pv) {
        TipoEnemigo& e = c->grupo[1];
        e = TipoEnemigo{};
        e.pv = e.pvMax = pv;
        e.ta = 3;
        e.muereEn = -1;
        e.vivo = e.aturdible = e.sufreHemorragias = 1;
        e.descripcion.asignar("Orco");
        p.orden.enemigo = 1;
        return e;
    }
    probabilidades::Probabilidades calcular() const { return probabilidades::calcular(*tablas, tablas->tablasArma[0], *c, p); }
    static double critico(const probabilidades::Probabilidades& r, ClaseCritico k, Gravedad g) {
        return r.criticos[static_cast<std::size_t>(numero(k) - 1)][static_cast<std::size_t>(numero(g) - 1)];
    }
};

// With BO 0 and nothing ticked the total is the roll. Closed: half the rolls
// do nothing, 45 % hit, 96-100 give the A. Open at the high end: 96..100 is
// only reached by 96 + 1 .. 99 + 1 (0.1 %), the other 4.9 % of 96+ go past
// 100 to the C. Open at both ends also turns 01-05 into totals of 4 or less,
// 4.9 % of them 0 or less (worked out in the roll's test), the B.
TEST_F(Probabilidades, CadaReglaDeTiradaCalculadaAMano) {
    const struct {
        ReglaTirada regla;
        double sinEfecto, golpes, a, c, b, pvMedios;
    } casos[] = {
        {ReglaTirada::Cerrada, 0.50, 0.45, 0.05, 0, 0, 4 * 0.50},
        {ReglaTirada::AbiertaArriba, 0.50, 0.45, 0.001, 0.049, 0, 4 * 0.50},
        {ReglaTirada::AbiertaAmbas, 0.451, 0.45, 0.001, 0.049, 0.049, 4 * 0.50 + 2 * 0.049},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.regla));
        p.regla = caso.regla;
        const auto r = calcular();
        EXPECT_NEAR(r.sinEfecto, caso.sinEfecto, exacto);
        EXPECT_NEAR(r.golpes, caso.golpes, exacto);
        EXPECT_NEAR(critico(r, ClaseCritico::Corte, Gravedad::A), caso.a, exacto);
        EXPECT_NEAR(critico(r, ClaseCritico::Corte, Gravedad::C), caso.c, exacto);
        EXPECT_NEAR(critico(r, ClaseCritico::Aplastamiento, Gravedad::B), caso.b, exacto);
        EXPECT_NEAR(r.critico, caso.a + caso.b + caso.c, exacto);
        EXPECT_NEAR(r.sinEfecto + r.golpes + r.critico, 1, exacto);
        EXPECT_NEAR(r.impacta, 1 - caso.sinEfecto, exacto);
        EXPECT_NEAR(r.pvMedios, caso.pvMedios, exacto);
        EXPECT_FALSE(r.conEnemigo);
        EXPECT_EQ(r.objetivo.columna, 7);
        EXPECT_EQ(r.origenBD, OrigenBD::personaje);
    }
}

// The boxes, the cover and the BO move the roll as "Atacar" adds them, and
// the enemy's BD of this attack is subtracted: "Aturdido" +20 and the cover
// -100 with BO 130 and BD 50 leave the roll as it is.
TEST_F(Probabilidades, EstadoParapetoBOYBDMuevenLaTirada) {
    TipoEnemigo& e = enemigo(1000);
    e.bd = e.bdAtaque = 50;
    p.orden.aturdido = true;
    p.orden.parapeto = Parapeto::CompletoDuro;
    p.bo = 130;
    p.regla = ReglaTirada::Cerrada;
    auto r = calcular();
    EXPECT_EQ(r.modificador, -80);
    EXPECT_EQ(r.desplazamiento, 0);
    EXPECT_EQ(r.objetivo.bd, 50);
    EXPECT_EQ(r.objetivo.columna, 3);
    EXPECT_NEAR(r.golpes, 0.45, exacto);
    EXPECT_NEAR(critico(r, ClaseCritico::Corte, Gravedad::A), 0.05, exacto);
    // 51 more: every roll but 1..45 reaches 96.
    p.bo += 51;
    r = calcular();
    EXPECT_NEAR(r.golpes, 0.44, exacto);
    EXPECT_NEAR(critico(r, ClaseCritico::Corte, Gravedad::A), 0.05, exacto);
    EXPECT_NEAR(critico(r, ClaseCritico::Corte, Gravedad::C), 0.51, exacto);
}

// The bands begin where the typed total (roll + BO) lands on their first
// row, and "Atacar" itself reads that row from that typed total and the row
// before from one less.
TEST_F(Probabilidades, LasBandasEmpiezanDondeAtacarLeeSuFila) {
    TipoEnemigo& e = enemigo(100000);
    e.bd = e.bdAtaque = 35;
    e.bdFija = 35;
    p.orden.sorprendido = true;
    p.orden.parapeto = Parapeto::MedioBlando;
    const auto r = calcular();
    ASSERT_EQ(r.bandas.size(), 5u);
    EXPECT_FALSE(r.bandas[0].desde);
    EXPECT_EQ(r.bandas[0].desenlace, Desenlace::critico);
    EXPECT_EQ(r.bandas[1].desenlace, Desenlace::sinEfecto);
    EXPECT_EQ(r.bandas[2].desenlace, Desenlace::golpes);
    EXPECT_EQ(*r.bandas[2].desde, 51 + 35);  // +20 -20 of the boxes, +35 of the BD
    EXPECT_EQ(r.bandas[3].gravedad, Gravedad::A);
    EXPECT_EQ(r.bandas[4].gravedad, Gravedad::C);
    EXPECT_EQ(r.bandas[4].totalTabla, 101);
    for (std::size_t i = 1; i < r.bandas.size(); ++i) {
        const Banda& b = r.bandas[i];
        for (const std::int64_t tecleado : {*b.desde, *b.desde - 1}) {
            OrdenAtaque orden = p.orden;
            orden.tirada = tecleado;
            const auto antes = c->grupo[1];
            const ResultadoAtaqueOrden a = atacar(*c, tablas->tablasArma[0], orden);
            c->grupo[1] = antes;
            EXPECT_EQ(a.totalAtaque, tecleado == *b.desde ? b.totalTabla : b.totalTabla - 1) << i;
        }
    }
    const TextosProbabilidades x = textos(r, p, *c);
    ASSERT_EQ(x.bandas.size(), 5u);
    EXPECT_EQ(x.bandas[0], "hasta 35: cr\xEDtico B de Aplastamiento (2 PV)");
    EXPECT_EQ(x.bandas[1], "36+: sin efecto");
    EXPECT_EQ(x.bandas[2], "86+: golpes (4 PV)");
    EXPECT_EQ(x.bandas[3], "131+: cr\xEDtico A de corte (4 PV)");
    EXPECT_EQ(x.bandas[4], "136+: cr\xEDtico C de corte (4 PV)");
}

// An enemy of 10 PV: the cell's 4 hits alone leave it standing. Slashing A:
// rolls 1-50 one more hit, 51-100 instant death. Slashing C: 1-50 six rounds
// of stun, 51-100 dead in 3 rounds. Open at the high end, A comes 0.1 % and C
// 4.9 %: out of the fight 0.05 % + 4.9 %, dead 0.05 %, dying and stunned
// 2.45 % each. Against 5 PV the A's extra hit kills as well.
TEST_F(Probabilidades, FueraDeCombateSobreLaTiradaDelCritico) {
    for (int r = 1; r <= 100; ++r) {
        TipoContenidoCritico& a = tablas->criticosCorte.entradas[indiceCritico(1, r)];
        TipoContenidoCritico& cc = tablas->criticosCorte.entradas[indiceCritico(3, r)];
        a.puntosVida = 1;
        a.muereEn = r <= 50 ? -1 : 0;
        cc.puntosVida = 0;
        cc.asaltosAturdido = r <= 50 ? 6 : 0;
        cc.muereEn = r <= 50 ? -1 : 3;
    }
    enemigo(10);
    auto r = calcular();
    ASSERT_TRUE(r.conEnemigo);
    EXPECT_FALSE(r.yaFuera);
    EXPECT_NEAR(r.resultado.fuera, 0.0005 + 0.049, exacto);
    EXPECT_NEAR(r.resultado.muerto, 0.0005, exacto);
    EXPECT_NEAR(r.resultado.muriendo, 0.0245, exacto);
    EXPECT_NEAR(r.resultado.aturdido, 0.0245, exacto);

    enemigo(5);
    r = calcular();
    EXPECT_NEAR(r.resultado.muerto, 0.001, exacto);
    EXPECT_NEAR(r.resultado.fuera, 0.001 + 0.049, exacto);

    // Not stunnable: the stun of C adds nothing. Four hits are enough from 4 PV.
    enemigo(10).aturdible = 0;
    r = calcular();
    EXPECT_NEAR(r.resultado.aturdido, 0, exacto);
    EXPECT_NEAR(r.resultado.fuera, 0.0005 + 0.0245, exacto);
    enemigo(4);
    r = calcular();
    EXPECT_NEAR(r.resultado.muerto, 0.5, exacto) << "every total from 51 hits";

    // Already out: said so.
    enemigo(10).muereEn = 2;
    EXPECT_TRUE(calcular().yaFuera);
}

// A large creature: severity A announces nothing (only its hits), the others
// a critical "GC" on the column "Normal" as the attack presses it, or on the
// column the game master takes.
TEST_F(Probabilidades, GrandesCriaturasEnLaColumnaQueSeTira) {
    for (int r = 1; r <= tiradasGC; ++r) {
        tablas->criticosGCriaturas.entradas[indiceCriticoGC(1, r)].puntosVida = 0;
        tablas->criticosGCriaturas.entradas[indiceCriticoGC(4, r)].muereEn = r <= 100 ? 0 : -1;
    }
    enemigo(50).criticosGC = 1;
    p.regla = ReglaTirada::Cerrada;
    auto r = calcular();
    EXPECT_TRUE(r.objetivo.granCriatura);
    EXPECT_NEAR(r.golpes, 0.50, exacto) << "the A of 96-100 is only its hits";
    EXPECT_NEAR(critico(r, ClaseCritico::GrandesCriaturas, Gravedad::A), 0, exacto);
    EXPECT_NEAR(r.resultado.fuera, 0, exacto);
    p.regla = ReglaTirada::AbiertaArriba;
    r = calcular();
    EXPECT_NEAR(critico(r, ClaseCritico::GrandesCriaturas, Gravedad::A), 0.049, exacto);
    EXPECT_NEAR(r.resultado.fuera, 0, exacto);
    p.columnaGC = Gravedad::D;  // "Sagrada": rolls 1-100 of 251 kill
    r = calcular();
    EXPECT_NEAR(critico(r, ClaseCritico::GrandesCriaturas, Gravedad::D), 0.049, exacto);
    EXPECT_NEAR(r.resultado.muerto, 0.049 * 100 / 251, exacto);
    const TextosProbabilidades x = textos(r, p, *c);
    EXPECT_EQ(x.bandas.back(), "101+: cr\xEDtico contra grandes criaturas, Sagrada (4 PV)");
    EXPECT_EQ(x.bandas[x.bandas.size() - 2], "51+: golpes (4 PV)") << "the A of 96-100 is only hits";
}

// A cell whose bytes name no kind, or no severity, leaves that button as it
// was: the critical counts on the one down.
TEST_F(Probabilidades, UnaCeldaSinClaseDejaElBotonPulsado) {
    llenar(*tablas, 1, [](int, int) {
        TipoResultadoAtaque k = celda(3, 2, corte);
        k.tipoCritico = 0;
        return k;
    });
    llenar(*tablas, 2, [](int, int) { return celda(3, 9, perforacion); });
    p.tipoPulsado = ClaseCritico::Aplastamiento;
    p.gravedadPulsada = Gravedad::E;
    auto r = probabilidades::calcular(*tablas, tablas->tablasArma[1], *c, p);
    EXPECT_NEAR(critico(r, ClaseCritico::Aplastamiento, Gravedad::B), 1, exacto);
    r = probabilidades::calcular(*tablas, tablas->tablasArma[2], *c, p);
    EXPECT_NEAR(critico(r, ClaseCritico::Perforacion, Gravedad::E), 1, exacto);
}

// Where the BD of this attack came from, as the BD option and the attacker
// counts leave it.
TEST_F(Probabilidades, ElOrigenDeLaBD) {
    TipoEnemigo& e = enemigo(100);
    e.bd = e.bdAtaque = 45;
    e.bdFija = 5;
    EXPECT_EQ(calcular().origenBD, OrigenBD::toda);
    OrdenAtaque orden = p.orden;
    orden.tirada = 10;
    atacar(*c, tablas->tablasArma[0], orden);
    auto r = calcular();
    EXPECT_EQ(r.origenBD, OrigenBD::fija);
    EXPECT_EQ(r.objetivo.bd, 5);
    c->opcionBD = 1;
    c->grupo[1].bdAtaque = 45;
    cambiarAtacantes(*c, 1, 1);
    cambiarAtacantes(*c, 1, 1);
    r = calcular();
    EXPECT_EQ(r.origenBD, OrigenBD::repartida);
    EXPECT_EQ(r.atacantes, 2);
    EXPECT_EQ(r.objetivo.bd, 25);
    EXPECT_EQ(textos(r, p, *c).modificadores, "Estado y parapeto +0; BD 25 (repartida entre 2 atacantes)");
    c->grupo[1].bdAtaque = 7;
    EXPECT_EQ(calcular().origenBD, OrigenBD::otra);
}

// What a Memoria keeps from one working-out to the next never shows: along
// a fight (the record hit, a page turned, a critical entry edited in place,
// the record back as undo leaves it, the BD option, the rounds of stun, a
// player character, a large creature's column, another roll rule, more
// records than it keeps) every figure is the one worked out afresh, to the bit.
TEST_F(Probabilidades, LaMemoriaDaLasMismasCifrasQueSinElla) {
    // Effects that come back in other ranges of rolls, and a death countdown.
    for (int r = 1; r <= 100; ++r) {
        TipoContenidoCritico& a = tablas->criticosCorte.entradas[indiceCritico(1, r)];
        a.puntosVida = r % 3 == 0 ? 6 : 2;
        a.asaltosAturdido = r % 7 == 0 ? 6 : 0;
        TipoContenidoCritico& cc = tablas->criticosCorte.entradas[indiceCritico(3, r)];
        cc.puntosVida = r % 10;
        cc.muereEn = r > 90 ? 2 : -1;
    }
    for (int r = 1; r <= tiradasGC; ++r) tablas->criticosGCriaturas.entradas[indiceCriticoGC(2, r)].muereEn = r <= 30 ? 0 : -1;
    llenar(*tablas, 1, [](int total, int) { return total <= 60 ? celda(total > 20 ? 3 : 0) : celda(total / 20, 3, corte); });
    enemigo(12);
    Memoria memoria;
    int pasos = 0;
    auto comprobar = [&](int pagina) {
        SCOPED_TRACE(++pasos);
        const probabilidades::Probabilidades con =
            probabilidades::calcular(*tablas, tablas->tablasArma[pagina], *c, p, memoria);
        const probabilidades::Probabilidades sin = probabilidades::calcular(*tablas, tablas->tablasArma[pagina], *c, p);
        EXPECT_TRUE(mismasCifras(con, sin));
        EXPECT_EQ(con.resultado.fuera, sin.resultado.fuera);
        return con;
    };
    const auto primera = comprobar(0);
    comprobar(1);
    const TipoEnemigo antes = c->grupo[1];
    OrdenAtaque orden = p.orden;
    orden.tirada = 70;
    atacar(*c, tablas->tablasArma[0], orden);
    comprobar(0);
    comprobar(1);
    // An entry edited in the same table: read again.
    for (int r = 1; r <= 100; ++r) tablas->criticosCorte.entradas[indiceCritico(3, r)].muereEn = 0;
    const auto editada = comprobar(1);
    EXPECT_GT(editada.resultado.muerto, 0.04);
    c->grupo[1] = antes;
    EXPECT_FALSE(mismasCifras(comprobar(0), primera)) << "the table was edited";
    c->opcionBD = 1;
    comprobar(1);
    p.aturdidoFuera = 2;
    comprobar(1);
    p.regla = ReglaTirada::AbiertaAmbas;
    comprobar(0);
    p.orden.enemigo = 0;
    comprobar(1);
    enemigo(40).criticosGC = 1;
    comprobar(1);
    p.columnaGC = Gravedad::B;
    comprobar(1);
    // More records than are kept, then the first of them again.
    for (int pv = 1; pv <= 40; ++pv) {
        c->grupo[1].pv = pv;
        comprobar(pv % 2);
    }
    c->grupo[1].pv = 1;
    comprobar(1);
}

TEST(Porcentaje, SeLeeComoEnLaMesa) {
    const struct {
        double p;
        const char* texto;
    } casos[] = {{0, "0 %"},         {-0.0, "0 %"},          {1e-9, "< 0,1 %"},  {0.0004, "< 0,1 %"},
                 {0.0005, "0,1 %"},  {0.123, "12,3 %"},      {0.5, "50,0 %"},    {0.99949, "99,9 %"},
                 {0.9996, "> 99,9 %"}, {1, "100 %"}};
    for (const auto& caso : casos) EXPECT_EQ(porcentaje(caso.p), caso.texto) << caso.p;
}

}  // namespace
}  // namespace quelvard::probabilidades
