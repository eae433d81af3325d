// The round as the table plays it, through the real windows: a party of three
// kept in the data folder, a group of five, two rounds with declarations and
// initiatives typed and rolled, "Siguiente" through each round, attacks named
// after who makes them, a kill that takes an enemy out of the order, "Otro
// Asalto", an undone attack putting its actor back to pending; the players'
// second screen; a console that never opens the order; and the real program
// killed with SIGKILL mid-round and recovered with the same order.
#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "diario/diario.h"
#include "files/archivo_grupo.h"
#include "tests/ui/comun/principal_comun.h"
#include "tests/ui/comun/vidas_programa.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/base/texto.h"
#include "ui/principal/arranque.h"
#include "ui/principal/interfaz.h"
#include "ui/servicios/ajustes.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/ventana_jugadores.h"
#include "ui/ventanas/ventana_orden.h"
#include "ui/vistas/vista_jugadores.h"

using namespace principal_pruebas;

namespace {

// Three orcs and two wolves.
QString grupoDeCinco(const QString& carpeta) {
    TipoGrupo g{};
    for (int n = 1; n <= numRanuras; ++n) marcarVacioCierre(g[n]);
    for (int n : {1, 2, 3}) g[n] = enemigo("Orco Nivel 2", 40);
    for (int n : {4, 5}) g[n] = enemigo("Lobo", 20);
    g[4].bo = g[5].bo = 35;
    const QString ruta = carpeta + QStringLiteral("/cinco.pnj");
    if (escribirArchivoGrupo(QFile::encodeName(ruta).toStdString(), g)) return {};
    return ruta;
}

void atacar(TInterfazPrincipal& w, int tirada) {
    hijo<CampoNumerico>(w, QStringLiteral("EditResultado"))->setValor(tirada);
    QTest::mouseClick(hijo<QAbstractButton>(w, QStringLiteral("BotonAtacar")), Qt::LeftButton);
}

void critico(TInterfazPrincipal& w, int tirada) {
    hijo<CampoNumerico>(w, QStringLiteral("EditCritico"))->setValor(tirada);
    QTest::mouseClick(hijo<QAbstractButton>(w, QStringLiteral("BotonCritico")), Qt::LeftButton);
}

// F10 with the cursor in the roll field, the main window active: the field
// keeps its text.
void f10(TInterfazPrincipal& w) {
    QApplication::setActiveWindow(&w);
    auto* campo = hijo<CampoNumerico>(w, QStringLiteral("EditResultado"));
    campo->setFocus();
    const QString antes = campo->text();
    QTest::keyClick(campo, Qt::Key_F10);
    QCOMPARE(campo->text(), antes);
}

// The key of the armour button 12, as its hint names it.
QString teclaTA12() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2).toString(QKeySequence::NativeText); }

void elegir(TInterfazPrincipal& w, const QString& boton) { hijo<QAbstractButton>(w, boton)->click(); }

// The party's window: three rows typed as a game master types them.
void ponerPartida(TInterfazPrincipal& w) {
    AlAbrirse alAbrirse([](QWidget* modal) {
        auto* v = qobject_cast<TVentanaJugadores*>(modal);
        if (v == nullptr) return;
        const QStringList filas[] = {{QStringLiteral("Brena"), QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("70")},
                                     {QStringLiteral("Tork"), QStringLiteral("17"), QString(), QStringLiteral("85")},
                                     {QStringLiteral("Lis"), QStringLiteral("1"), QStringLiteral("2"), QString()}};
        for (const QStringList& f : filas) {
            QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("BotonAnyadir")), Qt::LeftButton);
            const int fila = v->tabla()->rowCount() - 1;
            for (int c = 0; c < 4; ++c) v->tabla()->item(fila, c)->setText(f[c]);
        }
        QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("BotonAceptar")), Qt::LeftButton);
    });
    w.Ver_JugadoresClick();
}

// The row of the order's window whose line begins with `nombre`.
int fila(TVentanaOrden& v, const QString& nombre) {
    for (int f = 0; f < v.tabla()->rowCount(); ++f)
        if (v.tabla()->item(f, 1)->text().startsWith(nombre)) return f;
    return -1;
}

