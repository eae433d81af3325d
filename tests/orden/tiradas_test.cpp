// Each rule's rolls against its exact distribution, with a fixed seed: a
// chi-square far beyond chance fails, and the same seed always gives the same
// figure, so the test cannot flicker.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "orden/tiradas.h"

namespace quelvard {
namespace {

// P(total = t), t from 0, up to `hasta`; the rest is the tail.
std::vector<double> exacta(ReglaIniciativa regla, int hasta) {
    std::vector<double> p(static_cast<std::size_t>(hasta + 1), 0.0);
    auto en = [&](int t) -> double& { return p[static_cast<std::size_t>(t)]; };
    switch (regla) {
        case ReglaIniciativa::D10:
            for (int t = 1; t <= 10; ++t) en(t) = 0.1;
            break;
        case ReglaIniciativa::DosD10:
            for (int a = 1; a <= 10; ++a)
                for (int b = 1; b <= 10; ++b) en(a + b) += 0.01;
            break;
        case ReglaIniciativa::D100:
            for (int t = 1; t <= 100; ++t) en(t) = 0.01;
            break;
        case ReglaIniciativa::D100Abierta:
            // Ends on 1..95; 96..100 rolls again and adds.
            for (int t = 1; t <= hasta; ++t) {
                double v = t <= 95 ? 0.01 : 0.0;
                for (int d = 96; d <= 100; ++d)
                    if (t - d >= 1) v += 0.01 * en(t - d);
                en(t) = v;
            }
            break;
    }
    return p;
}

struct CasoRegla {
    ReglaIniciativa regla;
    int minimo, maximoNormal;  // the smallest total, the largest without an open end
    double media;
};

class DistribucionDeTiradas : public ::testing::TestWithParam<CasoRegla> {};

TEST_P(DistribucionDeTiradas, SigueLaExacta) {
    const CasoRegla& c = GetParam();
    constexpr int tiradas = 200000;
    const int hasta = c.regla == ReglaIniciativa::D100Abierta ? 200 : c.maximoNormal;
    const std::vector<double> p = exacta(c.regla, hasta);
    std::vector<long> cuenta(p.size() + 1, 0);  // the last one: beyond `hasta`
    GeneradorTiradas g(20270105);
    double suma = 0;
    int menor = INT32_MAX;
    for (int i = 0; i < tiradas; ++i) {
        const std::int32_t t = tirarIniciativa(c.regla, g);
        menor = std::min(menor, t);
        suma += t;
        ASSERT_GE(t, c.minimo);
        if (c.regla != ReglaIniciativa::D100Abierta) {
            ASSERT_LE(t, c.maximoNormal);
        }
        ++cuenta[static_cast<std::size_t>(std::min(t, hasta + 1))];
    }
    EXPECT_EQ(menor, c.minimo);
    double cola = 1.0, chi2 = 0.0;
    int grados = -1;
    auto casilla = [&](double esperada, long vista) {
        if (esperada <= 0) {
            EXPECT_EQ(vista, 0);
            return;
        }
        const double v = static_cast<double>(vista);
        chi2 += (v - esperada) * (v - esperada) / esperada;
        ++grados;
    };
    for (std::size_t t = 0; t < p.size(); ++t) {
        cola -= p[t];
        casilla(p[t] * tiradas, cuenta[t]);
    }
    if (c.regla == ReglaIniciativa::D100Abierta) casilla(cola * tiradas, cuenta.back());
    // About p = 1e-4 for the degrees of freedom: chance alone stays far below.
    const double limite = grados + 4.0 * std::sqrt(2.0 * grados);
    EXPECT_LT(chi2, limite) << "grados " << grados;
    EXPECT_NEAR(suma / tiradas, c.media, c.media * 0.01);
}

// The open roll's mean: 95 values of mean 48 end it; 96..100 add 98 and roll
// again: m = 0.95 * 48 + 0.05 * (98 + m), so m = 50.5 / 0.95.
INSTANTIATE_TEST_SUITE_P(Reglas, DistribucionDeTiradas,
                         ::testing::Values(CasoRegla{ReglaIniciativa::D10, 1, 10, 5.5},
                                           CasoRegla{ReglaIniciativa::DosD10, 2, 20, 11.0},
                                           CasoRegla{ReglaIniciativa::D100, 1, 100, 50.5},
                                           CasoRegla{ReglaIniciativa::D100Abierta, 1, 100, 50.5 / 0.95}),
                         [](const auto& p) {
                             std::string n(nombreRegla(p.param.regla));
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return "r" + n;
                         });

TEST(Tiradas, LaMismaSemillaDaLasMismasTiradas) {
    GeneradorTiradas a(5), b(5), c(6);
    int distintas = 0;
    for (int i = 0; i < 100; ++i) {
        const std::int32_t x = tirarIniciativa(ReglaIniciativa::D100, a);
        EXPECT_EQ(x, tirarIniciativa(ReglaIniciativa::D100, b));
        distintas += x != tirarIniciativa(ReglaIniciativa::D100, c) ? 1 : 0;
    }
    EXPECT_GT(distintas, 90);
}

TEST(Tiradas, LaTiradaAbiertaSeAcota) {
    // The open end comes up, and the total stays within its bound.
    GeneradorTiradas g(1);
    std::int32_t mayor = 0;
    for (int i = 0; i < 100000; ++i) mayor = std::max(mayor, tirarIniciativa(ReglaIniciativa::D100Abierta, g));
    EXPECT_LE(mayor, 100 * maximoTiradasAbiertas);
    EXPECT_GT(mayor, 195);  // the open end does come up
}

TEST(Tiradas, NombresYNumerosDeLasReglas) {
    EXPECT_EQ(nombreRegla(ReglaIniciativa::D10), "1d10");
    EXPECT_EQ(nombreRegla(ReglaIniciativa::DosD10), "2d10");
    EXPECT_EQ(nombreRegla(ReglaIniciativa::D100), "d100");
    EXPECT_EQ(nombreRegla(ReglaIniciativa::D100Abierta), "d100 abierta");
    for (std::int32_t n : {-1, 4, INT32_MIN, INT32_MAX}) EXPECT_EQ(reglaIniciativa(n), ReglaIniciativa::D10);
    EXPECT_EQ(reglaIniciativa(3), ReglaIniciativa::D100Abierta);
}

}  // namespace
}  // namespace quelvard
