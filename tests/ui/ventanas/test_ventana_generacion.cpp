// The generation window, driven through its controls, reading fixture files
// of a scratch working folder and drawing from a fake random source.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstring>
#include <memory>
#include <optional>

#include "files/archivo_grupo.h"
#include "generation/generacion.h"
#include "generation/patrones.h"
#include "tests/ui/comun/test_ventana_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/ventanas/ventana_generacion.h"

using namespace quelvard;
using namespace pruebas;

namespace {

// A name without a folder, so the tests and the window both look for it in the current directory,
// which is the scratch folder of the running test.
const QString archivoEstandar = QStringLiteral("pstandar.ini");

// Always draws the same value and remembers what it was asked.
class AleatorioFijo : public Aleatorio {
public:
    explicit AleatorioFijo(std::int32_t v) : valor(v) {}
    void sembrarReloj() override { ++siembras; }
    // n is recorded but does not bound the answer, so a test has to choose a value below the n it
    // expects: for races appearing 1..10 the window asks with n = 5, hence draws from 0 to 4.
    std::int32_t uniforme(std::int32_t n) override {
        ++llamadas;
        ultimoN = n;
        return valor;
    }
    std::int32_t valor;
    std::int32_t ultimoN = -1;
    int llamadas = 0;
    int siembras = 0;
};

// One section of the standard races file: the header, then 15 pairs of a
// caption line and a value line.
struct Seccion {
    // Kept with its brackets, since texto() writes it as it stands.
    QByteArray cabecera;
    QList<QByteArray> valores;  // pv, nivel, boPrinc, boSec, bd, ta, bdFija, limInf, limSup,
                                // armaPrinc, armaSec, escudo, aturdible, hemorragias, criticosGC
};
QByteArray texto(const QList<Seccion>& secciones) {
    // Captions in the order of Seccion::valores. The loop below takes one for each value, so a
    // section may hold at most 15.
    static const char* rotulos[] = {"PV",      "Nivel",          "BO principal", "BO secundaria", "BD",
                                    "TA",      "BD fija",        "Aparecen desde", "Aparecen hasta",
                                    "Arma",    "Arma secundaria", "Escudo",       "Aturdible",
                                    "Hemorragias", "Criticos GC"};
    // A comment line and a blank one come before the first section, so a reader must search for
    // its header. A section then runs [Orco], PV, 40, Nivel, 4 and so on, one item per line.
    QByteArray t = "; razas de la partida\n\n";
    for (const Seccion& s : secciones) {
        t += s.cabecera + "\n";
        for (qsizetype i = 0; i < s.valores.size(); ++i) t += QByteArray(rotulos[i]) + "\n" + s.valores[i] + "\n";
        t += "\n";
    }
    return t;
}

// Race i of RadioRaza: pv 20 + 10i, level 2 + i, TA 1 + i, appearing 1..10.
Seccion estandar(int i) {
    // Indexed by the number of the race button, 0 to 5. Button 6, Otros, takes its data from the
    // templates and has no section.
    static const char* cabeceras[] = {"[Hombre]", "[Hombre Alto]", "[Orco]", "[Uruk-hai]", "[Troll]", "[Olog-hai]"};
    // The shield flag is si for odd i. The last value is written No with a capital, and
    // razasEstandar expects 1 for it, while the lower-case no of the value before gives 0.
    return {cabeceras[i],
            {QByteArray::number(20 + 10 * i), QByteArray::number(2 + i), "40", "10", "20", QByteArray::number(1 + i),
             "0", "1", "10", "Espada Larga", "Daga", i % 2 ? "si" : "no", "si", "no", "No"}};
}
QByteArray todasLasRazas() {
    QList<Seccion> s;
    // Written from last to first, so a section can be found by its header but not by its position.
    for (int i = 5; i >= 0; --i) s << estandar(i);
    return texto(s);
}

// Marks each slot from 1 to numRanuras as old, so that one the generation left alone still shows
// Viejo, 99 points and the living flag.
TipoGrupo grupoViejo() {
    TipoGrupo g{};
    for (int k = 1; k <= numRanuras; ++k) {
        g[k].pv = 99;
        g[k].vivo = 1;
        g[k].descripcion.asignar("Viejo");
    }
    return g;
}
// Compares the file images, so two groups are equal here when saving them would give the same
// bytes.
bool iguales(const TipoGrupo& a, const TipoGrupo& b) { return codificarGrupo(a) == codificarGrupo(b); }

// Looks at the first numEnemigos slots. grupoViejo sets the living flag in the later ones too, and
// counting those would spoil the totals.
int vivos(const TipoGrupo& g) {
    int n = 0;
    for (int k = 1; k <= numEnemigos; ++k) n += activa(g[k].vivo) ? 1 : 0;
    return n;
}

// Holds a window together with what it works on: the group it fills, the random source it draws
// from, the mode it asks for and a count of how often it showed the group. Creating the window
// reads the template file, so the scratch folder and its files must be in place before a Generador
// is made.
class Generador {
public:
    explicit Generador(std::int32_t sorteo = 0) : grupo(grupoViejo()), aleatorio(sorteo) {
        // The two functions reach modo and mostrados through this object. A test can therefore set
        // modo after the window exists, and the window sees the new value.
        ventana = std::make_unique<TVentanaGeneracion>(
            grupo, [this] { return modo; }, [this] { ++mostrados; });
        ventana->setAleatorio(&aleatorio);
    }
    template <class T>
    T* control(const char* nombre) const {
        // Gives nullptr when no child has both this object name and the type T.
        return ventana->findChild<T*>(QString::fromLatin1(nombre));
    }
    // The temporary string lives until the whole expression ends, so the pointer from qPrintable
    // is still good during the search.
    QRadioButton* raza(int i) const { return control<QRadioButton>(qPrintable(QStringLiteral("RadioRaza%1").arg(i))); }
    QRadioButton* tamanyo(int i) const {
        return control<QRadioButton>(qPrintable(QStringLiteral("RadioTamanyo%1").arg(i)));
    }
    QComboBox* lista() const { return control<QComboBox>("ComboRaza"); }
    // A failed QVERIFY marks the test as failed but returns only from this helper; the test that
    // called it goes on.
    void mostrar() {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }
    // The click runs the window's handler before it returns, so group, counters and files can be
    // checked on the next line.
    void aceptar() { control<QPushButton>("BotonAceptar")->click(); }

