// quelvard-capturas: makes the pictures of the manual from the console's real
// windows (offscreen, always with the same fonts, so the same build gives the
// same pictures on any machine) and writes their sizes into the manifest the
// manual's test checks them against.
//
//   quelvard-capturas SALIDA DATOS [ARCHIVO.png...]
//   quelvard-capturas --comprobar SALIDA DATOS
//
// SALIDA is manual/imagenes, DATOS the folder of the sample pstandar.ini and
// Patrones.qvl. Without names every picture is made again and any other PNG in
// SALIDA is removed; with names only those are made and the manifest keeps the
// other entries. --comprobar writes nothing: it makes every picture and tells
// which ones in SALIDA differ from it, pixel for pixel, or are missing, left
// over or recorded with another size (exit status 1).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "fotos.h"
#include "ui/principal/arranque.h"
#include "ui/servicios/carpeta_partida.h"
#include "ui/base/dialogos.h"

namespace {

const QString nombreManifiesto = QStringLiteral("manifiesto.txt");

int uso() {
    std::fputs("Uso: quelvard-capturas SALIDA DATOS [ARCHIVO.png...]\n"
               "     quelvard-capturas --comprobar SALIDA DATOS\n",
               stderr);
    return 2;
}

// Entries "archivo ancho alto", one a line, in file name order.
QMap<QString, QSize> leerManifiesto(const QString& ruta) {
    QMap<QString, QSize> entradas;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return entradas;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList partes = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.size() == 3 && !partes[0].startsWith(QLatin1Char('#')))
            entradas.insert(partes[0], QSize(partes[1].toInt(), partes[2].toInt()));
    }
    return entradas;
}

bool escribirManifiesto(const QString& ruta, const QMap<QString, QSize>& entradas) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&f);
    out << "# The manual's pictures and their size in pixels (file width height), written by\n"
           "# capturas/generar.sh; the manual's test checks every picture against it.\n";
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it)
        out << it.key() << ' ' << it->width() << ' ' << it->height() << '\n';
    out.flush();
    return f.commit();
}

