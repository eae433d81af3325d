// The attack tables of the real provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "prueba_tablas.h"

namespace quelvard {
namespace {

using prueba::conPatron;

// Each weapon, with the kind of critical it deals and the armour types where
// it deals another one instead.
struct Arma {
    // Doubles as the suffix of the generated test names, so it has to be unique and made of
    // letters, digits or underscores. armaLlamada finds an entry by this same text.
    const char* nombre;
    ProcTablaAtaque procedimiento;
    TipoCritico tipo;
    // Both ends of the range are included, and 0 in taDesde means the weapon deals a single kind
    // of critical. Daga has 13 to 20, so column 12 still expects corte and column 13 already
    // expects perforacion.
    int taDesde = 0, taHasta = 0;
    TipoCritico otroTipo = sinCritico;
};
// The tests below lean on the size of this list: nineteen weapons, so that after sorting by hits
// the two strongest sit at positions 17 and 18. Adding or removing a weapon means changing those
// positions too.
const Arma armas[] = {
    {"ArcoCompuesto", &setTablaArcoCompuesto, perforacion},
    {"ArcoCorto", &setTablaArcoCorto, perforacion},
    {"ArcoLargo", &setTablaArcoLargo, perforacion},
    {"BallestaLigera", &setTablaBallestaLigera, perforacion},
    {"BallestaPesada", &setTablaBallestaPesada, perforacion},
    {"Cayado", &setTablaCayado, aplastamiento},
    {"Cimitarra", &setTablaCimitarra, corte},
    {"Daga", &setTablaDaga, corte, 13, 20, perforacion},
    {"EspadaAncha", &setTablaEspadaAncha, corte},
    {"EspadaCorta", &setTablaEspadaCorta, corte, 17, 20, perforacion},
    {"Espadon", &setTablaEspadon, corte},
    {"EstrellaManyana", &setTablaEstrellaManyana, aplastamiento, 1, 8, perforacion},
    {"Garrote", &setTablaGarrote, aplastamiento},
    {"Hacha", &setTablaHacha, corte},
    {"HachaBatalla", &setTablaHachaBatalla, corte, 17, 20, aplastamiento},
    {"LanzaCorta", &setTablaLanzaCorta, perforacion},
    {"LanzaCaballeria", &setTablaLanzaCaballeria, perforacion, 17, 20, aplastamiento},
    {"MartilloGuerra", &setTablaMartilloGuerra, aplastamiento, 13, 20, perforacion},
    {"Maza", &setTablaMaza, aplastamiento},
};

// Asks conPatron for a table prepared with relleno and lets the weapon's procedure write over it.
// The caller owns the result, and each call builds the whole table anew, so two calls never share
// a buffer.
std::unique_ptr<TipoTablaAtaque> tablaDe(const Arma& arma, unsigned char relleno = prueba::patron) {
    auto t = conPatron<TipoTablaAtaque>(relleno);
    arma.procedimiento(t.get());
    return t;
}

// The name must be one from armas, spelled exactly the same, because the iterator found is
// dereferenced at once.
const Arma& armaLlamada(const std::string& nombre) {
    return *std::find_if(std::begin(armas), std::end(armas), [&](const Arma& a) { return nombre == a.nombre; });
}

class TablaArma : public ::testing::TestWithParam<Arma> {};

INSTANTIATE_TEST_SUITE_P(Armas, TablaArma, ::testing::ValuesIn(armas),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// The program hands every weapon the buffer that still holds the previous
// weapon's table: whatever was in it, the result must be the same bytes.
TEST_P(TablaArma, EscribeCadaByteSeaCualSeaElContenidoPrevio) {
    // Three different fillers go in. A byte the procedure left alone would keep its filler and
    // make a comparison fail; 0xA5 and 0x5A have opposite bits, so even a single bit left over
    // would differ between those two.
    const auto conA5 = tablaDe(GetParam(), 0xA5);
    const auto conCeros = tablaDe(GetParam(), 0x00);
    const auto otraVez = tablaDe(GetParam(), 0x5A);
    EXPECT_EQ(std::memcmp(conA5.get(), conCeros.get(), sizeof(TipoTablaAtaque)), 0);
    EXPECT_EQ(std::memcmp(conA5.get(), otraVez.get(), sizeof(TipoTablaAtaque)), 0);
}

TEST_P(TablaArma, CeldasValidas) {
    const auto t = tablaDe(GetParam());
    for (int total = totalMinimo; total <= totalMaximo; ++total) {
        for (int ta = 1; ta <= columnasAtaque; ++ta) {
            const TipoResultadoAtaque& c = t->celda(total, ta);
            SCOPED_TRACE("total " + std::to_string(total) + " TA " + std::to_string(ta));
            ASSERT_GE(c.puntosVida, 0);
            ASSERT_LE(c.puntosVida, 60);
            ASSERT_LE(c.tipoCritico, 3);
            ASSERT_LE(c.gravedadCritico, 5);
            // Kind and severity go together: a cell has both or neither. A cell with corte and
            // severity 0, or sinCritico and severity 2, fails here.
            ASSERT_EQ(c.tipoCritico == sinCritico, c.gravedadCritico == 0);
            ASSERT_TRUE(c.gravedadCritico == 0 || c.puntosVida > 0) << "a critical without hits";
            // The filler bytes must be zero as well, since tables are compared elsewhere in these
            // tests with memcmp over the whole structure, where a stray value would count as a
            // difference.
            ASSERT_EQ(c.hueco[0], 0);
            ASSERT_EQ(c.hueco[1], 0);
        }
    }
}

TEST_P(TablaArma, GolpesCrecenConElTotalYMenguanConLaArmadura) {
    const auto t = tablaDe(GetParam());
    for (int total = totalMinimo; total <= totalMaximo; ++total) {
        for (int ta = 1; ta <= columnasAtaque; ++ta) {
            const TipoResultadoAtaque& c = t->celda(total, ta);
            SCOPED_TRACE("total " + std::to_string(total) + " TA " + std::to_string(ta));
            // The lowest total has no row before it, so the comparison with the previous total
            // starts one row later.
            if (total > totalMinimo) {
                const TipoResultadoAtaque& antes = t->celda(total - 1, ta);
                ASSERT_GE(c.puntosVida, antes.puntosVida);
                ASSERT_GE(c.gravedadCritico, antes.gravedadCritico);
                // Together with the check above, the severity either stays or rises by one from
                // one total to the next. Going from 2 to 3 passes; going from 1 to 3 in a single
                // step fails.
                ASSERT_LE(c.gravedadCritico - antes.gravedadCritico, 1) << "a severity skipped";
            }
            // Columns run from light to heavy armour, so each cell is compared with its left
            // neighbour. Equal values are accepted here; the test that follows asks for a real
            // difference between columns 1 and 20 at the highest total.
            if (ta > 1) {
                const TipoResultadoAtaque& masLigera = t->celda(total, ta - 1);
                ASSERT_LE(c.puntosVida, masLigera.puntosVida);
                ASSERT_LE(c.gravedadCritico, masLigera.gravedadCritico);
            }
        }
    }
}

TEST_P(TablaArma, SinGolpesConTotalesBajosYSiempreGolpeEnLoMasAlto) {
    const auto t = tablaDe(GetParam());
    for (int ta = 1; ta <= columnasAtaque; ++ta) {
        EXPECT_EQ(t->celda(40, ta).puntosVida, 0) << "TA " << ta;
        EXPECT_GT(t->celda(totalMaximo, ta).puntosVida, 5) << "TA " << ta;
    }
    // Harder armour shows: the heaviest takes a real share off the best blow.
    EXPECT_LT(t->celda(totalMaximo, 20).puntosVida, t->celda(totalMaximo, 1).puntosVida);
}

// Severity A comes from moderate totals; against light armour the serious
// criticals lie within the totals of an ordinary fight (C by 160, E by 200),
// E never below 150, where only the open end of the roll reaches; every
// weapon can reach E against bare skin.
TEST_P(TablaArma, GravedadesAparecenEnOrden) {
    const auto t = tablaDe(GetParam());
    for (int ta = 1; ta <= columnasAtaque; ++ta) {
        SCOPED_TRACE("TA " + std::to_string(ta));
        // Indexed by severity, 0 to 5, and holds the lowest total at which each one appears. A 0
        // left in place means that the column never reaches that severity.
        int primera[6] = {};
        // Walking down from the highest total makes the last write win, which is the lowest total.
        // If severity 1 covers 100 to 120, the slot takes 120, 119 and so on, and ends at 100.
        for (int total = totalMaximo; total >= totalMinimo; --total) primera[t->celda(total, ta).gravedadCritico] = total;
        ASSERT_NE(primera[1], 0);
        EXPECT_GE(primera[1], 80);
        // The lambda is called on the spot and climbs to the first total that takes any hits. The
        // comparison is strict, so the first blow that lands must come without a critical.
        EXPECT_GT(primera[1], [&] {
            int total = totalMinimo;
            while (t->celda(total, ta).puntosVida == 0) ++total;
            return total;
        }()) << "criticals start above the first hit";
        for (int g = 2; g <= 5; ++g) {
            // Heavier armour may never let the worst severities through, so a missing one is
            // passed over instead of being compared as if it began at total 0.
            if (primera[g] != 0) {
                EXPECT_GT(primera[g], primera[g - 1]) << "severity " << g;
            }
        }
        if (primera[5] != 0) {
            EXPECT_GE(primera[5], 150);
        }
        // Just columns 1 to 4 count as light armour here. The NE checks are needed because a
        // severity that never appears holds 0, which would satisfy the upper limits by itself.
        if (ta <= 4) {
            EXPECT_NE(primera[3], 0);
            EXPECT_LE(primera[3], 160);
            EXPECT_NE(primera[5], 0);
            EXPECT_LE(primera[5], 200);
        }
    }
    EXPECT_EQ(t->celda(totalMaximo, 1).gravedadCritico, 5);
}

TEST_P(TablaArma, TipoDeCriticoSegunArmaYArmadura) {
    const Arma& arma = GetParam();
    const auto t = tablaDe(arma);
    for (int ta = 1; ta <= columnasAtaque; ++ta) {
        const bool otro = arma.taDesde != 0 && ta >= arma.taDesde && ta <= arma.taHasta;
        const int esperado = otro ? arma.otroTipo : arma.tipo;
        for (int total = totalMinimo; total <= totalMaximo; ++total) {
            const TipoResultadoAtaque& c = t->celda(total, ta);
            // Cells without a critical carry sinCritico, which matches neither expected kind, so
            // they are left out.
            if (c.gravedadCritico != 0) {
                ASSERT_EQ(c.tipoCritico, esperado) << "total " << total << " TA " << ta;
            }
        }
    }
}

// Fills a complete table to read one cell. That keeps the comparisons below independent of each
// other, at the price of a new table for each call.
int golpes(const char* arma, int total, int ta) { return tablaDe(armaLlamada(arma))->celda(total, ta).puntosVida; }

TEST(TablasAtaque, CadaArmaTieneSuCaracter) {
    // The hits come first in the pair so that sorting orders by strength; the name only decides
    // between equal hits. The order is ascending, with the weakest weapon in front.
    std::vector<std::pair<int, std::string>> contraPiel;
    for (const Arma& a : armas) contraPiel.emplace_back(golpes(a.nombre, totalMaximo, 1), a.nombre);
    std::sort(contraPiel.begin(), contraPiel.end());
    // The great sword and the battle axe hit hardest, the dagger least.
    const std::vector<std::string> dosMasFuertes = {contraPiel[17].second, contraPiel[18].second};
    EXPECT_TRUE(std::is_permutation(dosMasFuertes.begin(), dosMasFuertes.end(),
                                    std::vector<std::string>{"Espadon", "HachaBatalla"}.begin()));
    EXPECT_EQ(contraPiel.front().second, "Daga");

    // Crossbows shrug armour off: the heavy one keeps the largest share of its
    // blow against plate, and both beat every bow there.
    auto parteQueConserva = [](const Arma& a) {
        // The cast comes before the division, as two integers would give 0 for any share below
        // one: 12 of 30 hits must be 0.4. The divisor is not zero as long as the highest total
        // hits bare skin, which another test requires.
        return static_cast<double>(golpes(a.nombre, totalMaximo, 20)) / golpes(a.nombre, totalMaximo, 1);
    };
    for (const Arma& a : armas) {
        // The heavy crossbow is not compared with itself, since a strict comparison of equal
        // shares would fail.
        if (std::string(a.nombre) != "BallestaPesada") {
            EXPECT_GT(parteQueConserva(armaLlamada("BallestaPesada")), parteQueConserva(a)) << a.nombre;
        }
    }
    for (const char* arco : {"ArcoCompuesto", "ArcoCorto", "ArcoLargo"}) {
        EXPECT_GT(golpes("BallestaLigera", 200, 20), golpes(arco, 200, 20)) << arco;
        EXPECT_GT(golpes("BallestaPesada", 200, 20), golpes(arco, 200, 20)) << arco;
    }
    // Among the bows the long bow hits hardest and the short bow least.
    EXPECT_GT(golpes("ArcoLargo", 200, 1), golpes("ArcoCompuesto", 200, 1));
    EXPECT_GT(golpes("ArcoCompuesto", 200, 1), golpes("ArcoCorto", 200, 1));
}

TEST(TablasAtaque, NingunaArmaTieneLaMismaTabla) {
    std::vector<std::unique_ptr<TipoTablaAtaque>> tablas;
    for (const Arma& a : armas) tablas.push_back(tablaDe(a));
    // Starting j after i compares each pair once, 171 pairs for nineteen weapons. The tables were
    // added in the order of armas, so the same index gives the right names in the failure message.
    for (std::size_t i = 0; i < tablas.size(); ++i)
        for (std::size_t j = i + 1; j < tablas.size(); ++j)
            EXPECT_NE(std::memcmp(tablas[i].get(), tablas[j].get(), sizeof(TipoTablaAtaque)), 0)
                << armas[i].nombre << " " << armas[j].nombre;
}

}  // namespace
}  // namespace quelvard
