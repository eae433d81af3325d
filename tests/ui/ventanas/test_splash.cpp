// The splash window, its picture decoder and the start-up sequence.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <vector>

#include "tests/ui/comun/principal_comun.h"
#include "ui/principal/arranque.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/recursos/recursos.h"
#include "ui/ventanas/splash.h"
#include "ui/ventanas/splash_jpeg.h"

using namespace principal_pruebas;

namespace {

// 4 x 4 pictures made with ImageMagick: one in CMYK, one in shades of grey.
const unsigned char jpegCmyk[] = {
    0xff,0xd8,0xff,0xee,0x00,0x0e,0x41,0x64,0x6f,0x62,0x65,0x00,0x64,0x00,0x00,0x00,
    0x00,0x02,0xff,0xdb,0x00,0x43,0x00,0x10,0x0b,0x0c,0x0e,0x0c,0x0a,0x10,0x0e,0x0d,
    0x0e,0x12,0x11,0x10,0x13,0x18,0x28,0x1a,0x18,0x16,0x16,0x18,0x31,0x23,0x25,0x1d,
    0x28,0x3a,0x33,0x3d,0x3c,0x39,0x33,0x38,0x37,0x40,0x48,0x5c,0x4e,0x40,0x44,0x57,
    0x45,0x37,0x38,0x50,0x6d,0x51,0x57,0x5f,0x62,0x67,0x68,0x67,0x3e,0x4d,0x71,0x79,
    0x70,0x64,0x78,0x5c,0x65,0x67,0x63,0xff,0xdb,0x00,0x43,0x01,0x11,0x12,0x12,0x18,
    0x15,0x18,0x2f,0x1a,0x1a,0x2f,0x63,0x42,0x38,0x42,0x63,0x63,0x63,0x63,0x63,0x63,
    0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,
    0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,
    0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0x63,0xff,0xc0,0x00,0x14,
    0x08,0x00,0x04,0x00,0x04,0x04,0x01,0x22,0x00,0x02,0x11,0x01,0x03,0x11,0x01,0x04,
    0x22,0x00,0xff,0xc4,0x00,0x16,0x00,0x01,0x01,0x01,0x00,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x05,0x07,0xff,0xc4,0x00,0x14,0x10,0x01,
    0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,
    0xff,0xc4,0x00,0x15,0x01,0x01,0x01,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0x00,0x00,0x05,0x06,0xff,0xc4,0x00,0x14,0x11,0x01,0x00,0x00,0x00,
    0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0xff,0xda,0x00,
    0x0e,0x04,0x01,0x00,0x02,0x11,0x03,0x11,0x04,0x00,0x00,0x3f,0x00,0xb4,0x01,0x44,
    0x1b,0x40,0x01,0xff,0xd9,
};
// Unlike the CMYK picture, this one has to decode; decodificaLaImagenPropia checks its size and
// one pixel.
const unsigned char jpegGris[] = {
    0xff,0xd8,0xff,0xe0,0x00,0x10,0x4a,0x46,0x49,0x46,0x00,0x01,0x01,0x00,0x00,0x01,
    0x00,0x01,0x00,0x00,0xff,0xdb,0x00,0x43,0x00,0x10,0x0b,0x0c,0x0e,0x0c,0x0a,0x10,
    0x0e,0x0d,0x0e,0x12,0x11,0x10,0x13,0x18,0x28,0x1a,0x18,0x16,0x16,0x18,0x31,0x23,
    0x25,0x1d,0x28,0x3a,0x33,0x3d,0x3c,0x39,0x33,0x38,0x37,0x40,0x48,0x5c,0x4e,0x40,
    0x44,0x57,0x45,0x37,0x38,0x50,0x6d,0x51,0x57,0x5f,0x62,0x67,0x68,0x67,0x3e,0x4d,
    0x71,0x79,0x70,0x64,0x78,0x5c,0x65,0x67,0x63,0xff,0xc0,0x00,0x0b,0x08,0x00,0x04,
    0x00,0x04,0x01,0x01,0x11,0x00,0xff,0xc4,0x00,0x14,0x00,0x01,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x01,0xff,0xc4,0x00,0x14,
    0x10,0x01,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0xff,0xda,0x00,0x08,0x01,0x01,0x00,0x00,0x3f,0x00,0x1f,0xff,0xd9,
};

// Gives the JPEG bytes of the program's own splash picture. The result is a separate value, so a
// test can damage its copy without harming the next call.
QByteArray propia() {
    return recursos::leer(QStringLiteral(":/splash/splash.jpg"));
}

// Passes the bytes as pointer and length. An empty QByteArray still has a non-null pointer, so
// this helper cannot produce the nullptr case, which imagenesQueNoSeDecodifican tries directly.
QImage decodificar(const QByteArray& bytes) {
    return decodificarJpeg(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

// Finds the splash among the top-level windows, since arrancar creates it without handing it out.
// A splash that is hidden and one already destroyed both give nullptr.
TSplashForm* splashVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TSplashForm*>(w); s != nullptr && s->isVisible()) return s;
    return nullptr;
}

}  // namespace

