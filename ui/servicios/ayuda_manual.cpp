/*
 * Finds the manual's first page on disk and hands it to the desktop's program for it. abrirManual
 * gets the path from rutaManual, checks that the file is there and tells the user in a dialog when
 * either step fails.
 */
#include "ui/servicios/ayuda_manual.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "quelvard_manual.h"
#include "ui/servicios/carpeta_partida.h"
#include "ui/base/dialogos.h"

namespace quelvard {

namespace {
const QString primeraPagina = QStringLiteral("index.html");
}

QString rutaManual(const QString& carpetaPrograma) {
    // Finding the samples folder is what marks an installed copy. From /usr/bin the path becomes
    // /usr/share/doc, the application's name, then manual/index.html, with the ".." resolved by
    // cleanPath. Otherwise the page comes from the build folder fixed at compile time.
    if (!carpetaMuestras(carpetaPrograma).isEmpty())
        return QDir::cleanPath(carpetaPrograma + QStringLiteral("/../share/doc/") +
                               QString::fromLatin1(nombreAplicacion) + QStringLiteral("/manual/") + primeraPagina);
    return QDir::cleanPath(QStringLiteral(QUELVARD_MANUAL_CONSTRUCCION) + QLatin1Char('/') + primeraPagina);
}

bool abrirManual(QWidget* padre, const QString& carpetaPrograma) {
    const QString ruta = rutaManual(carpetaPrograma);
    // The same test as in rutaManual, so the advice in the message fits the path that was tried.
    const bool instalada = !carpetaMuestras(carpetaPrograma).isEmpty();
    if (!QFileInfo(ruta).isFile()) {
        Dialogos::error(padre, QStringLiteral("Quelvard Console"),
                        QStringLiteral("No se encuentra el manual: falta el archivo «%1».\n\n%2")
                            .arg(QDir::toNativeSeparators(ruta),
                                 instalada ? QStringLiteral("Puede que el sistema no instale la documentación de los "
                                                            "paquetes. Vuelve a instalar el paquete quelvard-console "
                                                            "para recuperar el manual.")
                                           : QStringLiteral("Construye de nuevo la consola (cmake --build) para "
                                                            "copiar el manual junto a ella.")));
        return false;
    }
    // The message gives the address as a file URL, ready to paste into a browser.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ruta))) {
        Dialogos::error(padre, QStringLiteral("Quelvard Console"),
                        QStringLiteral("No hay ningún programa con el que abrir el manual. Ábrelo en tu navegador: "
                                       "«%1».")
                            .arg(QUrl::fromLocalFile(ruta).toString()));
        return false;
    }
    return true;
}

}  // namespace quelvard
