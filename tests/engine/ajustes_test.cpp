/*
 * Checks the commands that change a single enemy by hand: death and revival, hit points, armour,
 * bonuses, defence, weapon and shield, plus aplicarValor, which picks one of them by a text
 * selector. Each test gets a new console with two orcs, calls the engine directly and reads back
 * the record, the panel lines or the number of undo snapshots. The commands fall into two groups:
 * those that push one snapshot even without a valid target, and matar and resucitar, which push
 * none.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "accesorios.h"

namespace quelvard {
namespace {

using prueba::Lineas;

class Ajustes : public prueba::ConsolaPrueba {
protected:
    // Fills slots 1 and 2; the later ones keep what iniciarConsola put there, which the tests use
    // as empty slots.
    Ajustes() { abrir({prueba::orco(), prueba::orco()}); }
};

TEST_F(Ajustes, EnemigoSeleccionadoVivo) {
    en(2).vivo = 0;
    en(1).vivo = 7;  // any non-zero byte is true
    EXPECT_TRUE(enemigoSeleccionadoVivo(c.grupo, 1));
    EXPECT_FALSE(enemigoSeleccionadoVivo(c.grupo, 2));
    EXPECT_FALSE(enemigoSeleccionadoVivo(c.grupo, 3));  // placeholder
    // Slots 9 and 10 can be written in the group but are not selectable, so even a living record
    // there must be refused. INT_MAX and -1 show that the range is checked before the slot is
    // read.
    en(9).vivo = 1;
    en(10).vivo = 1;
    for (int n : {0, 9, 10, -1, INT_MAX}) EXPECT_FALSE(enemigoSeleccionadoVivo(c.grupo, n)) << n;
}

TEST_F(Ajustes, ResucitarConHemorragiaVuelveAMorir) {
    en(1).pv = -5;
    en(1).hemorragia = 3;
    en(1).vivo = 0;
    en(1).muereEn = 0;
    en(1).asaltosAturdido = 2;
    const std::int32_t antes = instantaneas();
    resucitar(c, 1);
    EXPECT_EQ(instantaneas(), antes);
    // Revival lifts -5 to 1 and cancels the pending death, but keeps bleeding and stun. The next
    // round therefore takes 1 - 3 = -2 and the enemy dies again.
    EXPECT_EQ(en(1).pv, 1);
    EXPECT_TRUE(activa(en(1).vivo));
    EXPECT_EQ(en(1).muereEn, -1);
    EXPECT_EQ(en(1).hemorragia, 3);
    EXPECT_EQ(en(1).asaltosAturdido, 2);
    otroAsalto(c);
    EXPECT_EQ(en(1).pv, -2);
    EXPECT_FALSE(activa(en(1).vivo));
}

// The floor of one hit point applies only to a lower value: 12 stays 12.
TEST_F(Ajustes, ResucitarConservaLosPuntosPositivos) {
    en(1).pv = 12;
    en(1).vivo = 0;
    resucitar(c, 1);
    EXPECT_EQ(en(1).pv, 12);
}

// Reviving does not ask whether the slot held an enemy. The placeholder becomes selectable, with
// its own text as the name on a full panel of seven lines.
TEST_F(Ajustes, ResucitarUnHuecoLoDejaVivoConUnPunto) {
    resucitar(c, 5);
    EXPECT_TRUE(enemigoSeleccionadoVivo(c.grupo, 5));
    EXPECT_EQ(en(5).pv, 1);
    EXPECT_EQ(panel(5).front(), "No disponible o");
    EXPECT_EQ(panel(5).size(), 7u);
}

TEST_F(Ajustes, MatarSinInstantanea) {
    const std::int32_t antes = instantaneas();
    matar(c, 2);
    EXPECT_EQ(instantaneas(), antes);
    EXPECT_FALSE(activa(en(2).vivo));
    // Only the living flag changes; the hit points stay, and the panel shrinks to name and death
    // notice.
    EXPECT_EQ(en(2).pv, 40);
    EXPECT_EQ(panel(2), (Lineas{"Orco Nivel 3", "Enemigo Muerto"}));
}

TEST_F(Ajustes, VariarTAAcota) {
    // Values are clamped to 1..20, including both ends of the 32-bit range.
    const std::pair<std::int32_t, std::int32_t> casos[] = {{0, 1}, {25, 20}, {-3, 1}, {7, 7}, {INT_MIN, 1}, {INT_MAX, 20}};
    for (auto [v, esperado] : casos) {
        variarTA(c, 1, v);
        EXPECT_EQ(en(1).ta, esperado) << v;
    }
}

TEST_F(Ajustes, VariarPVCeroOMenosMata) {
    for (std::int32_t v : {0, -4}) {
        // A new orc for each value, since the previous pass left this one dead.
        en(1) = prueba::orco();
        variarPV(c, 1, v);
        EXPECT_FALSE(activa(en(1).vivo)) << v;
    }
}

TEST_F(Ajustes, VariarPVRecalculaLasHeridas) {
    struct Caso {
        std::int32_t pvMax, nivel, modificadores, valor;
        std::int32_t pvMaxDespues, nivelDespues, modificadoresDespues;
    };
    // Healing gives back the penalty of the old wound level: going from level 2 to 0 turns -25
    // into -5, a return of 20. A value that stays in the same level, such as 15 of 40 (37.5 %),
    // leaves the modifier alone. In the last row level 1 returns 10, and INT_MAX + 10 wraps to
    // INT_MIN + 9.
    const Caso casos[] = {
        {40, 2, -25, 40, 40, 0, -5},
        {40, 2, -25, 15, 40, 2, -25},
        {40, 0, 0, 50, 50, 0, 0},      // pvMax follows
        {40, 3, 0, 9, 40, 3, 0},       // 22.5 %: all three again
        {40, 7, -25, 40, 40, 7, -25},  // an unknown level is left alone
        {40, 1, INT_MAX, 40, 40, 0, INT_MIN + 9},
    };
    for (const Caso& k : casos) {
        en(1) = prueba::orco();
        en(1).pvMax = k.pvMax;
        en(1).nivelHeridas = k.nivel;
        en(1).modificadores = k.modificadores;
        variarPV(c, 1, k.valor);
        EXPECT_EQ(en(1).pv, k.valor);
        EXPECT_EQ(en(1).pvMax, k.pvMaxDespues) << k.valor;
        EXPECT_EQ(en(1).nivelHeridas, k.nivelDespues) << k.valor;
        EXPECT_EQ(en(1).modificadores, k.modificadoresDespues) << k.valor;
        // The wound penalty changes modificadores but not bo, whereas variarModificadores moves
        // both.
        EXPECT_EQ(en(1).bo, 50);
    }
}

TEST_F(Ajustes, VariarModificadoresMueveLaBO) {
    en(1).modificadores = -10;
    en(1).bo = 50;
    // bo moves by the difference between new and old modifier: 5 - (-10) = 15, so 50 becomes 65.
    variarModificadores(c, 1, 5);
    EXPECT_EQ(en(1).bo, 65);
    EXPECT_EQ(en(1).modificadores, 5);
    en(1).bo = INT_MAX;
    en(1).modificadores = INT_MIN;
    // The difference INT_MAX - INT_MIN is -1 in 32 bits, which takes one from bo.
    variarModificadores(c, 1, INT_MAX);
    EXPECT_EQ(en(1).bo, INT_MAX - 1);  // wraps like 32-bit storage
}

TEST_F(Ajustes, VariarBOYCambiarDeArma) {
    en(1).modificadores = -10;
    // The typed value goes into bo as it is, without the -10, and also into the bonus of the
    // weapon in hand.
    variarBO(c, 1, 60);
    EXPECT_EQ(en(1).bo, 60);
    EXPECT_EQ(en(1).boPrinc, 60);
    EXPECT_EQ(en(1).boSec, 40);
    cambiarArma(c, 1);
    EXPECT_EQ(en(1).armaActual, 14);
    // A weapon change rebuilds bo from the stored bonus plus the modifier: 40 - 10 = 30 here, and
    // 60 - 10 = 50 on the way back.
    EXPECT_EQ(en(1).bo, 30);
    variarBO(c, 1, 45);  // the secondary weapon is in hand now
    EXPECT_EQ(en(1).boSec, 45);
    EXPECT_EQ(en(1).boPrinc, 60);
    cambiarArma(c, 1);
    EXPECT_EQ(en(1).armaActual, 9);
    EXPECT_EQ(en(1).bo, 50);
    EXPECT_EQ(panel(1)[2], "Arco Corto");
}

// With equal weapons the current one cannot tell which bonus applies. Changing always lands on the
// secondary bonus, 40 - 5 = 35, while variarBO writes to the primary one.
TEST_F(Ajustes, ArmaConLasDosArmasIguales) {
    en(1).armaSec = 9;
    en(1).modificadores = -5;
    for (int i = 0; i < 3; ++i) {
        cambiarArma(c, 1);
        EXPECT_EQ(en(1).armaActual, 9);
        EXPECT_EQ(en(1).bo, 35);
    }
    variarBO(c, 1, 70);
    EXPECT_EQ(en(1).boPrinc, 70);
    EXPECT_EQ(en(1).boSec, 40);
}

TEST_F(Ajustes, VariarBDYBDFija) {
    struct Caso {
        const char* campo;
        std::int32_t bd, bdFija, valor;
        std::int32_t bdDespues, bdFijaDespues, bdAtaqueDespues;
    };
    // Setting BDFija raises bd when bd would fall below it, but does not lower it: 30 lifts 20 to
    // 30, and 10 leaves 20. Setting BD has no such floor, so bd 10 may stand beside bdFija 30.
    const Caso casos[] = {
        {"BDFija", 20, 10, 30, 30, 30, 99},
        {"BDFija", 20, 10, 10, 20, 10, 99},
        {"BDFija", 20, 10, 20, 20, 20, 99},
        {"BD", 40, 30, 10, 10, 30, 10},
        {"BD", 40, 30, -5, -5, 30, -5},
    };
    for (const Caso& k : casos) {
        en(1).bd = k.bd;
        en(1).bdFija = k.bdFija;
        // 99 is a marker: it survives BDFija, while BD overwrites bdAtaque with the new value.
        en(1).bdAtaque = 99;
        aplicarValor(c, 1, k.campo, k.valor);
        EXPECT_EQ(en(1).bd, k.bdDespues) << k.campo << k.valor;
        EXPECT_EQ(en(1).bdFija, k.bdFijaDespues) << k.campo << k.valor;
        EXPECT_EQ(en(1).bdAtaque, k.bdAtaqueDespues) << k.campo << k.valor;
    }
}

TEST_F(Ajustes, AplicarValorDespachaPorSelectorExacto) {
    struct Caso {
        const char* campo;
        std::function<std::int32_t(const TipoEnemigo&)> campoEnemigo;
        std::int32_t valor, esperado;
    };
    // Each row reads the field its selector should reach. TA is given 30 and expects 20, which
    // shows that dispatch goes through the clamping command.
    const Caso casos[] = {
        {"hemorragia", [](const TipoEnemigo& e) { return e.hemorragia; }, 4, 4},
        {"aturdimiento", [](const TipoEnemigo& e) { return e.asaltosAturdido; }, 2, 2},
        {"modificadores", [](const TipoEnemigo& e) { return e.modificadores; }, -7, -7},
        {"PV", [](const TipoEnemigo& e) { return e.pv; }, 33, 33},
        {"BD", [](const TipoEnemigo& e) { return e.bdAtaque; }, 8, 8},
        {"BDFija", [](const TipoEnemigo& e) { return e.bdFija; }, 6, 6},
        {"TA", [](const TipoEnemigo& e) { return e.ta; }, 30, 20},
        {"BO", [](const TipoEnemigo& e) { return e.boPrinc; }, 61, 61},
    };
    for (const Caso& k : casos) {
        en(1) = prueba::orco();
        const std::int32_t antes = instantaneas();
        aplicarValor(c, 1, k.campo, k.valor);
        EXPECT_EQ(instantaneas(), antes + 1) << k.campo;
        EXPECT_EQ(k.campoEnemigo(en(1)), k.esperado) << k.campo;
    }
}

TEST_F(Ajustes, SelectorDesconocidoNoHaceNada) {
    const TipoGrupo antes = c.grupo;
    const std::int32_t instantaneasAntes = instantaneas();
    // Selectors are compared exactly, with case and trailing spaces counting. An unknown one
    // leaves no snapshot either, so it adds no empty step to undo.
    for (const char* campo : {"pv", "Hemorragia", "BD ", "", "bdfija", "ta"}) {
        EXPECT_FALSE(aplicarValor(c, 1, campo, 5).has_value()) << campo;
    }
    EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes));
    EXPECT_EQ(instantaneas(), instantaneasAntes);
}

TEST_F(Ajustes, AturdimientoDiceComoQuedaLaCasilla) {
    // The answer says whether any stun is left: true for 2, false for 0 and -1. An empty result
    // does not by itself mean failure, since other selectors return it after applying their value.
    EXPECT_EQ(aplicarValor(c, 1, "aturdimiento", 2), std::optional<bool>(true));
    EXPECT_EQ(panel(1).back(), "Aturdido 2 asaltos");
    EXPECT_EQ(aplicarValor(c, 1, "aturdimiento", 0), std::optional<bool>(false));
    EXPECT_EQ(aplicarValor(c, 1, "aturdimiento", -1), std::optional<bool>(false));
    EXPECT_FALSE(aplicarValor(c, 0, "aturdimiento", 2).has_value());  // no enemy: nothing applied
    EXPECT_FALSE(aplicarValor(c, 1, "hemorragia", 2).has_value());
}

TEST_F(Ajustes, ComandosDirectos) {
    en(1).hemorragia = 5;
    en(1).asaltosAturdido = 3;
    detenerHemorragia(c, 1);
    EXPECT_EQ(en(1).hemorragia, 0);
    quitarAturdimiento(c, 1);
    EXPECT_EQ(en(1).asaltosAturdido, 0);
    alternarEscudo(c, 1);
    EXPECT_EQ(en(1).escudo, 1);
    EXPECT_EQ(panel(1)[4], "BD: 20 con escudo");
    alternarEscudo(c, 1);
    EXPECT_EQ(en(1).escudo, 0);
    // Clearing 7 to 0 needs a test for non-zero; flipping the lowest bit would leave 6, still with
    // shield.
    en(1).escudo = 7;  // a file's non-zero byte is "with shield"
    alternarEscudo(c, 1);
    EXPECT_EQ(en(1).escudo, 0);
}

// These three commands do not look at the living flag, so a dead enemy's record still changes.
TEST_F(Ajustes, UnMuertoAunAdmiteLosComandosDirectos) {
    en(2).vivo = 0;
    en(2).hemorragia = 4;
    detenerHemorragia(c, 2);
    cambiarArma(c, 2);
    alternarEscudo(c, 2);
    EXPECT_EQ(en(2).hemorragia, 0);
    EXPECT_EQ(en(2).armaActual, 14);
    EXPECT_EQ(en(2).escudo, 1);
}

TEST_F(Ajustes, SinEnemigoSoloQuedaLaInstantanea) {
    using Orden = std::function<void(int)>;
    const std::pair<const char*, Orden> conInstantanea[] = {
        {"detenerHemorragia", [&](int n) { detenerHemorragia(c, n); }},
        {"quitarAturdimiento", [&](int n) { quitarAturdimiento(c, n); }},
        {"cambiarArma", [&](int n) { cambiarArma(c, n); }},
        {"alternarEscudo", [&](int n) { alternarEscudo(c, n); }},
        {"variarHemorragia", [&](int n) { variarHemorragia(c, n, 3); }},
        {"variarAturdimiento", [&](int n) { variarAturdimiento(c, n, 3); }},
        {"variarModificadores", [&](int n) { variarModificadores(c, n, 3); }},
        {"variarPV", [&](int n) { variarPV(c, n, 3); }},
        {"variarBD", [&](int n) { variarBD(c, n, 3); }},
        {"variarBDFija", [&](int n) { variarBDFija(c, n, 3); }},
        {"variarTA", [&](int n) { variarTA(c, n, 3); }},
        {"variarBO", [&](int n) { variarBO(c, n, 3); }},
    };
    const std::pair<const char*, Orden> sinInstantanea[] = {
        {"matar", [&](int n) { matar(c, n); }},
        {"resucitar", [&](int n) { resucitar(c, n); }},
    };
    // Full records in the slots out of range make a stray write show up in the byte comparison;
    // antes is copied after they are in place.
    en(9) = prueba::orco();
    en(10) = prueba::orco();
    const TipoGrupo antes = c.grupo;
    detenerHemorragia(c, 0);  // so that every undo below restores this same state
    for (int n : {0, 9, 10, -1}) {
        for (const auto& [nombre, orden] : conInstantanea) {
            // Each undo takes back the snapshot of the command before it, so the depth stays level
            // through the loop, and previas, read afterwards, measures the next command alone.
            deshacer(c);  // leaves the redo stack non-empty...
            const std::int32_t previas = instantaneas();
            orden(n);
            EXPECT_EQ(instantaneas(), previas + 1) << nombre << " " << n;
            EXPECT_FALSE(puedeRehacer(c)) << nombre;  // ...which the snapshot empties
            EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes)) << nombre << " " << n;
        }
        // These push nothing, so no undo goes before them; the last snapshot of the loop above
        // remains for the next n.
        for (const auto& [nombre, orden] : sinInstantanea) {
            const std::int32_t previas = instantaneas();
            orden(n);
            EXPECT_EQ(instantaneas(), previas) << nombre << " " << n;
            EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes)) << nombre << " " << n;
        }
    }
}

}  // namespace
}  // namespace quelvard
