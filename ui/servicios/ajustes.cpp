#include "ui/servicios/ajustes.h"

#include <QDir>

#include "ui/servicios/carpeta_partida.h"

namespace quelvard {

QString archivoAjustes() {
    const QString datos = carpetaDatos();
    return datos.isEmpty() ? QString() : datos + QStringLiteral("/ajustes.ini");
}

QVariant leerAjuste(const QString& clave, const QVariant& porDefecto) {
    const QString archivo = archivoAjustes();
    if (archivo.isEmpty()) return porDefecto;
    const QSettings ajustes(archivo, QSettings::IniFormat);
    return ajustes.value(clave, porDefecto);
}

void guardarAjuste(const QString& clave, const QVariant& valor) {
    const QString archivo = archivoAjustes();
    if (archivo.isEmpty() || !QDir().mkpath(carpetaDatos())) return;
    QSettings ajustes(archivo, QSettings::IniFormat);
    ajustes.setValue(clave, valor);
    ajustes.sync();
}

}  // namespace quelvard