// The tests climb from the decoder through the window and its timing to arrancar, the whole
// start-up. Since arrancar blocks in the event loop, the last two tests watch the program from a
// timer started beforehand, copy what they see into locals and compare after it has returned.
class PruebaSplash : public QObject {
    Q_OBJECT

    // The start-up opens the combat journal in the user's data folder: a temporary one here.
    DatosPropios datos_;

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        // A failure in initTestCase makes Qt skip the tests, so no start-up runs without the
        // temporary data folder.
        QVERIFY(datos_.valido());
    }

    void decodificaLaImagenPropia() {
        const QImage imagen = decodificar(propia());
        QVERIFY(!imagen.isNull());
        QCOMPARE(imagen.size(), QSize(633, 473));
        QVERIFY(propia().size() < 100 * 1024);

        const QImage gris = decodificar(QByteArray(reinterpret_cast<const char*>(jpegGris), sizeof(jpegGris)));
        QCOMPARE(gris.size(), QSize(4, 4));
        // JPEG is lossy, so the grey may stray a little from 128: 121 to 135 pass.
        QVERIFY(qAbs(qGray(gris.pixel(1, 1)) - 128) < 8);
    }

    void imagenesQueNoSeDecodifican_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray basura(4096, '\0');
        // The seed is fixed, so the garbage is the same in each run and a failure can be repeated.
        QRandomGenerator azar(7);
        for (auto& b : basura) b = static_cast<char>(azar.bounded(256));
        QByteArray corrupta = propia();
        // Overwrites 200 bytes well inside the file, which must therefore be longer than 5200
        // bytes. The header stays whole, so the damage is met while the picture data is being
        // read.
        for (int i = 5000; i < 5200; ++i) corrupta[i] = static_cast<char>(i * 37);
        QTest::newRow("vacía") << QByteArray();
        QTest::newRow("un byte") << QByteArray(1, '\xFF');
        QTest::newRow("solo la cabecera") << propia().left(300);
        QTest::newRow("cortada a la mitad") << propia().left(propia().size() / 2);
        // Drops the last two bytes, where a JPEG has its end marker. Even with almost all the data
        // present the decoder must give no image instead of a partial one.
        QTest::newRow("sin marca final") << propia().chopped(2);
        QTest::newRow("datos corruptos") << corrupta;
        QTest::newRow("basura") << basura;
        // A picture refused for its colour model, not for damaged data.
        QTest::newRow("CMYK") << QByteArray(reinterpret_cast<const char*>(jpegCmyk), sizeof(jpegCmyk));
    }
    void imagenesQueNoSeDecodifican() {
        QFETCH(QByteArray, bytes);
        QVERIFY(decodificar(bytes).isNull());
        QVERIFY(decodificarJpeg(nullptr, 10).isNull());
    }

    void ventana() {
        // The form destroys itself, so it is made with new and watched through a QPointer, which
        // turns null when the object dies.
        QPointer<TSplashForm> s = new TSplashForm();
        QVERIFY(s->isVisible());
        QCOMPARE(s->size(), QSize(632, 456));
        QVERIFY(s->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(s->tieneImagen());
        auto* imagen = hijo<QLabel>(*s, "Image1");
        // Placed at (1, 1) and 633 x 473 in size, the label reaches past the 632 x 456 window,
        // which cuts off its right and lower edges.
        QCOMPARE(imagen->geometry(), QRect(1, 1, 633, 473));
        QVERIFY(!s->relojSplash()->isActive());
        // The timer waits idle after construction; terminarSplash later gives it the time left and
        // starts it.
        QCOMPARE(s->relojSplash()->interval(), 0);
        // A click hides it; the timer still destroys it later.
        QTest::mouseClick(imagen, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        QVERIFY(!s.isNull());
        s->relojSplash()->setInterval(10);
        s->relojSplash()->start();
        QTRY_VERIFY(s.isNull());
    }

    void restoDelSplash() {
        // What is left of 2500 ms: 2500 - 400 = 2100. The result is not held at zero, so a
        // start-up of 3000 ms gives -500.
        QCOMPARE(restoSplash(0, 400), std::int64_t{2100});
        QCOMPARE(restoSplash(1000, 3500), std::int64_t{0});
        QCOMPARE(restoSplash(0, 3000), std::int64_t{-500});

        QPointer<TSplashForm> queda = new TSplashForm();
        terminarSplash(*queda, restoSplash(0, 400));
        QVERIFY(queda->isVisible());
        QVERIFY(queda->relojSplash()->isActive());
        QCOMPARE(queda->relojSplash()->interval(), 2100);
        // Deleted by hand so that the test need not wait 2100 ms for the timer.
        delete queda.data();

        QPointer<TSplashForm> seVa = new TSplashForm();
        // With no time left the form is hidden before the call returns, but destroyed only when
        // the event loop turns, hence the waiting check on the pointer.
        terminarSplash(*seVa, restoSplash(0, 3000));
        QVERIFY(!seVa->isVisible());
        QTRY_VERIFY(seVa.isNull());
    }

    void arranque_data() {
        QTest::addColumn<qint64>("duracion");
        QTest::addColumn<bool>("splashQueda");
        QTest::newRow("400 ms") << qint64{400} << true;
        QTest::newRow("3000 ms") << qint64{3000} << false;
    }
    void arranque() {
        QFETCH(qint64, duracion);
        QFETCH(bool, splashQueda);
        Carpeta carpeta;
        // The clock is read twice: before the other windows and after the main one shows.
        QList<qint64> lecturas{0, duracion};
        Opciones opciones;
        opciones.proveedor = &proveedorPrueba();
        // A third reading would get 99999, and the check that lecturas is empty at the end catches
        // a missing one.
        opciones.reloj = [&lecturas] { return lecturas.isEmpty() ? qint64{99999} : lecturas.takeFirst(); };

        // Looked at once the main window is up, from inside the event loop;
        // whatever is found, the program is then left.
        bool revisado = false, visible = false, splashActivo = false;
        int intervalo = -1, intentos = 0;
        QString nombre, cancelar, aplicacion;
        bool sinNombreVisible = false;
        TSplashForm* splash = nullptr;
        QTimer revisor;
        revisor.setInterval(10);
        // The function captures the locals by reference. The timer is declared after them and so
        // destroyed before them, and it cannot fire on dead variables.
        connect(&revisor, &QTimer::timeout, [&] {
            TInterfazPrincipal* principal = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TInterfazPrincipal*>(w)) principal = p;
            if (principal == nullptr || !principal->isVisible()) {
                // Gives up after 500 rounds of 10 ms, about 5 seconds. Without this a main window
                // that never shows would keep arrancar, and the test, waiting; revisado then stays
                // false and fails the test.
                if (++intentos > 500) QCoreApplication::quit();
                return;
            }
            // Stopped first, so that the checks run once even if something below lets the event
            // loop turn.
            revisor.stop();
            revisado = true;
            visible = principal->isVisible();
            nombre = QGuiApplication::applicationDisplayName();
            // No display name of its own: it follows the application's name,
            // so the window system adds nothing to any window's title.
            aplicacion = QCoreApplication::applicationName();
            QCoreApplication::setApplicationName(QStringLiteral("otro"));
            sinNombreVisible = QGuiApplication::applicationDisplayName() == QLatin1String("otro");
            QCoreApplication::setApplicationName(aplicacion);
            // The text of a standard button comes from Qt's own translations, so a Spanish one
            // shows that they are loaded by now.
            QDialogButtonBox botones(QDialogButtonBox::Cancel);
            cancelar = botones.button(QDialogButtonBox::Cancel)->text();
            splash = splashVisible();
            // The splash may be gone when arrancar returns, so its timer is read here; after that
            // the pointer is only compared with nullptr.
            if (splash != nullptr) {
                splashActivo = splash->relojSplash()->isActive();
                intervalo = splash->relojSplash()->interval();
            }
            // Nothing to lose: "Salir" ends the program at once.
            principal->findChild<QAction*>(QStringLiteral("Archivo_Salir"))->trigger();
            if (!principal->terminado()) QCoreApplication::quit();
        });
        revisor.start();
        // QTEST_MAIN has already made the application, and there can be only one, so the start-up
        // is given that instance. The timer runs before this call because the call returns only
        // when the program is left.
        const int resultado = arrancar(*qobject_cast<QApplication*>(QCoreApplication::instance()), opciones);
        QVERIFY(revisado);
        QCOMPARE(resultado, 0);
        QVERIFY(visible);
        QCOMPARE(nombre, QStringLiteral("Quelvrad Console"));
        QCOMPARE(aplicacion, QStringLiteral("Quelvrad Console"));
        QVERIFY(sinNombreVisible);
        QCOMPARE(cancelar, QStringLiteral("Cancelar"));
        QCOMPARE(splash != nullptr, splashQueda);
        if (splashQueda) {
            QVERIFY(splashActivo);
            QCOMPARE(intervalo, 2100);
        }
        QVERIFY(lecturas.isEmpty());
        // Objects given to deleteLater() wait for an event loop, and none is running now. Sending
        // these events by hand lets the loop below check that no main window or splash is left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY(qobject_cast<TInterfazPrincipal*>(w) == nullptr);
            QVERIFY(qobject_cast<TSplashForm*>(w) == nullptr);
        }
    }

    // A template file too short to hold the table, found when the generation
    // window reads it at start-up: one error box naming it, once the splash
    // no longer covers it; the console goes on and the file is left as it is.
    void arranqueConPatronesIncompletos() {
        Carpeta carpeta;
        QFile archivo(QStringLiteral("Patrones.qvl"));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        QCOMPARE(archivo.write(QByteArray(1200, '\x01')), qint64{1200});
        archivo.close();
        const QString ruta = QDir::current().absoluteFilePath(QStringLiteral("Patrones.qvl"));
        QList<qint64> lecturas{0, 2450};  // the splash stays 50 ms more
        Opciones opciones;
        opciones.proveedor = &proveedorPrueba();
        opciones.reloj = [&lecturas] { return lecturas.isEmpty() ? qint64{99999} : lecturas.takeFirst(); };
        QStringList mensajes;
        // Both start at the failing value, so a check that never ran cannot pass.
        bool splashAlAvisar = true, visible = false;
        int vueltas = 0;
        QTimer revisor;
        revisor.setInterval(10);
        connect(&revisor, &QTimer::timeout, [&] {
            // Reading empties the list of messages, so each round adds what is new since the last
            // one and nothing is counted twice.
            mensajes << Dialogos::mensajesMostrados();
            TInterfazPrincipal* principal = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TInterfazPrincipal*>(w)) principal = p;
            // Waits for the box as well as the main window: the box comes only after the splash
            // has used up its last 50 ms.
            if (principal == nullptr || mensajes.isEmpty()) {
                if (++vueltas > 500) QCoreApplication::quit();
                return;
            }
            revisor.stop();
            splashAlAvisar = splashVisible() != nullptr;
            visible = principal->isVisible();
            // A few more turns of the event loop: no second box may come.
            QTimer::singleShot(100, principal, [&mensajes, principal] {
                // A second box would add an entry here and break the comparison with a list of one
                // message.
                mensajes << Dialogos::mensajesMostrados();
                principal->findChild<QAction*>(QStringLiteral("Archivo_Salir"))->trigger();
                if (!principal->terminado()) QCoreApplication::quit();
            });
        });
        revisor.start();
        arrancar(*qobject_cast<QApplication*>(QCoreApplication::instance()), opciones);
        QCOMPARE(mensajes,
                 QStringList(QStringLiteral("Quelvard Console|El archivo de patrones \"%1\" está incompleto: tiene 1200 "
                                            "bytes y un archivo de patrones tiene 3600 bytes. No se ha leído ningún "
                                            "patrón de él; el próximo patrón que se guarde lo sustituirá por un archivo "
                                            "entero.")
                                 .arg(ruta)));
        QVERIFY(!splashAlAvisar);
        QVERIFY(visible);
        // The program has ended by now, so this also covers anything it might have written while
        // closing.
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), QByteArray(1200, '\x01'));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(PruebaSplash)
#include "test_splash.moc"
