// The main window and its small windows as a game master at a real table meets
// them: an enemy panel too full to show at once, quick clicks on the attacker
// counts, the status bar, windows centred on the screen, and everything read
// through the accessibility interface as a screen reader reads it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <sys/stat.h>

#include "tests/ui/comun/principal_comun.h"
#include "ui/ventanas/about.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/ventanas/ventana_grupo.h"
#include "ui/ventanas/ventana_opciones.h"
#include "ui/ventanas/ventana_patrones.h"

using namespace principal_pruebas;

namespace {

// The fullest record a panel shows: the longest description, every counter.
TipoEnemigo enemigoLleno() {
    TipoEnemigo e = enemigo("Lancero Uruk-hai de la guardia", 120);  // 30 characters, the most
    e.escudo = 1;
    e.modificadores = -2147483647;
    e.bd = -2147483647;
    e.bo = -2147483647;
    e.asaltosAturdido = 2147483647;
    e.asaltosSinParar = 2147483647;
    e.asaltosDebeParar = 2147483647;
    e.hemorragia = 2147483647;
    e.muereEn = 2147483647;
    return e;
}

void rueda(QWidget* w, int muescas) {
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent evento(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120 * muescas), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &evento);
}

void raton(QWidget* w, QEvent::Type tipo, Qt::MouseButton boton) {
    const QPointF punto(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent evento(tipo, punto, w->mapToGlobal(punto), boton,
                       tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(boton), Qt::NoModifier);
    QCoreApplication::sendEvent(w, &evento);
}

QString nombreAccesible(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i != nullptr ? i->text(QAccessible::Name) : QStringLiteral("<sin interfaz>");
}

// Runs the accessibility action (press or toggle) a screen reader offers for `o`.
bool accionAccesible(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (i == nullptr || i->actionInterface() == nullptr) return false;
    const QStringList acciones = i->actionInterface()->actionNames();
    if (acciones.isEmpty()) return false;
    i->actionInterface()->doAction(acciones.first());
    QCoreApplication::processEvents();
    return true;
}

}  // namespace

