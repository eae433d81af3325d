// The simulator on tables made by hand, whose figures can be worked out on paper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simulacion/simulacion.h"
#include "tests/comun/tablas_a_mano.h"

namespace quelvard::simulacion {
namespace {

using prueba::celda;
using prueba::llenar;
using prueba::tablasVacias;

// ---------------------------------------------------------------------------
// Fixtures

Opciones opciones(int pagina) {
    Opciones o;
    o.paginas = {pagina};
    o.bo = 0;
    o.bd = 0;
    o.ataques = 40000;
    o.combates = 0;
    return o;
}

double parte(std::int64_t a, std::int64_t b) { return static_cast<double>(a) / static_cast<double>(b); }

// ---------------------------------------------------------------------------
// The roll

TEST(TiradaAbierta, De96a100SeTiraOtraVezYSeSuma) {
    struct Caso {
        std::vector<std::uint64_t> dados;  // what azar(100) returns, 0..99
        std::int64_t total;
    };
    const Caso casos[] = {
        {{0}, 1},          {{94}, 95},          {{95, 0}, 97},
        {{99, 49}, 150},   {{99, 95, 3}, 100 + 96 + 4},
    };
    for (const Caso& caso : casos) {
        std::deque<std::uint64_t> dados(caso.dados.begin(), caso.dados.end());
        const auto azar = [&](std::uint64_t n) {
            EXPECT_EQ(n, 100u);
            const std::uint64_t d = dados.front();
            dados.pop_front();
            return d;
        };
        EXPECT_EQ(tiradaAbierta(azar), caso.total);
        EXPECT_TRUE(dados.empty()) << "every die thrown, none more";
    }
}

// ---------------------------------------------------------------------------
// Attacks

// 4 hits from total 51, a critical A from 96 and C from 101. With the BO and
// the BD cancelling out: half the rolls hit; 5 % give a critical, and 4.9 %
// reach 101, since that needs a first die f of 96..100 and a second die of at
// least 101 - f, which comes up f times in 100.
TEST(SimularAtaques, ProporcionesQueSeCalculanAMano) {
    auto t = tablasVacias();
    llenar(*t, 0, [](int total, int) {
        return total >= 101 ? celda(4, 3, corte) : total >= 96 ? celda(4, 1, corte) : celda(total >= 51 ? 4 : 0);
    });
    Opciones o = opciones(0);
    o.bo = 35;
    o.bd = 35;
    const auto cifras = simularTablas(*t, o);
    ASSERT_EQ(cifras.size(), 1u);
    for (const CifrasGrupo& g : cifras[0].grupos) {
        ASSERT_EQ(g.ataques, o.ataques);
        EXPECT_NEAR(parte(g.impactos, g.ataques), 0.50, 0.015);
        EXPECT_NEAR(parte(g.criticos, g.ataques), 0.05, 0.005);
        EXPECT_NEAR(parte(g.porGravedad[2], g.criticos), 0.98, 0.02);
        EXPECT_EQ(g.porGravedad[0] + g.porGravedad[2], g.criticos);
        EXPECT_EQ(g.puntosVida, 4 * g.impactos);
    }
}

// The BD is subtracted by the attack itself: 50 more BD than BO is 50 points
// of total less, so only the open end reaches 101 and hits.
TEST(SimularAtaques, LaBDSeRestaEnCadaAtaque) {
    auto t = tablasVacias();
    llenar(*t, 0, [](int total, int) { return celda(total >= 101 ? 4 : 0); });
    Opciones o = opciones(0);
    o.bd = -50;
    const auto conBDNegativa = simularTablas(*t, o);
    EXPECT_NEAR(parte(conBDNegativa[0].grupos[0].impactos, o.ataques), 0.50, 0.015);
    o.bd = 0;
    const auto sinBD = simularTablas(*t, o);
    EXPECT_NEAR(parte(sinBD[0].grupos[0].impactos, o.ataques), 0.049, 0.006);
}

TEST(SimularAtaques, CadaGrupoDeArmadurasLeeSusColumnas) {
    auto t = tablasVacias();
    // Hits only against armour types 5..8 and 20.
    llenar(*t, 3, [](int, int ta) { return celda((ta >= 5 && ta <= 8) || ta == 20 ? 1 : 0); });
    const auto cifras = simularTablas(*t, opciones(3));
    const std::int64_t n = opciones(3).ataques;
    EXPECT_EQ(cifras[0].pagina, 3);
    EXPECT_EQ(cifras[0].grupos[0].impactos, 0);
    EXPECT_EQ(cifras[0].grupos[1].impactos, n);
    EXPECT_EQ(cifras[0].grupos[2].impactos, 0);
    EXPECT_EQ(cifras[0].grupos[3].impactos, 0);
    EXPECT_NEAR(parte(cifras[0].grupos[4].impactos, n), 0.25, 0.015);
}

// ---------------------------------------------------------------------------
// Fights

Opciones combates(int pagina, int n = 20000) {
    Opciones o = opciones(pagina);
    o.ataques = 1;
    o.combates = n;
    o.pv = 40;
    o.taDesde = 1;
    o.taHasta = 20;
    return o;
}

// Rounds each fight lasted and how it ended, for the tests below.
struct Resumen {
    std::int32_t mediana, percentil90;
    std::array<std::int64_t, 4> finales;
};
Resumen jugar(TablasCombate& t, const Opciones& o) {
    const auto cifras = simularTablas(t, o);
    EXPECT_EQ(cifras.size(), 1u);
    const CifrasCombates& k = cifras.at(0).combates;
    EXPECT_EQ(static_cast<std::int64_t>(k.asaltos.size()), o.combates);
    EXPECT_TRUE(std::is_sorted(k.asaltos.begin(), k.asaltos.end()));
    return {k.mediana, k.percentil90, k.finales};
}

TEST(SimularCombates, DiezGolpesPorAsaltoContra40PVSonCuatroAsaltos) {
    auto t = tablasVacias();
    llenar(*t, 2, [](int, int) { return celda(10); });
    const Resumen r = jugar(*t, combates(2, 100));
    EXPECT_EQ(r.mediana, 4);
    EXPECT_EQ(r.percentil90, 4);
    EXPECT_EQ(r.finales[static_cast<int>(Final::sinPV)], 100);
}

// 20 hits with probability 0.6 (total 41 or more): the fight lasts until the
// second hit. P(at most 2 rounds) = 0.36, P(3) = 0.648, P(4) = 0.8208,
// P(5) = 0.91296: median 3, 90th percentile 5.
TEST(SimularCombates, MedianaYPercentilDeUnaBinomialNegativa) {
    auto t = tablasVacias();
    llenar(*t, 5, [](int total, int) { return celda(total >= 41 ? 20 : 0); });
    const Resumen r = jugar(*t, combates(5));
    EXPECT_EQ(r.mediana, 3);
    EXPECT_EQ(r.percentil90, 5);
}

// Every attack gives a critical E; each kind's table ends the fight its own
// way in the first round: death, bleeding at the round end, a long stun.
TEST(SimularCombates, LosCriticosYElFinDeAsaltoSonLosDeLaConsola) {
    auto t = tablasVacias();
    for (auto& e : t->criticosPerforacion.entradas) e.muereEn = 0;
    for (auto& e : t->criticosCorte.entradas) e.hemorragia = 40;
    for (auto& e : t->criticosAplastamiento.entradas) e.asaltosAturdido = 6;
    const struct {
        TipoCritico tipo;
        Final final;
    } casos[] = {{perforacion, Final::muere}, {corte, Final::sinPV}, {aplastamiento, Final::aturdido}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.tipo));
        llenar(*t, 4, [&](int, int) { return celda(1, 5, caso.tipo); });
        const Resumen r = jugar(*t, combates(4, 50));
        EXPECT_EQ(r.mediana, 1);
        EXPECT_EQ(r.percentil90, 1);
        EXPECT_EQ(r.finales[static_cast<int>(caso.final)], 50);
    }
}