// The declaration's cell: its editor offers the phases in a list, and the
// phase picked there (what a click in its list emits) is the declaration.
void declarar(TVentanaOrden& v, const QString& nombre, int fase) {
    QTableWidget* t = v.tabla();
    const int f = fila(v, nombre);
    QTableWidgetItem* celda = t->item(f, 2);
    t->setCurrentItem(celda);
    t->editItem(celda);
    auto* lista = qobject_cast<QComboBox*>(t->indexWidget(t->model()->index(f, 2)));
    QVERIFY(lista != nullptr);
    QCOMPARE(lista->count(), 4);
    lista->setCurrentIndex(fase);
    emit lista->activated(fase);
    QCoreApplication::processEvents();
    // The editor is closed: the next cell's opens.
    QVERIFY(t->indexWidget(t->model()->index(f, 2)) == nullptr);
}

void teclearIniciativa(TVentanaOrden& v, const QString& nombre, const QString& valor) {
    v.tabla()->item(fila(v, nombre), 3)->setText(valor);
    QCoreApplication::processEvents();
}

// The order as the game master reads it: each line, its phase, initiative
// and mark, the current one first marked.
QString estadoOrden(const TInterfazPrincipal& w) {
    QStringList r;
    const OrdenDelAsalto& o = w.ordenAsalto();
    for (const LineaAsalto& l : o.lineas) {
        if (!enOrden(l, w.estado().grupo)) continue;
        r << (l.id == o.actual ? QStringLiteral(">") : QString()) + desdeWin1252(nombreLinea(l)) + QLatin1Char('/') +
                 desdeWin1252(nombreFase(o, l)) + QLatin1Char('/') + desdeWin1252(textoIniciativa(l)) +
                 (l.hecha ? QStringLiteral("/hecho") : QStringLiteral("/pendiente"));
    }
    return r.join(QLatin1Char('|'));
}

QString actual(const TInterfazPrincipal& w) {
    const LineaAsalto* l = lineaActual(w.ordenAsalto());
    return l != nullptr ? desdeWin1252(nombreLinea(*l)) : QStringLiteral("nadie");
}

QStringList diario(TInterfazPrincipal& w) {
    QStringList r;
    for (const EntradaDiario& e : w.gestorDiario()->entradas())
        r << QString::fromStdString(e.orden + " | " + e.enemigoTexto + " | " + e.resultado + " | " + e.cambios) +
                 (e.deshecha ? QStringLiteral(" (deshecha)") : QString());
    return r;
}

bool contiene(const QStringList& lineas, const QString& texto) {
    for (const QString& l : lineas)
        if (l.contains(texto)) return true;
    return false;
}

// ---- The two lives of the program for the SIGKILL test ----

QString mostrado(TInterfazPrincipal& w) {
    return estadoOrden(w) + QStringLiteral(" || ") + w.ventanaOrden()->textoTurno();
}

// Mid-round: the party, the order with typed initiatives, a split line, two
// lines done, an attack; says the order, then waits to be killed.
int jugarAsalto(QApplication& app, const QString& carpeta) {
    return arrancarVigilando(app, [&] {
        TInterfazPrincipal* w = ventanaPrincipal();
        if (w == nullptr || QApplication::activeModalWidget() != nullptr) return false;
        w->setPartida({{"Brena", 12, 5, 70}, {"Tork", 17, std::nullopt, 85}, {"Lis", 1, 2, std::nullopt}});
        if (!w->abrirGrupo(grupoDeCinco(carpeta))) std::_Exit(2);
        w->Ver_OrdenClick();
        TVentanaOrden& v = *w->ventanaOrden();
        declarar(v, QStringLiteral("Brena"), 3);
        teclearIniciativa(v, QStringLiteral("Brena"), QStringLiteral("15"));
        teclearIniciativa(v, QStringLiteral("Tork"), QStringLiteral("8"));
        teclearIniciativa(v, QStringLiteral("Orco"), QStringLiteral("11"));
        v.elegirLinea(v.lineaDeFila(fila(v, QStringLiteral("Lobo"))));
        v.BotonSepararClick();
        w->Orden_SiguienteClick();
        elegir(*w, QStringLiteral("BotonEnemigo3"));
        atacar(*w, 40);
        w->Orden_SiguienteClick();
        decir(QStringLiteral("orden ") + mostrado(*w));
        decir(QStringLiteral("listo"));
        return true;
    });
}

