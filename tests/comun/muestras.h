#pragma once
// The sample enemies every suite builds its groups from, in one place.
#include <cstdint>

#include "model/enemigo.h"

namespace quelvard::prueba {

// An ordinary live enemy: full health, weapon code 9 in hand.
inline TipoEnemigo orco() {
    TipoEnemigo e{};
    e.pv = 40;
    e.pvMax = 40;
    e.bo = 50;
    e.boPrinc = 50;
    e.boSec = 40;
    e.ta = 5;
    e.muereEn = -1;
    e.bd = 20;
    e.bdFija = 10;
    e.bdAtaque = 20;
    e.armaPrinc = 9;
    e.armaSec = 14;
    e.armaActual = 9;
    e.vivo = 1;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
    e.descripcion.asignar("Orco Nivel 3");
    return e;
}

// A living enemy with the given description and hit points.
inline TipoEnemigo enemigo(const char* descripcion, std::int32_t pv) {
    TipoEnemigo e{};
    e.descripcion.asignar(descripcion);
    e.pv = pv;
    e.pvMax = pv;
    e.armaPrinc = 9;
    e.armaSec = 1;
    e.armaActual = 9;
    e.bo = 45;
    e.boPrinc = 45;
    e.boSec = 30;
    e.ta = 9;
    e.muereEn = -1;
    e.vivo = 1;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
    return e;
}

// The orc of the panel example: eight lines, bleeding 2.
inline TipoEnemigo orcoDelPanel() {
    TipoEnemigo e = enemigo("Orco Nivel 3", 12);
    e.bd = 20;
    e.bdAtaque = 20;
    e.escudo = 1;
    e.modificadores = -10;
    e.hemorragia = 2;
    return e;
}

}  // namespace quelvard::prueba
