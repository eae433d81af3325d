#include "bench/grupo_combate.h"

namespace quelvard::banco {

namespace {
// Alive for the whole benchmark (hit points to spare) and bleeding, so every
// command and round end changes what its panel shows.
TipoEnemigo enemigo(int i) {
    TipoEnemigo e{};
    e.pv = e.pvMax = 100000 + i;
    e.hemorragia = 1 + i % 3;
    e.bo = e.boPrinc = 50 + i;
    e.boSec = 30;
    e.ta = 1 + (i * 3) % 20;
    e.muereEn = -1;
    e.bd = 20 + i;
    e.bdFija = 5;
    e.bdAtaque = e.bd;
    e.armaPrinc = e.armaActual = 19;
    e.armaSec = 14;
    e.vivo = 1;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
    e.descripcion.asignar("Orco Nivel 3");
    return e;
}
}  // namespace

// A group in the middle of a fight: eight enemies, the hidden slots as closing leaves them.
const TipoGrupo& grupoDeCombate() {
    static const TipoGrupo g = [] {
        TipoGrupo r{};
        for (int n = 1; n <= numEnemigos; ++n) r[n] = enemigo(n);
        marcarVacioCierre(r[9]);
        marcarVacioCierre(r[10]);
        return r;
    }();
    return g;
}

}  // namespace quelvard::banco
