// The number dialog and the group creation wizard, driven through their controls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

#include "files/archivo_grupo.h"
#include "tests/ui/comun/test_ventana_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/dialogo_grupo.h"
#include "ui/base/dialogos.h"
#include "ui/ventanas/ventana_grupo.h"

using namespace quelvard;
using namespace pruebas;

namespace {

// What one wizard page is given in a case.
struct Pnj {
    // Cases fill this struct by position, as in Pnj{"Orco", "3", "15", "4", 19, ...}, so adding or
    // reordering a field here shifts the values in those initialisers. Numbers are kept as text
    // because they are typed into the controls, which lets a case hold an out-of-range or negative
    // value.
    QString raza;
    QString nivel;
    // Hit points and TA default to 1 because that is the lower limit of both fields; a default of
    // 0 would be corrected by the control.
    QString pv = QStringLiteral("1");
    QString ta = QStringLiteral("1");
    // This is the position in the combo box, not the code that ends up in the file: position 19 is
    // stored as 16, and position 14 as 5.
    int armaPrinc = 0;
    QString boPrinc = QStringLiteral("0");
    int armaSec = 0;
    QString boSec = QStringLiteral("0");
    QString bd = QStringLiteral("0");
    QString bdFija = QStringLiteral("0");
    bool escudo = false;
    bool gc = false;
    bool aturdible = true;
    bool hemorragias = true;
};

// Owns one wizard window and reaches its controls by object name, as a user would reach them on
// screen. The window outlives reject() and close(), so a case can call mostrar() again on the same
// object to test a second run.
class Asistente {
public:
    Asistente() : ventana(std::make_unique<TVentanaGrupo>()) {}

    // findChild gives null when either the name or the type does not match, and the callers use
    // the result directly. Renaming a control in the window therefore means changing the string
    // here in the tests too.
    template <class T>
    T* control(const char* nombre) const {
        return ventana->findChild<T*>(QString::fromLatin1(nombre));
    }
    QLineEdit* raza() const { return control<QLineEdit>("Raza"); }
    CampoNumerico* campo(const char* nombre) const { return control<CampoNumerico>(nombre); }
    QPushButton* boton(const char* nombre) const { return control<QPushButton>(nombre); }
    // The group box title carries the page counter, so the cases read it to learn which page the
    // wizard is on.
    QString titulo() const { return control<QGroupBox>("GroupBox1")->title(); }

    // Shown as the number dialog shows it, but without blocking the test.
    void mostrar(int numPNJs) {
        // The count is set before the window is shown because this call also starts a new run: it
        // returns to page 1 and blanks the race even if an earlier run was abandoned.
        ventana->setNumPNJs(numPNJs);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }

    // Fills the page on screen; Enter in the level field then moves on.
    void rellenar(const Pnj& p) {
        // Only the controls change here. The wizard stores the page when it moves forward, so a
        // page that is filled and then left with "Anterior PNJ's" is lost.
        escribir(raza(), p.raza);
        escribir(campo("EditNivel"), p.nivel);
        escribir(campo("EditPV"), p.pv);
        escribir(campo("EditTA"), p.ta);
        control<QComboBox>("ComboArmaPrinc")->setCurrentIndex(p.armaPrinc);
        escribir(campo("EditBOprinc"), p.boPrinc);
        control<QComboBox>("ComboArmaSec")->setCurrentIndex(p.armaSec);
        escribir(campo("EditBOsec"), p.boSec);
        escribir(campo("EditBD"), p.bd);
        escribir(campo("EditBDFija"), p.bdFija);
        control<QCheckBox>("BoxEscudo")->setChecked(p.escudo);
        control<QCheckBox>("BoxGC")->setChecked(p.gc);
        control<QCheckBox>("BoxAturdible")->setChecked(p.aturdible);
        control<QCheckBox>("BoxHemorragias")->setChecked(p.hemorragias);
    }
    // Starts at whatever page is on screen and moves forward once per element. When the last
    // element lands on the last page, the wizard stays there and enables "Terminar": three
    // elements entered from page 1 of 3 reach that finished state.
    void entrar(const QList<Pnj>& pnjs) {
        for (const Pnj& p : pnjs) {
            rellenar(p);
            intro(campo("EditNivel"));
        }
    }