// A stun shorter than the limit does not end the fight, but while it lasts
// the "Aturdido" box adds 20 to the attack, as the window ticks it. Here a hit
// needs a roll of 81 (20 %), or 61 (40 %) against a stunned enemy, and each
// hit stuns for the next round: the same hits end the fight much sooner when
// they stun.
TEST(SimularCombates, ElEnemigoAturdidoRecibeMas20) {
    auto t = tablasVacias();
    llenar(*t, 6, [](int total, int) { return total >= 101 ? celda(10, 1, aplastamiento) : celda(0); });
    Opciones o = combates(6, 4000);
    o.bo = 20;
    const Resumen sinAturdir = jugar(*t, o);
    for (auto& e : t->criticosAplastamiento.entradas) e.asaltosAturdido = 1;
    const Resumen aturdiendo = jugar(*t, o);
    EXPECT_EQ(aturdiendo.finales[static_cast<int>(Final::sinPV)], 4000) << "a stun of 1 never ends a fight";
    EXPECT_GE(sinAturdir.mediana, 17);
    EXPECT_LE(aturdiendo.mediana + 2, sinAturdir.mediana);
}

TEST(SimularCombates, UnCombateSinFinSeCortaYSeCuenta) {
    auto t = tablasVacias();
    Opciones o = combates(8, 10);
    o.asaltosMaximos = 7;
    const auto cifras = simularTablas(*t, o);
    EXPECT_EQ(cifras[0].combates.mediana, 8);
    EXPECT_EQ(cifras[0].combates.finales[static_cast<int>(Final::sinAcabar)], 10);
    std::ostringstream out;
    escribirTabla(out, cifras, o);
    EXPECT_NE(out.str().find("> 7"), std::string::npos) << out.str();
}

