// "Ayuda" > "Manual" (F1) opens the local manual with the desktop's "open"
// action: the build tree's copy from here, the installed copy beside an
// installed console, and a message instead of silence when it is missing.
// The "open" action is the test desktop's xdg-open, first on PATH, that writes
// down what it is given.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "tests/ui/comun/escritorio_prueba.h"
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

    EscritorioPrueba escritorio_;

    // The addresses xdg-open was given, waiting up to `ms` for the `n`-th;
    // a call with more than the address stays whole, and fails the comparison.
    QStringList abiertas(int n, int ms = 10000) {
        QStringList direcciones;
        for (const QString& llamada : escritorio_.abiertas(n, ms))
            direcciones << (llamada.startsWith(QLatin1String("1|")) ? llamada.mid(2) : llamada);
        return direcciones;
    }

private slots:
    // One desktop for the whole suite: Qt looks for xdg-open once, and keeps
    // the path it found.
    void initTestCase() {
        QVERIFY(escritorio_.valido());
        QVERIFY(escritorio_.xdgOpen(0));
        Dialogos::setModoPrueba(true);
    }

    void cleanup() {
        escritorio_.olvidarAbiertas();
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
