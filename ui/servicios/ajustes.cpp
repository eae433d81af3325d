/*
 * Each call builds a new QSettings; objects on the same INI path share their values within the
 * process.
 */
#include "ui/servicios/ajustes.h"

#include "ui/servicios/carpeta_partida.h"

namespace quelvard {

std::unique_ptr<QSettings> ajustes() {
    const QString carpeta = carpetaDatos();
    if (carpeta.isEmpty()) return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    return std::make_unique<QSettings>(carpeta + QStringLiteral("/ajustes.ini"), QSettings::IniFormat);
}

}  // namespace quelvard
