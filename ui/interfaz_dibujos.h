#pragma once
// The program's small pictures, painted when first asked for.
#include <QIcon>
#include <QPixmap>

namespace quelvard::dibujos {

QPixmap iconoPrograma(int lado);  // the window icon and the about box's picture
QIcon iconoAtacar();              // a sword, for "Atacar"
QIcon iconoCritico();             // a die, for "Tirar Crítico"
QIcon iconoOtroAsalto();          // a turning arrow, for "Otro Asalto"

}  // namespace quelvard::dibujos
