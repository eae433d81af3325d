// The panel "Probabilidades" beside the fight, driven as the game master
// drives the window: off until "Ver" shows it, remembered, never taking the
// focus from the roll; its figures those the core works out for the attack as
// it stands, following the weapon page, the armour type, the state boxes, the
// cover, the BD option and the BO, and a reload of the tables.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStaticText>
#include <QStandardPaths>
#include <QToolButton>
#include <memory>
#include <string>

#include "model/importacion_tablas.h"
#include "probabilidades/probabilidades.h"
#include "probabilidades/textos.h"
#include "tablas/escritura.h"
#include "tests/ui/comun/principal_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/texto.h"
#include "ui/principal/interfaz.h"
#include "ui/principal/panel_probabilidades.h"
#include "ui/ventanas/ventana_tablas.h"

using namespace principal_pruebas;

namespace {

// What the panel shows, line by line as its labels hold it, and the bar as a
// screen reader reads it.
QStringList mostrado(const TInterfazPrincipal& w) {
    QStringList l;
    for (const char* nombre : {"ProbabilidadesAtaque", "ProbabilidadesTiradaTexto", "ProbabilidadesParte0",
                               "ProbabilidadesParte1", "ProbabilidadesParte2", "ProbabilidadesParte3",
                               "ProbabilidadesParte4", "ProbabilidadesParte5", "ProbabilidadesParte6",
                               "ProbabilidadesParte7", "ProbabilidadesMedia", "ProbabilidadesFuera",
                               "ProbabilidadesBandas"}) {
        auto* e = hijo<TextoPanel>(w, QLatin1String(nombre));
        l << (e == nullptr ? QStringLiteral("<sin %1>").arg(QLatin1String(nombre)) : e->texto());
    }
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(hijo<QWidget>(w, "BarraProbabilidades"));
    l << (barra != nullptr ? barra->text(QAccessible::Description) : QStringLiteral("<sin barra>"));
    return l;
}

// The same lines from the core's figures for `p`, worked out here on the
// window's own tables and state: the figures the panel must show.
QStringList calculado(TInterfazPrincipal& w, const probabilidades::Planteamiento& p) {
    const probabilidades::Probabilidades r = probabilidades::calcular(w.tablas(), w.tablas().tablaActiva, w.estado(), p);
    const probabilidades::TextosProbabilidades x = probabilidades::textos(r, p, w.estado());
    QStringList l;
    l << desdeWin1252(x.ataque) << desdeWin1252(x.tirada) + QLatin1Char('\n') + desdeWin1252(x.modificadores);
    const bool lineaGC = x.figuras.size() > static_cast<std::size_t>(probabilidades::numPartes);
    for (std::size_t i = 0; i < static_cast<std::size_t>(probabilidades::numPartes); ++i)
        l << (i + 1 < x.figuras.size() && (i < 7 || lineaGC) ? desdeWin1252(x.figuras[i]) : QString());
    l << desdeWin1252(x.figuras.back()) << desdeWin1252(x.fuera);
    QStringList bandas;
    for (const std::string& b : x.bandas) bandas << desdeWin1252(b);
    l << bandas.join(QLatin1Char('\n')) << desdeWin1252(x.barraEnTexto);
    return l;
}

void esperarFiguras() { QCoreApplication::processEvents(); }

void mostrarActiva(TInterfazPrincipal& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QWidget* enfocado() { return QApplication::focusWidget(); }

std::string comoArchivo(const TipoTablaAtaque& t) {
    std::string s;
    tablas::escribirAtaque(t, s);
    return s;
}

}  // namespace

class PruebaProbabilidades : public QObject {
    Q_OBJECT

    DatosPropios datos_;