// The pictures in `salida` against those the windows make now.
int comprobar(const QString& salida, const QString& datos) {
    const QMap<QString, QSize> anotadas = leerManifiesto(salida + QLatin1Char('/') + nombreManifiesto);
    QStringList distintas;
    QStringList hechas;
    for (const capturas::Foto& f : capturas::fotos()) {
        const QString nombre = QLatin1String(f.archivo);
        hechas << nombre;
        const QImage ahora = f.hacer(datos).convertToFormat(QImage::Format_ARGB32);
        const QImage guardada(salida + QLatin1Char('/') + nombre);
        if (guardada.isNull())
            distintas << nombre + QStringLiteral(": falta");
        else if (guardada.convertToFormat(QImage::Format_ARGB32) != ahora)
            distintas << nombre + QStringLiteral(": no es la que hace la consola ahora");
        else if (anotadas.value(nombre) != ahora.size())
            distintas << nombre + QStringLiteral(": el manifiesto anota otro tamaño");
    }
    for (const QString& png : QDir(salida).entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!hechas.contains(png)) distintas << png + QStringLiteral(": ninguna captura la hace");
    for (const QString& d : distintas) std::fprintf(stderr, "%s\n", qPrintable(d));
    if (!distintas.isEmpty())
        std::fputs("Las imágenes del manual no son las de la consola actual: bash capturas/generar.sh las hace de "
                   "nuevo.\n",
                   stderr);
    return distintas.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return uso();
    // Always offscreen: the pictures must not depend on the desktop this runs
    // on. Nothing of the user's is read or written.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir casa;
    if (!casa.isValid()) return 1;
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(casa.filePath(QStringLiteral("datos"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(casa.filePath(QStringLiteral("cache"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(casa.path()));
    // The offscreen platform says what it cannot do (raise a window, grab the
    // keyboard) for every window shown; none of it matters to a picture.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& mensaje) {
        if (tipo == QtWarningMsg && mensaje.startsWith(QLatin1String("This plugin does not support"))) return;
        std::fprintf(stderr, "%s\n", qPrintable(mensaje));
    });

    int argumentos = 1;
    QApplication aplicacion(argumentos, argv);
    quelvard::nombrarAplicacion();
    quelvard::cargarTraduccion(aplicacion);
    QApplication::setApplicationName(QStringLiteral("Quelvrad Console"));
    // A message box would wait for a click nobody gives.
    quelvard::Dialogos::setModoPrueba(true);
    // The same letters on every machine: DejaVu Sans, and its condensed face
    // for the windows' semi-condensed font (without it Qt would fall back to
    // the normal width and every picture would change).
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPointSizeF(QApplication::font().pointSizeF());
    QApplication::setFont(letra);
    QFont estrecha = letra;
    estrecha.setStretch(QFont::SemiCondensed);
    if (QFontInfo(letra).family() != QLatin1String("DejaVu Sans") ||
        !QFontInfo(estrecha).styleName().contains(QLatin1String("Condensed"))) {
        std::fputs("Faltan las letras DejaVu Sans y DejaVu Sans Condensed (paquetes fonts-dejavu-core y "
                   "fonts-dejavu-extra): las imágenes no serían las del manual.\n",
                   stderr);
        return 1;
    }

    const bool soloComprobar = QByteArray(argv[1]) == "--comprobar";
    if (soloComprobar && argc != 4) return uso();
    const int primero = soloComprobar ? 2 : 1;
    const QString salida = QDir(QString::fromLocal8Bit(argv[primero])).absolutePath();
    const QString datos = QDir(QString::fromLocal8Bit(argv[primero + 1])).absolutePath();
    if (soloComprobar) return comprobar(salida, datos);
    QStringList pedidas;
    for (int i = 3; i < argc; ++i) pedidas << QString::fromLocal8Bit(argv[i]);
    for (const QString& nombre : pedidas) {
        bool existe = false;
        for (const capturas::Foto& f : capturas::fotos()) existe = existe || nombre == QLatin1String(f.archivo);
        if (!existe) {
            std::fprintf(stderr, "No hay ninguna captura llamada %s\n", qPrintable(nombre));
            return 2;
        }
    }
    if (!QDir().mkpath(salida)) {
        std::fprintf(stderr, "No se puede crear la carpeta %s\n", qPrintable(salida));
        return 1;
    }

    const QString manifiesto = salida + QLatin1Char('/') + nombreManifiesto;
    QMap<QString, QSize> entradas = pedidas.isEmpty() ? QMap<QString, QSize>() : leerManifiesto(manifiesto);
    for (const capturas::Foto& f : capturas::fotos()) {
        const QString nombre = QLatin1String(f.archivo);
        if (!pedidas.isEmpty() && !pedidas.contains(nombre)) continue;
        const QImage imagen = f.hacer(datos);
        if (imagen.isNull() || !imagen.save(salida + QLatin1Char('/') + nombre, "PNG", 9)) {
            std::fprintf(stderr, "No se ha podido hacer %s\n", qPrintable(nombre));
            return 1;
        }
        entradas.insert(nombre, imagen.size());
        std::printf("%s %dx%d\n", qPrintable(nombre), imagen.width(), imagen.height());
    }
    if (pedidas.isEmpty()) {
        // A picture no longer made goes with its entry.
        for (const QString& png : QDir(salida).entryList({QStringLiteral("*.png")}, QDir::Files))
            if (!entradas.contains(png)) QFile::remove(salida + QLatin1Char('/') + png);
    }
    if (!escribirManifiesto(manifiesto, entradas)) {
        std::fprintf(stderr, "No se puede escribir %s\n", qPrintable(manifiesto));
        return 1;
    }
    return 0;
}