    std::unique_ptr<TVentanaGrupo> ventana;
};

// leerArchivoGrupo yields something that tests true on failure, hence the negation. The group is
// zeroed first, so non-zero values seen by a case come from the file; callers check ok before
// looking at the fields.
TipoGrupo leerGrupo(const QString& ruta, bool* ok) {
    TipoGrupo g{};
    *ok = !leerArchivoGrupo(aRuta(ruta), g);
    return g;
}

}  // namespace

// Qt Test runs each private slot as a case, and a slot ending in _data supplies the rows for the
// slot of the same name. Each case builds its own window, so only the state held by Dialogos
// passes from one case to the next.
class PruebaVentanaGrupo : public QObject {
    Q_OBJECT

private slots:
    // The cases rely on this mode to answer the save dialog with the value given to
    // setSiguienteArchivo and to collect messages instead of blocking on them.
    void initTestCase() { Dialogos::setModoPrueba(true); }
    // Runs before every case. The result is dropped on purpose: the call is made to empty the
    // list, so that a message from an earlier case is not counted in this one.
    void init() { Dialogos::mensajesMostrados(); }

    void disposicionInicial() {
        TVentanaGrupo w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Quelvard Console - Creación de Grupos de PNJ's"));
        QCOMPARE(w.size(), QSize(410, 321));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("CheckAbrirGrupo"))->isChecked());
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("BotonTerminar"))->isEnabled());
        const auto* pv = w.findChild<CampoNumerico*>(QStringLiteral("EditPV"));
        QCOMPARE(pv->minimo(), 1);
        QCOMPARE(pv->maximo(), 2000);
        const auto* ta = w.findChild<CampoNumerico*>(QStringLiteral("EditTA"));
        QCOMPARE(ta->minimo(), 1);
        QCOMPARE(ta->maximo(), 20);
        QVERIFY(w.findChild<CampoNumerico*>(QStringLiteral("EditBD"))->sinLimites());
        const auto* arma = w.findChild<QComboBox*>(QStringLiteral("ComboArmaPrinc"));
        // Twenty entries give positions 0 to 19, so the 19 used in ejemploTresPnjs is the last
        // one.
        QCOMPARE(arma->count(), 20);
        QCOMPARE(arma->itemText(6), QStringLiteral("Bastón/Cayado"));
        // The search is recursive and also returns widgets that Qt creates inside its own
        // controls. Those have no name or one starting with "qt_", and are skipped because the
        // window does not label them.
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }
    }

    // Orco, Orco and Troll with levels 3, 3 and 12, saved and reopened.
    void ejemploTresPnjs() {
        CarpetaDeTrabajo carpeta;
        Asistente a;
        QStringList abiertos;
        a.ventana->alAbrirGrupo = [&](const QString& ruta) { abiertos << ruta; };
        a.mostrar(3);
        // The accent after PNJ depends on how the page was reached: setNumPNJs writes "´", while
        // moving between pages writes "`". Going back to page 1 therefore shows "PNJ`s número 1 de
        // 3", and the expected texts must keep the exact character.
        QCOMPARE(a.titulo(), QStringLiteral("PNJ´s número 1 de 3"));

        Pnj orco{QStringLiteral("Orco"), QStringLiteral("3"), QStringLiteral("15"), QStringLiteral("4"), 19,
                 QStringLiteral("40"), 14, QStringLiteral("-5"), QStringLiteral("10"), QStringLiteral("5"), true};
        a.entrar({orco});
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 2 de 3"));
        QCOMPARE(a.raza()->text(), QString());  // a page not stored yet shows the placeholder
        a.entrar({orco});
        Pnj troll{QStringLiteral("Troll"), QStringLiteral("12"), QStringLiteral("90"), QStringLiteral("11"), 13,
                  QStringLiteral("75")};
        troll.gc = true;
        troll.aturdible = false;
        a.entrar({troll});

        // The last page stays on screen; only "Terminar" works now.
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 3 de 3"));
        QCOMPARE(a.raza()->text(), QStringLiteral("Troll"));
        QVERIFY(a.boton("BotonTerminar")->isEnabled() && a.boton("BotonTerminar")->isDefault());
        QVERIFY(!a.boton("BotonSiguiente")->isEnabled() && !a.boton("BotonSiguiente")->isDefault());

        const QString ruta = carpeta.ruta(QStringLiteral("tres.pnj"));
        // The answer has to be in place before "Terminar" runs, since saving asks for the file
        // name at once.
        Dialogos::setSiguienteArchivo(ruta);
        intro(a.campo("EditBD"));  // Enter now runs "Terminar"
        QVERIFY(!a.ventana->isVisible());
        QCOMPARE(a.ventana->result(), int(QDialog::Accepted));
        QCOMPARE(abiertos, QStringList{ruta});
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());

        // A group of one gives the same size (see sinAbrirGrupoNoSeAvisa), because unused slots
        // are written as well.
        QCOMPARE(contenido(ruta).size(), 3640);
        bool ok = false;
        const TipoGrupo g = leerGrupo(ruta, &ok);
        QVERIFY(ok);
        // The level is joined to the race when the group is saved: "Orco" with level 3 becomes
        // "Orco Nivel 3". Until then the group in memory holds just the race.
        const char* descripciones[] = {"Orco Nivel 3", "Orco Nivel 3", "Troll Nivel 12"};
        // Slots are numbered from 1, while the array of expected texts starts at 0.
        for (int k = 1; k <= 3; ++k) {
            const TipoEnemigo& e = g[k];
            QCOMPARE(e.descripcion.cadena(), std::string(descripciones[k - 1]));
            QCOMPARE(e.vivo, Bandera{1});
            // The values used in play start as copies of the ones entered: for the first Orco, pv
            // and pvMax are both 15, and bo takes the main weapon's 40, not the secondary weapon's
            // -5.
            QCOMPARE(e.pvMax, e.pv);
            QCOMPARE(e.bo, e.boPrinc);
            QCOMPARE(e.bdAtaque, e.bd);
            QCOMPARE(e.armaActual, e.armaPrinc);
            QCOMPARE(e.muereEn, -1);
            QCOMPARE(e.ultimoCritico.longitud, std::uint8_t{0});
        }
        QCOMPARE(g[1].pv, 15);
        QCOMPARE(g[1].ta, 4);
        QCOMPARE(int(g[1].armaPrinc), 16);  // list position 19, "Maza"
        QCOMPARE(int(g[1].armaSec), 5);     // list position 14, "Garrote"
        QCOMPARE(g[1].boPrinc, 40);
        QCOMPARE(g[1].boSec, -5);
        QCOMPARE(g[1].bd, 10);
        QCOMPARE(g[1].bdFija, 5);
        QCOMPARE(g[1].escudo, Bandera{1});
        QCOMPARE(g[3].pv, 90);
        QCOMPARE(g[3].ta, 11);
        QCOMPARE(int(g[3].armaPrinc), 4);  // list position 13, "Espada a 2 Manos"
        QCOMPARE(g[3].criticosGC, Bandera{1});
        QCOMPARE(g[3].aturdible, Bandera{0});
        QCOMPARE(g[3].sufreHemorragias, Bandera{1});
        // Unused slots are not zero-filled. They hold the empty marker, 1 hit point, TA 1 and
        // aturdible set, so these checks would fail on a slot left as leerGrupo initialised it.
        for (int k = 4; k <= numRanuras; ++k) {
            QCOMPARE(g[k].vivo, Bandera{0});
            QCOMPARE(g[k].descripcion.cadena(), std::string(marcaVacio));
            QCOMPARE(g[k].pv, 1);
            QCOMPARE(g[k].ta, 1);
            QCOMPARE(g[k].muereEn, -1);
            QCOMPARE(g[k].aturdible, Bandera{1});
        }
    }

    void sinAbrirGrupoNoSeAvisa() {
        CarpetaDeTrabajo carpeta;
        Asistente a;
        int llamadas = 0;
        a.ventana->alAbrirGrupo = [&](const QString&) { ++llamadas; };
        // Unticked before mostrar(), so the case also covers that starting a run leaves the box as
        // the user set it.
        a.control<QCheckBox>("CheckAbrirGrupo")->setChecked(false);
        a.mostrar(1);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("2")}});
        const QString ruta = carpeta.ruta(QStringLiteral("uno.pnj"));
        Dialogos::setSiguienteArchivo(ruta);
        a.boton("BotonTerminar")->click();
        QVERIFY(!a.ventana->isVisible());
        QCOMPARE(llamadas, 0);
        QCOMPARE(contenido(ruta).size(), 3640);

        // The tick is kept for the next run.
        a.mostrar(1);
        QVERIFY(!a.control<QCheckBox>("CheckAbrirGrupo")->isChecked());
        a.ventana->reject();
    }

    // With a single page the first page is also the last. "Siguiente" stores it and enters the
    // finished state without changing page, which is why the title keeps the "´" written at the
    // start.
    void grupoDeUno() {
        Asistente a;
        a.mostrar(1);
        QCOMPARE(a.titulo(), QStringLiteral("PNJ´s número 1 de 1"));
        QVERIFY(a.boton("BotonSiguiente")->isDefault());
        QVERIFY(!a.boton("BotonTerminar")->isEnabled());
        a.boton("BotonSiguiente")->click();
        QVERIFY(a.boton("BotonTerminar")->isEnabled());
        QVERIFY(a.boton("BotonTerminar")->isDefault());
        QVERIFY(!a.boton("BotonSiguiente")->isEnabled());
        QCOMPARE(a.titulo(), QStringLiteral("PNJ´s número 1 de 1"));
        QCOMPARE(a.ventana->asistente().getGrupoNuevo()[1].vivo, Bandera{1});
        a.ventana->reject();
    }

    // Column names and types must match the QFETCH lines in the case below. Values beyond a limit
    // are stored as that limit (TA 25 becomes 20, TA 0 becomes 1), an empty PV becomes 1, and BD
    // has no limits, so -40 is stored as typed.
    void valoresFueraDeLimites_data() {
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("guardado");
        QTest::newRow("TA 25") << QByteArray("EditTA") << QStringLiteral("25") << 20;
        QTest::newRow("TA 0") << QByteArray("EditTA") << QStringLiteral("0") << 1;
        QTest::newRow("PV 5000") << QByteArray("EditPV") << QStringLiteral("5000") << 2000;
        QTest::newRow("PV empty") << QByteArray("EditPV") << QString() << 1;
        QTest::newRow("BD -40") << QByteArray("EditBD") << QStringLiteral("-40") << -40;
    }
    void valoresFueraDeLimites() {
        QFETCH(QByteArray, campo);
        QFETCH(QString, tecleado);
        QFETCH(int, guardado);
        Asistente a;
        // Two pages are needed so that Enter visibly moves on; with one page the title would stay
        // the same.
        a.mostrar(2);
        CampoNumerico* c = a.campo(campo.constData());
        escribir(c, tecleado);
        // An empty row has no characters to type, so a Backspace is sent as well to leave the
        // field blank before Enter.
        if (tecleado.isEmpty()) QTest::keyClick(c, Qt::Key_Backspace);
        intro(c);
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 2 de 2"));
        const TipoEnemigo& e = a.ventana->asistente().getGrupoNuevo()[1];
        // Any name other than EditTA and EditPV falls through to bd, so a row for another field
        // needs its own branch here.
        const int valor = campo == "EditTA" ? e.ta : campo == "EditPV" ? e.pv : e.bd;
        QCOMPARE(valor, guardado);
        a.ventana->reject();
    }

    void introEnRazaYEnCasillas() {
        Asistente a;
        a.mostrar(3);
        escribir(a.raza(), QStringLiteral("Íñigo"));
        intro(a.raza());
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 2 de 3"));
        // The name is stored with one byte per character: in Latin-1, Í is CD and ñ is F1. The
        // second escape ends before "igo" because i is not a hexadecimal digit.
        QCOMPARE(a.ventana->asistente().getGrupoNuevo()[1].descripcion.cadena(), std::string("\xCD\xF1igo"));
        // Enter on a check box reaches the default button, "Siguiente PNJ's".
        intro(a.control<QCheckBox>("BoxEscudo"));
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 3 de 3"));
        a.ventana->reject();
    }

    void entrarEnUnCampoSeleccionaSuTexto() {
        Asistente a;
        a.mostrar(2);
        // A widget gains keyboard focus only while its window is active, so the focus checks below
        // have to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(a.ventana.get()));
        CampoNumerico* pv = a.campo("EditPV");
        pv->setValor(123);
        pv->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(pv->hasFocus());
        // CampoNumerico keeps its text in an inner QLineEdit, so the selection is read from there.
        QCOMPARE(pv->findChild<QLineEdit*>()->selectedText(), QStringLiteral("123"));
        a.raza()->setText(QStringLiteral("Orco"));
        // Clearing the selection first ensures that the one found afterwards comes from the field
        // gaining focus.
        a.raza()->deselect();
        a.raza()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(a.raza()->hasFocus());
        QCOMPARE(a.raza()->selectedText(), QStringLiteral("Orco"));
        // After "Siguiente PNJ's" the focus is back in Raza.
        a.campo("EditTA")->setFocus(Qt::OtherFocusReason);
        a.boton("BotonSiguiente")->click();
        QTRY_VERIFY(a.raza()->hasFocus());
        a.ventana->reject();
    }

    void anteriorDescartaLoTecleado() {
        Asistente a;
        a.mostrar(3);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("3"), QStringLiteral("12")}});
        // Uses rellenar and not entrar, so page 2 is typed but never stored. Going back must show
        // the stored Orco with 12 hit points, and slot 2 must still hold the empty marker.
        a.rellenar(Pnj{QStringLiteral("Troll"), QStringLiteral("9"), QStringLiteral("80")});
        a.boton("BotonAnterior")->click();
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 1 de 3"));
        QCOMPARE(a.raza()->text(), QStringLiteral("Orco"));
        QCOMPARE(a.campo("EditPV")->valor(), 12);
        QCOMPARE(a.campo("EditNivel")->valor(), 3);
        // On page 1 "Anterior PNJ's" does nothing.
        a.boton("BotonAnterior")->click();
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 1 de 3"));
        QCOMPARE(a.raza()->text(), QStringLiteral("Orco"));

        a.boton("BotonSiguiente")->click();
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 2 de 3"));
        QCOMPARE(a.raza()->text(), QString());
        QCOMPARE(a.campo("EditPV")->valor(), 1);
        QCOMPARE(a.ventana->asistente().getGrupoNuevo()[2].descripcion.cadena(), std::string(marcaVacio));

        // Going back from the finished state disables "Terminar" again.
        a.entrar({Pnj{QStringLiteral("Troll"), QStringLiteral("9")}, Pnj{QStringLiteral("Ogro"), QStringLiteral("1")}});
        QVERIFY(a.boton("BotonTerminar")->isEnabled());
        // From the finished state, "Anterior" first leaves that state and stays on the last page:
        // the title is still 3 de 3 with Ogro, not page 2.
        a.boton("BotonAnterior")->click();
        QVERIFY(!a.boton("BotonTerminar")->isEnabled());
        QVERIFY(a.boton("BotonSiguiente")->isEnabled() && a.boton("BotonSiguiente")->isDefault());
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 3 de 3"));
        QCOMPARE(a.raza()->text(), QStringLiteral("Ogro"));
        a.ventana->reject();
    }

    void guardadoCanceladoYRepetido() {
        CarpetaDeTrabajo carpeta;
        Asistente a;
        int llamadas = 0;
        a.ventana->alAbrirGrupo = [&](const QString&) { ++llamadas; };
        a.mostrar(2);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("3")}, Pnj{QStringLiteral("Troll"), QStringLiteral("12")}});

        // An empty optional stands for the user cancelling the save dialog. The wizard must then
        // stay open and finished, so that "Terminar" can be tried again.
        Dialogos::setSiguienteArchivo(std::nullopt);
        a.boton("BotonTerminar")->click();
        QVERIFY(a.ventana->isVisible());
        QCOMPARE(a.titulo(), QStringLiteral("PNJ`s número 2 de 2"));
        QCOMPARE(a.raza()->text(), QStringLiteral("Troll"));
        QVERIFY(a.boton("BotonTerminar")->isEnabled());
        // A cancelled save must leave the race without its level. Otherwise the second attempt
        // would add it again, giving "Orco Nivel 3 Nivel 3" where the file is expected to hold
        // "Orco Nivel 3".
        QCOMPARE(a.ventana->asistente().getGrupoNuevo()[1].descripcion.cadena(), std::string("Orco"));
        QVERIFY(QDir(carpeta.ruta(QString())).entryList(QDir::Files).isEmpty());

        const QString ruta = carpeta.ruta(QStringLiteral("dos.pnj"));
        Dialogos::setSiguienteArchivo(ruta);
        a.boton("BotonTerminar")->click();
        QVERIFY(!a.ventana->isVisible());
        QCOMPARE(llamadas, 1);
        bool ok = false;
        const TipoGrupo g = leerGrupo(ruta, &ok);
        QVERIFY(ok);
        QCOMPARE(g[1].descripcion.cadena(), std::string("Orco Nivel 3"));
        QCOMPARE(g[2].descripcion.cadena(), std::string("Troll Nivel 12"));
    }

    void errorAlEscribirDejaElAsistenteAbierto() {
        CarpetaDeTrabajo carpeta;
        Asistente a;
        int llamadas = 0;
        a.ventana->alAbrirGrupo = [&](const QString&) { ++llamadas; };
        a.mostrar(1);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("3")}});
        // The folder no/existe is not there, so the file cannot be created and the write fails.
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("no/existe/grupo.pnj")));
        a.boton("BotonTerminar")->click();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(QStringLiteral("no/existe/grupo.pnj")), qPrintable(mensajes[0]));
        QVERIFY(a.ventana->isVisible());
        // The callback is for a group that was really written, so a failed save must not trigger
        // it.
        QCOMPARE(llamadas, 0);
        QVERIFY(a.boton("BotonTerminar")->isEnabled());
        a.ventana->reject();
    }

    void cancelarYCierreNoGuardan() {
        CarpetaDeTrabajo carpeta;
        Asistente a;
        int llamadas = 0;
        a.ventana->alAbrirGrupo = [&](const QString&) { ++llamadas; };
        a.mostrar(1);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("3")}});
        // A valid answer is queued so that a wrongly triggered save would create nunca.pnj and be
        // noticed at the end of the case.
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("nunca.pnj")));
        a.boton("BotonCancelar")->click();
        QVERIFY(!a.ventana->isVisible());
        QCOMPARE(a.ventana->result(), int(QDialog::Rejected));

        a.mostrar(1);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("3")}});
        QTest::keyClick(a.ventana.get(), Qt::Key_Escape);  // no cancel button: Esc does nothing
        QVERIFY(a.ventana->isVisible());
        a.ventana->close();
        QVERIFY(!a.ventana->isVisible());
        QCOMPARE(llamadas, 0);
        QVERIFY(!QFile::exists(carpeta.ruta(QStringLiteral("nunca.pnj"))));
        // The queued answer is held by Dialogos, not by the window, so it would reach the next
        // case that saves. It is replaced by a cancelled answer, which the next call then consumes
        // without writing a file.
        Dialogos::setSiguienteArchivo(std::nullopt);
        Dialogos::guardarArchivo(nullptr, {}, {}, {});  // use up the unused answer
    }

    void segundaVueltaRecuerdaNiveles() {
        Asistente a;
        a.mostrar(2);
        a.entrar({Pnj{QStringLiteral("Orco"), QStringLiteral("3"), QStringLiteral("20")},
                  Pnj{QStringLiteral("Troll"), QStringLiteral("12")}});
        a.ventana->reject();

        // A new run on the same window clears the stored PNJs but keeps the level of each page.
        // Race and hit points go back to blank and 1, while pages 1 and 2 still offer levels 3 and
        // 12; page 3, never filled before, offers 0.
        a.mostrar(3);
        QCOMPARE(a.titulo(), QStringLiteral("PNJ´s número 1 de 3"));
        QCOMPARE(a.raza()->text(), QString());
        QCOMPARE(a.campo("EditPV")->valor(), 1);
        QCOMPARE(a.campo("EditNivel")->valor(), 3);
        QVERIFY(!a.boton("BotonTerminar")->isEnabled());
        a.boton("BotonSiguiente")->click();
        QCOMPARE(a.campo("EditNivel")->valor(), 12);
        a.boton("BotonSiguiente")->click();
        QCOMPARE(a.campo("EditNivel")->valor(), 0);
        a.ventana->reject();
    }

    // The number dialog, modal, opening the wizard modally on top of it.
    void dialogoDeNumero_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("numero");
        QTest::newRow("12") << QStringLiteral("12") << 8;
        QTest::newRow("0") << QStringLiteral("0") << 1;
        QTest::newRow("5") << QStringLiteral("5") << 5;
    }
    void dialogoDeNumero() {
        QFETCH(QString, tecleado);
        QFETCH(int, numero);
        // The wizard is declared first because the dialog is given a pointer to it; destruction
        // runs in reverse order, so the wizard outlives the dialog.
        TVentanaGrupo asistente;
        TDialogoGrupo dialogo(&asistente);
        QCOMPARE(dialogo.size(), QSize(293, 115));
        QCOMPARE(dialogo.findChild<QPushButton*>(QStringLiteral("BotonDeterminar"))->isDefault(), true);

        QString titulo;
        int totalPNJs = 0;
        bool asistenteVisto = false;
        QString textoInicial;
        // exec() blocks in its own event loop, so the steps are queued beforehand and run once the
        // dialog is up. The variables above are captured by reference and stay valid because
        // exec() returns before they go out of scope.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TDialogoGrupo*>(QApplication::activeModalWidget());
            if (!d) return;
            auto* campo = d->findChild<CampoNumerico*>(QStringLiteral("NoPNJS"));
            textoInicial = campo->text();
            // Queued before Enter is sent, because Enter opens the wizard in a nested modal loop
            // and intro() does not return until the wizard closes. This timer fires inside that
            // loop, reads the wizard and cancels it.
            QTimer::singleShot(0, [&] {
                if (auto* v = qobject_cast<TVentanaGrupo*>(QApplication::activeModalWidget())) {
                    asistenteVisto = true;
                    titulo = v->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title();
                    totalPNJs = v->asistente().getTotalPNJs();
                    v->findChild<QPushButton*>(QStringLiteral("BotonCancelar"))->click();
                }
            });
            escribir(campo, tecleado);
            intro(campo);
            // If Enter did not close the dialog, this does, so exec() returns and the checks below
            // fail instead of the test hanging.
            if (d->isVisible()) d->reject();
        });
        const int resultado = dialogo.exec();
        QVERIFY(asistenteVisto);
        QCOMPARE(textoInicial, QStringLiteral("1"));
        // The number dialog ends as accepted even though the wizard opened from it was cancelled.
        QCOMPARE(resultado, int(QDialog::Accepted));
        QCOMPARE(dialogo.getNumPNJs(), numero);
        QCOMPARE(totalPNJs, numero);
        QCOMPARE(titulo, QStringLiteral("PNJ´s número 1 de %1").arg(numero));
    }

    void dialogoCancelado() {
        TVentanaGrupo asistente;
        TDialogoGrupo dialogo(&asistente);
        bool asistenteVisto = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TDialogoGrupo*>(QApplication::activeModalWidget());
            if (!d) return;
            // A safety net: if cancelling opened the wizard after all, this would record it and
            // close it, so the case fails without blocking.
            QTimer::singleShot(0, [&] {
                if (auto* v = qobject_cast<TVentanaGrupo*>(QApplication::activeModalWidget())) {
                    asistenteVisto = true;
                    v->reject();
                }
            });
            d->findChild<QPushButton*>(QStringLiteral("BotonCancelar"))->click();
            if (d->isVisible()) d->reject();
        });
        QCOMPARE(dialogo.exec(), int(QDialog::Rejected));
        QVERIFY(!asistenteVisto);
        // Lets the inner timer fire now if it is still pending, while asistenteVisto, which it
        // captures by reference, still exists.
        QCoreApplication::processEvents();
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(PruebaVentanaGrupo)
#include "test_ventana_grupo.moc"