// ---------------------------------------------------------------------------
// Determinism

TEST(Simular, LaMismaSemillaDaLasMismasCifras) {
    auto t = tablasVacias();
    llenar(*t, 5, [](int total, int ta) { return celda(total >= 41 + ta ? 20 : 0, total > 150 ? 2 : 0, corte); });
    llenar(*t, 9, [](int total, int ta) { return celda(total >= 60 + ta ? 7 : 0); });
    Opciones o = combates(5, 300);
    o.ataques = 500;
    o.paginas = {5, 9};
    std::ostringstream a, b, c, solo;
    escribirCsv(a, simularTablas(*t, o), o);
    escribirCsv(b, simularTablas(*t, o), o);
    EXPECT_EQ(a.str(), b.str());
    o.semilla = 2;
    escribirCsv(c, simularTablas(*t, o), o);
    EXPECT_NE(a.str(), c.str());
    // A weapon played alone gives the figures it gives among the others.
    o.semilla = 1;
    o.paginas = {9};
    escribirCsv(solo, simularTablas(*t, o), o);
    const std::string lineaEspadaCorta = "EspadaCorta,1-4,500,";
    ASSERT_NE(solo.str().find(lineaEspadaCorta), std::string::npos);
    const auto linea = [&](const std::string& s) { return s.substr(s.find(lineaEspadaCorta)).substr(0, s.find('\n', s.find(lineaEspadaCorta)) - s.find(lineaEspadaCorta)); };
    EXPECT_EQ(linea(solo.str()), linea(a.str()));
}

// The caller's tables stay as they were: the active table is still the one
// shown, and every text is still there to be freed by its owner.
TEST(Simular, NoTocaLasTablasDeQuienLlama) {
    auto t = tablasVacias();
    llenar(*t, 4, [](int total, int) { return celda(total >= 41 ? 20 : 0, total >= 90 ? 1 : 0, corte); });
    llenar(*t, 2, [](int, int) { return celda(3); });
    t->tablaActiva = t->tablasArma[2];
    std::vector<const char*> textos;
    for (const auto& e : t->criticosCorte.entradas) textos.push_back(e.texto);
    Opciones o = combates(4, 200);
    o.paginas = {2, 4};
    simularTablas(*t, o);
    EXPECT_EQ(std::memcmp(&t->tablaActiva, &t->tablasArma[2], sizeof(TipoTablaAtaque)), 0);
    for (std::size_t i = 0; i < textos.size(); ++i) {
        ASSERT_EQ(t->criticosCorte.entradas[i].texto, textos[i]);
        ASSERT_STREQ(textos[i], "Golpe.");
    }
}

}  // namespace
}  // namespace quelvard::simulacion
