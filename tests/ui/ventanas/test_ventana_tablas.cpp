// "Tablas en uso…": "Abrir la carpeta" says what the desktop did with the
// folder, and its path stays in view with "Copiar la ruta" whatever happened.
// The desktop is this suite's own xdg-mime and xdg-open, first on PATH; the
// window is on a virtual X display, so the clipboard is the display's, read
// back by a second process as another program would paste it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <iostream>
#include <memory>

#include "tests/ui/comun/escritorio_prueba.h"
#include "tests/ui/comun/principal_comun.h"
#include "ui/base/dialogos.h"
#include "ui/ventanas/ventana_tablas.h"

using namespace principal_pruebas;
using namespace quelvard;

namespace {

const char* const modoPortapapeles = "--leer-portapapeles";

QAccessibleInterface* accesible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

QString nombre(QWidget* w) { return accesible(w) != nullptr ? accesible(w)->text(QAccessible::Name) : QString(); }

// Presses a button as a screen reader does (the click comes a moment later).
bool pulsar(QWidget* boton) {
    QAccessibleInterface* i = accesible(boton);
    if (i == nullptr || i->actionInterface() == nullptr) return false;
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// What another program pasting from the display's clipboard gets: this test
// program again, which prints it. The event loop runs meanwhile, so this
// process can hand the text over.
QString leidoPorOtroPrograma() {
    QProcess otro;
    QEventLoop espera;
    QObject::connect(&otro, &QProcess::finished, &espera, &QEventLoop::quit);
    QTimer::singleShot(20000, &espera, &QEventLoop::quit);
    otro.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(modoPortapapeles)});
    espera.exec();
    return QString::fromUtf8(otro.readAllStandardOutput());
}

}  // namespace

class PruebaVentanaTablas : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString carpeta_;

    // The window on a report of a folder that does not exist yet, shown.
    std::unique_ptr<TVentanaTablas> ventana() {
        auto v = std::make_unique<TVentanaTablas>();
        tablas::InformeTablas informe;
        informe.carpeta = carpeta_.toStdString();
        informe.estadoCarpeta.tipo = tablas::EstadoCarpeta::Tipo::ausente;
        v->mostrarInforme(informe);
        v->show();
        return v;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Hidden, as the installed console's is, with a blank and an accent.
        carpeta_ = dir_.filePath(QStringLiteral(".local/share/quelvard-console/mi partida ñ/tablas"));
        Dialogos::setModoPrueba(true);
    }
    void init() {
        Dialogos::mensajesMostrados();
        QDir(carpeta_).removeRecursively();
    }

    void abrirLaCarpeta_data() {
        QTest::addColumn<QByteArray>("programa");  // what xdg-mime names for folders
        QTest::addColumn<int>("salida");           // xdg-open's exit status
        QTest::addColumn<QString>("dice");
        QTest::addColumn<bool>("abre");  // whether xdg-open is run
        const QString noSePuede =
            QStringLiteral("No se ha podido abrir la carpeta %1 en el gestor de archivos del escritorio. %2 «Copiar "
                           "la ruta» la copia para abrirla a mano.");
        QTest::newRow("ningún programa para carpetas")
            << QByteArray() << 0
            << noSePuede.arg(carpeta_, QStringLiteral("El escritorio no tiene ningún programa para abrir carpetas."))
            << false;
        QTest::newRow("xdg-open falla")
            << QByteArray("org.example.Archivos.desktop") << 4
            << noSePuede.arg(carpeta_, QStringLiteral("El programa del escritorio para abrir carpetas ha fallado."))
            << true;
        QTest::newRow("se abre") << QByteArray("org.example.Archivos.desktop") << 0
                                 << QStringLiteral("Abierta la carpeta %1 en el gestor de archivos.").arg(carpeta_)
                                 << true;
    }

    void abrirLaCarpeta() {
        QFETCH(QByteArray, programa);
        QFETCH(int, salida);
        QFETCH(QString, dice);
        QFETCH(bool, abre);
        EscritorioPrueba escritorio;
        QVERIFY(escritorio.xdgMime(programa));
        QVERIFY(escritorio.xdgOpen(salida));
        auto v = ventana();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        auto* abrir = v->findChild<QPushButton*>(QStringLiteral("BotonAbrir"));
        auto* accion = v->findChild<QLabel*>(QStringLiteral("LabelAccion"));
        QVERIFY(abrir != nullptr && accion != nullptr);
        QCOMPARE(nombre(abrir), QStringLiteral("Abrir la carpeta"));

        abrir->click();
        QVERIFY(QDir(carpeta_).exists());  // made first
        // The desktop answers from the event loop, not before.
        QCOMPARE(v->textoAccion(), QStringLiteral("Abriendo la carpeta %1 en el gestor de archivos…").arg(carpeta_));
        QTRY_COMPARE_WITH_TIMEOUT(v->textoAccion(), dice, 10000);
        QCOMPARE(nombre(accion), dice);
        // A failure is also said in a box; an opening only in the window.
        QCOMPARE(Dialogos::mensajesMostrados(), dice.startsWith(QStringLiteral("No se ha podido"))
                                                    ? QStringList{QStringLiteral("Quelvard Console|") + dice}
                                                    : QStringList());
        QCOMPARE(escritorio.abiertas(abre ? 1 : 0, 3000),
                 abre ? QStringList{QStringLiteral("1|") + carpeta_} : QStringList());

        // In every case the path in view, selectable, and the button that copies it.
        auto* ruta = v->findChild<QLabel*>(QStringLiteral("LabelCarpeta"));
        auto* copiar = v->findChild<QPushButton*>(QStringLiteral("BotonCopiarRuta"));
        QVERIFY(ruta != nullptr && copiar != nullptr);
        QVERIFY(ruta->isVisible());
        QCOMPARE(nombre(ruta), QStringLiteral("Carpeta de tablas: %1").arg(carpeta_));
        QVERIFY(ruta->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(ruta->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(copiar->isVisible());
        QVERIFY(copiar->isEnabled());
        QCOMPARE(nombre(copiar), QStringLiteral("Copiar la ruta"));
        QGuiApplication::clipboard()->clear();
        QVERIFY(pulsar(copiar));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), carpeta_);
        QCOMPARE(leidoPorOtroPrograma(), carpeta_);
        QCOMPARE(v->textoAccion(), QStringLiteral("Copiada la ruta de la carpeta: %1").arg(carpeta_));
        QCOMPARE(nombre(accion), v->textoAccion());
    }

    // A file where the folder should be: told at once, and nothing is run.
    void unArchivoDondeLaCarpeta() {
        EscritorioPrueba escritorio;
        QVERIFY(escritorio.xdgMime("org.example.Archivos.desktop"));
        QVERIFY(escritorio.xdgOpen(0));
        QVERIFY(QDir().mkpath(QFileInfo(carpeta_).absolutePath()));
        QFile archivo(carpeta_);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        auto v = ventana();
        v->BotonAbrirClick();
        const QString dice =
            QStringLiteral("%1 es un archivo, no una carpeta: no se puede abrir como carpeta.").arg(carpeta_);
        QCOMPARE(v->textoAccion(), dice);
        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{QStringLiteral("Quelvard Console|") + dice});
        QVERIFY(escritorio.abiertas(0, 500).isEmpty());
        QFile::remove(carpeta_);
    }
};

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], modoPortapapeles) == 0) {
        QApplication aplicacion(argc, argv);
        std::cout << QGuiApplication::clipboard()->text().toStdString() << std::flush;
        return 0;
    }
    QApplication aplicacion(argc, argv);
    PruebaVentanaTablas prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_ventana_tablas.moc"
