#pragma once
// Private to the engine: how a command's target number becomes a slot.
#include "model/enemigo.h"

namespace quelvard::detalle {

// A selection number comes from the window; anything but 1..8 is "no enemy",
// so it never reaches TipoGrupo::operator[] as a slot.
constexpr bool esEnemigo(int n) noexcept { return n >= 1 && n <= numEnemigos; }

}  // namespace quelvard::detalle
