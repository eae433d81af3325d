#include "ui/servicios/carpeta_partida.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include "quelvard_version.h"

namespace quelvard {

void nombrarAplicacion() {
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELVARD_VERSION));
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(nombreAplicacion));
}

QString carpetaMuestras(const QString& carpetaPrograma) {
    if (carpetaPrograma.isEmpty()) return {};
    const QString carpeta =
        QDir::cleanPath(carpetaPrograma + QStringLiteral("/../share/") + QString::fromLatin1(nombreAplicacion));
    return QFileInfo(carpeta + QStringLiteral("/pstandar.ini")).isFile() ? carpeta : QString();
}

QString carpetaDatos() {
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return datos.isEmpty() ? QString() : datos + QLatin1Char('/') + QString::fromLatin1(nombreAplicacion);
}

QString carpetaPartida() {
    const QString datos = carpetaDatos();
    return datos.isEmpty() ? QString() : datos + QStringLiteral("/partida");
}

bool sembrarCarpeta(const QString& muestras, const QString& destino) {
    const QDir origen(muestras);
    if (!origen.exists() || !QDir().mkpath(destino) || !QFileInfo(destino).isDir()) return false;
    bool bien = true;
    QDirIterator it(muestras, QDir::Files | QDir::Readable | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        const QString relativo = origen.relativeFilePath(archivo);
        const QString copia = destino + QLatin1Char('/') + relativo;
        // A broken link or anything else already there counts as the user's.
        const QFileInfo hay(copia);
        if (hay.exists() || hay.isSymLink()) continue;
        if (!QDir().mkpath(QFileInfo(copia).absolutePath())) {
            bien = false;
            continue;
        }
        // QFile::copy never replaces an existing file, so a file that appears
        // meanwhile is kept too; the copy is the user's to change.
        if (!QFile::copy(archivo, copia)) {
            bien = false;
            continue;
        }
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return bien;
}

QString entrarEnCarpetaDeTrabajo(const QString& carpetaPrograma) {
    const QString muestras = carpetaMuestras(carpetaPrograma);
    if (muestras.isEmpty()) return {};
    const QString partida = carpetaPartida();
    if (partida.isEmpty()) return QDir::setCurrent(muestras) ? QDir::currentPath() : QString();
    // A folder only partly seeded is still the user's: what is there is used,
    // and a missing file is reported when the console reads it.
    sembrarCarpeta(muestras, partida);
    if (QFileInfo(partida).isDir() && QDir::setCurrent(partida)) return QDir::currentPath();
    if (QDir::setCurrent(muestras)) return QDir::currentPath();
    return {};
}

}  // namespace quelvard
