#pragma once
// The program's small pictures, painted when first asked for, and its font.
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace quelvard::dibujos {

QPixmap iconoPrograma(int lado);  // the window icon and the about box's picture
QIcon iconoAtacar();              // a sword, for "Atacar"
QIcon iconoCritico();             // a die, for "Tirar Crítico"
QIcon iconoOtroAsalto();          // a turning arrow, for "Otro Asalto"

// The windows were laid out for a small dialog font: `base` at 11 pixels,
// semi-condensed where the family has such a face.
QFont fuenteConsola(QFont base);

}  // namespace quelvard::dibujos