class PruebaMesa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Dialogos::setModoPrueba(true); }

    // ---- The enemy panel ----

    void panelLlenoSeDesplaza() {
        TInterfazPrincipal w(proveedorPrueba());
        w.grupo()[1] = enemigoLleno();
        w.grupo()[2] = orcoDelPanel();
        w.mostrarGrupo();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* p = hijo<PanelTexto>(w, "PanelEnemigo1");
        QCOMPARE(p->geometry(), QRect(3, 16, 98, 153));
        QCOMPARE(p->focusPolicy(), Qt::NoFocus);
        const QStringList lineas = p->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lineas.size(), 12);
        QVERIFY(lineas.last().startsWith(QLatin1String("Muere en ")));
        QCOMPARE(p->toolTip(), p->toPlainText());

        // It does not fit: the bar shows, the last line lies below the panel.
        QVERIFY(p->barra()->isVisible());
        QCOMPARE(p->barra()->focusPolicy(), Qt::NoFocus);
        const int ultima = static_cast<int>(lineas.size()) - 1;
        QVERIFY(p->rectLinea(ultima).bottom() > p->zonaTexto().bottom());
        QVERIFY(p->zonaTexto().right() < p->barra()->geometry().left());
        QVERIFY(p->rect().contains(p->barra()->geometry()));

        // The wheel brings the last line, "Muere en n asaltos", into sight.
        rueda(p, 1);
        QVERIFY(p->barra()->value() > 0);
        rueda(p, 20);
        QCOMPARE(p->barra()->value(), p->barra()->maximum());
        QVERIFY(p->zonaTexto().contains(p->rectLinea(ultima)));
        QVERIFY(p->zonaTexto().contains(p->rectLinea(ultima - 1)));
        QVERIFY(!p->zonaTexto().contains(p->rectLinea(0)));
        rueda(p, -20);
        QCOMPARE(p->barra()->value(), 0);
        QCOMPARE(p->rectLinea(0).top(), p->zonaTexto().top());

        // A panel whose lines fit has no bar and does not move.
        auto* corto = hijo<PanelTexto>(w, "PanelEnemigo2");
        QVERIFY(!corto->barra()->isVisible());
        rueda(corto, 3);
        QCOMPARE(corto->rectLinea(0).top(), corto->zonaTexto().top());
        QVERIFY(corto->zonaTexto().contains(corto->rectLinea(static_cast<int>(corto->toPlainText().count(QLatin1Char('\n'))))));

        // The enemy dies: two lines, the bar goes, the text starts at the top.
        rueda(p, 20);
        w.grupo()[1].pv = 0;
        w.mostrarEnemigo(1);
        QCOMPARE(p->toPlainText(), QStringLiteral("Lancero Uruk-hai de la guardia\nEnemigo Muerto"));
        QVERIFY(!p->barra()->isVisible());
        QCOMPARE(p->rectLinea(0).top(), p->zonaTexto().top());
        QCOMPARE(p->toolTip(), p->toPlainText());
    }

    // ---- Attacker counts ----

    void cadaPulsacionCuenta() {
        TInterfazPrincipal w(proveedorPrueba());
        w.grupo()[2] = orcoDelPanel();
        w.mostrarGrupo();
        w.setOpcionBD(1);
        w.mostrarBotonesAtacantes(true);
        w.show();
        auto* boton = hijo<QAbstractButton>(w, "name2");
        // Two quick clicks: press, release, double-click, release.
        auto dosClics = [&](Qt::MouseButton b) {
            raton(boton, QEvent::MouseButtonPress, b);
            raton(boton, QEvent::MouseButtonRelease, b);
            raton(boton, QEvent::MouseButtonDblClick, b);
            raton(boton, QEvent::MouseButtonRelease, b);
        };
        dosClics(Qt::LeftButton);
        QCOMPARE(boton->text(), QStringLiteral("2"));
        dosClics(Qt::LeftButton);
        QCOMPARE(boton->text(), QStringLiteral("4"));
        QCOMPARE(w.estado().atacantes[1], 4);
        dosClics(Qt::RightButton);
        QCOMPARE(boton->text(), QStringLiteral("2"));
        dosClics(Qt::RightButton);
        dosClics(Qt::RightButton);
        QCOMPARE(boton->text(), QStringLiteral("0"));
        // The count is what a screen reader reads too.
        dosClics(Qt::LeftButton);
        QCOMPARE(nombreAccesible(boton), QStringLiteral("Atacantes del enemigo 2: 2"));
    }

    // ---- Status bar and windows ----

    void barraDeEstado() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStatusBar* barra = w.statusBar();
        QCOMPARE(barra->height(), 18);
        QVERIFY(!barra->isSizeGripEnabled());
        QCOMPARE(barra->geometry().top(), w.centralWidget()->geometry().top() + 511);
        const QList<QLabel*> paneles = barra->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(paneles.size(), 3);
        QCOMPARE(barra->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);

        // A screen reader reads each panel's text as it stands.
        const QString textos0[] = {QStringLiteral("  No se ha abierto ningún grupo"),
                                   QStringLiteral("  Asalto de combate número 1"),
                                   QStringLiteral("  Asalto de combate número 2")};
        QCOMPARE(nombreAccesible(hijo<QLabel>(w, "BarraEstado0")), textos0[0]);
        w.grupo()[1] = orcoDelPanel();
        w.mostrarGrupo();
        QCOMPARE(nombreAccesible(hijo<QLabel>(w, "BarraEstado0")), textos0[1]);
        w.BotonEndAsaltoClick();
        QCOMPARE(nombreAccesible(hijo<QLabel>(w, "BarraEstado0")), textos0[2]);
        QCOMPARE(nombreAccesible(hijo<QLabel>(w, "BarraEstado1")), QStringLiteral("Quelvard Console v0.7"));
        QCOMPARE(nombreAccesible(hijo<QLabel>(w, "BarraEstado2")), QStringLiteral("By Tobbel"));
    }

    void ventanasCentradasEnLaPantalla() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint centroPantalla = w.screen()->availableGeometry().center();
        // The main window away from the middle, so "over the main window" differs.
        w.move(centroPantalla.x() - w.width() / 2 + 150, centroPantalla.y() - w.height() / 2 + 100);
        QCoreApplication::processEvents();
        QVERIFY((w.geometry().center() - centroPantalla).manhattanLength() > 100);

        struct Caso {
            const char* nombre;
            std::function<void()> abrir;
        };
        const Caso casos[] = {
            {"salir", [&] { w.diagSalir()->exec(); }},
            {"opciones", [&] { w.Archivo_OpcionesClick(); }},
            {"acerca", [&] { w.Ayuda_SobreClick(); }},
        };
        for (const Caso& c : casos) {
            for (int vez = 0; vez < 2; ++vez) {  // every time it opens, not only the first
                QPoint centro;
                Qt::WindowFlags nativas;
                AlAbrirse al([&](QWidget* v) {
                    centro = v->geometry().center();
                    if (v->windowHandle() != nullptr) nativas = v->windowHandle()->flags();
                });
                c.abrir();
                QVERIFY2(al.abierta(), c.nombre);
                // Within the frame's few pixels, which the title bar adds above.
                QVERIFY2((centro - centroPantalla).manhattanLength() <= 6,
                         qPrintable(QStringLiteral("%1: (%2, %3) en vez de (%4, %5)")
                                        .arg(QLatin1String(c.nombre))
                                        .arg(centro.x())
                                        .arg(centro.y())
                                        .arg(centroPantalla.x())
                                        .arg(centroPantalla.y())));
                if (QLatin1String(c.nombre) == QLatin1String("opciones")) {
                    // No window menu and no close box in the title bar; the minimize box stays.
                    QVERIFY(!(nativas & Qt::WindowSystemMenuHint));
                    QVERIFY(!(nativas & Qt::WindowCloseButtonHint));
                    QVERIFY(nativas & Qt::WindowMinimizeButtonHint);
                }
            }
        }
    }

    // ---- The wizard's and the editor's lists ----

    void listasJuntoASusRotulos() {
        TVentanaGrupo asistente;
        TVentanaPatrones editor([] {});
        for (QWidget* ventana : {static_cast<QWidget*>(&asistente), static_cast<QWidget*>(&editor)}) {
            const struct {
                const char* rotulo;
                const char* lista;
                const char* texto;
            } pares[] = {{"Label5", "ComboArmaPrinc", "Arma principal :"}, {"Label1", "ComboArmaSec", "Arma secundaria :"}};
            for (const auto& par : pares) {
                auto* rotulo = hijo<QLabel>(*ventana, QLatin1String(par.rotulo));
                auto* lista = hijo<QComboBox>(*ventana, QLatin1String(par.lista));
                QVERIFY(rotulo != nullptr && lista != nullptr);
                QCOMPARE(rotulo->text(), QString::fromUtf8(par.texto));
                // The colon is not covered: the text ends left of the list, which
                // still ends where the layout puts it, before "BO :".
                const int finTexto = rotulo->x() + rotulo->fontMetrics().horizontalAdvance(rotulo->text());
                QVERIFY2(finTexto < lista->x(), par.texto);
                QCOMPARE(lista->geometry().right(), 103 + 112 - 1);
                QCOMPARE(rotulo->buddy(), lista);
                // A screen reader finds the list's label.
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(lista);
                QVERIFY(i != nullptr);
                bool conRotulo = false;
                for (const auto& r : i->relations(QAccessible::Label))
                    conRotulo = conRotulo || r.first->text(QAccessible::Name) == QString::fromUtf8(par.texto);
                QVERIFY2(conRotulo || i->text(QAccessible::Name) == QString::fromUtf8(par.texto), par.texto);
            }
        }
    }

    void paginaDelAsistenteAccesible() {
        TVentanaGrupo asistente;
        asistente.setNumPNJs(3);
        asistente.show();
        auto* caja = hijo<QGroupBox>(asistente, "GroupBox1");
        QCOMPARE(caja->title(), QStringLiteral("PNJ´s número 1 de 3"));
        QCOMPARE(nombreAccesible(caja), QStringLiteral("PNJ´s número 1 de 3"));
        hijo<QLineEdit>(asistente, "Raza")->setText(QStringLiteral("Orco"));
        hijo<QAbstractButton>(asistente, "BotonSiguiente")->click();
        QCOMPARE(nombreAccesible(caja), caja->title());
        QCOMPARE(caja->title(), QStringLiteral("PNJ`s número 2 de 3"));
        asistente.hide();
    }

    // ---- Files that are not plain files ----

    // A pipe chosen as a group file: refused at once with a clear message; the
    // console neither hangs nor changes the group.
    void tuberiaComoArchivoDeGrupo() {
        Carpeta carpeta;
        const QString tuberia = carpeta.ruta(QStringLiteral("grupo.pnj"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0666) == 0);
        TInterfazPrincipal w(proveedorPrueba());
        w.grupo()[1] = orcoDelPanel();
        w.mostrarGrupo();
        const QString esperado = QStringLiteral(
            "Quelvard Console|Error de entrada/salida: \"%1\" es una tubería (FIFO), no un archivo normal; no se ha "
            "leído ni escrito nada.").arg(tuberia);
        Dialogos::mensajesMostrados();

        Dialogos::setSiguienteArchivo(tuberia);
        DISPARAR(w, "Archivo_AbrirGrupo");
        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{esperado});
        QVERIFY(panel(w, 1).startsWith(QLatin1String("Orco Nivel 3\nPV: 12")));

        Dialogos::setSiguienteArchivo(tuberia);
        DISPARAR(w, "Archivo_GuardarGrupo");
        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{esperado});
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        QVERIFY(QFileInfo(tuberia).exists() && !QFileInfo(tuberia).isFile());
    }

    // ---- Selection through the accessibility interface ----

    void seleccionPorAccesibilidad() {
        TInterfazPrincipal w(proveedorPrueba());
        TipoEnemigo aturdido = orcoDelPanel();
        aturdido.asaltosAturdido = 2;
        aturdido.ultimoCritico.asignar("Golpe en la cabeza");
        w.grupo()[3] = aturdido;
        w.grupo()[4] = enemigo("Lobo", 20);
        w.mostrarGrupo();
        w.show();
        auto* ultimo = hijo<QTextEdit>(w, "EditUltimoCritico");
        auto* casillaAturdido = hijo<QAbstractButton>(w, "BoxAturdido");

        QVERIFY(accionAccesible(hijo<QToolButton>(w, "BotonEnemigo3")));
        QCOMPARE(w.enemigoSeleccionado(), 3);
        QCOMPARE(ultimo->toPlainText(), QStringLiteral("Golpe en la cabeza"));
        QVERIFY(casillaAturdido->isChecked());

        QVERIFY(accionAccesible(hijo<QToolButton>(w, "BotonEnemigo4")));
        QCOMPARE(w.enemigoSeleccionado(), 4);
        QCOMPARE(ultimo->toPlainText(), QString());
        QVERIFY(!casillaAturdido->isChecked());

        // An armour type: the enemy is no longer the target.
        QVERIFY(accionAccesible(hijo<QToolButton>(w, "BotonTA7")));
        QCOMPARE(w.enemigoSeleccionado(), 0);
        QVERIFY(hijo<QAbstractButton>(w, "BotonTA7")->isChecked());
        // The action on the button already down leaves it down.
        QVERIFY(accionAccesible(hijo<QToolButton>(w, "BotonTA7")));
        QVERIFY(hijo<QAbstractButton>(w, "BotonTA7")->isChecked());
    }
};

QTEST_MAIN(PruebaMesa)
#include "test_mesa.moc"
