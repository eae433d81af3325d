#pragma once
// What the players may see of an enemy on the players' view: its description
// and its state in words, never a number.
#include <string>
#include <string_view>
#include <vector>

#include "model/enemigo.h"
#include "model/texto.h"
#include "model/vocabulario.h"

namespace quelvard {

// The word of health (Salud, model/vocabulario.h), by the share of hit points left (pv of pvMax):
//   Ileso      pv at pvMax or above
//   Herido     75 % or more
//   Malherido  50 % or more, below 75 % (where the first wound penalty starts)
//   Grave      25 % or more, below 50 %
//   Moribundo  below 25 %, or a death countdown running whatever the share
//   Muerto     shown dead on its panel: not alive, countdown at 0 or pv below 1
// The thresholds are the wound-penalty thresholds, compared the same way
// (strictly below), so each word past "Herido" goes with one more penalty step.

// How the attack panel describes the enemy under attack (its boxes
// "Derribado" and "Caído"); the record does not keep either.
struct Postura {
    bool derribado = false;
    bool caido = false;
};

struct EstadoVisible {
    bool vacio = true;          // an empty slot: nothing at all is shown
    TextoW1252 descripcion;     // as the record holds it
    Salud salud = Salud::Muerto;
    // Beside the health, in this order when they apply to a living enemy:
    // "Aturdido" (stun rounds left), "Sangrando" (bleeding above 0), then
    // "Caído" or else "Derribado" from the posture.
    std::vector<VistaW1252> condiciones;

    bool operator==(const EstadoVisible&) const = default;
};

// Never changes the record (the panel's redraw rule is applied in the reading).
EstadoVisible estadoVisible(const TipoEnemigo& e, Postura postura = {});

}  // namespace quelvard
