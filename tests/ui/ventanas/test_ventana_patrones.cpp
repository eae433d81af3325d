// The template editor, driven through its controls, saving into "Patrones.qvl"
// of a scratch working folder.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "generation/patrones.h"
#include "tests/ui/comun/test_ventana_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/ventanas/ventana_patrones.h"

using namespace quelvard;
using namespace pruebas;

namespace {

// Checks that what is typed in the window reaches the file, and that a refused or cancelled save
// leaves the file alone. Each test builds an Editor around a real window and finds its controls by
// object name; those that save then compare the messages Dialogos recorded, the state of the
// window and the file as tablaDelArchivo decodes it. The name below is relative, so a
// CarpetaDeTrabajo has to exist before anything is saved. Reading the messages also empties the
// record, so a check covers just what happened since the last one.
const QString archivo = QStringLiteral("Patrones.qvl");
// A recorded message is the title of the box, a bar and its text, so a comparison covers the title
// as well as the wording.
const QString mensajeRaza = QStringLiteral("Quelvard Console|Introduce una descripción para la raza");
const QString mensajeGuardado = QStringLiteral("Quelvard Console|El patrón se ha guardado correctamente");

// Owns one window and counts how often it calls back after a save. The callback holds the address
// of this object, so an Editor has to stay where it was built: a moved one would leave the window
// counting into the old object.
class Editor {
public:
    Editor() : ventana(std::make_unique<TVentanaPatrones>([this] { ++recargas; })) {}

    // Matches both the object name and the type, at any depth under the window. The result is null
    // when either differs, and many tests use it unchecked, so a control renamed in the window has
    // to be renamed here too.
    template <class T>
    T* control(const char* nombre) const {
        return ventana->findChild<T*>(QString::fromLatin1(nombre));
    }
    CampoNumerico* campo(const char* nombre) const { return control<CampoNumerico>(nombre); }
    QLineEdit* raza() const { return control<QLineEdit>("Raza"); }
    QPushButton* boton(const char* nombre) const { return control<QPushButton>(nombre); }

    // Also reopens the same window after a save or a cancel has hidden it. By default a QVERIFY
    // that fails here returns from this helper alone: the test is marked as failed but goes on
    // with its next line.
    void mostrar() {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }

    std::unique_ptr<TVentanaPatrones> ventana;
    // Declared after ventana, so it gets its 0 once the window's constructor has returned.
    int recargas = 0;
};

// The table as the file holds it; an empty table when the file is short or missing.
TablaPatrones tablaDelArchivo() {
    const QByteArray bytes = contenido(archivo);
    // The decoder receives a bare pointer and no length, so the size has to be checked first. A
    // missing file and a table without templates look alike to the caller; tests that must tell
    // them apart also look at the file itself.
    if (bytes.size() < qsizetype(tamanyoTablaPatrones)) return tablaVacia();
    return decodificarPatrones(reinterpret_cast<const std::uint8_t*>(bytes.constData()));
}

}  // namespace