    // Two orcs; the second one takes large-creature criticals.
    static void ponerGrupo(TInterfazPrincipal& w) {
        TipoEnemigo uno = enemigo("Uno", 30);
        uno.bd = uno.bdAtaque = 40;
        uno.bdFija = 10;
        w.grupo()[1] = uno;
        TipoEnemigo dos = enemigo("Troll", 80);
        dos.bd = dos.bdAtaque = 15;
        dos.criticosGC = 1;
        w.grupo()[2] = dos;
        w.mostrarGrupo();
    }

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        QVERIFY(datos_.valido());
    }
    void init() {
        // Every case starts from a console that never showed the panel.
        QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                          .filePath(QStringLiteral("quelvard-console/ajustes.ini")));
        Dialogos::mensajesMostrados();
    }

    // Off: the entry is there, unticked, and nothing of the panel exists; the
    // window is as it always was.
    void apagadoNoCambiaNada() {
        TInterfazPrincipal w(proveedorPrueba());
        mostrarActiva(w);
        auto* a = hijo<QAction>(w, "Ver_Probabilidades");
        QVERIFY(a != nullptr);
        QVERIFY(a->isCheckable());
        QVERIFY(!a->isChecked());
        QCOMPARE(a->text(), QStringLiteral("Probabilidades"));
        QVERIFY(w.findChild<QDockWidget*>() == nullptr);
        QVERIFY(w.panelProbabilidades() == nullptr);
        QCOMPARE(w.width(), 800);
        QCOMPARE(w.centralWidget()->width(), 800);
    }

    // Shown and hidden from "Ver": the fight keeps its place and size, the
    // window grows by the panel and shrinks back, and the roll keeps the focus.
    void seMuestraSinQuitarElFoco() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        auto* tirada = hijo<CampoNumerico>(w, "EditResultado");
        tirada->setFocus();
        QCOMPARE(enfocado(), tirada);
        const QRect lucha = w.centralWidget()->geometry();

        DISPARAR(w, "Ver_Probabilidades");
        esperarFiguras();
        auto* dock = hijo<QDockWidget>(w, "DockProbabilidades");
        QVERIFY(dock != nullptr && dock->isVisible());
        QVERIFY(hijo<QAction>(w, "Ver_Probabilidades")->isChecked());
        QCOMPARE(w.centralWidget()->geometry(), lucha);
        QVERIFY(w.width() >= 800 + dock->width());
        QCOMPARE(enfocado(), tirada);
        QCOMPARE(mostrado(w), calculado(w, w.planteamientoActual()));
        // Commands and changes with it open leave the focus where the game master put it.
        tirada->setValor(60);
        PULSAR(w, "BotonAtacar");
        esperarFiguras();
        hijo<LibroPaginas>(w, "LibroArmas")->setCurrentIndex(9);
        esperarFiguras();
        QVERIFY(enfocado() == tirada || enfocado() == hijo<QWidget>(w, "EditCritico"));
        QVERIFY(!dock->isAncestorOf(enfocado()));

        DISPARAR(w, "Ver_Probabilidades");
        QVERIFY(!dock->isVisible());
        QVERIFY(!hijo<QAction>(w, "Ver_Probabilidades")->isChecked());
        QCOMPARE(w.width(), 800);
        QCOMPARE(w.centralWidget()->geometry(), lucha);
    }

    // Remembered for the next start, with its roll rule, in the user's data
    // folder (never the working folder).
    void seRecuerda() {
        Carpeta carpeta;
        {
            TInterfazPrincipal w(proveedorPrueba());
            DISPARAR(w, "Ver_Probabilidades");
            // Chosen as the game master chooses it (the arrow keys on the list).
            auto* tirada = hijo<QComboBox>(w, "ProbabilidadesTirada");
            QStringList reglas;
            for (int i = 0; i < tirada->count(); ++i) reglas << tirada->itemText(i);
            QCOMPARE(reglas, QStringList({QStringLiteral("Abierta arriba"), QStringLiteral("Abierta arriba y abajo"),
                                          QStringLiteral("Cerrada")}));
            QTest::keyClick(tirada, Qt::Key_Down);
            QTest::keyClick(tirada, Qt::Key_Down);
            QCOMPARE(tirada->currentIndex(), 2);
        }
        {
            TInterfazPrincipal w(proveedorPrueba());
            QVERIFY(w.probabilidadesVisibles());
            QVERIFY(hijo<QAction>(w, "Ver_Probabilidades")->isChecked());
            QCOMPARE(w.panelProbabilidades()->regla(), probabilidades::ReglaTirada::Cerrada);
            QVERIFY(hijo<TextoPanel>(w, "ProbabilidadesTiradaTexto")->texto().startsWith(QStringLiteral("Tirada: d100 cerrada")));
            DISPARAR(w, "Ver_Probabilidades");
        }
        {
            TInterfazPrincipal w(proveedorPrueba());
            QVERIFY(!w.probabilidadesVisibles());
            QVERIFY(w.findChild<QDockWidget*>() == nullptr);
        }
        const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(QFileInfo::exists(QDir(datos).filePath(QStringLiteral("quelvard-console/ajustes.ini"))));
        QCOMPARE(QDir(carpeta.camino()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Each thing the next attack reads changes the figures, and they are the
    // core's for the attack as the test set it up.
    void sigueCadaCambio() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        DISPARAR(w, "Ver_Probabilidades");
        esperarFiguras();

        probabilidades::Planteamiento p;
        p.orden.enemigo = 1;
        p.orden.taPJ = 1;
        p.orden.pagina = 2;  // "Arco Largo", shown at start
        QStringList antes = mostrado(w);
        QCOMPARE(antes, calculado(w, p));
        auto cambia = [&](const char* que) {
            esperarFiguras();
            const QStringList ahora = mostrado(w);
            QVERIFY2(ahora != antes, que);
            QCOMPARE(ahora, calculado(w, p));
            antes = ahora;
        };

        hijo<LibroPaginas>(w, "LibroArmas")->setCurrentIndex(7);  // "Daga"
        p.orden.pagina = 7;
        cambia("la página del arma");

        w.aplicarValor(QStringLiteral("TA"), 14);
        cambia("la armadura del enemigo");

        PULSAR(w, "BoxAturdido");
        p.orden.aturdido = true;
        cambia("una casilla de estado");

        PULSAR(w, "GrupoParapeto3");
        p.orden.parapeto = Parapeto::MedioDuro;
        cambia("el parapeto");

        auto* bo = hijo<CampoNumerico>(w, "ProbabilidadesBO");
        bo->setFocus();
        bo->selectAll();
        teclear(bo, QStringLiteral("85"));
        p.bo = 85;
        cambia("la BO");

        // The BD option: shared among two attackers, the orc faces 25 BD.
        w.setOpcionBD(1);
        w.mostrarBotonesAtacantes(true);
        for (int i = 0; i < 2; ++i)
            w.AtacantesxMouseDown(hijo<QToolButton>(w, "name1"), Qt::LeftButton);
        QCOMPARE(w.grupo()[1].bdAtaque, 25);
        cambia("la BD repartida");
        QVERIFY(hijo<TextoPanel>(w, "ProbabilidadesTiradaTexto")->texto().endsWith(QStringLiteral("BD 25 (repartida entre 2 atacantes)")));
        // With the whole BD to the first attacker, an attack leaves the fixed BD for the next ones.
        w.setOpcionBD(0);
        w.mostrarBotonesAtacantes(false);
        w.grupo()[1].bdAtaque = 40;
        w.mostrarEnemigo(1);
        cambia("toda la BD");
        hijo<CampoNumerico>(w, "EditResultado")->setValor(-500);
        PULSAR(w, "BotonAtacar");
        QCOMPARE(w.grupo()[1].bdAtaque, 10);
        cambia("la BD fija tras el primer ataque");

        // A player character of armour type 7: no BD, nobody to put out of the fight.
        PULSAR(w, "BotonTA7");
        p.orden.enemigo = 0;
        p.orden.taPJ = 7;
        // The selection leaves "Aturdido" as the selected one's stun says.
        p.orden.aturdido = hijo<QCheckBox>(w, "BoxAturdido")->isChecked();
        cambia("el personaje jugador");
        QCOMPARE(hijo<TextoPanel>(w, "ProbabilidadesFuera")->texto(), QString());

        hijo<QComboBox>(w, "ProbabilidadesTirada")->setCurrentIndex(1);
        p.regla = probabilidades::ReglaTirada::AbiertaAmbas;
        cambia("la regla de la tirada");

        // The large creature: its column can be chosen, and the figures follow it.
        PULSAR(w, "BotonEnemigo2");
        p.orden.enemigo = 2;
        p.orden.aturdido = hijo<QCheckBox>(w, "BoxAturdido")->isChecked();
        cambia("el enemigo grande");
        auto* columna = hijo<QComboBox>(w, "ProbabilidadesColumnaGC");
        QVERIFY(columna->isEnabled());
        columna->setCurrentIndex(3);
        p.columnaGC = Gravedad::D;
        cambia("la columna de grandes criaturas");
        QVERIFY(hijo<TextoPanel>(w, "ProbabilidadesParte7")->isVisible());
        QVERIFY(hijo<TextoPanel>(w, "ProbabilidadesParte7")->texto().contains(QStringLiteral("Sagrada")));
    }

    // "Recargar tablas" with an edited cell: the panel follows the new table at once.
    void sigueLasTablasRecargadas() {
        Carpeta carpeta;
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        TInterfazPrincipal w(proveedorReal());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        DISPARAR(w, "Ver_Probabilidades");
        esperarFiguras();
        const QStringList antes = mostrado(w);
        QCOMPARE(antes, calculado(w, w.planteamientoActual()));

        // Arco Largo, the page shown, with every cell the roll reaches against
        // the orc's armour (9) a critical E of piercing.
        auto propia = std::make_unique<TipoTablaAtaque>();
        setTablaArcoLargo(propia.get());
        for (int t = totalMinimo; t <= totalMaximo; ++t) propia->celdas[indiceAtaque(t, 9)] = {7, perforacion, 5, {0, 0}};
        QFile f(carpeta.ruta(QStringLiteral("tablas/ataque-arco-largo.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const std::string csv = comoArchivo(*propia);
        f.write(csv.data(), static_cast<qint64>(csv.size()));
        f.close();
        bool recargada = false;
        AlAbrirse al([&](QWidget* ventana) {
            if (qobject_cast<TVentanaTablas*>(ventana) == nullptr) return;
            ventana->findChild<QPushButton*>(QStringLiteral("BotonRecargar"))->click();
            recargada = true;
        });
        DISPARAR(w, "Ayuda_TablasEnUso");
        QVERIFY(al.abierta());
        QVERIFY(recargada);
        esperarFiguras();
        const QStringList despues = mostrado(w);
        QVERIFY(despues != antes);
        QCOMPARE(despues, calculado(w, w.planteamientoActual()));
        QCOMPARE(hijo<TextoPanel>(w, "ProbabilidadesParte6")->texto(), QStringLiteral("Crítico E: 100 % (P 100 %)"));
    }

    // Everything shown is there for a screen reader: the labels' texts, the
    // bar's name and its figures as words.
    void seLeeConAccesibilidad() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        DISPARAR(w, "Ver_Probabilidades");
        esperarFiguras();
        QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(hijo<QWidget>(w, "BarraProbabilidades"));
        QVERIFY(barra != nullptr);
        QCOMPARE(barra->text(QAccessible::Name), QStringLiteral("Reparto del próximo ataque"));
        QVERIFY(barra->text(QAccessible::Description).startsWith(QStringLiteral("Sin efecto ")));
        QVERIFY(barra->text(QAccessible::Description).contains(QStringLiteral("; Crítico C ")));
        for (const char* nombre : {"ProbabilidadesAtaque", "ProbabilidadesParte4", "ProbabilidadesFuera",
                                   "ProbabilidadesBandas"}) {
            auto* e = hijo<TextoPanel>(w, QLatin1String(nombre));
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(e);
            QVERIFY2(i != nullptr && !e->texto().isEmpty(), nombre);
            QCOMPARE(i->role(), QAccessible::StaticText);
            QCOMPARE(i->text(QAccessible::Name), e->texto());
        }
        QAccessibleInterface* bo = QAccessible::queryAccessibleInterface(hijo<QWidget>(w, "ProbabilidadesBO"));
        QCOMPARE(bo->text(QAccessible::Name), QStringLiteral("BO del atacante"));
    }

    // The BO of whoever acts, given from outside (the round's order): the
    // panel takes it and says whose it is; typing makes it a typed one again.
    void laBODelQueAtaca() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonTA4");
        w.fijarBOActor(65, QStringLiteral("Uno (1)"));
        DISPARAR(w, "Ver_Probabilidades");
        esperarFiguras();
        QCOMPARE(w.panelProbabilidades()->bo(), 65);
        QCOMPARE(w.panelProbabilidades()->origenBO(), QStringLiteral("BO de Uno (1)"));
        QCOMPARE(w.planteamientoActual().bo, 65);
        QCOMPARE(mostrado(w), calculado(w, w.planteamientoActual()));
        w.fijarBOActor(90, QStringLiteral("Troll (2)"));
        esperarFiguras();
        QCOMPARE(w.panelProbabilidades()->origenBO(), QStringLiteral("BO de Troll (2)"));
        QVERIFY(hijo<TextoPanel>(w, "ProbabilidadesTiradaTexto")->texto().contains(QStringLiteral("+ BO 90")));
        auto* bo = hijo<CampoNumerico>(w, "ProbabilidadesBO");
        bo->setFocus();
        bo->selectAll();
        teclear(bo, QStringLiteral("70"));
        QCOMPARE(w.panelProbabilidades()->origenBO(), QStringLiteral("BO tecleada"));
        // Enter in the BO field goes back to the roll; it is not "Atacar".
        QTest::keyClick(bo, Qt::Key_Return);
        QCOMPARE(enfocado(), hijo<QWidget>(w, "EditResultado"));
        QCOMPARE(hijo<QLineEdit>(w, "ResultadoAtaque")->text(), QString());
        QVERIFY(!hijo<QAction>(w, "Editar_Deshacer")->isEnabled());
    }

    // The round's order gives the BO of whoever attacks now: a character's
    // from the party, an enemy's own; a BO typed over it stays until the turn
    // passes to another.
    void elOrdenDelAsaltoDaLaBO() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        w.setPartida({{"Brena", 12, 5, 70}, {"Tork", 17, std::nullopt, 85}});
        DISPARAR(w, "Ver_Probabilidades");
        w.Ver_OrdenClick();
        esperarFiguras();
        TPanelProbabilidades* panel = w.panelProbabilidades();
        QCOMPARE(panel->bo(), 70);
        QCOMPARE(panel->origenBO(), QStringLiteral("BO de Brena"));
        QCOMPARE(mostrado(w), calculado(w, w.planteamientoActual()));
        QVERIFY(hijo<TextoPanel>(w, "ProbabilidadesTiradaTexto")->texto().contains(QStringLiteral("+ BO 70")));

        auto* bo = hijo<CampoNumerico>(w, "ProbabilidadesBO");
        bo->setFocus();
        bo->selectAll();
        teclear(bo, QStringLiteral("60"));
        QCOMPARE(panel->origenBO(), QStringLiteral("BO tecleada"));
        // An attack of hers (3 hits) changes the order, not her BO.
        hijo<CampoNumerico>(w, "EditResultado")->setValor(45);
        PULSAR(w, "BotonAtacar");
        esperarFiguras();
        QCOMPARE(panel->bo(), 60);

        w.Orden_SiguienteClick();
        esperarFiguras();
        QCOMPARE(panel->bo(), 85);
        QCOMPARE(panel->origenBO(), QStringLiteral("BO de Tork"));
        w.Orden_SiguienteClick();
        esperarFiguras();
        QCOMPARE(panel->bo(), 45);
        QCOMPARE(panel->origenBO(), QStringLiteral("BO de Uno (1)"));
        QCOMPARE(mostrado(w), calculado(w, w.planteamientoActual()));
    }

    // A line shown again is copied as it was painted the first time: every
    // text of the panel, painted once and again after another page and back,
    // has the pixels of its lines drawn straight on the panel's background.
    void pintaSusLineasComoElTextoMismo() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        DISPARAR(w, "Ver_Probabilidades");
        esperarFiguras();
        auto* paginas = hijo<LibroPaginas>(w, "LibroArmas");
        const int pagina = paginas->currentIndex();
        const QList<TextoPanel*> textos = w.panelProbabilidades()->findChildren<TextoPanel*>();
        QVERIFY(textos.size() >= 10);
        auto comparar = [&](const char* cuando) {
            for (TextoPanel* e : textos) {
                if (!e->isVisible() || e->height() == 0) continue;
                const QImage visto = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
                QImage esperado(visto.size(), QImage::Format_RGB32);
                esperado.setDevicePixelRatio(visto.devicePixelRatio());
                esperado.fill(e->palette().color(QPalette::Window));
                QPainter p(&esperado);
                p.setFont(e->font());
                p.setPen(e->palette().color(QPalette::WindowText));
                int y = 0;
                for (const QString& linea : e->texto().split(QLatin1Char('\n'))) {
                    QStaticText s(linea);
                    s.setTextFormat(Qt::PlainText);
                    s.setTextWidth(e->width());
                    s.prepare(QTransform(), e->font());
                    p.drawStaticText(QPointF(0, y), s);
                    y += static_cast<int>(s.size().height() + 0.999);
                }
                p.end();
                QVERIFY2(visto == esperado, qPrintable(QStringLiteral("%1 (%2)").arg(e->objectName(), QLatin1String(cuando))));
            }
        };
        comparar("la primera vez");
        paginas->setCurrentIndex(7);
        esperarFiguras();
        comparar("otra pagina");
        paginas->setCurrentIndex(pagina);
        esperarFiguras();
        comparar("de vuelta");
    }
};

QTEST_MAIN(PruebaProbabilidades)
#include "test_probabilidades.moc"
