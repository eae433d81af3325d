#pragma once
// The group every benchmark fights with.
#include "model/enemigo.h"

namespace quelvard::banco {

// Eight enemies in the middle of a fight, with hit points to spare and
// bleeding, so every command and round end changes what their panels show;
// the hidden slots as closing leaves them.
const TipoGrupo& grupoDeCombate();

}  // namespace quelvard::banco
