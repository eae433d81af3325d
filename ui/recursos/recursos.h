#pragma once
// Everything the program carries inside itself (ui/recursos/recursos.qrc):
// the players' page with its icon, the splash picture.
#include <QByteArray>
#include <QString>

namespace quelvard::recursos {

// The bytes of resource `ruta` (":/splash/splash.jpg", ":/vista_red/vista.js");
// empty when there is none. Safe from any thread.
QByteArray leer(const QString& ruta);

}  // namespace quelvard::recursos
