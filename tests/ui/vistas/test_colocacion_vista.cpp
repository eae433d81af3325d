// Where the players' view opens: the rule as a plain function of the screens'
// geometries, over a table of arrangements of screens; then the real window on
// one screen (offscreen, 1920×1080, una_pantalla.json): its place beside the
// console, "Cerrar", Escape, and the place and size it keeps between runs in
// the console's settings.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <memory>

#include "tests/ui/comun/principal_comun.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/servicios/ajustes.h"
#include "ui/servicios/carpeta_partida.h"
#include "ui/vistas/colocacion_vista.h"
#include "ui/vistas/vista_jugadores.h"

using namespace principal_pruebas;
using namespace quelvard;

namespace {

// The sizes of the table: what the window asks for, frames left out.
const QSize tamano(1024, 600);
// The rule does not shrink the view below this where the free space is smaller; it lets the view
// cover part of the console instead.
const QSize minimo(320, 200);
// A default QRect is null, which regla() turns into an empty optional, so a remembered frame in
// the table must have a size of its own.
const QRect ninguno;  // nothing remembered

// A screen of 1920×1080 with a panel of 32 pixels along its bottom.
const QRect grande(0, 0, 1920, 1080);
const QRect grandeDisponible(0, 0, 1920, 1048);
// Leaves 1920 - 800 = 1120 columns free on its right, enough for the 1024 the view asks for.
const QRect consolaIzquierda(0, 0, 800, 560);

QString texto(const QRect& r) { return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QAccessibleInterface* accesible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// The view's place in the settings, as a later run reads it.
void recordar(const QRect& marco, bool completa) {
    // A fresh QSettings for each use. Its destructor writes pending changes out, so the values are
    // stored by the time this function returns.
    const std::unique_ptr<QSettings> a = ajustes();
    a->setValue(QStringLiteral("VistaJugadores/x"), marco.x());
    a->setValue(QStringLiteral("VistaJugadores/y"), marco.y());
    a->setValue(QStringLiteral("VistaJugadores/ancho"), marco.width());
    a->setValue(QStringLiteral("VistaJugadores/alto"), marco.height());
    a->setValue(QStringLiteral("VistaJugadores/pantallaCompleta"), completa);
}

QRect recordado() {
    const std::unique_ptr<QSettings> a = ajustes();
    // A missing key reads as 0, so with nothing stored the result is an empty rectangle at 0,0.
    // The full screen flag is not part of it.
    return {a->value(QStringLiteral("VistaJugadores/x")).toInt(), a->value(QStringLiteral("VistaJugadores/y")).toInt(),
            a->value(QStringLiteral("VistaJugadores/ancho")).toInt(),
            a->value(QStringLiteral("VistaJugadores/alto")).toInt()};
}

// The settings file as it is on disk now, for a later run.
QString enElDisco() {
    // Reads the raw file and not a QSettings, which could answer from memory before anything was
    // written. A file that cannot be opened gives an empty text.
    QFile f(carpetaDatos() + QStringLiteral("/ajustes.ini"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class PruebaColocacionVista : public QObject {
    Q_OBJECT

    DatosPropios datos_;

    // The console at `donde`, shown.
    static std::unique_ptr<TInterfazPrincipal> consolaEn(const QPoint& donde) {
        // Placed before it is shown, so the first frame the view is measured against is already
        // the final one.
        auto w = std::make_unique<TInterfazPrincipal>(proveedorPrueba());
        w->move(donde);
        w->show();
        return w;
    }
    // Goes through the menu action as a user would. Null means that the action is missing or
    // disabled. The pointer belongs to the console's side: tests do not delete it and must not use
    // it once the console is gone.
    static TVistaJugadores* abrir(TInterfazPrincipal& w) {
        QAction* a = hijo<QAction>(w, "Ver_VistaJugadores");
        if (a == nullptr || !a->isEnabled()) return nullptr;
        a->trigger();
        return w.vistaJugadores();
    }
    // Where the rule puts the view for this console on this machine's screens.
    static ColocacionVista segunLaRegla(const TInterfazPrincipal& w, const std::optional<RecordadoVista>& antes) {
        // The rule works with outer frames, while tamano and minimo leave frames out. The borders
        // are taken from the console's own frame and added to both sizes: with borders of 2 pixels
        // left and right, a width of 1024 is passed as 1028.
        const QRect marco = w.frameGeometry(), cliente = w.geometry();
        const QMargins bordes(cliente.left() - marco.left(), cliente.top() - marco.top(), marco.right() - cliente.right(),
                              marco.bottom() - cliente.bottom());
        std::vector<PantallaVista> pantallas;
        // The order of this list matters, since the rule answers with an index into it.
        for (const QScreen* p : QGuiApplication::screens()) pantallas.push_back({p->geometry(), p->availableGeometry()});
        return colocarVista(pantallas, marco, tamano.grownBy(bordes), minimo.grownBy(bordes), antes);
    }

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        QVERIFY(datos_.valido());
    }
    // Runs before each test and each data row, so no test starts with a place left by another.
    // Removing the group removes the keys under it, and the temporary QSettings saves that as it
    // is destroyed.
    void init() { ajustes()->remove(QStringLiteral("VistaJugadores")); }

    void regla_data() {
        // This list and the next run in parallel: entry i of each describes screen i, first whole,
        // then without panels. The column types must match those in the QFETCH lines of regla().
        QTest::addColumn<QList<QRect>>("geometrias");
        QTest::addColumn<QList<QRect>>("disponibles");
        QTest::addColumn<QRect>("consola");
        QTest::addColumn<QRect>("antes");  // remembered frame, or none
        QTest::addColumn<bool>("antesCompleta");
        // Index of the chosen screen in the lists above, or -1 when there is none.
        QTest::addColumn<int>("pantalla");
        QTest::addColumn<QRect>("marco");
        QTest::addColumn<bool>("completa");

        const QList<QRect> una{grande}, unaDisponible{grandeDisponible};
        // One screen: beside the console, never over it.
        QTest::newRow("una pantalla, la consola a la izquierda")
            << una << unaDisponible << consolaIzquierda << ninguno << false << 0 << QRect(800, 0, 1024, 600) << false;
        // Nothing is free on the right, as 1120 + 800 = 1920. On the left the view ends where the
        // console begins, x = 1120 - 1024 = 96, level with the console's top at 100.
        QTest::newRow("una pantalla, la consola a la derecha") << una << unaDisponible << QRect(1120, 100, 800, 560)
                                                                << ninguno << false << 0 << QRect(96, 100, 1024, 600)
                                                                << false;
        // Both sides have 560 columns free, since 560 + 800 = 1360 and 1920 - 1360 = 560. Neither
        // holds 1024, so the width is cut to 560 and the right side wins the tie.
        QTest::newRow("una pantalla, la consola en medio: a la derecha, más estrecha")
            << una << unaDisponible << QRect(560, 260, 800, 560) << ninguno << false << 0
            << QRect(1360, 260, 560, 600) << false;
        // The console takes the full width, so only the space below is left: 1048 - 500 = 548
        // rows, and the height is cut from 600 to 548.
        QTest::newRow("una pantalla, la consola a lo ancho arriba: debajo")
            << una << unaDisponible << QRect(0, 0, 1920, 500) << ninguno << false << 0 << QRect(0, 500, 1024, 548)
            << false;
        QTest::newRow("una pantalla, la consola a lo ancho abajo: encima")
            << una << unaDisponible << QRect(0, 548, 1920, 500) << ninguno << false << 0 << QRect(0, 0, 1024, 548)
            << false;
        // No side is free. At the minimum width, at the right edge (1920 - 320 = 1600), the view
        // covers 320 × 600 = 192000 pixels; along the bottom at the minimum height it would cover
        // 1024 × 200 = 204800.
        QTest::newRow("una pantalla, la consola la llena: lo menos posible encima")
            << una << unaDisponible << grandeDisponible << ninguno << false << 0 << QRect(1600, 0, 320, 600) << false;
        // The free strips, 222 columns and 184 rows, are both under the minimum. At the bottom
        // with 200 rows, y = 768 - 200 = 568 and only 584 - 568 = 16 rows of the console are
        // covered.
        QTest::newRow("una pantalla pequeña: donde menos la tapa")
            << QList<QRect>{QRect(0, 0, 1024, 768)} << QList<QRect>{QRect(0, 0, 1024, 768)} << QRect(0, 0, 802, 584)
            << ninguno << false << 0 << QRect(0, 568, 1024, 200) << false;
        // A console outside the screen gets in nobody's way, so the view is centred in the
        // available area: (1920 - 1024) / 2 = 448 and (1048 - 600) / 2 = 224.
        QTest::newRow("una pantalla, la consola fuera de ella")
            << una << unaDisponible << QRect(5000, 5000, 800, 560) << ninguno << false << 0
            << QRect(448, 224, 1024, 600) << false;
        // Two entries with equal geometry show the same picture. Taken as a second screen, the
        // view would go full screen over the console.
        QTest::newRow("dos pantallas que son la misma (espejo): como una")
            << QList<QRect>{grande, grande} << QList<QRect>{grandeDisponible, grandeDisponible} << consolaIzquierda
            << ninguno << false << 0 << QRect(800, 0, 1024, 600) << false;
        // With no screen there is nothing to fit into: the wanted size at 0,0 and no index, which
        // regla() must not use on the lists.
        QTest::newRow("sin pantallas") << QList<QRect>{} << QList<QRect>{} << consolaIzquierda << ninguno << false << -1
                                       << QRect(0, 0, 1024, 600) << false;

        // A second screen: there, full screen.
        const QRect derecha(1920, 0, 1280, 1024);
        const QList<QRect> dos{grande, derecha}, dosDisponibles{grandeDisponible, derecha};
        // The frame is centred on the second screen even though the view opens full screen: 1920 +
        // (1280 - 1024) / 2 = 2048 and (1024 - 600) / 2 = 212.
        QTest::newRow("dos pantallas lado a lado") << dos << dosDisponibles << consolaIzquierda << ninguno << false << 1
                                                   << QRect(2048, 212, 1024, 600) << true;
        // Coordinates may be negative: the upper screen starts at -1080, so the centred top is
        // -1080 + (1080 - 600) / 2 = -840.
        QTest::newRow("dos pantallas una encima de otra")
            << QList<QRect>{grande, QRect(0, -1080, 1920, 1080)} << QList<QRect>{grandeDisponible, QRect(0, -1080, 1920, 1080)}
            << consolaIzquierda << ninguno << false << 1 << QRect(448, -840, 1024, 600) << true;
        // The wanted 1024 × 600 is cut to the whole screen, 800 × 480, so the frame starts at its
        // corner.
        QTest::newRow("la segunda pantalla, más pequeña que la vista")
            << QList<QRect>{grande, QRect(1920, 0, 800, 480)} << QList<QRect>{grandeDisponible, QRect(1920, 0, 800, 480)}
            << consolaIzquierda << ninguno << false << 1 << QRect(1920, 0, 800, 480) << true;
        QTest::newRow("la consola en la segunda pantalla: la vista en la primera")
            << dos << dosDisponibles << QRect(2000, 100, 800, 560) << ninguno << false << 0
            << QRect(448, 224, 1024, 600) << true;
        // The console spans x from 1500 to 2300: 1920 - 1500 = 420 columns lie on the first screen
        // and 380 on the second. The first counts as its own, and the view takes the other.
        QTest::newRow("la consola entre dos pantallas: la que más tiene de ella es la suya")
            << dos << dosDisponibles << QRect(1500, 100, 800, 560) << ninguno << false << 1
            << QRect(2048, 212, 1024, 600) << true;
        // The console is on index 1, so the choice is between 0 and 2 and list order decides for
        // 0. The left edge is -1280 + 128 = -1152.
        QTest::newRow("tres pantallas, la consola en la de en medio: la primera de las otras")
            << QList<QRect>{QRect(-1280, 0, 1280, 1024), grande, derecha}
            << QList<QRect>{QRect(-1280, 0, 1280, 1024), grandeDisponible, derecha} << consolaIzquierda << ninguno << false
            << 0 << QRect(-1152, 212, 1024, 600) << true;

        // What was remembered, where it still lies on a screen.
        QTest::newRow("recordada junto a la consola") << una << unaDisponible << consolaIzquierda
                                                      << QRect(900, 400, 640, 360) << false << 0
                                                      << QRect(900, 400, 640, 360) << false;
        // 1500 + 640 passes 1920 and 700 + 360 passes 1048, so the frame is pushed back to x =
        // 1920 - 640 = 1280 and y = 1048 - 360 = 688, its size unchanged.
        QTest::newRow("recordada asomando: metida en la pantalla")
            << una << unaDisponible << consolaIzquierda << QRect(1500, 700, 640, 360) << false << 0
            << QRect(1280, 688, 640, 360) << false;
        // Place and size are judged apart: the place is dropped because it covers the console,
        // while 640 × 360 is kept.
        QTest::newRow("recordada sobre la consola: al lado, de su tamaño")
            << una << unaDisponible << consolaIzquierda << QRect(100, 100, 640, 360) << false << 0
            << QRect(800, 0, 640, 360) << false;
        // The remembered frame is still good and is used as it is; only the full screen flag is
        // dropped, since it would hide the console.
        QTest::newRow("recordada a pantalla completa en la única: al lado, sin pantalla completa")
            << una << unaDisponible << consolaIzquierda << QRect(900, 400, 640, 360) << true << 0
            << QRect(900, 400, 640, 360) << false;
        QTest::newRow("recordada fuera de toda pantalla: no se usa")
            << una << unaDisponible << consolaIzquierda << QRect(5000, 5000, 640, 360) << false << 0
            << QRect(800, 0, 640, 360) << false;
        // The centre is at x = 1700 + 320 = 2020, past the edge at 1920, so the place is dropped
        // although a corner still shows. In the row that is pushed back into the screen the centre
        // is at 1820, inside.
        QTest::newRow("recordada con su centro fuera de la pantalla: no se usa")
            << una << unaDisponible << consolaIzquierda << QRect(1700, 900, 640, 360) << false << 0
            << QRect(800, 0, 640, 360) << false;
        QTest::newRow("recordada en una segunda pantalla que ya no está")
            << una << unaDisponible << consolaIzquierda << QRect(2000, 100, 900, 500) << true << 0
            << QRect(800, 0, 900, 500) << false;
        // The size is limited to what is free beside the console: 1920 - 800 = 1120 columns and
        // 1048 rows.
        QTest::newRow("recordada mayor que la pantalla") << una << unaDisponible << consolaIzquierda
                                                         << QRect(0, 0, 3000, 2000) << false << 0
                                                         << QRect(800, 0, 1120, 1048) << false;
        // The size is raised to 320 × 200 while the corner at 900,400 stays.
        QTest::newRow("recordada menor que el mínimo") << una << unaDisponible << consolaIzquierda
                                                       << QRect(900, 400, 100, 50) << false << 0
                                                       << QRect(900, 400, 320, 200) << false;
        // On a second screen the remembered choice outranks the default: the view stays a window
        // here instead of opening full screen.
        QTest::newRow("recordada en la segunda pantalla, sin pantalla completa")
            << dos << dosDisponibles << consolaIzquierda << QRect(2000, 100, 900, 500) << false << 1
            << QRect(2000, 100, 900, 500) << false;
        QTest::newRow("recordada en la segunda pantalla, a pantalla completa")
            << dos << dosDisponibles << consolaIzquierda << QRect(2000, 100, 900, 500) << true << 1
            << QRect(2000, 100, 900, 500) << true;
        // A place on the console's own screen gives way to the second screen. The size is kept and
        // centred there: 1920 + (1280 - 640) / 2 = 2240 and (1024 - 360) / 2 = 332.
        QTest::newRow("recordada junto a la consola, habiendo ya una segunda pantalla")
            << dos << dosDisponibles << consolaIzquierda << QRect(900, 400, 640, 360) << false << 1
            << QRect(2240, 332, 640, 360) << true;
    }

    void regla() {
        QFETCH(QList<QRect>, geometrias);
        QFETCH(QList<QRect>, disponibles);
        QFETCH(QRect, consola);
        QFETCH(QRect, antes);
        QFETCH(bool, antesCompleta);
        QFETCH(int, pantalla);
        QFETCH(QRect, marco);
        QFETCH(bool, completa);
        // The loop below indexes both lists with one counter, so a row with lists of unequal
        // length has to stop here.
        QCOMPARE(disponibles.size(), geometrias.size());
        std::vector<PantallaVista> pantallas;
        for (qsizetype i = 0; i < geometrias.size(); ++i) pantallas.push_back({geometrias[i], disponibles[i]});
        const std::optional<RecordadoVista> recordadoAntes =
            antes.isNull() ? std::nullopt : std::optional<RecordadoVista>(RecordadoVista{antes, antesCompleta});
        // The sizes go in without borders, so the frames in the table can be read directly as 1024
        // × 600.
        const ColocacionVista c = colocarVista(pantallas, consola, tamano, minimo, recordadoAntes);
        QCOMPARE(c.pantalla, pantalla);
        QVERIFY2(c.marco == marco, qPrintable(texto(c.marco) + QStringLiteral(" en lugar de ") + texto(marco)));
        QCOMPARE(c.pantallaCompleta, completa);
        // The test for -1 guards the index. The available area is used and not the full geometry,
        // so a frame under the panel would fail.
        if (pantalla >= 0) QVERIFY(disponibles[pantalla].contains(c.marco));  // wholly on its screen
    }

    // The window on this machine's one screen: beside the console, as the rule says.
    void alLadoDeLaConsola() {
        // The positions below only make sense on this one screen; a different setup is reported
        // here and not as a wrong place later.
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
        // Three cases of the rule on the real window: console at the left edge, towards the right,
        // and in between.
        for (const QPoint donde : {QPoint(0, 0), QPoint(1000, 300), QPoint(500, 200)}) {
            // init() is not enough inside the loop: the console of the previous pass ended with
            // its view open, and that stores the view's place.
            ajustes()->remove(QStringLiteral("VistaJugadores"));
            auto w = consolaEn(donde);
            TVistaJugadores* v = abrir(*w);
            QVERIFY(v != nullptr);
            QVERIFY(v->isVisible());
            QVERIFY(!v->isFullScreen());
            // The expected frame comes from the rule itself, whose numbers regla() checks, so this
            // test shows that the window passes it the right screens, frames and sizes.
            const ColocacionVista esperada = segunLaRegla(*w, std::nullopt);
            QVERIFY2(v->frameGeometry() == esperada.marco,
                     qPrintable(texto(v->frameGeometry()) + QStringLiteral(" en lugar de ") + texto(esperada.marco)));
            QVERIFY2(!v->frameGeometry().intersects(w->frameGeometry()), qPrintable(texto(v->frameGeometry())));
            QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(v->frameGeometry()));
            QCOMPARE(v->screen(), QGuiApplication::primaryScreen());
        }
    }

    // "Cerrar" and Escape close it, and it opens again where it was, as large.
    void cerrarEscYSuSitio() {
        auto w = consolaEn(QPoint(0, 0));
        TVistaJugadores* v = abrir(*w);
        QVERIFY(v != nullptr);
        auto* cerrar = hijo<QPushButton>(*v, "BotonCerrar");
        QVERIFY(cerrar != nullptr);
        QVERIFY(cerrar->isVisible());
        QAccessibleInterface* boton = accesible(cerrar);
        QCOMPARE(boton->text(QAccessible::Name), QStringLiteral("Cerrar"));
        QVERIFY(boton->actionInterface() != nullptr);
        boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!v->isVisible());  // the press clicks a moment later
        // The place is on disk as soon as the view closes, while the console is still running.
        QVERIFY2(enElDisco().contains(QStringLiteral("[VistaJugadores]")), qPrintable(enElDisco()));

        // Moved and made smaller by the user, then closed with Escape.
        QCOMPARE(abrir(*w), v);
        QVERIFY(v->isVisible());
        // resize() sets the size without the frame and move() sets the frame's corner. The frame
        // is therefore read back afterwards, and that is what the settings must hold.
        v->resize(700, 400);
        v->move(1100, 500);
        const QRect sitio = v->frameGeometry();
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QCOMPARE(recordado(), sitio);
        QCOMPARE(abrir(*w), v);
        // The same place comes back because the rule accepts it: clear of the console and wholly
        // inside the screen.
        QCOMPARE(v->frameGeometry(), sitio);

        // Escape in full screen leaves it; once more, closes; the place kept
        // is the one it had before full screen.
        QTest::keyClick(v, Qt::Key_F11);
        QVERIFY(v->isFullScreen());
        // The first Escape only leaves full screen, so the view must still be visible; closing
        // takes another.
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(v->isVisible());
        QVERIFY(!v->isFullScreen());
        QTest::keyClick(v, Qt::Key_F11);
        cerrar->click();  // "Cerrar" in full screen
        QVERIFY(!v->isVisible());
        // Closing from full screen stores the frame from before it. Storing the full screen
        // geometry would bring the view back as large as the screen.
        QCOMPARE(recordado(), sitio);
        QCOMPARE(abrir(*w), v);
        QVERIFY(!v->isFullScreen());  // never full screen over the console on its one screen
        QCOMPARE(v->frameGeometry(), sitio);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QVERIFY(w->isVisible());  // the console stays
    }

    // Between runs: another console reads the file; a console ended with the
    // view open keeps where it was too.
    void entreEjecuciones() {
        // Declared outside the block because the view goes away with its console, and the frame is
        // needed after that.
        QRect sitio;
        {
            auto w = consolaEn(QPoint(0, 0));
            TVistaJugadores* v = abrir(*w);
            QVERIFY(v != nullptr);
            v->resize(800, 450);
            v->move(1000, 560);
            sitio = v->frameGeometry();
        }  // the console ends with the view open
        QCOMPARE(recordado(), sitio);
        // In the console's settings in the user's data folder, on disk.
        QVERIFY(carpetaDatos().startsWith(QFile::decodeName(qgetenv("XDG_DATA_HOME"))));
        const QString disco = enElDisco();
        // Matched as one run of text: the group header, then five keys in alphabetical order with
        // nothing between them. The first two arguments are therefore height and width, ahead of x
        // and y.
        QVERIFY2(disco.contains(QStringLiteral("[VistaJugadores]\nalto=%1\nancho=%2\npantallaCompleta=false\nx=%3\ny=%4\n")
                                    .arg(sitio.height())
                                    .arg(sitio.width())
                                    .arg(sitio.x())
                                    .arg(sitio.y())),
                 qPrintable(disco));
        // A second console in the same process plays the later run; the first is already destroyed
        // and has left its data in the settings.
        auto w = consolaEn(QPoint(0, 0));
        TVistaJugadores* v = abrir(*w);
        QVERIFY(v != nullptr);
        QCOMPARE(v->frameGeometry(), sitio);
    }

    // A place that no longer lies on any screen, or over the console, or a
    // file edited by hand, is not used: the view opens beside the console.
    void sitioQueNoSirve_data() {
        QTest::addColumn<QRect>("antes");
        QTest::addColumn<bool>("suTamano");  // whether it keeps the remembered size (else the first one)
        // The place starts past the right edge at 1920. Its size is reasonable and is kept, as in
        // the table of regla().
        QTest::newRow("fuera de la pantalla") << QRect(2500, 100, 700, 400) << true;
        QTest::newRow("sobre la consola") << QRect(100, 100, 700, 400) << true;
        // Here neither place nor size is used, and the view opens with the size it has when
        // nothing is remembered.
        QTest::newRow("números que no son un sitio") << QRect(-2000000000, 5, 2000000000, 7) << false;
    }
    void sitioQueNoSirve() {
        QFETCH(QRect, antes);
        QFETCH(bool, suTamano);
        auto w = consolaEn(QPoint(0, 0));
        // Written after the console was built and still heeded, so the place is read when the view
        // opens. The flag is true in each row, and on a single screen it has to be ignored.
        recordar(antes, true);
        TVistaJugadores* v = abrir(*w);
        QVERIFY(v != nullptr);
        QVERIFY(!v->isFullScreen());
        QVERIFY2(!v->frameGeometry().intersects(w->frameGeometry()), qPrintable(texto(v->frameGeometry())));
        // A remembered size is that of the frame, while tamano leaves the frame out, so the two
        // branches measure the view differently.
        if (suTamano)
            QCOMPARE(v->frameGeometry().size(), antes.size());
        else
            QCOMPARE(v->size(), tamano);
        // QRect::right() is the last column inside, so the first free one is a step further: a
        // frame 800 wide at x = 0 has right() 799 and the view starts at 800. The top is 0, like
        // the console's.
        QCOMPARE(v->frameGeometry().topLeft(), QPoint(w->frameGeometry().right() + 1, 0));
    }
};

// Supplies main() with a QApplication, which the windows, the screens list and the accessibility
// calls need.
QTEST_MAIN(PruebaColocacionVista)
#include "test_colocacion_vista.moc"
