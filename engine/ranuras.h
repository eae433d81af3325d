#pragma once
// Private to the engine: how a command's target number becomes a slot.
#include "engine/consola.h"
#include "model/enemigo.h"

namespace quelvard::detalle {

// A selection number comes from the window; anything but 1..8 is "no enemy",
// so it never reaches TipoGrupo::operator[] as a slot.
constexpr bool esEnemigo(int n) noexcept { return n >= 1 && n <= numEnemigos; }

// What redrawing slot n's panel does to the record: an enemy with no hit
// points left stops being alive. Commands apply it where the window redraws,
// without building the panel's text.
inline void reglaDelPanel(TipoGrupo& grupo, int n) noexcept {
    if (esEnemigo(n)) quelvard::reglaDelPanel(grupo[n]);
}

}  // namespace quelvard::detalle