class PruebaVentanaPatrones : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Dialogos::setModoPrueba(true); }
    // Runs before each test and each data row. The result is dropped because the call is made to
    // empty the record: a message left by a test that stopped halfway would otherwise be counted
    // against the next one.
    void init() { Dialogos::mensajesMostrados(); }

    void valoresIniciales() {
        Editor e;
        QCOMPARE(e.ventana->windowTitle(), QStringLiteral("Quelvard Console - Creación de Patrones de PNJ's"));
        QCOMPARE(e.ventana->size(), QSize(416, 357));
        struct Caso {
            const char* nombre;
            int minimo, maximo, paso, valor;
        };
        // Limits of 0 and 0 do not hold a field at 0: later tests type 4 in EditNivel and -10 in
        // EditBOsec and find those values kept. A field with real limits, such as EditTA with 1 to
        // 20, does bring its value into range.
        const Caso casos[] = {
            {"EditlimInfAp", 1, 10000, 1, 1}, {"EditlimSupAp", 1, 100000, 1, 1}, {"EditNivel", 0, 0, 1, 0},
            {"EditPV", 1, 2000, 1, 1},        {"EditTA", 1, 20, 1, 1},           {"EditBOprinc", 0, 0, 5, 0},
            {"EditBOsec", 0, 0, 5, 0},        {"EditBD", 0, 0, 5, 0},            {"EditBDFija", 0, 0, 5, 0},
        };
        for (const Caso& c : casos) {
            CampoNumerico* f = e.campo(c.nombre);
            // Stops with the name of the missing control before the pointer is used below.
            QVERIFY2(f, c.nombre);
            QCOMPARE(f->minimo(), c.minimo);
            QCOMPARE(f->maximo(), c.maximo);
            QCOMPARE(f->singleStep(), c.paso);
            QCOMPARE(f->valor(), c.valor);
        }
        QCOMPARE(e.control<QComboBox>("ComboArmaSec")->currentText(), QStringLiteral("Sin Arma"));
        QVERIFY(!e.control<QCheckBox>("BoxEscudo")->isChecked());
        QVERIFY(!e.control<QCheckBox>("BoxGC")->isChecked());
        QVERIFY(e.control<QCheckBox>("BoxAturdible")->isChecked());
        QVERIFY(e.control<QCheckBox>("BoxHemorragias")->isChecked());
        QVERIFY(!e.control<QLabel>("Image1")->pixmap().isNull());
        // Push buttons in a dialog are autoDefault unless told otherwise, and QDialog may then
        // press one on Enter. With both properties off, saving on Enter is left to the window's
        // own handling, which introEnCualquierEntrada exercises.
        QVERIFY(!e.boton("BotonTerminar")->isDefault() && !e.boton("BotonTerminar")->autoDefault());
        QVERIFY(!e.boton("BotonCancelar")->isDefault() && !e.boton("BotonCancelar")->autoDefault());
        for (QWidget* c : e.ventana->findChildren<QWidget*>()) {
            // Qt names the helper widgets inside its own controls with the prefix qt_, like the
            // line edit of a spin box. They and the unnamed ones are passed over; any other child
            // needs an accessible name.
            if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }

        e.mostrar();
        // A widget has the focus only while its window is active, and activation arrives through
        // the event loop, hence this wait and the retrying check after it.
        QVERIFY(QTest::qWaitForWindowActive(e.ventana.get()));
        QTRY_VERIFY(e.campo("EditlimInfAp")->hasFocus());
        // The BO and BD fields step by 5.
        QTest::keyClick(e.campo("EditBD"), Qt::Key_Up);
        QCOMPARE(e.campo("EditBD")->valor(), 5);
        e.ventana->reject();
    }

    // A refused save must change nothing: the window stays open with the level as typed, no
    // callback is made and no file appears. The same window can then save once the race is filled
    // in.
    void razaVacia() {
        // Declared before the Editor and so destroyed after it: the window does not outlive its
        // working folder.
        CarpetaDeTrabajo carpeta;
        Editor e;
        e.mostrar();
        escribir(e.campo("EditNivel"), QStringLiteral("4"));
        e.boton("BotonTerminar")->click();
        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{mensajeRaza});
        QVERIFY(e.ventana->isVisible());
        QCOMPARE(e.campo("EditNivel")->valor(), 4);
        QCOMPARE(e.recargas, 0);
        QVERIFY(!QFile::exists(archivo));

        // A single blank is a race.
        escribir(e.raza(), QStringLiteral(" "));
        e.boton("BotonTerminar")->click();
        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{mensajeGuardado});
        // The description is the race, then " Nivel ", then the level. The race is not trimmed, so
        // one blank gives two blanks before "Nivel 4", and the 4 is the one typed before the
        // refusal.
        QCOMPARE(tablaDelArchivo()[1].descripcion.cadena(), std::string("  Nivel 4"));
    }

    // Enter in EditBD saves exactly as "Terminar" does.
    void introEnBDGuarda() {
        CarpetaDeTrabajo carpeta;
        Editor e;
        e.mostrar();
        escribir(e.campo("EditlimInfAp"), QStringLiteral("2"));
        escribir(e.campo("EditlimSupAp"), QStringLiteral("9"));
        escribir(e.raza(), QStringLiteral("Orco Negro"));
        escribir(e.campo("EditNivel"), QStringLiteral("3"));
        escribir(e.campo("EditPV"), QStringLiteral("45"));
        // 30 is above the field's maximum of 20. The save still goes through, and the template is
        // expected to hold 20.
        escribir(e.campo("EditTA"), QStringLiteral("30"));
        e.control<QComboBox>("ComboArmaPrinc")->setCurrentIndex(19);  // "Maza"
        escribir(e.campo("EditBOprinc"), QStringLiteral("55"));
        e.control<QComboBox>("ComboArmaSec")->setCurrentIndex(10);    // "Espada Bastarda"
        escribir(e.campo("EditBOsec"), QStringLiteral("-10"));
        escribir(e.campo("EditBDFija"), QStringLiteral("5"));
        e.control<QCheckBox>("BoxEscudo")->setChecked(true);
        e.control<QCheckBox>("BoxGC")->setChecked(true);
        e.control<QCheckBox>("BoxAturdible")->setChecked(false);
        escribir(e.campo("EditBD"), QStringLiteral("25"));
        intro(e.campo("EditBD"));

        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{mensajeGuardado});
        QCOMPARE(e.recargas, 1);
        QVERIFY(!e.ventana->isVisible());
        QCOMPARE(e.ventana->result(), int(QDialog::Accepted));
        // One template already makes a file of the full table size, which tablaDelArchivo needs in
        // order to decode it.
        QCOMPARE(contenido(archivo).size(), qsizetype(tamanyoTablaPatrones));
        const TablaPatrones t = tablaDelArchivo();
        QCOMPARE(numPatrones(t), 1);
        // Slots count from 1 in memory and records from 0 in the file, so the first save is t[1].
        const TipoPatron& p = t[1];
        QCOMPARE(p.descripcion.cadena(), std::string("Orco Negro Nivel 3"));
        QCOMPARE(p.nivel, 3);
        QCOMPARE(p.pv, 45);
        QCOMPARE(p.ta, 20);
        QCOMPARE(p.limInfAp, 2);
        QCOMPARE(p.limSupAp, 9);
        // The position in a combo is not the value stored: position 19 is saved as 16, and
        // position 10 of the second combo as 1.
        QCOMPARE(int(p.armaPrinc), 16);
        QCOMPARE(int(p.armaSec), 1);
        QCOMPARE(p.boPrinc, 55);
        QCOMPARE(p.boSec, -10);
        QCOMPARE(p.bd, 25);
        QCOMPARE(p.bdFija, 5);
        QCOMPARE(p.escudo, Bandera{1});
        QCOMPARE(p.criticosGC, Bandera{1});
        QCOMPARE(p.aturdible, Bandera{0});
        // BoxHemorragias was left alone, so this 1 is its initial tick. BoxAturdible starts ticked
        // too and reads 0 because the test cleared it.
        QCOMPARE(p.hemorragias, Bandera{1});
        QCOMPARE(p.usado, Bandera{1});
    }

    // Enter in any input saves; each save adds one template after the last.
    void introEnCualquierEntrada_data() {
        QTest::addColumn<QByteArray>("control");
        for (const char* n : {"EditlimInfAp", "Raza", "ComboArmaPrinc", "ComboArmaSec", "BoxEscudo", "BoxAturdible",
                              "BoxHemorragias", "BoxGC", "EditBDFija", "BotonTerminar"})
            QTest::newRow(n) << QByteArray(n);
    }
    void introEnCualquierEntrada() {
        QFETCH(QByteArray, control);
        CarpetaDeTrabajo carpeta;
        Editor e;
        e.mostrar();
        escribir(e.raza(), QStringLiteral("Orco"));
        // Both passes use one window, whose race survives the first save. The second pass
        // therefore adds an equal template in the next slot: the count goes from 1 to 2, with
        // nothing overwritten or refused as a duplicate.
        for (int vez = 1; vez <= 2; ++vez) {
            e.mostrar();
            // Looked up as a plain QWidget because the rows name controls of several types.
            intro(e.ventana->findChild<QWidget*>(QString::fromLatin1(control)));
            // Exactly one message is allowed. If Enter on "Terminar" were handled both by the
            // button and by the window, a second message would show it here.
            QCOMPARE(Dialogos::mensajesMostrados(), QStringList{mensajeGuardado});
            QVERIFY(!e.ventana->isVisible());
            QCOMPARE(numPatrones(tablaDelArchivo()), vez);
        }
        // Enter on "Cancelar" presses it and saves nothing.
        e.mostrar();
        intro(e.boton("BotonCancelar"));
        QVERIFY(!e.ventana->isVisible());
        QCOMPARE(numPatrones(tablaDelArchivo()), 2);
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    void tablaLlenaSeRechaza() {
        CarpetaDeTrabajo carpeta;
        TablaPatrones llena = tablaVacia();
        // Slots run from 1 to numRanurasPatron inclusive; stopping one short would leave a free
        // slot and the save would succeed.
        for (int k = 1; k <= numRanurasPatron; ++k) {
            DatosPatron d;
            d.raza = "Raza " + std::to_string(k);
            llena[k] = patronDesdeEditor(d);
        }
        const ImagenPatrones imagen = codificarPatrones(llena);
        const QByteArray antes(reinterpret_cast<const char*>(imagen.data()), qsizetype(imagen.size()));
        QVERIFY(escribirArchivo(archivo, antes));

        Editor e;
        e.mostrar();
        escribir(e.raza(), QStringLiteral("Orco"));
        e.boton("BotonTerminar")->click();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        // Ties the message to the figure 25 without fixing its wording.
        QVERIFY2(mensajes[0].contains(QStringLiteral("25")), qPrintable(mensajes[0]));
        QVERIFY(e.ventana->isVisible());
        QCOMPARE(e.recargas, 0);
        // Compared byte by byte, so even rewriting the file with an equal number of templates but
        // other contents would fail.
        QCOMPARE(contenido(archivo), antes);
        e.ventana->reject();
    }

    void cancelarConservaLosValores() {
        CarpetaDeTrabajo carpeta;
        Editor e;
        e.mostrar();
        escribir(e.raza(), QStringLiteral("Uruk"));
        escribir(e.campo("EditNivel"), QStringLiteral("7"));
        escribir(e.campo("EditlimSupAp"), QStringLiteral("12"));
        e.control<QComboBox>("ComboArmaPrinc")->setCurrentIndex(7);
        e.control<QCheckBox>("BoxGC")->setChecked(true);
        e.boton("BotonCancelar")->click();
        QVERIFY(!e.ventana->isVisible());
        QCOMPARE(e.ventana->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(archivo));
        QCOMPARE(e.recargas, 0);

        // Shows the same window again. Cancelling hid it without resetting its controls, so the
        // values typed before are still there.
        e.mostrar();
        QCOMPARE(e.raza()->text(), QStringLiteral("Uruk"));
        QCOMPARE(e.campo("EditNivel")->valor(), 7);
        QCOMPARE(e.campo("EditlimSupAp")->valor(), 12);
        QCOMPARE(e.control<QComboBox>("ComboArmaPrinc")->currentIndex(), 7);
        QVERIFY(e.control<QCheckBox>("BoxGC")->isChecked());
        // Esc is no cancel key here.
        QTest::keyClick(e.ventana.get(), Qt::Key_Escape);
        // QDialog would normally treat Escape as reject(), so the window has to stop that key
        // itself.
        QVERIFY(e.ventana->isVisible());
        e.ventana->reject();
    }

    // A file too short to hold the table reads as empty: the first save fills
    // record 0. The editor says so, naming the file, before the save goes on.
    void archivoCortoSeReemplaza() {
        CarpetaDeTrabajo carpeta;
        // The bytes are 1 and not 0, so reading them as the start of a record would not pass for
        // an empty slot.
        QVERIFY(escribirArchivo(archivo, QByteArray(100, '\x01')));
        Editor e;
        e.mostrar();
        escribir(e.raza(), QStringLiteral("Troll"));
        escribir(e.campo("EditNivel"), QStringLiteral("12"));
        intro(e.raza());
        QCOMPARE(Dialogos::mensajesMostrados(),
                 (QStringList{QStringLiteral("Quelvard Console|El archivo de patrones \"%1\" está incompleto: tiene 100 "
                                             "bytes y un archivo de patrones tiene 3600 bytes. No se ha leído ningún "
                                             "patrón de él; el próximo patrón que se guarde lo sustituirá por un "
                                             "archivo entero.")
                                  .arg(QDir::current().absoluteFilePath(archivo)),
                              mensajeGuardado}));
        const TablaPatrones t = tablaDelArchivo();
        // The count is 1, so nothing of the 100 old bytes was taken for a template.
        QCOMPARE(numPatrones(t), 1);
        QCOMPARE(t[1].descripcion.cadena(), std::string("Troll Nivel 12"));
    }

    // A file whose templates hold bytes no template file holds: said, naming
    // the file and the slot, and the template saved after them as ever.
    void archivoAjenoSeDice() {
        CarpetaDeTrabajo carpeta;
        TablaPatrones t = tablaVacia();
        DatosPatron d;
        d.raza = "Orco";
        t[1] = patronDesdeEditor(d);
        t[2] = patronDesdeEditor(d);
        // A flag holds 0 or 1. The encoder writes this 7 unchanged, so the fault reaches the file
        // in slot 2 while slot 1 stays valid.
        t[2].escudo = 7;
        const ImagenPatrones imagen = codificarPatrones(t);
        QVERIFY(escribirArchivo(archivo, QByteArray(reinterpret_cast<const char*>(imagen.data()), qsizetype(imagen.size()))));
        Editor e;
        e.mostrar();
        escribir(e.raza(), QStringLiteral("Lobo"));
        e.boton("BotonTerminar")->click();
        QCOMPARE(Dialogos::mensajesMostrados(),
                 (QStringList{QStringLiteral("Quelvard Console|El archivo \"%1\" no es un archivo de patrones, o está "
                                             "dañado: en la ranura 2, «lleva escudo» vale 7 (debe ser 0 o 1). Sus "
                                             "patrones se han leído tal como están y pueden no tener sentido.")
                                  .arg(QDir::current().absoluteFilePath(archivo)),
                              mensajeGuardado}));
        const TablaPatrones escrita = tablaDelArchivo();
        // The odd template still counts as used: two read plus one saved make 3, and the new one
        // goes to slot 3. Its level is 0 because EditNivel was not touched.
        QCOMPARE(numPatrones(escrita), 3);
        QCOMPARE(escrita[3].descripcion.cadena(), std::string("Lobo Nivel 0"));
        QCOMPARE(e.recargas, 1);
    }
};

// Supplies main() with a QApplication. The .moc file is included after it because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_MAIN(PruebaVentanaPatrones)
#include "test_ventana_patrones.moc"
