#pragma once
// A desktop of the test's own for opening folders: an xdg-mime and an
// xdg-open first on PATH, which answer as the case says, and a list of what
// xdg-open was given ("<number of arguments>|<first argument>", one line per
// call). PATH is put back as it was when the object goes.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace principal_pruebas {

class EscritorioPrueba {
public:
    EscritorioPrueba() : path_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + path_);
        abiertas_ = bin_.filePath(QStringLiteral("abiertas.txt"));
    }
    ~EscritorioPrueba() { qputenv("PATH", path_); }
    EscritorioPrueba(const EscritorioPrueba&) = delete;
    EscritorioPrueba& operator=(const EscritorioPrueba&) = delete;

    bool valido() const { return bin_.isValid(); }

    // xdg-mime names `programa` as the desktop's program for folders (empty:
    // none), ends with `salida` after `segundos`.
    bool xdgMime(const QByteArray& programa, int salida = 0, double segundos = 0) {
        return script(QStringLiteral("xdg-mime"),
                      (programa.isEmpty() ? QByteArray() : "printf '%s\\n' '" + programa + "'\n") + esperar(segundos) +
                          "exit " + QByteArray::number(salida) + "\n");
    }
    // xdg-open writes down what it is given, then runs `segundos` and ends with `salida`.
    bool xdgOpen(int salida, double segundos = 0) {
        return script(QStringLiteral("xdg-open"), "printf '%s|%s\\n' \"$#\" \"$1\" >> '" +
                                                      QFile::encodeName(abiertas_) + "'\n" + esperar(segundos) +
                                                      "exit " + QByteArray::number(salida) + "\n");
    }
    // Nothing but this folder on PATH: a program not written here is missing.
    void soloEstaCarpeta() { qputenv("PATH", QFile::encodeName(bin_.path())); }

    // The calls written down so far forgotten, for the next case.
    void olvidarAbiertas() { QFile::remove(abiertas_); }

    // What xdg-open was given, waiting up to `ms` for the `n`-th call.
    QStringList abiertas(int n = 1, int ms = 10000) const {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            QStringList lineas;
            QFile f(abiertas_);
            if (f.open(QIODevice::ReadOnly))
                lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lineas.size() >= n || reloj.elapsed() >= ms) return lineas;
            QTest::qWait(20);
        }
    }

private:
    static QByteArray esperar(double segundos) {
        return segundos > 0 ? "/bin/sleep " + QByteArray::number(segundos, 'f', 2) + "\n" : QByteArray();
    }
    bool script(const QString& nombre, const QByteArray& cuerpo) {
        QFile f(bin_.filePath(nombre));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const QByteArray texto = "#!/bin/sh\n" + cuerpo;
        if (f.write(texto) != texto.size()) return false;
        f.close();
        return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir bin_;
    QByteArray path_;
    QString abiertas_;
};

}  // namespace principal_pruebas
