// The small windows of the main window: the exit question, the numeric
// prompt, the options window, the about box, and the online manual.
#include <QButtonGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "tests/ui/comun/principal_comun.h"
#include "ui/ventanas/about.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/ventanas/ventana_opciones.h"

using namespace principal_pruebas;

// The tests build real dialogs and work them with clicks and keys. A modal dialog blocks in
// exec(), so the presses are handed over beforehand as a callback that acts on the open window.
// The tests share two global hooks: the web opener, redirected into abiertas, and the messages
// kept by Dialogos.
class PruebaDialogos : public QObject {
    Q_OBJECT

    QList<QUrl> abiertas;

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        setAbridorWeb([this](const QUrl& direccion) { abiertas << direccion; });
    }
    // The recording function holds a pointer to this object, so an empty one replaces it before
    // the object goes away.
    void cleanupTestCase() { setAbridorWeb({}); }
    // Qt runs this before every test function and data row, so the list of opened addresses starts
    // empty. The call on Dialogos is made for its effect alone: reading the messages also empties
    // them.
    void init() {
        abiertas.clear();
        Dialogos::mensajesMostrados();
    }

    // accion is the object name of a button, or one of the words Intro, Esc and cerrar, which
    // preguntaDeSalida turns into a key press or a close request. The answers are cast to int
    // because exec() returns an int.
    void preguntaDeSalida_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("resultado");
        QTest::newRow("Sí") << "OKBtn" << int(TDiagSalir::Si);
        QTest::newRow("No") << "NoBtn" << int(TDiagSalir::No);
        QTest::newRow("Cancelar") << "CancelBtn" << int(TDiagSalir::Cancelar);
        QTest::newRow("Intro") << "Intro" << int(TDiagSalir::Si);
        QTest::newRow("Esc") << "Esc" << int(TDiagSalir::Cancelar);
        QTest::newRow("cerrar la ventana") << "cerrar" << int(TDiagSalir::Cancelar);
    }
    void preguntaDeSalida() {
        QFETCH(QString, accion);
        QFETCH(int, resultado);
        TDiagSalir d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Quelvard Console"));
        QCOMPARE(d.size(), QSize(313, 116));
        QCOMPARE(hijo<QLabel>(d, "Label1")->text(), QStringLiteral("¿Desea Guardar los cambios realizados antes de salir?"));
        // The buttons are 75 wide and start 80 apart (47, 127, 207), which leaves 5 pixels between
        // neighbours.
        const struct { const char* nombre; const char* texto; int x; } botones[] = {
            {"OKBtn", "Sí", 47}, {"NoBtn", "No", 127}, {"CancelBtn", "Cancelar", 207}};
        for (const auto& b : botones) {
            auto* boton = hijo<QPushButton>(d, QLatin1String(b.nombre));
            QVERIFY(boton != nullptr);
            QCOMPARE(boton->text(), QString::fromUtf8(b.texto));
            QCOMPARE(boton->geometry(), QRect(b.x, 84, 75, 25));
        }
        // The Intro row depends on this: Return in a dialog presses its default button, here the
        // one that answers Si.
        QVERIFY(hijo<QPushButton>(d, "OKBtn")->isDefault());
        AlAbrirse al([&](QWidget* v) {
            if (accion == QLatin1String("Intro"))
                QTest::keyClick(v, Qt::Key_Return);
            else if (accion == QLatin1String("Esc"))
                QTest::keyClick(v, Qt::Key_Escape);
            else if (accion == QLatin1String("cerrar"))
                v->close();
            else
                hijo<QAbstractButton>(*v, accion)->click();
        });
        QCOMPARE(d.exec(), resultado);
        QVERIFY(al.abierta());
    }

    // Text that is no whole number counts as 0: nothing typed, a lone sign, and also 3,5, which is
    // neither cut to 3 nor rounded to 4.
    void prompt_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("valor");
        QTest::newRow("número") << "42" << 42;
        QTest::newRow("negativo") << "-15" << -15;
        QTest::newRow("vacío") << "" << 0;
        QTest::newRow("solo un signo") << "-" << 0;
        QTest::newRow("decimal") << "3,5" << 0;
    }
    void prompt() {
        QFETCH(QString, tecleado);
        QFETCH(int, valor);
        TDiagPrompt p;
        QCOMPARE(p.windowTitle(), QStringLiteral("Quelvard Console"));
        QCOMPARE(p.size(), QSize(313, 163));
        QCOMPARE(hijo<QPushButton>(p, "OKBtn")->text(), QStringLiteral("OK"));
        QCOMPARE(hijo<QPushButton>(p, "CancelBtn")->text(), QStringLiteral("Cancel"));
        QVERIFY(hijo<CampoNumerico>(p, "EditCantidad")->sinLimites());
        QList<QPair<QString, int>> aplicados;
        // The prompt reports through this callback, giving the field name set with setCampo and
        // the number it read.
        p.alAceptar = [&](const QString& campo, std::int32_t v) { aplicados << qMakePair(campo, int(v)); };
        p.setCampo(QStringLiteral("BD"));
        p.setPregunta(QStringLiteral("Introduce la BD del Enemigo :"));
        // Shown twice: the field starts at 0 every time, whatever was typed before.
        for (int vez = 0; vez < 2; ++vez) {
            // Stored here and compared after exec(): a QCOMPARE that fails inside the callback
            // would leave the callback, not the test.
            QString inicial;
            AlAbrirse al([&](QWidget* v) {
                auto* campo = hijo<CampoNumerico>(*v, "EditCantidad");
                inicial = campo->text();
                // The 0 already in the field has to go first, or the typed digits would join it.
                // In the empty row nothing is typed afterwards and Return meets a blank field.
                campo->selectAll();
                QTest::keyClick(campo, Qt::Key_Delete);
                teclear(campo, tecleado);
                QTest::keyClick(campo, Qt::Key_Return);
            });
            QCOMPARE(p.exec(), int(QDialog::Accepted));
            QVERIFY(al.activa());
            QCOMPARE(inicial, QStringLiteral("0"));
        }
        QCOMPARE(aplicados.size(), 2);
        QCOMPARE(aplicados[0], qMakePair(QStringLiteral("BD"), valor));
        QCOMPARE(p.getPregunta(), QStringLiteral("Introduce la BD del Enemigo :"));
    }

    void opciones() {
        TInterfazPrincipal w(proveedorPrueba());
        // The dialog is taken from the main window because the choice made in it is read back
        // there with getOpcionBD.
        TVentanaOpciones* o = w.ventanaOpciones();
        QCOMPARE(o->windowTitle(), QStringLiteral("Quelvard Console - Opciones de BD"));
        QCOMPARE(o->size(), QSize(329, 153));
        QVERIFY(!(o->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(o->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(hijo<QRadioButton>(*o, "RadioDividirBD0")->text(), QStringLiteral("Aplicar toda la BD al primer atacante"));
        QCOMPARE(hijo<QRadioButton>(*o, "RadioDividirBD1")->text(),
                 QStringLiteral("Asignar atacantes y dividir la BD en partes iguales"));
        QCOMPARE(hijo<QLabel>(*o, "Label1")->text(),
                 QStringLiteral("Nota: Los cambios se aplicarán a partir del siguiente asalto."));
        // Only its buttons leave it: Esc and a close request do nothing.
        bool sigue = false;
        AlAbrirse al([&](QWidget* v) {
            hijo<QRadioButton>(*v, "RadioDividirBD1")->setChecked(true);
            QTest::keyClick(v, Qt::Key_Escape);
            v->close();
            // Read before the accept button is clicked, because after that click the window is
            // hidden in any case.
            sigue = v->isVisible();
            hijo<QAbstractButton>(*v, "BotonAceptar")->click();
        });
        QCOMPARE(o->exec(), int(QDialog::Accepted));
        QVERIFY(sigue);
        QCOMPARE(w.getOpcionBD(), 1);
    }

    void acercaDe() {
        TInterfazPrincipal w(proveedorPrueba());
        TAboutBox* a = w.aboutBox();
        QCOMPARE(a->windowTitle(), QStringLiteral("Quelvard Console - Acerca de..."));
        QCOMPARE(a->size(), QSize(378, 243));
        QCOMPARE(hijo<QLabel>(*a, "Version")->text(), QStringLiteral("Versión v0.7"));
        QCOMPARE(hijo<QLabel>(*a, "ProductName")->text(), QStringLiteral("Quelvard Console"));
        QCOMPARE(hijo<QLabel>(*a, "Label1")->text(), QStringLiteral("Tobbel"));
        // The version is what follows the program name, cut short: 1.23456 becomes 1.234. A text
        // without that name leaves nothing behind the label and its trailing space.
        QCOMPARE(TAboutBox::textoVersion(QStringLiteral("Quelvard Console 1.23456")), QStringLiteral("Versión 1.234"));
        QCOMPARE(TAboutBox::textoVersion(QStringLiteral("Otro programa")), QStringLiteral("Versión "));

        const QStringList nota = hijo<QTextEdit>(*a, "RichEdit1")->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(nota.size(), 7);
        QCOMPARE(nota[0], QStringLiteral("- Por razones de aburrimiento, en algunas tablas puede haber "));
        QCOMPARE(nota[1], QStringLiteral("  variaciones de hasta 2 puntos de vida con respecto a las originales. "));
        QCOMPARE(nota[2], QStringLiteral("  No creo que 2 puntos de vida sean preocupantes,  ¿no?"));
        QCOMPARE(nota[3], QString());
        QVERIFY(nota[4].startsWith(QLatin1String("- ")));
        const QString segundo = nota.mid(4).join(QLatin1Char(' '));
        QVERIFY(segundo.contains(QLatin1String("Lanza")) && segundo.contains(QLatin1String("Garrote")));

        auto* direccion = hijo<QLabel>(*a, "Copyright");
        auto* icono = hijo<QLabel>(*a, "ProgramIcon");
        QCOMPARE(direccion->text(), QString::fromLatin1(paginaWeb));
        QVERIFY(direccion->font().underline());
        // The hand cursor appears in answer to a mouse move. The event is built by hand and sent
        // straight to the label, so the real pointer plays no part, and this one move must change
        // the icon's cursor too.
        QVERIFY(direccion->cursor().shape() != Qt::PointingHandCursor);
        QMouseEvent movimiento(QEvent::MouseMove, QPointF(3, 3), direccion->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(direccion, &movimiento);
        QCOMPARE(direccion->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(icono->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(direccion, Qt::LeftButton);
        QTest::mouseClick(icono, Qt::LeftButton);
        QCOMPARE(abiertas, QList<QUrl>({QUrl(QStringLiteral("https://quelvard-console.example.org/")),
                                        QUrl(QStringLiteral("https://quelvard-console.example.org/"))}));
    }

    void ayudaEnInternet() {
        TInterfazPrincipal w(proveedorPrueba());
        DISPARAR(w, "Ayuda_AyudadeQuelvardConsole");
        // The menu entry goes through the same opener as the about box, but asks for the manual
        // page, and does so once.
        QCOMPARE(abiertas, QList<QUrl>({QUrl(QStringLiteral("https://quelvard-console.example.org/Manual.htm"))}));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }
};

QTEST_MAIN(PruebaDialogos)
#include "test_dialogos_principal.moc"
