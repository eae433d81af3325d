// "Ayuda" > "Manual" (F1) opens the local manual with the desktop's "open"
// action: the build tree's copy from here, the installed copy beside an
// installed console, and a message instead of silence when it is missing.
// The "open" action is an xdg-open of this suite's, first on PATH, that writes
// down the address it is given.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "tests/ui/comun/principal_comun.h"
#include "quelvard_manual.h"
#include "ui/servicios/ayuda_manual.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"

using namespace principal_pruebas;

namespace {

bool escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An installed tree under `prefijo`: the console's samples folder (which tells
// an installed console) and, with `conManual`, the manual's first page.
QString instalarEn(const QString& prefijo, bool conManual) {
    escribir(prefijo + QStringLiteral("/share/quelvard-console/pstandar.ini"), "[Orco]\n");
    if (conManual)
        escribir(prefijo + QStringLiteral("/share/doc/quelvard-console/manual/index.html"), "<!DOCTYPE html>\n");
    QDir().mkpath(prefijo + QStringLiteral("/games"));
    return prefijo + QStringLiteral("/games");
}

}  // namespace

class PruebaAyudaManual : public QObject {
    Q_OBJECT

    QTemporaryDir bin_;
    QString abiertas_;

    // The addresses xdg-open was given, waiting up to `ms` for the `n`-th.
    QStringList abiertas(int n, int ms = 10000) {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            QStringList lineas;
            QFile f(abiertas_);
            if (f.open(QIODevice::ReadOnly))
                lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lineas.size() >= n || reloj.elapsed() >= ms) return lineas;
            QTest::qWait(50);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(bin_.isValid());
        abiertas_ = bin_.filePath(QStringLiteral("abiertas.txt"));
        const QString xdgOpen = bin_.filePath(QStringLiteral("xdg-open"));
        QVERIFY(escribir(xdgOpen, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(abiertas_) + "'\n"));
        QFile::setPermissions(xdgOpen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + qgetenv("PATH"));
        Dialogos::setModoPrueba(true);
    }

    void cleanup() {
        QFile::remove(abiertas_);
        Dialogos::mensajesMostrados();
    }

    void f1AbreLaCopiaDeLaConstruccion() {
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // F1 works from the roll field, where the focus stays during a fight.
        auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
        resultado->setFocus();
        QTest::keyClick(resultado, Qt::Key_F1);

        const QStringList lineas = abiertas(1);
        QCOMPARE(lineas.size(), 1);
        const QUrl direccion(lineas.first());
        QVERIFY2(direccion.isLocalFile(), qPrintable(lineas.first()));
        const QFileInfo pagina(direccion.toLocalFile());
        QCOMPARE(pagina.fileName(), QStringLiteral("index.html"));
        QVERIFY2(pagina.isFile(), qPrintable(pagina.filePath()));
        QCOMPARE(pagina.canonicalFilePath(),
                 QFileInfo(QStringLiteral(QUELVARD_MANUAL_CONSTRUCCION "/index.html")).canonicalFilePath());
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    void instaladaAbreLaCopiaInstalada() {
        QTemporaryDir dir;
        const QString prefijo = dir.filePath(QStringLiteral("otro sitio"));
        const QString games = instalarEn(prefijo, true);
        const QString esperada = prefijo + QStringLiteral("/share/doc/quelvard-console/manual/index.html");
        QCOMPARE(rutaManual(games), esperada);
        QVERIFY(abrirManual(nullptr, games));
        const QStringList lineas = abiertas(1);
        QCOMPARE(lineas.size(), 1);
        QCOMPARE(QUrl(lineas.first()), QUrl::fromLocalFile(esperada));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    void sinManualLoDiceYNoAbreNada() {
        QTemporaryDir dir;
        const QString games = instalarEn(dir.filePath(QStringLiteral("usr")), false);
        QVERIFY(!abrirManual(nullptr, games));
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes.first().contains(QStringLiteral("No se encuentra el manual")), qPrintable(mensajes.first()));
        QVERIFY2(mensajes.first().contains(rutaManual(games)), qPrintable(mensajes.first()));
        QVERIFY2(mensajes.first().contains(QStringLiteral("quelvard-console")), qPrintable(mensajes.first()));
        QVERIFY(abiertas(1, 500).isEmpty());
    }
};

QTEST_MAIN(PruebaAyudaManual)
#include "test_ayuda_manual.moc"
