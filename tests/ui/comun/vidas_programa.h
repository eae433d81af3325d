#pragma once
// The real program in a process of its own, for the suites that kill it with
// SIGKILL and start it again: its start-up with the splash already due, a
// watch that drives it from inside, what it says on its output, and the
// process launched with its data folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>

#include "tests/ui/comun/principal_comun.h"
#include "ui/principal/arranque.h"
#include "ui/principal/interfaz.h"

namespace principal_pruebas {

// The splash is already due when the start-up asks: no 2.5 s wait.
inline qint64 relojRapido() {
    static qint64 t = 0;
    t += 100000;
    return t;
}

inline TInterfazPrincipal* ventanaPrincipal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TInterfazPrincipal*>(w); p != nullptr && p->isVisible()) return p;
    return nullptr;
}

// One line on the output, at once: the test reads it while the process lives.
inline void decir(const QString& linea) {
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Starts the program as a user would (its splash already due) and runs
// `vigilar` every 20 ms until it says it is done.
inline int arrancarVigilando(QApplication& app, const std::function<bool()>& vigilar) {
    QTimer revisor;
    revisor.setInterval(20);
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        if (vigilar()) revisor.stop();
    });
    revisor.start();
    Opciones o;
    o.proveedor = &proveedorPrueba();
    o.reloj = relojRapido;
    return arrancar(app, o);
}

// Starts the program and answers "Sí" to the question of taking up the fight
// that did not end, once the question's own event loop runs: `alPreguntar`
// sees the question first, `despues` the console with the fight taken up;
// then the program ends. Says "sin pregunta" and ends with 3 when none comes.
inline int recuperarYSeguir(QApplication& app, const std::function<void(QMessageBox&)>& alPreguntar,
                            const std::function<void(TInterfazPrincipal&)>& despues) {
    int intentos = 0;
    return arrancarVigilando(app, [&] {
        if (++intentos > 500) {
            decir(QStringLiteral("sin pregunta"));
            QCoreApplication::exit(3);
            return true;
        }
        auto* pregunta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pregunta == nullptr) return false;
        auto* si = pregunta->findChild<QPushButton*>(QStringLiteral("BotonSi"));
        if (si == nullptr) std::_Exit(4);
        alPreguntar(*pregunta);
        QTimer::singleShot(0, si, [si, &despues] {
            si->click();
            QTimer::singleShot(0, [&despues] {
                TInterfazPrincipal* w = ventanaPrincipal();
                if (w == nullptr) std::_Exit(5);
                despues(*w);
                QCoreApplication::exit(0);
            });
        });
        return true;
    });
}

// Folder `nombre` under `base`, made anew and empty: a life's data folder.
inline QString carpetaNueva(const QTemporaryDir& base, const char* nombre) {
    const QString xdg = base.filePath(QString::fromLatin1(nombre));
    QDir(xdg).removeRecursively();
    QDir().mkpath(xdg);
    return xdg;
}

// This test program again, in life `modo`, with `xdg` for its data folder
// (and its working folder), in the environment the test gave `proceso` if it
// gave one, else in this one's.
inline void lanzar(QProcess& proceso, const char* modo, const QString& xdg) {
    QProcessEnvironment entorno = proceso.processEnvironment();
    if (entorno.isEmpty()) entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg + QStringLiteral("/config"));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(xdg);
    proceso.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(modo), xdg});
}

// The lines `p` says until it says `hasta` (that one included), ends, or
// `espera` milliseconds pass.
inline QStringList hastaQueDiga(QProcess& p, const QString& hasta, int espera = 60000) {
    QStringList lineas;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < espera) {
        if (!p.canReadLine() && !p.waitForReadyRead(1000)) {
            if (p.state() == QProcess::NotRunning) break;
            continue;
        }
        const QString linea = QString::fromUtf8(p.readLine()).chopped(1);
        lineas << linea;
        if (linea == hasta) break;
    }
    return lineas;
}

// The lines that begin with `prefijo`, without it.
inline QStringList conPrefijo(const QStringList& lineas, const QString& prefijo) {
    QStringList r;
    for (const QString& l : lineas)
        if (l.startsWith(prefijo)) r << l.mid(prefijo.size());
    return r;
}

// Killed with SIGKILL, as a power cut or a crash would: nothing closed or
// written on the way out. True once it is gone so.
inline bool matarDeGolpe(QProcess& p) {
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::CrashExit;
}

// Everything a process that ran to its end said, a line each.
inline QStringList todoLoDicho(QProcess& p) {
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace principal_pruebas
