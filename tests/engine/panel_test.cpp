/*
 * Checks the lines of text that the panel builds for an enemy slot, and the mark that drawing
 * leaves on the record. Tests write a record straight into a slot with en() and render it with
 * panel(). Rendering is not read-only: a slot without hit points also loses its `vivo` flag. The
 * remaining tests cover slots outside the screen, the state right after start-up and the details
 * of the selected enemy.
 */
#include <gtest/gtest.h>

#include <climits>

#include "accesorios.h"

namespace quelvard {
namespace {

using prueba::Lineas;

// No group is opened here, so the visible slots hold the start-up placeholder and the round is 0
// until a test writes something.
class Panel : public prueba::ConsolaPrueba {
protected:
    // Slot 3 of the worked example.
    TipoEnemigo ejemplo() {
        TipoEnemigo e = prueba::orco();
        e.pv = 12;
        e.armaActual = 9;
        e.bo = 45;
        e.bd = 20;
        e.escudo = 1;
        e.ta = 9;
        e.modificadores = -10;
        e.hemorragia = 2;
        return e;
    }
};

TEST_F(Panel, EjemploOchoLineas) {
    en(3) = ejemplo();
    // The stun, parry and countdown lines are left out because those counters are not running. The
    // shield only changes the wording of the BD line.
    EXPECT_EQ(panel(3), (Lineas{"Orco Nivel 3", "PV: 12", "Arco Corto", "BO arma: 45", "BD: 20 con escudo", "TA: 9",
                                "Modificadores: -10", "Pierde 2PV/asalto"}));
    EXPECT_TRUE(activa(en(3).vivo));
}

TEST_F(Panel, TodasLasLineasOpcionalesEnSuOrden) {
    TipoEnemigo e = ejemplo();
    // Without the shield the BD line stays and ends in "sin escudo". The five counters below are
    // all positive, so each adds its line.
    e.escudo = 0;
    e.asaltosAturdido = 2;
    e.asaltosSinParar = 1;
    e.asaltosDebeParar = 3;
    e.hemorragia = 4;
    e.muereEn = 5;
    e.armaActual = 13;
    e.descripcion.asignar("Drag\xF3n");
    en(8) = e;
    EXPECT_EQ(panel(8), (Lineas{"Drag\xF3n", "PV: 12", "Bast\xF3n / Cayado", "BO arma: 45", "BD: 20 sin escudo", "TA: 9",
                                "Modificadores: -10", "Aturdido 2 asaltos", "Sin parar 1 asaltos",
                                "Debe parar 3 asaltos", "Pierde 4PV/asalto", "Muere en 5 asaltos"}));
}

TEST_F(Panel, ContadoresNegativosNoSeListan) {
    TipoEnemigo e = ejemplo();
    e.hemorragia = -3;
    e.asaltosAturdido = -1;
    e.asaltosSinParar = INT_MIN;
    e.muereEn = -7;
    e.pv = INT_MAX;
    e.armaActual = 200;  // no weapon of that code: empty line
    en(1) = e;
    // The unknown weapon leaves an empty third line rather than none, so the lines after it keep
    // their places. Negative counters add nothing.
    EXPECT_EQ(panel(1), (Lineas{"Orco Nivel 3", "PV: 2147483647", "", "BO arma: 45", "BD: 20 con escudo", "TA: 9",
                                "Modificadores: -10"}));
}

TEST_F(Panel, SinPuntosDeVidaQuedaMuerto) {
    for (std::int32_t pv : {0, -5, INT_MIN}) {
        TipoEnemigo e = ejemplo();
        e.pv = pv;
        // A fresh record on each pass sets `vivo` again, which the redraw of the pass before had
        // cleared.
        en(3) = e;
        EXPECT_EQ(panel(3), (Lineas{"Orco Nivel 3", "Enemigo Muerto"})) << pv;
        EXPECT_FALSE(activa(en(3).vivo)) << pv;
    }
}

TEST_F(Panel, MuereEnCeroSeVeMuertoPeroSigueVivo) {
    TipoEnemigo e = ejemplo();
    // A finished countdown changes only what is shown. Unlike running out of hit points, it leaves
    // `vivo` as it was.
    e.muereEn = 0;
    en(3) = e;
    EXPECT_EQ(panel(3), (Lineas{"Orco Nivel 3", "Enemigo Muerto"}));
    EXPECT_TRUE(activa(en(3).vivo));
}

TEST_F(Panel, VivoFalsoSeVeMuerto) {
    TipoEnemigo e = ejemplo();
    e.vivo = 0;
    en(2) = e;
    EXPECT_EQ(panel(2), (Lineas{"Orco Nivel 3", "Enemigo Muerto"}));
}

TEST_F(Panel, RanurasFueraDeLaPantallaNoCambianNada) {
    TipoEnemigo e = ejemplo();
    e.pv = 0;  // would clear `vivo` if it were redrawn
    en(9) = e;
    en(10) = e;
    const TipoGrupo antes = c.grupo;
    // Both sides of the visible range 1..8, and the integer extremes. A number such as 11 has to
    // be refused before it is used as an index.
    for (int n : {0, 9, 10, -1, 11, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(mostrarEnemigo(c.grupo, n).has_value()) << n;
    }
    EXPECT_TRUE(prueba::mismoGrupo(c.grupo, antes));
}

TEST_F(Panel, ArranqueMarcaLasOchoRanurasYTomaLaPrimeraInstantanea) {
    for (int n = 1; n <= numEnemigos; ++n) {
        EXPECT_EQ(en(n).descripcion.ver(), "No disponible o");
        EXPECT_EQ(en(n).efectoNuevo, 0);
        EXPECT_EQ(en(n).vivo, 0);
        // The start-up marker leaves 0 here, whereas closing a group leaves -1.
        EXPECT_EQ(en(n).muereEn, 0);
        EXPECT_EQ(panel(n), (Lineas{"No disponible o", "Enemigo Muerto"}));
    }
    const TipoGrupo cero{};
    // ranuras counts from 0, so slot 9 is element 8. Start-up does not mark the two hidden slots;
    // they stay all zero.
    EXPECT_EQ(std::memcmp(&en(9), &cero.ranuras[8], sizeof(TipoEnemigo)), 0);
    EXPECT_EQ(std::memcmp(&en(10), &cero.ranuras[9], sizeof(TipoEnemigo)), 0);
    EXPECT_EQ(c.asalto.getAsalto(), 0);
    EXPECT_EQ(c.pilaDeshacer.getTamanyo(), 1);
    EXPECT_TRUE(c.pilaRehacer.estaVacia());
    EXPECT_FALSE(puedeDeshacer(c));
    EXPECT_FALSE(puedeRehacer(c));
}

TEST_F(Panel, DetalleDeLaSeleccion) {
    TipoEnemigo e = prueba::orco();
    e.ultimoCritico.asignar("Golpe en la cabeza");
    e.asaltosAturdido = 2;
    en(2) = e;
    en(10).ultimoCritico.asignar("Cr\xED" "tico sin enemigo");
    // A negative counter is not a stun, so aturdido must come out false for this slot.
    en(10).asaltosAturdido = -1;

    const DetalleSeleccion d2 = detalleSeleccion(c.grupo, 2);
    EXPECT_EQ(d2.ultimoCritico, "Golpe en la cabeza");
    EXPECT_TRUE(d2.aturdido);
    // No enemy selected, or a number that is no enemy slot: the scratch slot 10.
    for (int n : {0, 9, 10, -4}) {
        const DetalleSeleccion d = detalleSeleccion(c.grupo, n);
        EXPECT_EQ(d.ultimoCritico, "Cr\xED" "tico sin enemigo") << n;
        EXPECT_FALSE(d.aturdido) << n;
    }
    EXPECT_FALSE(detalleSeleccion(c.grupo, 1).aturdido);  // placeholder: no stun
}

}  // namespace
}  // namespace quelvard