int recuperarAsalto(QApplication& app) {
    return recuperarYSeguir(app, [](QMessageBox&) {}, [](TInterfazPrincipal& w) {
        if (w.ventanaOrden() == nullptr) std::_Exit(5);
        decir(QStringLiteral("orden ") + mostrado(w));
        decir(QStringLiteral("visible ") + (w.ventanaOrden()->isVisible() ? QStringLiteral("sí") : QStringLiteral("no")));
        // The round goes on from there.
        w.Orden_SiguienteClick();
        decir(QStringLiteral("siguiente ") + actual(w));
    });
}

}  // namespace

class PruebaOrden : public QObject {
    Q_OBJECT

    DatosPropios propios_;
    QTemporaryDir datos_;

    std::unique_ptr<TInterfazPrincipal> consola() {
        auto w = std::make_unique<TInterfazPrincipal>(proveedorPrueba());
        w->setGestorDiario(new GestorDiario(datos_.filePath(QStringLiteral("combates")), w.get()));
        w->show();
        return w;
    }

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        QVERIFY(propios_.valido());
        QVERIFY(datos_.isValid());
        QVERIFY(QDir::setCurrent(datos_.path()));
    }
    void init() {
        QDir(datos_.filePath(QStringLiteral("combates"))).removeRecursively();
        QFile::remove(TInterfazPrincipal::archivoJugadores());
    }

    // Two rounds of a party of three against a group of five.
    void dosAsaltos() {
        auto w = consola();
        ponerPartida(*w);
        QCOMPARE(w->partida().size(), std::size_t{3});
        // Kept in the data folder, and the next console reads it.
        QVERIFY(QFile::exists(TInterfazPrincipal::archivoJugadores()));
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("jugadores.qvj"))));
        {
            TInterfazPrincipal otra(proveedorPrueba());
            QCOMPARE(otra.partida().size(), std::size_t{3});
            QCOMPARE(otra.partida()[0].bo, std::optional<std::int32_t>(70));
        }
        QVERIFY(w->abrirGrupo(grupoDeCinco(datos_.path())));
        // The armour button names the character.
        QCOMPARE(hijo<QAbstractButton>(*w, QStringLiteral("BotonTA12"))->toolTip(),
                 QStringLiteral("Atacar a Brena (TA 12) (%1)").arg(teclaTA12()));

        // "Siguiente" waits for the order to be opened.
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Orden_Siguiente"))->isEnabled());
        DISPARAR(*w, "Ver_Orden");
        TVentanaOrden& v = *w->ventanaOrden();
        QVERIFY(v.isVisible());
        QCOMPARE(v.tabla()->rowCount(), 5);
        QVERIFY(v.findChild<QPushButton*>(QStringLiteral("BotonSiguiente"))->toolTip().contains(QStringLiteral("(F10)")));

        // ---- Round 1: declarations, initiatives typed ----
        declarar(v, QStringLiteral("Lis"), 0);
        declarar(v, QStringLiteral("Tork"), 1);
        for (const char* n : {"Brena", "Orco", "Lobo"}) declarar(v, QString::fromLatin1(n), 3);
        teclearIniciativa(v, QStringLiteral("Brena"), QStringLiteral("15"));
        teclearIniciativa(v, QStringLiteral("Tork"), QStringLiteral("8"));
        teclearIniciativa(v, QStringLiteral("Lis"), QStringLiteral("12"));
        teclearIniciativa(v, QStringLiteral("Orco"), QStringLiteral("9"));
        teclearIniciativa(v, QStringLiteral("Lobo"), QStringLiteral("9"));
        QCOMPARE(estadoOrden(*w),
                 QStringLiteral(">Lis (TA 1)/Conjuros/12 (tecleada)/pendiente|Tork (TA 17)/Proyectiles/8 (tecleada)/pendiente|"
                                "Brena (TA 12)/Cuerpo a cuerpo/15 (tecleada)/pendiente|"
                                "Orco Nivel 2 (1, 2, 3)/Cuerpo a cuerpo/9 (tecleada)/pendiente|"
                                "Lobo (4, 5)/Cuerpo a cuerpo/9 (tecleada)/pendiente"));
        // Orcs and wolves at 9 in one phase: simultaneous, and said so.
        QVERIFY(v.tabla()->item(fila(v, QStringLiteral("Orco")), 1)->text().contains(QStringLiteral("simultáneo")));
        QCOMPARE(v.textoTurno(), QStringLiteral("Asalto 1 · Le toca a: Lis (TA 1) (Conjuros)"));

        // The players' second screen shows the order and whose turn it is.
        DISPARAR(*w, "Ver_VistaJugadores");
        QVERIFY(w->vistaJugadores()->textoOrden().startsWith(QStringLiteral("Le toca a: Lis\nOrden: ▶ Lis · Tork · Brena")));
        QVERIFY(!w->vistaJugadores()->textoOrden().contains(QStringLiteral("12")));  // no numbers unless shown

        // Lis acts; F10 moves on.
        f10(*w);
        QCOMPARE(actual(*w), QStringLiteral("Tork (TA 17)"));
        // Tork kills a wolf: a critical that kills at once.
        elegir(*w, QStringLiteral("BotonEnemigo4"));
        atacar(*w, 75);
        critico(*w, 99);
        QVERIFY(contiene(diario(*w), QStringLiteral("Tork ataca a Lobo (4)")));
        QCOMPARE(v.tabla()->item(fila(v, QStringLiteral("Lobo")), 1)->text(), QStringLiteral("Lobo (4, 5) — en combate: 5  = simultáneo"));
        f10(*w);
        QCOMPARE(actual(*w), QStringLiteral("Brena (TA 12)"));
        // Brena's attack on an orc is hers.
        elegir(*w, QStringLiteral("BotonEnemigo3"));
        atacar(*w, 40);
        QVERIFY(contiene(diario(*w), QStringLiteral("Atacar | Orco Nivel 2 | Brena ataca a Orco Nivel 2 (3)")));
        f10(*w);
        QCOMPARE(actual(*w), QStringLiteral("Orco Nivel 2 (1, 2, 3)"));
        // The console offers the orc's weapon and BO.
        QVERIFY2(v.findChild<QLabel*>(QStringLiteral("EtiquetaAtaque"))->text().startsWith(
                     QStringLiteral("Orco Nivel 2 (1) ataca con Arco Corto, BO 45")),
                 qPrintable(v.findChild<QLabel*>(QStringLiteral("EtiquetaAtaque"))->text()));
        QCOMPARE(w->boActual(), std::optional<std::int32_t>(45));
        QVERIFY(v.findChild<QPushButton*>(QStringLiteral("BotonUsarArma"))->isVisible());
        QTest::mouseClick(v.findChild<QPushButton*>(QStringLiteral("BotonUsarArma")), Qt::LeftButton);
        elegir(*w, QStringLiteral("BotonTA12"));
        atacar(*w, 40);
        QVERIFY(contiene(diario(*w), QStringLiteral("Atacar | Brena (TA 12) | Orco Nivel 2 (1) ataca a Brena (TA 12)")));
        f10(*w);
        QCOMPARE(actual(*w), QStringLiteral("Lobo (4, 5)"));
        f10(*w);
        QCOMPARE(actual(*w), QStringLiteral("nadie"));
        QCOMPARE(v.textoTurno(), QStringLiteral("Asalto 1 · Todos han actuado: «Otro Asalto» empieza el siguiente."));

        // ---- "Otro Asalto": declarations carried, the enemies rolled again ----
        auto* siguienteRegla = v.findChild<QComboBox*>(QStringLiteral("ComboSiguiente"));
        siguienteRegla->setCurrentIndex(2);
        emit siguienteRegla->activated(2);
        w->tiradasOrden() = GeneradorTiradas(42);
        QTest::mouseClick(hijo<QAbstractButton>(*w, QStringLiteral("BotonEndAsalto")), Qt::LeftButton);
        for (const LineaAsalto& l : w->ordenAsalto().lineas) {
            QVERIFY(!l.hecha);
            QCOMPARE(l.origen == OrigenIniciativa::Tirada, l.clase == ClaseLinea::Enemigos);
        }
        QVERIFY(estadoOrden(*w).contains(QStringLiteral("Lis (TA 1)/Conjuros/")));
        QVERIFY(estadoOrden(*w).contains(QStringLiteral("Tork (TA 17)/Proyectiles/")));
        QVERIFY(contiene(diario(*w), QStringLiteral("Otro Asalto |  | Orden del asalto: declaraciones llevadas, iniciativas tiradas de nuevo\nIniciativa de Orco Nivel 2 (1, 2, 3): ")));

        // ---- Round 2: typed and rolled ----
        teclearIniciativa(v, QStringLiteral("Brena"), QStringLiteral("20"));
        teclearIniciativa(v, QStringLiteral("Tork"), QStringLiteral("3"));
        v.elegirLinea(v.lineaDeFila(fila(v, QStringLiteral("Lis"))));
        v.BotonTirarClick();
        const QStringList notas = diario(*w);
        QVERIFY(contiene(notas, QStringLiteral("Iniciativa |  |  | Brena (TA 12): 20 (tecleada)")));
        QVERIFY(contiene(notas, QStringLiteral("Iniciativa |  |  | Lis (TA 1): ")));
        QVERIFY(notas.filter(QStringLiteral("Lis (TA 1): ")).last().contains(QStringLiteral("(1d10: ")));
        QCOMPARE(actual(*w), QStringLiteral("Lis (TA 1)"));
        f10(*w);
        f10(*w);
        QCOMPARE(actual(*w), QStringLiteral("Brena (TA 12)"));
        elegir(*w, QStringLiteral("BotonEnemigo2"));
        atacar(*w, 40);
        f10(*w);
        QVERIFY(actual(*w) != QStringLiteral("Brena (TA 12)"));
        // Undo of her attack: pending, and her turn again.
        DISPARAR(*w, "Editar_Deshacer");
        QCOMPARE(actual(*w), QStringLiteral("Brena (TA 12)"));
        QVERIFY(estadoOrden(*w).contains(QStringLiteral(">Brena (TA 12)/Cuerpo a cuerpo/20 (tecleada)/pendiente")));
        // Redo: she has acted again.
        DISPARAR(*w, "Editar_Rehacer");
        QVERIFY(estadoOrden(*w).contains(QStringLiteral("Brena (TA 12)/Cuerpo a cuerpo/20 (tecleada)/hecho")));
        // By hand: pending again.
        const int f = fila(v, QStringLiteral("Brena"));
        v.tabla()->item(f, 5)->setCheckState(Qt::Unchecked);
        QCoreApplication::processEvents();
        QVERIFY(estadoOrden(*w).contains(QStringLiteral("Brena (TA 12)/Cuerpo a cuerpo/20 (tecleada)/pendiente")));
    }

    // Two characters in one armour type: the game master picks by name.
    void dosPersonajesConLaMismaTA() {
        auto w = consola();
        w->setPartida({{"Brena", 12, {}, {}}, {"Mara", 12, {}, {}}});
        QVERIFY(w->abrirGrupo(grupoDeCinco(datos_.path())));
        auto* ta = hijo<QAbstractButton>(*w, QStringLiteral("BotonTA12"));
        QVERIFY(ta->toolTip().contains(QStringLiteral("clic derecho")));
        w->elegirJugador(1);
        QCOMPARE(ta->toolTip(), QStringLiteral("Atacar a Mara (TA 12) (%1) (clic derecho: elegir otro personaje con esta TA)")
                                    .arg(teclaTA12()));
        elegir(*w, QStringLiteral("BotonTA12"));
        atacar(*w, 40);
        QVERIFY(contiene(diario(*w), QStringLiteral("Atacar | Mara (TA 12) | ")));
        QVERIFY(hijo<QLineEdit>(*w, QStringLiteral("ResultadoAtaque"))->toolTip().startsWith(QStringLiteral("Contra Mara (TA 12)\n")));
    }

    // Never opened: the console as it always was.
    void sinAbrirElOrdenNadaCambia() {
        auto w = consola();
        QVERIFY(w->abrirGrupo(grupoDeCinco(datos_.path())));
        elegir(*w, QStringLiteral("BotonEnemigo1"));
        atacar(*w, 40);
        f10(*w);
        QTest::mouseClick(hijo<QAbstractButton>(*w, QStringLiteral("BotonEndAsalto")), Qt::LeftButton);
        QCOMPARE(w->ventanaOrden(), nullptr);
        QVERIFY(!w->ordenEnUso());
        const QStringList d = diario(*w);
        QVERIFY(contiene(d, QStringLiteral("Otro Asalto |  |  | ")));
        QVERIFY(!contiene(d, QStringLiteral("Orden del asalto")));
        QVERIFY(!contiene(d, QStringLiteral(" ataca a ")));
        // Nobody in the party: the armour button names no one, only its key.
        QCOMPARE(hijo<QAbstractButton>(*w, QStringLiteral("BotonTA12"))->toolTip(),
                 QStringLiteral("Atacar a un PJ con TA 12 (%1)").arg(teclaTA12()));
        QCOMPARE(w->boActual(), std::nullopt);
        QVERIFY(w->mesaActual().anexo.empty());
    }

    // A party file that cannot be read: the party starts empty, and the status
    // bar says why.
    void unArchivoDeJugadoresIlegibleDiceElMotivo() {
        const QString archivo = TInterfazPrincipal::archivoJugadores();
        QVERIFY(QDir().mkpath(QFileInfo(archivo).absolutePath()));
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("QVJG");
        }
        auto w = consola();
        QVERIFY(w->partida().empty());
        const QString aviso = w->statusBar()->currentMessage();
        QVERIFY2(aviso.startsWith(QStringLiteral("No se puede leer el archivo de jugadores %1: los jugadores empiezan vacíos. ")
                                      .arg(archivo)),
                 qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("es demasiado corto")), qPrintable(aviso));
    }

    // A pipe where the party's file belongs: the save says what stands there,
    // never that there was no error; the party is kept for the session.
    void unaTuberiaEnLugarDelArchivoDeJugadoresLoDice() {
        const QString archivo = TInterfazPrincipal::archivoJugadores();
        QVERIFY(QDir().mkpath(QFileInfo(archivo).absolutePath()));
        QVERIFY(::mkfifo(QFile::encodeName(archivo).constData(), 0600) == 0);
        auto w = consola();
        Dialogos::mensajesMostrados();
        w->setPartida({{"Brena", 12, 5, 70}});
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QFile::remove(archivo);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes.first().contains(QStringLiteral("es una tubería (FIFO), no un archivo normal")),
                 qPrintable(mensajes.first()));
        QVERIFY2(!mensajes.first().contains(QStringLiteral("sin error")), qPrintable(mensajes.first()));
        QCOMPARE(w->partida().size(), std::size_t{1});
    }

    // "Fases…" answered with the phases it offered (or the same once cleaned,
    // or cancelled) writes no note; a real change writes one.
    void lasFasesSinCambioNoSeAnotan() {
        auto w = consola();
        QVERIFY(w->abrirGrupo(grupoDeCinco(datos_.path())));
        DISPARAR(*w, "Ver_Orden");
        auto* boton = w->ventanaOrden()->findChild<QPushButton*>(QStringLiteral("BotonFases"));
        QVERIFY(boton != nullptr);
        auto notas = [&w] {
            QStringList r;
            for (const QString& l : diario(*w))
                if (l.startsWith(QStringLiteral("Fases del asalto | "))) r << l;
            return r;
        };
        auto responder = [boton](std::optional<QString> respuesta) {
            Dialogos::setSiguienteTexto(std::move(respuesta));
            QTest::mouseClick(boton, Qt::LeftButton);
        };
        const QString porDefecto = QStringLiteral("Conjuros\nProyectiles\nMovimiento\nCuerpo a cuerpo");
        responder(porDefecto);
        QCOMPARE(Dialogos::textoOfrecido(), porDefecto);
        responder(QStringLiteral(" Conjuros \n\nProyectiles\nMovimiento\nCuerpo a cuerpo\nConjuros"));
        responder(std::nullopt);
        QCOMPARE(notas(), QStringList());
        QCOMPARE(w->ordenAsalto().fases.size(), std::size_t{4});

        responder(QStringLiteral("Conjuros\nCuerpo a cuerpo"));
        QCOMPARE(notas().size(), 1);
        QVERIFY2(notas().front().endsWith(QStringLiteral(" | Conjuros, Cuerpo a cuerpo")), qPrintable(notas().front()));
        QCOMPARE(w->ordenAsalto().fases.size(), std::size_t{2});
        QCOMPARE(Dialogos::textoOfrecido(), QStringLiteral("Conjuros\nProyectiles\nMovimiento\nCuerpo a cuerpo"));
        // The next cases start from the usual phases again.
        responder(porDefecto);
        QCOMPARE(notas().size(), 2);
    }

    // "Otro Asalto" follows the order's options in the settings and the last
    // choice in its window, with the window shown or closed.
    void otroAsaltoSigueLasOpciones() {
        {
            const std::unique_ptr<QSettings> s = ajustes();
            s->setValue(QStringLiteral("orden/regla"), static_cast<int>(ReglaIniciativa::D100));
            s->setValue(QStringLiteral("orden/siguiente"), static_cast<int>(IniciativaSiguiente::TirarDeNuevo));
        }
        auto w = consola();
        QVERIFY(w->abrirGrupo(grupoDeCinco(datos_.path())));
        DISPARAR(*w, "Ver_Orden");
        TVentanaOrden& v = *w->ventanaOrden();
        QCOMPARE(v.regla(), ReglaIniciativa::D100);
        QCOMPARE(v.iniciativaSiguiente(), IniciativaSiguiente::TirarDeNuevo);
        v.close();
        auto otroAsalto = [&w] {
            QTest::mouseClick(hijo<QAbstractButton>(*w, QStringLiteral("BotonEndAsalto")), Qt::LeftButton);
            return diario(*w).last();
        };
        QVERIFY2(otroAsalto().contains(QStringLiteral("Orden del asalto: declaraciones llevadas, iniciativas tiradas de nuevo")),
                 qPrintable(diario(*w).last()));
        for (const LineaAsalto& l : w->ordenAsalto().lineas)
            if (l.clase == ClaseLinea::Enemigos && enOrden(l, w->estado().grupo))
                QCOMPARE(l.origen, OrigenIniciativa::Tirada);

        DISPARAR(*w, "Ver_Orden");
        auto* siguiente = v.findChild<QComboBox*>(QStringLiteral("ComboSiguiente"));
        siguiente->setCurrentIndex(static_cast<int>(IniciativaSiguiente::Borrar));
        emit siguiente->activated(siguiente->currentIndex());
        v.close();
        QVERIFY2(otroAsalto().contains(QStringLiteral("iniciativas borradas")), qPrintable(diario(*w).last()));
        QCOMPARE(ajustes()->value(QStringLiteral("orden/siguiente")).toInt(), static_cast<int>(IniciativaSiguiente::Borrar));
        QCOMPARE(ajustes()->value(QStringLiteral("orden/regla")).toInt(), static_cast<int>(ReglaIniciativa::D100));
        {
            const std::unique_ptr<QSettings> s = ajustes();
            s->remove(QStringLiteral("orden/regla"));
            s->remove(QStringLiteral("orden/siguiente"));
        }
    }

    void elProgramaMuertoConSigkillVuelveConElMismoOrden() {
        const QString xdg = carpetaNueva(datos_, "sigkill");
        QProcess primera;
        lanzar(primera, "--jugar", xdg);
        QVERIFY(primera.waitForStarted());
        const QString orden = conPrefijo(hastaQueDiga(primera, QStringLiteral("listo")), QStringLiteral("orden ")).value(0);
        QVERIFY2(orden.contains(QStringLiteral(">")), qPrintable(orden));
        QVERIFY2(orden.contains(QStringLiteral("/hecho")), qPrintable(orden));
        QCOMPARE(primera.state(), QProcess::Running);
        QVERIFY(matarDeGolpe(primera));

        QProcess segunda;
        lanzar(segunda, "--recuperar", xdg);
        QVERIFY(segunda.waitForFinished(60000));
        const QStringList lineas = todoLoDicho(segunda);
        QCOMPARE(segunda.exitCode(), 0);
        QVERIFY2(lineas.size() >= 3, qPrintable(lineas.join(QLatin1Char('\n'))));
        // The same order, the same current line, the same marks.
        QCOMPARE(lineas[0], QStringLiteral("orden ") + orden);
        QCOMPARE(lineas[1], QStringLiteral("visible sí"));
        QVERIFY(lineas[2].startsWith(QStringLiteral("siguiente ")));
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strncmp(argv[1], "--", 2) == 0) {
        int uno = 1;
        QApplication app(uno, argv);
        Dialogos::setModoPrueba(true);
        const std::string modo = argv[1];
        if (modo == "--jugar") return jugarAsalto(app, QString::fromLocal8Bit(argv[2]));
        if (modo == "--recuperar") return recuperarAsalto(app);
        return 2;
    }
    QApplication app(argc, argv);
    PruebaOrden prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_orden_asalto.moc"