    TipoGrupo grupo;
    AleatorioFijo aleatorio;
    // With 0 the window just generates; with 1 it also offers the group for saving.
    int modo = 0;
    int mostrados = 0;
    // Declared last and so destroyed first, while the group and the random source it uses still
    // exist.
    std::unique_ptr<TVentanaGeneracion> ventana;
};

// Adds one template to the file in the current directory; boPrinc 30 and weapon 19 are the same
// for all of them. guardarPatron gives something that tests true when it fails, hence the
// negation.
void guardarPlantilla(const char* raza, std::int32_t nivel, std::int32_t pv, std::int32_t inf, std::int32_t sup) {
    DatosPatron d;
    d.raza = raza;
    d.nivel = nivel;
    d.pv = pv;
    d.limInfAp = inf;
    d.limSupAp = sup;
    d.boPrinc = 30;
    d.armaPrinc = 19;
    QVERIFY(!guardarPatron(std::string(nombreArchivoPatrones), patronDesdeEditor(d)));
}

}  // namespace

// Each test sets up a scratch folder, writes the files it needs, creates a Generador and presses
// the window's own buttons. What happened is then read from the group, the counters, the recorded
// messages and the files. Slot 1 of a group is the leader's place when there is one.
class PruebaVentanaGeneracion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Dialogos::setModoPrueba(true); }
    // Empties what an earlier test may have left, so a check for no messages speaks of its own
    // test.
    void init() { Dialogos::mensajesMostrados(); }

    void estadoInicial() {
        CarpetaDeTrabajo carpeta;
        Generador g;
        QCOMPARE(g.ventana->windowTitle(), QStringLiteral("Quelvard Console - Generación de Grupos de PNJ's"));
        QCOMPARE(g.ventana->size(), QSize(407, 264));
        // Reading the templates at creation makes an empty template file.
        QCOMPARE(contenido(QStringLiteral("Patrones.qvl")), QByteArray(3600, '\0'));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());

        const QStringList razas{QStringLiteral("Hombres"),  QStringLiteral("Hombes Altos"), QStringLiteral("Orcos"),
                                QStringLiteral("Uruk-hai"), QStringLiteral("Trolls"),       QStringLiteral("Olog-hai"),
                                QStringLiteral("Otros...")};
        for (int i = 0; i < razas.size(); ++i) QCOMPARE(g.raza(i)->text(), razas[i]);
        QVERIFY(g.raza(0)->isChecked());
        QCOMPARE(g.control<QGroupBox>("RadioRaza")->title(), QStringLiteral("Raza de los integrantes :"));
        QVERIFY(!g.lista()->isEnabled());
        // The prompt is not an item: the list has none, and the text merely stands in its place.
        QCOMPARE(g.lista()->currentText(), QStringLiteral("Elige Raza"));
        QCOMPARE(g.lista()->count(), 0);
        QVERIFY(g.control<QCheckBox>("BoxLider")->isChecked());
        QCOMPARE(g.tamanyo(3)->text(), QStringLiteral("Personalizado..."));
        QVERIFY(g.tamanyo(1)->isChecked());
        auto* spin = g.control<CampoNumerico>("SpinTamanyo");
        QVERIFY(!spin->isEnabled());
        QCOMPARE(spin->valor(), 1);
        QCOMPARE(spin->minimo(), 1);
        QCOMPARE(spin->maximo(), 50);
        // tamanyoDelGrupo relies on Return not generating: it presses Return in the size field and
        // still expects a single draw.
        QVERIFY(!g.control<QPushButton>("BotonAceptar")->isDefault());
        for (QWidget* c : g.ventana->findChildren<QWidget*>()) {
            // Widgets without a name and Qt's inner parts, whose names begin with qt_, are passed
            // over. A named control without an accessible name fails, and its name is printed.
            if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }

        g.mostrar();
        // Race button 6 opens the template list and size button 3 the number field; choosing
        // another button shuts them again.
        g.raza(6)->click();
        QVERIFY(g.lista()->isEnabled());
        g.raza(2)->click();
        QVERIFY(!g.lista()->isEnabled());
        g.tamanyo(3)->click();
        QVERIFY(spin->isEnabled());
        g.tamanyo(0)->click();
        QVERIFY(!spin->isEnabled());
        g.ventana->reject();
    }

    void razasEstandar_data() {
        // nombre is the name that the members' descriptions carry. It comes from the section
        // header, in the singular, and not from the caption of the button.
        QTest::addColumn<int>("raza");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("Hombres") << 0 << QStringLiteral("Hombre");
        QTest::newRow("Hombes Altos") << 1 << QStringLiteral("Hombre Alto");
        QTest::newRow("Orcos") << 2 << QStringLiteral("Orco");
        QTest::newRow("Uruk-hai") << 3 << QStringLiteral("Uruk-hai");
        QTest::newRow("Trolls") << 4 << QStringLiteral("Troll");
        QTest::newRow("Olog-hai") << 5 << QStringLiteral("Olog-hai");
    }
    void razasEstandar() {
        QFETCH(int, raza);
        QFETCH(QString, nombre);
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        Generador g(1);  // "Medio" over 1..10: 1 + 3 + 1 = 5 members
        g.mostrar();
        g.raza(raza)->click();
        g.aceptar();

        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QVERIFY(!g.ventana->isVisible());
        QCOMPARE(g.ventana->result(), int(QDialog::Accepted));
        QCOMPARE(g.mostrados, 1);
        QCOMPARE(g.aleatorio.llamadas, 1);
        // The draw is over w + 2 values: 5 here with w = 3, and 3 in otrosConPlantilla with w = 1.
        QCOMPARE(g.aleatorio.ultimoN, 5);
        QCOMPARE(vivos(g.grupo), 5);

        // The same sums as in estandar(): race 2 has level 4 and 40 points.
        const int nivel = 2 + raza, pv = 20 + 10 * raza;
        // Slot 2 is the first ordinary member, as the leader takes slot 1.
        const TipoEnemigo& miembro = g.grupo[2];
        QCOMPARE(QString::fromLatin1(miembro.descripcion.cadena()), QStringLiteral("%1 Nivel %2").arg(nombre).arg(nivel));
        QCOMPARE(miembro.pv, pv);
        QCOMPARE(miembro.pvMax, pv);
        QCOMPARE(miembro.ta, 1 + raza);
        // Weapon names become codes: Espada Larga is read as 2 and Daga as 14. The weapon in hand
        // starts as the main one.
        QCOMPARE(int(miembro.armaPrinc), 2);
        QCOMPARE(int(miembro.armaActual), 2);
        QCOMPARE(int(miembro.armaSec), 14);
        QCOMPARE(miembro.escudo, Bandera(raza % 2));
        QCOMPARE(miembro.sufreHemorragias, Bandera{0});
        QCOMPARE(miembro.criticosGC, Bandera{1});
        QCOMPARE(miembro.muereEn, -1);
        // The leader.
        const TipoEnemigo& lider = g.grupo[1];
        // The leader gets a quarter more pv, rounded down, while pvMax keeps the plain value: race
        // 1 has 30 points and its leader 30 + 7 = 37. Likewise boPrinc goes from 40 to 50 and bd
        // from 20 to 22. Levels use integer division too, so 3 becomes 9 / 2 = 4.
        QCOMPARE(lider.pv, pv + pv * 25 / 100);
        QCOMPARE(lider.pvMax, pv);
        QCOMPARE(lider.boPrinc, 50);
        QCOMPARE(lider.bd, 22);
        QCOMPARE(QString::fromLatin1(lider.descripcion.cadena()),
                 QStringLiteral("%1 Nivel %2").arg(nombre).arg(3 * nivel / 2));
        // Members past the count only die; slots 9 and 10 are not touched.
        for (int k = 6; k <= numEnemigos; ++k) {
            QCOMPARE(g.grupo[k].vivo, Bandera{0});
            QCOMPARE(g.grupo[k].descripcion.cadena(), std::string("Viejo"));
            QCOMPARE(g.grupo[k].pv, 99);
        }
        // One of the slots beyond the enemies; it keeps the living flag that grupoViejo gave it.
        QCOMPARE(g.grupo[9].vivo, Bandera{1});
    }

    // Appearing 1..10: w = 3, one draw from 0..4.
    void tamanyoDelGrupo_data() {
        QTest::addColumn<int>("tamanyo");
        QTest::addColumn<int>("sorteo");
        // The text typed into the number field for size 3; the other sizes leave it empty and the
        // field untouched.
        QTest::addColumn<QString>("personalizado");
        QTest::addColumn<int>("miembros");
        QTest::newRow("Pequeño, draw 0") << 0 << 0 << QString() << 1;
        QTest::newRow("Pequeño, draw 4") << 0 << 4 << QString() << 4;
        // Medio adds w and 1 to the draw: 0 + 3 + 1 = 4, and 4 + 3 + 1 = 8.
        QTest::newRow("Medio, draw 0") << 1 << 0 << QString() << 4;
        QTest::newRow("Medio, draw 4") << 1 << 4 << QString() << 8;
        // Grande starts from twice w: 0 + 6 + 1 = 7, and draw 1 makes 8. Draw 2 gives 7 again, so
        // the count does not simply grow with the draw.
        QTest::newRow("Grande, draw 0") << 2 << 0 << QString() << 7;
        QTest::newRow("Grande, draw 1") << 2 << 1 << QString() << 8;
        QTest::newRow("Grande, draw 2") << 2 << 2 << QString() << 7;
        // The typed number decides, not the draw: 5 members although the draw is 4. Both 50 and 70
        // end at 8, as a group has no more places for enemies.
        QTest::newRow("Personalizado 5") << 3 << 4 << QStringLiteral("5") << 5;
        QTest::newRow("Personalizado 50") << 3 << 0 << QStringLiteral("50") << 8;
        QTest::newRow("Personalizado 70") << 3 << 0 << QStringLiteral("70") << 8;
    }
    void tamanyoDelGrupo() {
        QFETCH(int, tamanyo);
        QFETCH(int, sorteo);
        QFETCH(QString, personalizado);
        QFETCH(int, miembros);
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        Generador g(sorteo);
        g.mostrar();
        g.tamanyo(tamanyo)->click();
        if (!personalizado.isEmpty()) {
            auto* spin = g.control<CampoNumerico>("SpinTamanyo");
            escribir(spin, personalizado);
            intro(spin);
        }
        // With the leader off, slot 1 is an ordinary member too, and the loop below can start from
        // it.
        g.control<QCheckBox>("BoxLider")->setChecked(false);
        g.aceptar();
        // One draw in every row, even for Personalizado, where the typed number sets the count.
        QCOMPARE(g.aleatorio.llamadas, 1);
        QCOMPARE(vivos(g.grupo), miembros);
        for (int k = 1; k <= miembros; ++k) QCOMPARE(g.grupo[k].descripcion.cadena(), std::string("Hombre Nivel 2"));
        // Without a leader all members are alike.
        QCOMPARE(g.grupo[1].pv, 20);
        QCOMPARE(g.mostrados, 1);
    }

    void otrosConPlantilla() {
        CarpetaDeTrabajo carpeta;
        guardarPlantilla("Orco", 3, 10, 1, 3);
        guardarPlantilla("Troll", 12, 80, 2, 4);
        Generador g(0);  // "Medio" over 2..4: w = 1, 0 + 1 + 1 = 2 members
        // The list was filled when the window was created, so both templates had to be saved
        // before it.
        QCOMPARE(g.lista()->count(), 2);
        QCOMPARE(g.lista()->itemText(0), QStringLiteral("Orco Nivel 3"));
        QCOMPARE(g.lista()->itemText(1), QStringLiteral("Troll Nivel 12"));
        QCOMPARE(g.lista()->currentText(), QStringLiteral("Elige Raza"));
        g.mostrar();
        g.raza(6)->click();
        g.lista()->setCurrentIndex(1);
        g.aceptar();
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QCOMPARE(g.aleatorio.ultimoN, 3);
        QCOMPARE(vivos(g.grupo), 2);
        // The leader's level is 12 * 3 / 2 = 18; the ordinary member below keeps 12.
        QCOMPARE(g.grupo[1].descripcion.cadena(), std::string("Troll Nivel 18"));
        QCOMPARE(g.grupo[2].descripcion.cadena(), std::string("Troll Nivel 12"));
        QCOMPARE(g.grupo[2].pv, 80);
        // The template was saved with weapon 19 and the member carries 16, so the number does not
        // pass through unchanged.
        QCOMPARE(int(g.grupo[2].armaPrinc), 16);
        QCOMPARE(g.grupo[2].boPrinc, 30);
        QCOMPARE(g.mostrados, 1);
        QVERIFY(!g.ventana->isVisible());
    }

    // "Otros..." with no list item chosen (also typed text that selects none)
    // generates nothing, yet the group is shown and the window closes; after
    // "Generar y guardar" the unchanged group is offered for saving.
    void otrosSinEleccion_data() {
        // -1 leaves the list alone. In the second row the typed text equals an item and still
        // selects nothing; in the third the typing undoes the choice made before it.
        QTest::addColumn<int>("elegido");
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("nothing") << -1 << QString();
        QTest::newRow("typed text of an item") << -1 << QStringLiteral("Orco Nivel 3");
        QTest::newRow("item chosen, then other text typed") << 0 << QStringLiteral("Otra cosa");
    }
    void otrosSinEleccion() {
        QFETCH(int, elegido);
        QFETCH(QString, tecleado);
        CarpetaDeTrabajo carpeta;
        guardarPlantilla("Orco", 3, 10, 1, 3);
        Generador g;
        g.modo = 1;
        // Copied now because the window changes g.grupo in place.
        const TipoGrupo antes = g.grupo;
        g.mostrar();
        g.raza(6)->click();
        if (elegido >= 0) g.lista()->setCurrentIndex(elegido);
        if (!tecleado.isEmpty()) escribir(g.lista()->lineEdit(), tecleado);
        const QString ruta = carpeta.ruta(QStringLiteral("igual.pnj"));
        Dialogos::setSiguienteArchivo(ruta);
        g.aceptar();
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        // Without a race there is no group to size, so the random source is not asked at all.
        QCOMPARE(g.aleatorio.llamadas, 0);
        QVERIFY(iguales(g.grupo, antes));
        QCOMPARE(g.mostrados, 1);
        QVERIFY(!g.ventana->isVisible());
        const ImagenGrupo imagen = codificarGrupo(antes);
        QCOMPARE(contenido(ruta), QByteArray(reinterpret_cast<const char*>(imagen.data()), qsizetype(imagen.size())));
    }

    // A failed reading of the standard races file stops the generation: the box,
    // the group unchanged, the window open.
    void errorDelArchivoEstandar_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<int>("raza");
        QTest::addColumn<QString>("mensaje");
        Seccion orco = estandar(2);
        // Value 0 is the PV line, the first number read from the section. The sound Hombre section
        // stands before it, so the error must come from the race chosen.
        orco.valores[0] = "12x";
        QTest::newRow("not an integer") << texto({estandar(0), orco}) << 2
                                        << QStringLiteral("'12x' is not a valid integer value");
        QTest::newRow("file ends inside the section")
            << QByteArray("[Troll]\nPV\n300\nNivel\n5\n") << 4
            << QStringLiteral("'' is not a valid integer value");
        // A section that is not there is reported by its header, brackets included, and an empty
        // file ends the same way.
        QTest::newRow("missing section") << texto({estandar(0), estandar(1)}) << 4 << QStringLiteral("[Troll]");
        QTest::newRow("empty file") << QByteArray() << 5 << QStringLiteral("[Olog-hai]");
    }
    void errorDelArchivoEstandar() {
        QFETCH(QByteArray, archivo);
        QFETCH(int, raza);
        QFETCH(QString, mensaje);
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, archivo));
        Generador g;
        g.modo = 1;
        const TipoGrupo antes = g.grupo;
        g.mostrar();
        g.raza(raza)->click();
        g.aceptar();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(mensaje), qPrintable(mensajes[0]));
        QVERIFY(iguales(g.grupo, antes));
        QVERIFY(g.ventana->isVisible());
        QCOMPARE(g.mostrados, 0);
        // Reading is all that may happen to the file: after the error it still holds the bytes
        // written above.
        QCOMPARE(contenido(archivoEstandar), archivo);
        g.ventana->reject();
    }

    void archivoEstandarQueFalta() {
        CarpetaDeTrabajo carpeta;
        Generador g;
        const TipoGrupo antes = g.grupo;
        g.mostrar();
        g.aceptar();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(archivoEstandar), qPrintable(mensajes[0]));
        // The failed attempt leaves an empty file behind. Another attempt would then meet the
        // empty-file case of errorDelArchivoEstandar.
        QVERIFY(QFile::exists(archivoEstandar));
        QCOMPARE(contenido(archivoEstandar), QByteArray());
        QVERIFY(iguales(g.grupo, antes));
        QVERIFY(g.ventana->isVisible());
        QCOMPARE(g.mostrados, 0);
        g.ventana->reject();
    }

    void generarYGuardar() {
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        // Draw 2 with the default size, Medio, over 1..10 gives 2 + 3 + 1 = 6 members.
        Generador g(2);
        g.modo = 1;
        g.mostrar();
        const QString ruta = carpeta.ruta(QStringLiteral("generado.pnj"));
        // Set before the click, because the whole generation runs inside it. In test mode this
        // path stands for the user's answer to the save dialog.
        Dialogos::setSiguienteArchivo(ruta);
        g.aceptar();
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QCOMPARE(vivos(g.grupo), 6);
        // Encoded from the group after the generation, so the file and the group in memory must
        // agree, leader included.
        const ImagenGrupo imagen = codificarGrupo(g.grupo);
        QCOMPARE(contenido(ruta), QByteArray(reinterpret_cast<const char*>(imagen.data()), qsizetype(imagen.size())));
        QCOMPARE(g.mostrados, 1);
        QVERIFY(!g.ventana->isVisible());
    }

    void guardadoCanceladoMuestraElGrupo() {
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        Generador g(2);
        g.modo = 1;
        g.mostrar();
        // No path stands for a save dialog that the user cancels. That is no error, so no message
        // may appear.
        Dialogos::setSiguienteArchivo(std::nullopt);
        g.aceptar();
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QCOMPARE(vivos(g.grupo), 6);
        QCOMPARE(g.mostrados, 1);
        QVERIFY(!g.ventana->isVisible());
        // Looks for any group file at all, since without an answer there is no particular name to
        // check.
        QCOMPARE(QDir(carpeta.ruta(QString())).entryList({QStringLiteral("*.pnj")}, QDir::Files), QStringList());
    }

    // Our choice: after a failed save the generated group is still shown and the window closes.
    void guardadoFallidoMuestraElGrupo() {
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        Generador g(2);
        g.modo = 1;
        g.mostrar();
        // The folders in this path do not exist, so the writing fails, and by then the group has
        // already been generated.
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("no/hay/carpeta.pnj")));
        g.aceptar();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(QStringLiteral("carpeta.pnj")), qPrintable(mensajes[0]));
        QCOMPARE(vivos(g.grupo), 6);
        QCOMPARE(g.mostrados, 1);
        QVERIFY(!g.ventana->isVisible());
    }

    void generarSinGuardarNoPregunta() {
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        Generador g(2);
        g.mostrar();
        const QString ruta = carpeta.ruta(QStringLiteral("nunca.pnj"));
        // modo is still 0, so this answer must stay unused. The last line of the test asks for it,
        // which also keeps it from reaching a later test.
        Dialogos::setSiguienteArchivo(ruta);
        g.aceptar();
        QCOMPARE(g.mostrados, 1);
        QVERIFY(!QFile::exists(ruta));
        // The unused answer is still waiting: the dialog was never asked.
        QCOMPARE(Dialogos::guardarArchivo(nullptr, {}, {}, {}), std::optional<QString>(ruta));
    }

    void cancelarNoCambiaNada() {
        CarpetaDeTrabajo carpeta;
        QVERIFY(escribirArchivo(archivoEstandar, todasLasRazas()));
        Generador g;
        const TipoGrupo antes = g.grupo;
        g.mostrar();
        g.control<QPushButton>("BotonCancelar")->click();
        QVERIFY(!g.ventana->isVisible());
        // Cancelling is told apart from a finished generation by this result, as both close the
        // window.
        QCOMPARE(g.ventana->result(), int(QDialog::Rejected));
        QVERIFY(iguales(g.grupo, antes));
        QCOMPARE(g.mostrados, 0);
        // Choices are kept for the next opening.
        g.mostrar();
        g.raza(4)->click();
        g.tamanyo(2)->click();
        // Closing only hides the window. The same object is shown again below, so its buttons
        // still hold the choices.
        g.ventana->reject();
        g.mostrar();
        QVERIFY(g.raza(4)->isChecked());
        QVERIFY(g.tamanyo(2)->isChecked());
        g.ventana->reject();
    }

    // After a template is saved the list is reloaded and its choice dropped.
    void recargarPlantillas() {
        CarpetaDeTrabajo carpeta;
        guardarPlantilla("Orco", 3, 10, 1, 3);
        Generador g;
        // The window is not shown in this test; click() and setCurrentIndex() work on hidden
        // controls as well.
        g.raza(6)->click();
        g.lista()->setCurrentIndex(0);
        // Saved behind the window's back: the list does not hold this template until
        // cargarPatrones() reads the file again.
        guardarPlantilla("Uruk", 5, 30, 1, 3);
        g.ventana->cargarPatrones();
        QCOMPARE(g.lista()->count(), 2);
        QCOMPARE(g.lista()->itemText(1), QStringLiteral("Uruk Nivel 5"));
        QCOMPARE(g.lista()->currentIndex(), -1);
        QCOMPARE(g.lista()->currentText(), QStringLiteral("Elige Raza"));
        QCOMPARE(numPatrones(g.ventana->patrones()), 2);
    }

    // A template file too short for the table, or not a template file: the
    // list is what the reading gives (empty, or the templates as they are), and
    // an error box names the file: at creation when the start-up asks for it
    // (avisarPatrones, once), at a reload at once unless the editor told it.
    void patronesCortosOAjenosSeDicen() {
        // Messages are recorded as the title, a bar and the text. %1 takes the full path, which
        // differs for each case because each has its own folder.
        const QString corto = QStringLiteral("Quelvard Console|El archivo de patrones \"%1\" está incompleto: tiene 1200 "
                                             "bytes y un archivo de patrones tiene 3600 bytes. No se ha leído ningún "
                                             "patrón de él; el próximo patrón que se guarde lo sustituirá por un "
                                             "archivo entero.");
        const QString ajeno = QStringLiteral("Quelvard Console|El archivo \"%1\" no es un archivo de patrones, o está "
                                             "dañado: en la ranura 1, el código del arma principal es 20 (van de 0 a "
                                             "19). Sus patrones se han leído tal como están y pueden no tener sentido.");
        // A table of the right length with one value out of range: weapon 20 in slot 1, where the
        // codes run from 0 to 19. It is set after patronDesdeEditor has built the template,
        // directly in the table. Slot 2 stays valid.
        TablaPatrones dos = tablaVacia();
        DatosPatron d;
        d.raza = "Orco";
        dos[1] = patronDesdeEditor(d);
        dos[2] = patronDesdeEditor(d);
        dos[1].armaPrinc = 20;
        const ImagenPatrones imagen = codificarPatrones(dos);
        struct Caso {
            QByteArray bytes;
            QString mensaje;
            // How many templates the list must show in spite of the message: none from the short
            // file, both from the other.
            int patrones;
        };
        const Caso casos[] = {
            {QByteArray(1200, '\x01'), corto, 0},
            {QByteArray(reinterpret_cast<const char*>(imagen.data()), qsizetype(imagen.size())), ajeno, 2},
        };
        for (const Caso& c : casos) {
            // Made inside the loop, so each case has its own folder. It comes before the Generador
            // that reads it and, by order of declaration, goes after it.
            CarpetaDeTrabajo carpeta;
            QVERIFY(escribirArchivo(QStringLiteral("Patrones.qvl"), c.bytes));
            const QString mensaje = c.mensaje.arg(QDir::current().absoluteFilePath(QStringLiteral("Patrones.qvl")));
            Generador g;
            // Creating the window reads the file but only remembers the trouble. The first
            // avisarPatrones() tells it and the second has nothing left to say.
            QVERIFY(Dialogos::mensajesMostrados().isEmpty());
            QCOMPARE(g.lista()->count(), c.patrones);
            g.ventana->avisarPatrones(nullptr);
            QCOMPARE(Dialogos::mensajesMostrados(), QStringList{mensaje});
            g.ventana->avisarPatrones(nullptr);
            QVERIFY(Dialogos::mensajesMostrados().isEmpty());
            // A reload speaks at once, without avisarPatrones(). With false the same reading is
            // silent, and the list is filled just the same.
            g.ventana->cargarPatrones();
            QCOMPARE(Dialogos::mensajesMostrados(), QStringList{mensaje});
            g.ventana->cargarPatrones(false);
            QVERIFY(Dialogos::mensajesMostrados().isEmpty());
            QCOMPARE(g.lista()->count(), c.patrones);
            // None of these readings repairs or replaces the file; the message leaves that to the
            // next save.
            QCOMPARE(contenido(QStringLiteral("Patrones.qvl")), c.bytes);
        }
        // A whole file of templates has nothing to tell.
        CarpetaDeTrabajo carpeta;
        // A file written by the normal saving path passes both the length and the range checks, so
        // neither way of reporting may speak.
        guardarPlantilla("Orco", 3, 20, 1, 4);
        Generador g;
        g.ventana->avisarPatrones(nullptr);
        g.ventana->cargarPatrones();
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QCOMPARE(g.lista()->count(), 1);
    }
};

QTEST_MAIN(PruebaVentanaGeneracion)
#include "test_ventana_generacion.moc"
