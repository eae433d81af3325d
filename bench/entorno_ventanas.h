#pragma once
// What every window benchmark sets up before its QApplication: the offscreen
// platform with the fonts the table was measured with, and a working folder of
// the run's own, since the windows read and create the template file there.
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace quelvard::banco {

// False when the folder cannot be made or entered.
inline bool prepararVentanas(const QTemporaryDir& carpeta) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
    return carpeta.isValid() && QDir::setCurrent(carpeta.path());
}

}  // namespace quelvard::banco
