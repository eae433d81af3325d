/*
 * Keeps enemy records consistent as a fight goes on: advances the round, applies wound penalties,
 * finds the first occupied slot and resets records to the empty state. A slot counts as empty by
 * the marker text in descripcion alone, which the three reset functions write and primerEnemigo
 * compares.
 */
#include "model/enemigo.h"

#include "model/enteros.h"

namespace quelvard {

void Asalto::siguienteAsalto() noexcept { asaltoActual = sumar(asaltoActual, 1); }

void actualizarHeridas(TipoGrupo& grupo, int n) noexcept {
    // Must come before grupo[n], which aborts on slot 0.
    if (n == 0) return;
    TipoEnemigo& e = grupo[n];
    if (e.pvMax == 0) return;
    // 64-bit product: pv may be any 32-bit value read from a file.
    const double r = static_cast<double>(static_cast<std::int64_t>(e.pv) * 100) / e.pvMax;
    // The steps run in order, each needing the level set by the one before. A fall from full to 20
    // of 100 passes all three at once: -30 and level 3. Healing gives nothing back, and exactly 75
    // % costs nothing.
    if (r < 75 && e.nivelHeridas == 0) {
        e.modificadores = restar(e.modificadores, 10);
        e.nivelHeridas = 1;
    }
    if (r < 50 && e.nivelHeridas == 1) {
        e.modificadores = restar(e.modificadores, 10);
        e.nivelHeridas = 2;
    }
    if (r < 25 && e.nivelHeridas == 2) {
        e.modificadores = restar(e.modificadores, 10);
        e.nivelHeridas = 3;
    }
}

int primerEnemigo(const TipoGrupo& grupo) noexcept {
    for (int n = 1; n <= numEnemigos; ++n)
        if (grupo[n].descripcion.ver() != marcaVacio) return n;
    return 0;
}

void marcarVacioInicio(TipoEnemigo& e) noexcept {
    e.efectoNuevo = 0;
    e.descripcion.asignar(marcaVacio);
}

void marcarVacioCierre(TipoEnemigo& e) noexcept {
    e.pv = 0;
    e.bo = 0;
    e.bd = 0;
    e.asaltosAturdido = 0;
    e.asaltosSinParar = 0;
    e.asaltosDebeParar = 0;
    e.ta = 1;
    e.hemorragia = 0;
    e.modificadores = 0;
    // -1 means not dying; 0 would mean dead.
    e.muereEn = -1;
    e.efectoAdicional = 0;
    e.vivo = 0;
    e.descripcion.asignar(marcaVacio);
    e.efectoNuevo = 0;
}

void marcarVacioAsistente(TipoEnemigo& e) noexcept {
    // With pv equal to pvMax the slot stands at 100 %, so actualizarHeridas adds no penalty.
    e.pv = 1;
    e.pvMax = 1;
    e.bo = 0;
    e.boPrinc = 0;
    e.boSec = 0;
    e.armaPrinc = 0;
    e.armaSec = 0;
    e.armaActual = 0;
    e.bd = 0;
    e.bdFija = 0;
    e.bdAtaque = 0;
    e.asaltosAturdido = 0;
    e.asaltosSinParar = 0;
    e.asaltosDebeParar = 0;
    e.ta = 1;
    e.escudo = 0;
    e.criticosGC = 0;
    e.hemorragia = 0;
    e.modificadores = 0;
    e.nivelHeridas = 0;
    e.muereEn = -1;
    e.efectoAdicional = 0;
    e.vivo = 0;
    e.descripcion.asignar(marcaVacio);
    e.efectoNuevo = 0;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
}

}  // namespace quelvard
