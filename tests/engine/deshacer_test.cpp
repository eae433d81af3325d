/*
 * Runs commands on a console opened with two orcs, undoes and redoes them, and compares the whole
 * group and the round number with copies taken along the way. A command saves the state before
 * changing it; undo moves one step from pilaDeshacer to pilaRehacer and redo moves it back. The
 * start-up snapshot at the bottom does not count as something to undo.
 */
#include <gtest/gtest.h>

#include "accesorios.h"

namespace quelvard {
namespace {

class Deshacer : public prueba::ConsolaPrueba {
protected:
    Deshacer() { abrir({prueba::orco(), prueba::orco()}); }

    struct Foto {
        TipoGrupo grupo;
        std::int32_t asalto;
    };
    Foto foto() const { return {c.grupo, c.asalto.getAsalto()}; }
    void esperarIgual(const Foto& f) const {
        EXPECT_TRUE(prueba::mismoGrupo(c.grupo, f.grupo));
        EXPECT_EQ(c.asalto.getAsalto(), f.asalto);
    }
};

TEST_F(Deshacer, ArranqueSinNadaQueDeshacerNiRehacer) {
    EXPECT_FALSE(puedeDeshacer(c));
    EXPECT_FALSE(puedeRehacer(c));
    EXPECT_FALSE(rehacer(c));
    detenerHemorragia(c, 1);
    EXPECT_TRUE(puedeDeshacer(c));
    EXPECT_FALSE(puedeRehacer(c));
}

TEST_F(Deshacer, DeshacerElUnicoComandoYRehacerlo) {
    const Foto antes = foto();
    variarPV(c, 1, 25);
    const Foto despues = foto();

    EXPECT_TRUE(deshacer(c));
    esperarIgual(antes);
    EXPECT_FALSE(puedeDeshacer(c));  // only the start-up snapshot is left
    EXPECT_TRUE(puedeRehacer(c));

    EXPECT_TRUE(rehacer(c));
    esperarIgual(despues);
    EXPECT_TRUE(puedeDeshacer(c));
    EXPECT_FALSE(puedeRehacer(c));
}

TEST_F(Deshacer, UnComandoNuevoVaciaRehacer) {
    variarHemorragia(c, 1, 3);
    variarHemorragia(c, 1, 4);
    deshacer(c);
    deshacer(c);
    // Both undone steps wait here. The next command drops them, because they no longer follow from
    // the state it changes.
    EXPECT_EQ(c.pilaRehacer.getTamanyo(), 2);
    cambiarArma(c, 2);
    EXPECT_FALSE(puedeRehacer(c));
    EXPECT_TRUE(c.pilaRehacer.estaVacia());
    EXPECT_FALSE(rehacer(c));
}

TEST_F(Deshacer, TresDeshacerYTresRehacer) {
    const Foto inicio = foto();
    variarBD(c, 1, 5);
    otroAsalto(c);
    alternarEscudo(c, 2);
    const Foto fin = foto();

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(deshacer(c));
    esperarIgual(inicio);
    EXPECT_FALSE(puedeDeshacer(c));
    EXPECT_EQ(c.pilaRehacer.getTamanyo(), 3);

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rehacer(c));
    esperarIgual(fin);
    EXPECT_FALSE(puedeRehacer(c));
    // The three commands again on top of the start-up snapshot.
    EXPECT_EQ(c.pilaDeshacer.getTamanyo(), 4);
}

TEST_F(Deshacer, MatarSeDeshaceConElComandoAnterior) {
    auto tabla = prueba::tablaVacia();
    prueba::ponerCelda(*tabla, 0, 5, 15);
    const Foto antes = foto();
    OrdenAtaque o;
    o.tirada = 20;  // 20 - bdAtaque 20 = row 0
    o.enemigo = 1;
    atacar(c, *tabla, o);
    EXPECT_EQ(en(1).pv, 25);
    // matar takes no snapshot of its own, so one undo goes back over the kill and the attack to 40
    // points. Redo then lands on the dead orc, not on the 25 points in between.
    matar(c, 1);
    const Foto muerto = foto();

    deshacer(c);
    esperarIgual(antes);
    EXPECT_TRUE(activa(en(1).vivo));
    EXPECT_EQ(en(1).pv, 40);
    rehacer(c);
    esperarIgual(muerto);
    EXPECT_FALSE(activa(en(1).vivo));
}

TEST_F(Deshacer, ResucitarSeDeshaceConElComandoAnterior) {
    TipoEnemigo e = prueba::orco();
    e.pv = -5;
    e.vivo = 0;
    // Written after the start-up snapshot, so the undo can find this dead record only in what
    // variarHemorragia saved before its change.
    en(3) = e;
    const Foto antes = foto();
    variarHemorragia(c, 3, 2);
    resucitar(c, 3);
    EXPECT_EQ(instantaneas(), 2);
    deshacer(c);
    esperarIgual(antes);
}

TEST_F(Deshacer, RecuperaElNumeroDeAsaltoYLaHemorragia) {
    // The orc loses 3 points at each round end, 40 to 37 to 34. An undo has to take back the
    // points and the round number together.
    en(1).hemorragia = 3;
    otroAsalto(c);
    otroAsalto(c);
    EXPECT_EQ(c.asalto.getAsalto(), 3);
    EXPECT_EQ(en(1).pv, 34);
    deshacer(c);
    EXPECT_EQ(c.asalto.getAsalto(), 2);
    EXPECT_EQ(en(1).pv, 37);
    deshacer(c);
    EXPECT_EQ(c.asalto.getAsalto(), 1);
    EXPECT_EQ(en(1).pv, 40);
    rehacer(c);
    EXPECT_EQ(c.asalto.getAsalto(), 2);
}

TEST_F(Deshacer, DetenerHemorragiaSinEnemigoSeDeshaceSinCambios) {
    const Foto antes = foto();
    // Slot 0 is no enemy, yet the command still leaves a step to undo.
    detenerHemorragia(c, 0);
    EXPECT_TRUE(puedeDeshacer(c));
    esperarIgual(antes);
    deshacer(c);
    esperarIgual(antes);
}

TEST_F(Deshacer, LaRestauracionRedibujaLasOchoRanuras) {
    // Records put in place without a redraw: pv 0 still marked alive.
    TipoEnemigo sinVida = prueba::orco();
    sinVida.pv = 0;
    en(2) = sinVida;
    en(9) = sinVida;
    detenerHemorragia(c, 0);  // the snapshot holds them as they are
    deshacer(c);
    EXPECT_FALSE(activa(en(2).vivo));
    EXPECT_TRUE(activa(en(9).vivo));  // slot 9 is never shown, so never redrawn
}

TEST(DeshacerSinArranque, PilasVaciasNoHacenNada) {
    // No start-up has run, so there is not even a first snapshot; undo and redo must return false
    // and leave the group alone.
    EstadoConsola c;
    c.grupo[1].pv = 8;
    EXPECT_FALSE(deshacer(c));
    EXPECT_FALSE(rehacer(c));
    EXPECT_EQ(c.grupo[1].pv, 8);
}

}  // namespace
}  // namespace quelvard
