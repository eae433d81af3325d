#pragma once
// What every window benchmark shares: what it sets up before its QApplication
// (the offscreen platform with the fonts the table was measured with, a
// working folder of the run's own, since the windows read and create the
// template file there, and data and settings folders inside it, since the
// windows keep the party, the settings and the fights there), and its
// measurements run in a fresh process.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quelvard::banco {

// False when the folder cannot be made or entered.
inline bool prepararVentanas(const QTemporaryDir& carpeta) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
    if (!carpeta.isValid()) return false;
    qputenv("XDG_DATA_HOME", QFile::encodeName(carpeta.filePath(QStringLiteral("datos"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(carpeta.filePath(QStringLiteral("config"))));
    return QDir::setCurrent(carpeta.path());
}

// Processes events until the window is on screen and painted.
inline void esperarMostrada(QWidget& w) {
    QElapsedTimer limite;
    limite.start();
    while ((w.windowHandle() == nullptr || !w.windowHandle()->isExposed()) && limite.elapsed() < 10000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Runs this program again with `argumentos` (a measurement of its own in a
// fresh process) and reads the one number, not negative, that it prints.
inline double enProcesoNuevo(const std::string& argumentos) {
    const QByteArray orden = (QLatin1Char('\'') + QCoreApplication::applicationFilePath() + QLatin1String("' ") +
                              QString::fromStdString(argumentos) + QLatin1String(" 2>/dev/null"))
                                 .toLocal8Bit();
    FILE* p = ::popen(orden.constData(), "r");
    if (p == nullptr) std::abort();
    double valor = -1;
    if (std::fscanf(p, "%lf", &valor) != 1) valor = -1;
    ::pclose(p);
    if (valor < 0) std::abort();
    return valor;
}

}  // namespace quelvard::banco
