// Opening a folder in the desktop's file manager: what the desktop answers
// (xdg-mime for the program for folders, xdg-open's end) becomes one of three
// answers, told once, from the event loop. The desktop is this suite's own
// xdg-mime and xdg-open, first on PATH.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/ui/comun/escritorio_prueba.h"
#include "ui/servicios/abrir_carpeta.h"

using namespace principal_pruebas;
using quelvard::Apertura;

Q_DECLARE_METATYPE(quelvard::Apertura)

namespace {
const QByteArray gestor = "org.example.Archivos.desktop";
constexpr int sinPrograma = -1;  // the case's program is not there at all
}  // namespace

class PruebaAbrirCarpeta : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString carpeta_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // A blank and letters beyond ASCII: the path reaches xdg-open whole.
        carpeta_ = dir_.filePath(QStringLiteral("mis tablas ñú"));
        QVERIFY(QDir().mkpath(carpeta_));
    }

    void respuestas_data() {
        QTest::addColumn<QByteArray>("programa");  // what xdg-mime names
        QTest::addColumn<int>("salidaMime");       // its exit status, or sinPrograma
        QTest::addColumn<double>("segundosMime");
        QTest::addColumn<int>("salidaOpen");  // xdg-open's, or sinPrograma
        QTest::addColumn<double>("segundosOpen");
        QTest::addColumn<Apertura>("esperada");
        QTest::addColumn<bool>("abre");  // whether xdg-open is run

        // The wait is two seconds here (espera, below): time enough for a
        // busy machine to run a script, short enough for a suite.
        QTest::newRow("un gestor de archivos") << gestor << 0 << 0.0 << 0 << 0.0 << Apertura::abierta << true;
        QTest::newRow("el gestor sigue abierto tras la espera")
            << gestor << 0 << 0.0 << 0 << 3.0 << Apertura::abierta << true;
        QTest::newRow("xdg-open falla") << gestor << 0 << 0.0 << 4 << 0.0 << Apertura::fallida << true;
        QTest::newRow("xdg-open falla tras un rato") << gestor << 0 << 0.0 << 3 << 0.4 << Apertura::fallida << true;
        QTest::newRow("falta xdg-open") << gestor << 0 << 0.0 << sinPrograma << 0.0 << Apertura::fallida << false;
        QTest::newRow("ningún programa para carpetas")
            << QByteArray() << 0 << 0.0 << 0 << 0.0 << Apertura::sinPrograma << false;
        QTest::newRow("xdg-mime falla") << gestor << 4 << 0.0 << 0 << 0.0 << Apertura::sinPrograma << false;
        QTest::newRow("falta xdg-mime")
            << gestor << sinPrograma << 0.0 << 0 << 0.0 << Apertura::sinPrograma << false;
        QTest::newRow("xdg-mime no contesta") << gestor << 0 << 4.0 << 0 << 0.0 << Apertura::sinPrograma << false;
    }

    void respuestas() {
        QFETCH(QByteArray, programa);
        QFETCH(int, salidaMime);
        QFETCH(double, segundosMime);
        QFETCH(int, salidaOpen);
        QFETCH(double, segundosOpen);
        QFETCH(Apertura, esperada);
        QFETCH(bool, abre);
        EscritorioPrueba escritorio;
        QVERIFY(escritorio.valido());
        escritorio.soloEstaCarpeta();
        if (salidaMime != sinPrograma) QVERIFY(escritorio.xdgMime(programa, salidaMime, segundosMime));
        if (salidaOpen != sinPrograma) QVERIFY(escritorio.xdgOpen(salidaOpen, segundosOpen));

        constexpr int espera = 2000;
        QList<Apertura> avisos;
        QObject contexto;
        quelvard::abrirCarpeta(carpeta_, &contexto, [&](Apertura a) { avisos << a; }, espera);
        QVERIFY(avisos.isEmpty());  // never from inside the call
        QTRY_COMPARE_WITH_TIMEOUT(avisos.size(), 1, 10000);
        QCOMPARE(avisos.first(), esperada);
        const QStringList abiertas = escritorio.abiertas(abre ? 1 : 0, 5000);
        QCOMPARE(abiertas, abre ? QStringList{QStringLiteral("1|") + carpeta_} : QStringList());
        // Once only, even when xdg-open ends after the wait.
        QTest::qWait(static_cast<int>(segundosOpen * 1000) + 300);
        QCOMPARE(avisos.size(), 1);
    }

    void sinQuienPreguntoNoAvisa() {
        EscritorioPrueba escritorio;
        QVERIFY(escritorio.xdgMime(gestor));
        QVERIFY(escritorio.xdgOpen(0));
        int avisos = 0;
        auto contexto = std::make_unique<QObject>();
        quelvard::abrirCarpeta(carpeta_, contexto.get(), [&](Apertura) { ++avisos; });
        contexto.reset();
        // The folder still opens: only the answer has nobody to go to.
        QCOMPARE(escritorio.abiertas(1), QStringList{QStringLiteral("1|") + carpeta_});
        QTest::qWait(300);
        QCOMPARE(avisos, 0);
    }

    void programaParaCarpetas() {
        EscritorioPrueba escritorio;
        escritorio.soloEstaCarpeta();
        QCOMPARE(quelvard::programaParaCarpetas(), QString());  // no xdg-mime
        QVERIFY(escritorio.xdgMime(gestor));
        QCOMPARE(quelvard::programaParaCarpetas(), QString::fromLatin1(gestor));
        QVERIFY(escritorio.xdgMime(QByteArray()));
        QCOMPARE(quelvard::programaParaCarpetas(), QString());
        QVERIFY(escritorio.xdgMime(gestor, 1));
        QCOMPARE(quelvard::programaParaCarpetas(), QString());
        QVERIFY(escritorio.xdgMime(gestor, 0, 3));
        QCOMPARE(quelvard::programaParaCarpetas(500), QString());
    }
};

QTEST_GUILESS_MAIN(PruebaAbrirCarpeta)
#include "test_abrir_carpeta.moc"
