/*
 * Checks what ending a round does to a group of enemies: bleeding, death, countdowns, the defence
 * for the next attacks, and undo. The fixture opens three identical orcs; a test overwrites a few
 * fields through en(n), calls otroAsalto on the shared console state c, and reads back fields or
 * panel lines. Many expectations depend on the order of steps inside the round end: bleeding comes
 * before the death test, and the death test before the countdown.
 */
#include <gtest/gtest.h>

#include <climits>

#include "accesorios.h"

namespace quelvard {
namespace {

using prueba::Lineas;

class FinAsalto : public prueba::ConsolaPrueba {
protected:
    FinAsalto() { abrir({prueba::orco(), prueba::orco(), prueba::orco()}); }
};

TEST_F(FinAsalto, DesangradoMuereEnElMismoAsalto) {
    en(1).pv = 5;
    en(1).hemorragia = 6;
    const std::int32_t antes = instantaneas();
    // 5 points minus 6 of bleeding is -1, and the death test has to see that result in the same
    // round.
    otroAsalto(c);
    EXPECT_EQ(instantaneas(), antes + 1);
    EXPECT_EQ(en(1).pv, -1);
    EXPECT_FALSE(activa(en(1).vivo));
    EXPECT_EQ(en(1).modificadores, 0);  // no wound step at the round end
    EXPECT_EQ(en(1).nivelHeridas, 0);
    EXPECT_EQ(panel(1), (Lineas{"Orco Nivel 3", "Enemigo Muerto"}));
}

TEST_F(FinAsalto, CuentaAtrasDosUnoCero) {
    en(1).muereEn = 2;
    otroAsalto(c);
    EXPECT_EQ(en(1).muereEn, 1);
    EXPECT_EQ(panel(1).back(), "Muere en 1 asaltos");
    otroAsalto(c);
    EXPECT_EQ(en(1).muereEn, 0);
    EXPECT_TRUE(activa(en(1).vivo));  // the death test ran before the countdown
    // At 0 the panel already shows the death text, although vivo stays set until the next round
    // end.
    EXPECT_EQ(panel(1), (Lineas{"Orco Nivel 3", "Enemigo Muerto"}));
    otroAsalto(c);
    EXPECT_FALSE(activa(en(1).vivo));
    EXPECT_EQ(en(1).muereEn, 0);
}

TEST_F(FinAsalto, ElContadorRecienEmpezadoSeRespetaUnaVez) {
    struct Caso {
        std::int32_t efectoNuevo;
        std::int32_t aturdido, sinParar, debeParar;  // after one round end, from 3, 3, 3
    };
    // efectoNuevo picks the counter that skips one decrement: 1 asaltosAturdido, 2
    // asaltosSinParar, 3 asaltosDebeParar, 4 the first two together. With 0 or 9 all three drop
    // from 3 to 2.
    const Caso casos[] = {{0, 2, 2, 2}, {1, 3, 2, 2}, {2, 2, 3, 2}, {3, 2, 2, 3}, {4, 3, 3, 2}, {9, 2, 2, 2}};
    for (const Caso& k : casos) {
        en(2).asaltosAturdido = 3;
        en(2).asaltosSinParar = 3;
        en(2).asaltosDebeParar = 3;
        en(2).efectoNuevo = k.efectoNuevo;
        otroAsalto(c);
        EXPECT_EQ(en(2).asaltosAturdido, k.aturdido) << k.efectoNuevo;
        EXPECT_EQ(en(2).asaltosSinParar, k.sinParar) << k.efectoNuevo;
        EXPECT_EQ(en(2).asaltosDebeParar, k.debeParar) << k.efectoNuevo;
        EXPECT_EQ(en(2).efectoNuevo, 0);
    }
}

TEST_F(FinAsalto, AturdimientoDeUnCriticoCubreLosAsaltosSiguientes) {
    en(1).asaltosAturdido = 2;
    en(1).efectoNuevo = 1;
    otroAsalto(c);
    EXPECT_EQ(en(1).asaltosAturdido, 2);
    EXPECT_EQ(en(1).efectoNuevo, 0);
    otroAsalto(c);
    EXPECT_EQ(en(1).asaltosAturdido, 1);
}

TEST_F(FinAsalto, UnMuertoSigueSangrandoYContando) {
    en(3).vivo = 0;
    en(3).pv = 10;
    en(3).hemorragia = 2;
    en(3).asaltosAturdido = 2;
    otroAsalto(c);
    EXPECT_EQ(en(3).pv, 8);
    EXPECT_EQ(en(3).asaltosAturdido, 1);
    EXPECT_FALSE(activa(en(3).vivo));
}

TEST_F(FinAsalto, HemorragiaNegativaYContadoresNegativos) {
    // Negative bleeding adds points: 40 - (-3) = 43. Counters below zero are left as they are.
    en(1).hemorragia = -3;
    en(1).asaltosAturdido = -2;
    en(1).asaltosDebeParar = -1;
    otroAsalto(c);
    EXPECT_EQ(en(1).pv, 43);
    EXPECT_EQ(en(1).asaltosAturdido, -2);
    EXPECT_EQ(en(1).asaltosDebeParar, -1);
}

TEST_F(FinAsalto, RecorreLasDiezRanuras) {
    // Three orcs were opened, so the last two slots are filled by hand to prove that the loop
    // reaches slot 10. Dying in this round does not stop muereEn from going down to 1.
    for (int n : {9, 10}) {
        en(n) = prueba::orco();
        en(n).pv = 3;
        en(n).hemorragia = 4;
        en(n).bdAtaque = 0;
        en(n).muereEn = 2;
    }
    otroAsalto(c);
    for (int n : {9, 10}) {
        EXPECT_EQ(en(n).pv, -1) << n;
        EXPECT_FALSE(activa(en(n).vivo)) << n;
        EXPECT_EQ(en(n).muereEn, 1) << n;
        EXPECT_EQ(en(n).bdAtaque, 20) << n;
    }
}

TEST_F(FinAsalto, AtacantesSoloSeReinicianConOpcionBD1) {
    for (int n = 1; n <= 3; ++n) en(n).bdAtaque = 3;
    c.atacantes = {2, 3, 0, 0, 0, 0, 0, 1};
    otroAsalto(c);
    EXPECT_EQ(c.atacantes[1], 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(en(n).bdAtaque, en(n).bd);

    c.opcionBD = 1;
    for (int n = 1; n <= 3; ++n) en(n).bdAtaque = 3;
    otroAsalto(c);
    for (std::int32_t cuenta : c.atacantes) EXPECT_EQ(cuenta, 0);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(en(n).bdAtaque, en(n).bd);
}

TEST(FinAsaltoArranque, AntesDeAbrirUnGrupoPasaDe0A1) {
    EstadoConsola c;
    iniciarConsola(c);
    const TipoGrupo antes = c.grupo;
    otroAsalto(c);
    EXPECT_EQ(c.asalto.getAsalto(), 1);
    EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes));  // placeholders: bdAtaque was already bd (0)
    EXPECT_TRUE(puedeDeshacer(c));
}

TEST_F(FinAsalto, DeshacerDevuelveTodo) {
    // Bleeding takes orc 1 from 40 to -10 and a muereEn of 0 kills orc 3, so undo has two deaths,
    // a stun counter and the round number to restore.
    en(1).hemorragia = 50;
    en(2).asaltosAturdido = 2;
    en(3).muereEn = 0;
    const TipoGrupo antes = c.grupo;
    otroAsalto(c);
    EXPECT_FALSE(activa(en(1).vivo));
    EXPECT_FALSE(activa(en(3).vivo));
    EXPECT_EQ(c.asalto.getAsalto(), 2);
    deshacer(c);
    EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes));
    EXPECT_EQ(c.asalto.getAsalto(), 1);
}

TEST_F(FinAsalto, ValoresExtremosEnvuelven) {
    en(1).pv = INT_MIN;
    en(1).hemorragia = 1;
    c.asalto.setAsalto(INT_MAX);
    otroAsalto(c);
    EXPECT_EQ(en(1).pv, INT_MAX);
    EXPECT_TRUE(activa(en(1).vivo));  // the wrapped pv is positive
    EXPECT_EQ(c.asalto.getAsalto(), INT_MIN);
}

}  // namespace
}  // namespace quelvard
