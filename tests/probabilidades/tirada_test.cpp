// The roll's distributions, worked out on paper, and the clamp of the totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "probabilidades/tirada.h"

namespace quelvard::probabilidades {
namespace {

constexpr double cent = 0.01;

double suma(const Reparto& q) { return std::accumulate(q.begin(), q.end(), 0.0); }
double en(const Reparto& q, int total) { return q[static_cast<std::size_t>(total - totalMinimo)]; }

// Each roll value by hand. Open at the high end: 96 is never a result (it
// rolls again), 97 is 96 then 1, 100 is 96+4, 97+3, 98+2 or 99+1, 150 is any
// of 96..100 then the 50..54 that completes it. Open at both ends, 01-05 roll
// again (open at the high end) and subtract: 4 is only 5 - 1; 0 is r - r for
// r in 1..5; -95 is 2-97, 3-98, 4-99 and 5-100 (1-96 cannot be).
TEST(Tirada, CadaValorCalculadoAMano) {
    const struct {
        ReglaTirada regla;
        std::int64_t valor;
        double p;
    } casos[] = {
        {ReglaTirada::Cerrada, 0, 0},
        {ReglaTirada::Cerrada, 1, cent},
        {ReglaTirada::Cerrada, 96, cent},
        {ReglaTirada::Cerrada, 100, cent},
        {ReglaTirada::Cerrada, 101, 0},
        {ReglaTirada::AbiertaArriba, 0, 0},
        {ReglaTirada::AbiertaArriba, 1, cent},
        {ReglaTirada::AbiertaArriba, 95, cent},
        {ReglaTirada::AbiertaArriba, 96, 0},
        {ReglaTirada::AbiertaArriba, 97, cent * cent},
        {ReglaTirada::AbiertaArriba, 100, 4 * cent * cent},
        {ReglaTirada::AbiertaArriba, 150, 5 * cent * cent},
        {ReglaTirada::AbiertaAmbas, 50, cent},
        {ReglaTirada::AbiertaAmbas, 5, 0},
        {ReglaTirada::AbiertaAmbas, 4, cent * cent},
        {ReglaTirada::AbiertaAmbas, 0, 5 * cent * cent},
        {ReglaTirada::AbiertaAmbas, -95, (1 + 2 + 3 + 4) * cent * cent * cent},
        {ReglaTirada::AbiertaAmbas, 97, cent * cent},
    };
    for (const auto& caso : casos) {
        EXPECT_NEAR(probabilidadTirada(caso.regla, caso.valor), caso.p, 1e-15)
            << static_cast<int>(caso.regla) << " " << caso.valor;
    }
}

// A value that takes two or three rolls, against every way of rolling it
// counted one by one (below 289, which a fourth roll needs).
TEST(Tirada, LaTiradaAbiertaSumaTodasLasManeras) {
    for (const int valor : {150, 195, 250, 288}) {
        double p = 0;
        for (int a = 96; a <= 100; ++a)
            for (int b = 1; b <= 100; ++b) {
                if (b <= 95) {
                    if (a + b == valor) p += cent * cent;
                    continue;
                }
                for (int c = 1; c <= 95; ++c)
                    if (a + b + c == valor) p += cent * cent * cent;
            }
        EXPECT_NEAR(probabilidadTirada(ReglaTirada::AbiertaArriba, valor), p, 1e-16) << valor;
        EXPECT_GT(p, 0) << valor;
    }
}

// Every total the table cannot hold reads its last (or first) row: the
// whole tail lands there, and the chances add up to 1 whatever the bonus.
TEST(Tirada, ElLimiteDeLaTablaSeLlevaLaCola) {
    // +250: the closed roll's 50..100 are all 300 or more.
    const Reparto cerrada = repartoTotales(ReglaTirada::Cerrada, 250);
    EXPECT_NEAR(en(cerrada, 300), 0.51, 1e-15);
    EXPECT_NEAR(en(cerrada, 299), cent, 1e-15);
    EXPECT_EQ(en(cerrada, 250), 0);
    // Open at the high end: P(Y >= 50) = 1 - 49/100.
    const Reparto abierta = repartoTotales(ReglaTirada::AbiertaArriba, 250);
    EXPECT_NEAR(en(abierta, 300), 0.51, 1e-15);
    // -150 with both ends open: r - Y <= 0 when Y >= r, for r in 1..5:
    // (1 + 0.99 + 0.98 + 0.97 + 0.96) / 100.
    const Reparto ambas = repartoTotales(ReglaTirada::AbiertaAmbas, -150);
    EXPECT_NEAR(en(ambas, -150), 0.049, 1e-15);
    // r - Y = 1: 2 - 1, 3 - 2, 4 - 3 and 5 - 4.
    EXPECT_NEAR(en(ambas, -149), 4 * cent * cent, 1e-15);
    const Reparto abiertaAbajo = repartoTotales(ReglaTirada::AbiertaArriba, -150);
    EXPECT_EQ(en(abiertaAbajo, -150), 0) << "open only at the high end, the roll is at least 1";
    EXPECT_NEAR(en(abiertaAbajo, -149), cent, 1e-15);

    for (const ReglaTirada regla : {ReglaTirada::Cerrada, ReglaTirada::AbiertaArriba, ReglaTirada::AbiertaAmbas})
        for (const std::int64_t d : {std::int64_t{-(1LL << 41)}, std::int64_t{-40500}, std::int64_t{-500},
                                     std::int64_t{-151}, std::int64_t{-75}, std::int64_t{0}, std::int64_t{55},
                                     std::int64_t{200}, std::int64_t{299}, std::int64_t{1000}, std::int64_t{1LL << 41}}) {
            const Reparto q = repartoTotales(regla, d);
            EXPECT_NEAR(suma(q), 1, 1e-12) << static_cast<int>(regla) << " " << d;
            for (const double x : q) EXPECT_GE(x, 0);
        }
    EXPECT_EQ(en(repartoTotales(ReglaTirada::AbiertaAmbas, 1LL << 41), 300), 1);
    EXPECT_NEAR(en(repartoTotales(ReglaTirada::AbiertaAmbas, -(1LL << 41)), -150), 1, 1e-15);
}

// The roll moved by the bonus: the closed roll's 100 chances of 1 % land on
// the hundred totals it reaches, and no other.
TEST(Tirada, ElDesplazamientoMueveLaTirada) {
    const Reparto q = repartoTotales(ReglaTirada::Cerrada, -30);
    for (int t = totalMinimo; t <= totalMaximo; ++t)
        EXPECT_NEAR(en(q, t), t >= -29 && t <= 70 ? cent : 0, 1e-15) << t;
}

TEST(Tirada, ReglasPorNumeroYPalabra) {
    EXPECT_EQ(reglaDeNumero(0), ReglaTirada::AbiertaArriba);
    EXPECT_EQ(reglaDeNumero(1), ReglaTirada::AbiertaAmbas);
    EXPECT_EQ(reglaDeNumero(2), ReglaTirada::Cerrada);
    EXPECT_EQ(reglaDeNumero(7), ReglaTirada::AbiertaArriba);
    EXPECT_EQ(palabraRegla(ReglaTirada::AbiertaAmbas), "ambas");
    EXPECT_FALSE(textoRegla(ReglaTirada::Cerrada).empty());
}

}  // namespace
}  // namespace quelvard::probabilidades
