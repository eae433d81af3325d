// The combat screen driven as the game master drives it: selection, panels,
// weapon pages, the attack and critical cycle, shortcuts, undo, attacker
// counts and the numeric prompt.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include "files/archivo_grupo.h"
#include "model/vocabulario.h"
#include "tests/ui/comun/principal_comun.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/texto.h"
#include "ui/ventanas/ventana_opciones.h"

using namespace principal_pruebas;

// Drives a real combat window through its buttons, keys and menu actions, and compares what the
// user would see with fixed texts. Each test builds its own TInterfazPrincipal on the test
// provider, so windows share nothing between tests; only the Dialogos settings are static. A
// typical test fills w.grupo(), calls mostrarGrupo or mostrarEnemigo to draw it, acts on controls
// by object name, and reads back through panel, texto, marcado and habilitado. Where a dialogue is
// expected, an AlAbrirse hook is created before the action that opens it, and its callback works
// the dialogue. Tests that check focus in the main window go through mostrarActiva first.
class PruebaInterfaz : public QObject {
    Q_OBJECT

    // A group of three: two living enemies and a dead one, round 1.
    static void ponerGrupo(TInterfazPrincipal& w) {
        // The attack tests lean on these numbers: 30 hit points and a BD of 10, so a roll of 40
        // counts as 30 and leaves 27. bdAtaque is set along with bd because the test writes the
        // records directly.
        TipoEnemigo uno = enemigo("Uno", 30);
        uno.bd = 10;
        uno.bdAtaque = 10;
        w.grupo()[1] = uno;
        // The fixed part of 5 inside a BD of 45 is what makes the split among attackers visible:
        // only the other 40 are shared. See botonesDeAtacantes.
        TipoEnemigo dos = enemigo("Dos", 40);
        dos.bd = 45;
        dos.bdFija = 5;
        dos.bdAtaque = 45;
        w.grupo()[2] = dos;
        // Both the zero hit points and the cleared flag are set, so the slot is already dead
        // before the window draws it.
        TipoEnemigo muerto = enemigo("Caido", 0);
        muerto.vivo = 0;
        w.grupo()[3] = muerto;
        // Writing to grupo() changes only the data; the panels follow when the group is drawn.
        w.mostrarGrupo();
    }

    // Reads a control by name whatever its kind, trying line edit, text edit and spin box in turn.
    // When none matches, it returns the name in the form "<name?>", so a failed comparison prints
    // which control was not found instead of a bare empty string.
    static QString texto(const TInterfazPrincipal& w, const char* nombre) {
        if (auto* l = hijo<QLineEdit>(w, QLatin1String(nombre))) return l->text();
        if (auto* t = hijo<QTextEdit>(w, QLatin1String(nombre))) return t->toPlainText();
        if (auto* s = hijo<QSpinBox>(w, QLatin1String(nombre))) return s->text();
        return QStringLiteral("<%1?>").arg(QLatin1String(nombre));
    }
    // A name that finds no button reads as not checked, so only a positive result also proves that
    // the control exists.
    static bool marcado(const TInterfazPrincipal& w, const char* nombre) {
        auto* b = hijo<QAbstractButton>(w, QLatin1String(nombre));
        return b != nullptr && b->isChecked();
    }
    // Looks up a QAction, not a widget, so it takes the names of menu entries such as
    // Editar_Deshacer. A name that finds no action reads as disabled.
    static bool habilitado(const TInterfazPrincipal& w, const char* nombre) {
        auto* a = hijo<QAction>(w, QLatin1String(nombre));
        return a != nullptr && a->isEnabled();
    }
    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, so tests of focus need this and not a plain show(). QVERIFY returns from this helper
    // alone: on a timeout the failure is recorded, but the calling test goes on.
    static void mostrarActiva(TInterfazPrincipal& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    // Qt Test calls this once before the test slots, so the dialogues are in test mode before the
    // first window is built.
    void initTestCase() { Dialogos::setModoPrueba(true); }
    // Qt Test calls this before each test slot. The result is dropped, so the call matters only
    // for what it does to the messages kept by Dialogos.
    void init() { Dialogos::mensajesMostrados(); }

    // Fixes the state of a window with no group loaded. Other tests start from these defaults
    // without setting them: critical S with severity A, armour type 1 as the target, the Arco
    // Largo page, and the attacker counters hidden.
    void estadoAlMostrarse() {
        TInterfazPrincipal w(proveedorPrueba());
        mostrarActiva(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quelvard Console v0.7"));
        QCOMPARE(w.centralWidget()->width(), 800);
        for (int n = 1; n <= 8; ++n) QCOMPARE(panel(w, n), QStringLiteral("No disponible o\nEnemigo Muerto"));
        QCOMPARE(w.textoEstado(0), QStringLiteral("  No se ha abierto ningún grupo"));
        QCOMPARE(w.textoEstado(1), QStringLiteral("Quelvard Console v0.7"));
        QCOMPARE(w.textoEstado(2), QStringLiteral("By Tobbel"));
        QVERIFY(marcado(w, "BotonS"));
        QVERIFY(marcado(w, "BotonA"));
        QCOMPARE(hijo<QAbstractButton>(w, "BotonA")->text(), QStringLiteral("Crítico A"));
        QVERIFY(marcado(w, "BotonTA1"));
        // Zero means that no enemy is selected, which goes together with an armour type button
        // being down.
        QCOMPARE(w.enemigoSeleccionado(), 0);
        QVERIFY(marcado(w, "GrupoParapeto0"));
        for (const char* nombre : {"BoxAturdido", "BoxDerribado", "BoxCaido", "BoxSorprendido", "BoxFlanco", "BoxEspalda"})
            QVERIFY2(!marcado(w, nombre), nombre);
        // The starting page is a bow, and missile pages do not allow flank or rear attacks.
        // paginasDeArmas follows the switch in both directions.
        QVERIFY(!hijo<QCheckBox>(w, "BoxFlanco")->isEnabled());
        QVERIFY(!hijo<QCheckBox>(w, "BoxEspalda")->isEnabled());
        QCOMPARE(texto(w, "EditResultado"), QStringLiteral("0"));
        QCOMPARE(texto(w, "EditCritico"), QStringLiteral("1"));
        for (int n = 1; n <= 8; ++n) {
            auto* b = hijo<QAbstractButton>(w, QStringLiteral("name%1").arg(n));
            // The counters exist from the start but stay hidden until the BD option that divides
            // among attackers is chosen, so both presence and invisibility are checked.
            QVERIFY(b != nullptr && !b->isVisible());
            QCOMPARE(b->text(), QStringLiteral("0"));
        }
        auto* libro = hijo<LibroPaginas>(w, "LibroArmas");
        // Valid page indices are therefore 0 to 18; paginasDeArmas uses both ends.
        QCOMPARE(libro->count(), 19);
        QCOMPARE(libro->tabText(libro->currentIndex()), QStringLiteral("Arco Largo"));
        // The tab carries the page's object name as data beside its visible title, so the two can
        // differ, as "Arco Largo" and "PageArcoLargo" do.
        QCOMPARE(libro->tabData(libro->currentIndex()).toString(), QStringLiteral("PageArcoLargo"));
        QVERIFY(!habilitado(w, "Editar_Deshacer"));
        QVERIFY(!habilitado(w, "Editar_Rehacer"));
        QCOMPARE(hijo<QAction>(w, "Editar_Rehacer")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        // Round 0 stands for no group open; with a group on screen the count starts at 1, as
        // deshacerYRehacer checks.
        QCOMPARE(w.estado().asalto.getAsalto(), 0);
        // The roll field has the focus at once, so a first roll can be typed without touching the
        // mouse.
        QCOMPARE(QApplication::focusWidget(), hijo<QWidget>(w, "EditResultado"));
    }

    // Guards the fixed layout, the tab order and the accessible names together. A control that is
    // added or moved has to satisfy all three parts.
    void controlesDisenados() {
        TInterfazPrincipal w(proveedorPrueba());
        struct Caso { const char* nombre; QRect geometria; };
        // Each rectangle is x, y, width and height relative to the control's own parent, as
        // QWidget::geometry() gives it, so moving a group box does not disturb the rows for the
        // controls inside it.
        const Caso casos[] = {
            {"BotonArma", {8, 174, 70, 25}},        {"BotonModificadores", {323, 174, 73, 25}},
            {"EditUltimoCritico", {472, 171, 324, 34}}, {"LibroArmas", {2, 212, 727, 58}},
            {"Panel1", {2, 266, 727, 244}},         {"BotonEndAsalto", {732, 472, 67, 36}},
            {"GroupBox2", {8, 16, 185, 222}},       {"GrupoParapeto", {200, 16, 161, 222}},
            {"EditResultado", {487, 44, 65, 22}},   {"BotonAtacar", {591, 41, 75, 25}},
            {"ResultadoAtaque", {373, 82, 332, 21}}, {"EditCritico", {520, 109, 64, 22}},
            {"BotonCritico", {600, 107, 89, 25}},   {"ResultadoCritico", {365, 149, 328, 66}},
            {"BotonGC", {699, 214, 23, 22}},        {"BotonE", {628, 219, 49, 18}},
            {"PanelEnemigo8", {696, 16, 98, 153}},  {"BotonEnemigo3", {202, 0, 98, 17}},
            {"name2", {183, 0, 18, 17}},            {"BotonTA10", {732, 448, 34, 22}},
            {"BotonTA11", {766, 250, 34, 22}},
        };
        // The null check comes before geometry() and carries the control's name, so a renamed
        // control fails with a readable message and is never dereferenced.
        for (const Caso& c : casos) {
            auto* control = hijo<QWidget>(w, QLatin1String(c.nombre));
            QVERIFY2(control != nullptr, c.nombre);
            QCOMPARE(control->geometry(), c.geometria);
        }
        // Pointer-only controls: buttons never take the focus, check boxes not by Tab.
        for (auto* b : w.findChildren<QAbstractButton*>()) {
            // Radio buttons and the tab buttons that sit directly in a LibroPaginas are left out,
            // because the no-Tab rule tested here does not cover them.
            if (qobject_cast<QRadioButton*>(b) != nullptr || qobject_cast<LibroPaginas*>(b->parentWidget()) != nullptr)
                continue;
            // Focus policies are bit masks: Qt::StrongFocus and Qt::WheelFocus both contain the
            // TabFocus bit. Testing the bit therefore catches them too, which comparing with
            // Qt::TabFocus would not.
            QVERIFY2(!(b->focusPolicy() & Qt::TabFocus), qPrintable(b->objectName()));
        }
        QVERIFY(!(hijo<QWidget>(w, "GrupoParapeto0")->focusPolicy() & Qt::TabFocus));
        for (const char* nombre : {"EditUltimoCritico", "ResultadoAtaque", "ResultadoCritico", "LibroArmas", "PanelEnemigo1"})
            QVERIFY2(!(hijo<QWidget>(w, QLatin1String(nombre))->focusPolicy() & Qt::TabFocus), nombre);
        QCOMPARE(hijo<QWidget>(w, "BotonPV")->toolTip(),
                 QStringLiteral("Varía los puntos de vida actuales del Enemigo seleccionado"));
        QCOMPARE(hijo<QWidget>(w, "BotonK")->toolTip(), QStringLiteral("Critico de Aplastamiento"));
        QCOMPARE(hijo<QWidget>(w, "name5")->toolTip(),
                 QStringLiteral("Número de PJ´s que van a atacar a este enemigo este asalto"));
        // Every control of the window can be named by a screen reader.
        for (auto* control : w.findChildren<QWidget*>()) {
            // Widgets without a name are skipped, and so are Qt's own helpers, whose names start
            // with "qt_", such as the line edit inside a spin box. A new named widget is covered
            // automatically and fails here until it has an accessible name.
            if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_"))) continue;
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        QCOMPARE(hijo<QWidget>(w, "PanelEnemigo3")->accessibleName(), QStringLiteral("Panel del enemigo 3"));
        // The accessible name of a counter includes its current value, so it has to be updated
        // together with the caption.
        QCOMPARE(hijo<QWidget>(w, "name3")->accessibleName(), QStringLiteral("Atacantes del enemigo 3: 0"));
        QCOMPARE(hijo<QWidget>(w, "BotonTA7")->accessibleName(), QStringLiteral("Tipo de armadura 7"));
    }

    // Compares the whole menu bar as text, so an entry that is added, removed, renamed or moved,
    // or a changed shortcut, shows up as a difference between two lists. Object names count as
    // much as captions, since other tests trigger actions by name.
    void menu() {
        TInterfazPrincipal w(proveedorPrueba());
        // Each menu as "name=caption[shortcut]" entries, "-" for a separator.
        const QList<QPair<QString, QStringList>> menus = {
            {QStringLiteral("Menu_Archivo"),
             {"Archivo_CrearNuevoGrupo=Nuevo Grupo[Ctrl+N]", "Archivo_AbrirGrupo=Abrir Grupo[Ctrl+A]",
              "Archivo_GuardarGrupo=Guardar Grupo[Ctrl+S]", "CerrarGrupo1=Cerrar Grupo[Ctrl+C]", "-",
              "Archivo_Opciones=Opciones de BD[]", "Archivo_Salir=Salir[]"}},
            {QStringLiteral("Menu_Editar"), {"Editar_Deshacer=Deshacer[Ctrl+Z]", "Editar_Rehacer=Rehacer[Ctrl+Shift+Z]"}},
            {QStringLiteral("Generacin1"),
             {"GenerarGrupo=Generar Grupo[Ctrl+G]", "Generaryguardar=Generar y guardar[Ctrl+B]",
              QStringLiteral("crearPatron=Crear Patrón[]")}},
            {QStringLiteral("Menu_Enemigo"),
             {"MatarEnemigo=Matar enemigo[]", "Enemigo_Resucitar=Resucitar Enemigo[]", "-",
              "Hemorragia=Variar hemorragia[Ctrl+Shift+H]", "DetenerHemorragia=Detener hemorragia[]",
              "ModificarPV=Modificar puntos de vida[Ctrl+Shift+V]", "-",
              "VariarAturdimiento=Variar Aturdimiento[Ctrl+Shift+T]", "QuitarAturdimiento=Quitar aturdimiento[]", "-",
              "Enemigo_TA=Variar TA[Ctrl+Shift+A]", "VariarBD=Variar BD[Ctrl+Shift+D]",
              "Enemigo_BDFija=Variar BD fija[Ctrl+Shift+F]", "Enemigo_Escudo=Variar Escudo[]", "-",
              "Enemigo_BO=Variar BO del arma actual[Ctrl+Shift+O]",
              "ModificarPenalizacion=Variar modificadores[Ctrl+Shift+M]"}},
            {QStringLiteral("Menu_Mesa"),
             {"Mesa_Enemigos=Seleccionar enemigo[]", "Mesa_TA=Atacar a PJ con TA[]", "-",
              QStringLiteral("Mesa_PaginaSiguiente=Página de arma siguiente[Ctrl+PgDown]"),
              QStringLiteral("Mesa_PaginaAnterior=Página de arma anterior[Ctrl+PgUp]"),
              QStringLiteral("Mesa_PaginaPorNombre=Página de arma por su nombre…[F2]"), "-", "Mesa_Aturdido=Aturdido[F3]",
              "Mesa_Derribado=Derribado[F4]", QStringLiteral("Mesa_Caido=Caído[F5]"), "Mesa_Sorprendido=Sorprendido[F6]",
              "Mesa_Flanco=Atacado por el flanco[F7]", "Mesa_Espalda=Atacado por la espalda[F8]",
              "Mesa_ParapetoSiguiente=Parapeto siguiente[F9]", "Mesa_ParapetoAnterior=Parapeto anterior[Shift+F9]", "-",
              QStringLiteral("Mesa_TipoCritico=Tipo de crítico[]"), QStringLiteral("Mesa_GravedadCritico=Gravedad del crítico[]"),
              "-", "Mesa_OtroAsalto=Otro Asalto[F12]"}},
            {QStringLiteral("Menu_Ver"),
             {"Ver_Diario=Registro de combate[Ctrl+R]", "Ver_VistaJugadores=Vista de jugadores[F11]",
              QStringLiteral("Ver_VistaRed=Vista de jugadores en la red…[Shift+F11]"), "-",
              "Ver_Orden=Orden del asalto[]", "Orden_Siguiente=Siguiente en el orden[F10]",
              QStringLiteral("Ver_Jugadores=Jugadores…[]")}},
            {QStringLiteral("Menu_Ayuda"),
             {"Ayuda_Manual=Manual[F1]", QStringLiteral("Ayuda_Teclado=Teclado…[]"),
              "Ayuda_AyudadeQuelvardConsole=Ayuda en Internet[]", "Ayuda_Sobre=Acerca de...[]",
              QStringLiteral("Ayuda_TablasEnUso=Tablas en uso…[]")}},
        };
        // The ampersand marks the Alt letter. The titles use A, D, G, E, M, V and Y, with no
        // letter twice; a new menu needs a free one. This list runs in the same order as the table
        // above and the menu bar, because the loop pairs them by index.
        const QStringList titulos = {QStringLiteral("&Archivo"), QStringLiteral("E&ditar"), QStringLiteral("&Generación"),
                                     QStringLiteral("&Enemigo"), QStringLiteral("&Mesa"), QStringLiteral("&Ver"),
                                     QStringLiteral("A&yuda")};
        const QList<QAction*> barra = w.menuBar()->actions();
        // The sizes must agree before the loop, which uses one index for the bar, the table and
        // the titles.
        QCOMPARE(barra.size(), menus.size());
        for (int i = 0; i < menus.size(); ++i) {
            QMenu* m = barra[i]->menu();
            QVERIFY(m != nullptr);
            QCOMPARE(m->objectName(), menus[i].first);
            QCOMPARE(m->title(), titulos[i]);
            QStringList visto;
            // An entry that opens a submenu appears here as an ordinary line, for instance
            // "Mesa_Enemigos=Seleccionar enemigo[]". QKeySequence::toString() gives the portable
            // form by default, so the expected shortcuts do not depend on the system language.
            for (QAction* a : m->actions())
                visto << (a->isSeparator() ? QStringLiteral("-")
                                           : a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('[') +
                                                 a->shortcut().toString() + QLatin1Char(']'));
            QCOMPARE(visto, menus[i].second);
        }
        // The table's submenus: every enemy, every armour type, every kind and severity of critical.
        const auto entradas = [&w](const char* submenu) {
            // The submenu and the action that opens it carry the same object name, so it is the
            // QMenu type in the lookup that picks the menu.
            QStringList visto;
            for (QAction* a : hijo<QMenu>(w, QLatin1String(submenu))->actions())
                visto << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('[') + a->shortcut().toString() +
                             QLatin1Char(']');
            return visto;
        };
        QStringList enemigos, armaduras;
        // arg() replaces each occurrence of its marker, so n = 3 gives "Mesa_Enemigo3=Enemigo
        // 3[Alt+3]".
        for (int n = 1; n <= 8; ++n) enemigos << QStringLiteral("Mesa_Enemigo%1=Enemigo %1[Alt+%1]").arg(n);
        // Ten digits serve twenty armour types: 1 to 10 use Ctrl and 11 to 20 use Ctrl+Alt, with
        // the last digit of the number. TA 10 is therefore Ctrl+0, TA 13 is Ctrl+Alt+3 and TA 20
        // is Ctrl+Alt+0.
        for (int t = 1; t <= 20; ++t)
            armaduras << QStringLiteral("Mesa_TA%1=TA %1[%2]").arg(t).arg(t <= 10 ? QStringLiteral("Ctrl+%1").arg(t % 10)
                                                                                   : QStringLiteral("Ctrl+Alt+%1").arg(t % 10));
        QCOMPARE(entradas("Mesa_Enemigos"), enemigos);
        QCOMPARE(entradas("Mesa_TA"), armaduras);
        QCOMPARE(entradas("Mesa_TipoCritico"),
                 QStringList({"Mesa_TipoS=S (corte)[Alt+Shift+S]", "Mesa_TipoK=K (aplastamiento)[Alt+Shift+K]",
                              QStringLiteral("Mesa_TipoP=P (perforación)[Alt+Shift+P]"),
                              "Mesa_TipoGC=GC (grandes criaturas)[Alt+Shift+G]"}));
        QCOMPARE(entradas("Mesa_GravedadCritico"),
                 QStringList({"Mesa_GravedadA=A (con GC, Normal)[Alt+Shift+A]",
                              QStringLiteral("Mesa_GravedadB=B (con GC, Mágica)[Alt+Shift+B]"),
                              "Mesa_GravedadC=C (con GC, Mithril)[Alt+Shift+C]",
                              "Mesa_GravedadD=D (con GC, Sagrada)[Alt+Shift+D]",
                              "Mesa_GravedadE=E (con GC, Exterm.)[Alt+Shift+E]"}));
    }

    // Enemy buttons and armour type buttons behave as one exclusive set, since an attack has a
    // single target: either an enemy in the group or a player with a given armour type.
    void seleccion() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        PULSAR(w, "BotonEnemigo2");
        QCOMPARE(w.enemigoSeleccionado(), 2);
        QVERIFY(!marcado(w, "BotonTA1"));
        PULSAR(w, "BotonTA7");
        // Choosing an armour type drops the enemy selection back to 0, which is how the commands
        // tell that no enemy is the target.
        QCOMPARE(w.enemigoSeleccionado(), 0);
        QVERIFY(!marcado(w, "BotonEnemigo2"));
        PULSAR(w, "BotonEnemigo2");
        QVERIFY(!marcado(w, "BotonTA7"));
        // The button that is down stays down.
        PULSAR(w, "BotonEnemigo2");
        QCOMPARE(w.enemigoSeleccionado(), 2);
        PULSAR(w, "BotonTA7");
        PULSAR(w, "BotonTA7");
        QVERIFY(marcado(w, "BotonTA7"));
        // Counts across both families of buttons, so it would notice a second button left down
        // that the checks by name above do not look at.
        int abajo = 0;
        for (auto* b : w.findChildren<QToolButton*>())
            if ((b->objectName().startsWith(QLatin1String("BotonEnemigo")) ||
                 b->objectName().startsWith(QLatin1String("BotonTA"))) && b->isChecked())
                ++abajo;
        QCOMPARE(abajo, 1);
    }

    // Selecting an enemy copies its last critical and its stun into the shared controls. The two
    // enemies differ in both, so a value left over from the earlier selection would show.
    void seleccionRefrescaDetalles() {
        TInterfazPrincipal w(proveedorPrueba());
        TipoEnemigo aturdido = enemigo("Aturdido", 20);
        aturdido.asaltosAturdido = 2;
        aturdido.ultimoCritico.asignar("Tajo en el brazo");
        w.grupo()[1] = aturdido;
        w.grupo()[2] = enemigo("Sano", 20);
        w.mostrarGrupo();
        w.show();
        // Ticked beforehand, so that its being clear after the next click proves that selecting a
        // stunned enemy clears it.
        PULSAR(w, "BoxDerribado");
        PULSAR(w, "BotonEnemigo1");
        QCOMPARE(texto(w, "EditUltimoCritico"), QStringLiteral("Tajo en el brazo"));
        // The full text is also the tool tip, so both must change on each selection.
        QCOMPARE(hijo<QWidget>(w, "EditUltimoCritico")->toolTip(), QStringLiteral("Tajo en el brazo"));
        QVERIFY(marcado(w, "BoxAturdido"));
        QVERIFY(!marcado(w, "BoxDerribado"));
        QVERIFY(!marcado(w, "BoxCaido"));
        // Not stunned: "Aturdido" goes, "Derribado" is left as it is.
        PULSAR(w, "BoxDerribado");
        PULSAR(w, "BotonEnemigo2");
        QVERIFY(!marcado(w, "BoxAturdido"));
        QVERIFY(marcado(w, "BoxDerribado"));
        // An enemy without a last critical empties the field; otherwise the text of enemy 1 would
        // seem to belong to enemy 2.
        QCOMPARE(texto(w, "EditUltimoCritico"), QString());
        // The button already down refreshes too.
        w.grupo()[2].asaltosAturdido = 1;
        PULSAR(w, "BotonEnemigo2");
        QVERIFY(marcado(w, "BoxAturdido"));
    }

    // Pins the panel text line by line: which lines are always there for a living enemy, which
    // appear only for a positive counter, and when the panel shrinks to the dead form.
    void panelDelEnemigo() {
        TInterfazPrincipal w(proveedorPrueba());
        w.grupo()[3] = orcoDelPanel();
        w.mostrarEnemigo(3);
        // Weapon names are stored in Windows-1252, so they must be converted before being compared
        // with the panel, or accented letters would not match.
        const QString arma = desdeWin1252(textoArma(9));
        // An empty name would still fit into the expected text below, so the name itself is
        // checked first.
        QVERIFY(!arma.isEmpty());
        QCOMPARE(panel(w, 3), QStringLiteral("Orco Nivel 3\nPV: 12\n") + arma +
                                  QStringLiteral("\nBO arma: 45\nBD: 20 con escudo\nTA: 9\nModificadores: -10\n"
                                                 "Pierde 2PV/asalto"));

        // With each counter at a different value, the expected ending shows both the order of the
        // lines and that no counter is printed in the place of another.
        TipoEnemigo contadores = orcoDelPanel();
        contadores.escudo = 0;
        contadores.asaltosAturdido = 1;
        contadores.asaltosSinParar = 2;
        contadores.asaltosDebeParar = 3;
        contadores.muereEn = 4;
        w.grupo()[4] = contadores;
        w.mostrarEnemigo(4);
        QVERIFY(panel(w, 4).contains(QStringLiteral("BD: 20 sin escudo")));
        QVERIFY(panel(w, 4).endsWith(QStringLiteral("Aturdido 1 asaltos\nSin parar 2 asaltos\nDebe parar 3 asaltos\n"
                                                    "Pierde 2PV/asalto\nMuere en 4 asaltos")));

        TipoEnemigo negativo = orcoDelPanel();
        // Counters below zero must add no line. The orc's usual panel has eight lines and so seven
        // line breaks; without the bleeding line, and with none for the stun of -1, six are left.
        negativo.hemorragia = -3;
        negativo.asaltosAturdido = -1;
        w.grupo()[5] = negativo;
        w.mostrarEnemigo(5);
        QCOMPARE(panel(w, 5).count(QLatin1Char('\n')), 6);

        w.grupo()[3].pv = 0;
        w.mostrarEnemigo(3);
        QCOMPARE(panel(w, 3), QStringLiteral("Orco Nivel 3\nEnemigo Muerto"));
        // Drawing is not read-only: mostrarEnemigo clears the living flag of an enemy that has run
        // out of hit points. Code that lowers pv directly therefore has a stale flag until the
        // panel is refreshed.
        QCOMPARE(w.grupo()[3].vivo, 0);

        w.grupo()[3] = orcoDelPanel();
        w.grupo()[3].muereEn = 0;
        w.mostrarEnemigo(3);
        QCOMPARE(panel(w, 3), QStringLiteral("Orco Nivel 3\nEnemigo Muerto"));
        // A death countdown that has reached 0 shows the dead panel but leaves the flag set,
        // unlike the case of zero hit points above.
        QCOMPARE(w.grupo()[3].vivo, 1);

        // Slots off screen are left alone, even their flag.
        w.grupo()[9] = orcoDelPanel();
        w.grupo()[9].pv = 0;
        // The panels cover slots 1 to 8, so 0, 9 and 10 try both sides of that range. Slot 9 has
        // no hit points but is flagged alive, so the flag would change if the call acted on it.
        for (int n : {0, 9, 10}) w.mostrarEnemigo(n);
        QCOMPARE(w.grupo()[9].vivo, 1);
    }

    // Ties each weapon tab to the table its attacks use and to whether flank and rear attacks are
    // allowed, whether the page is changed by code or by a click.
    void paginasDeArmas() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        auto* libro = hijo<LibroPaginas>(w, "LibroArmas");
        auto* flanco = hijo<QCheckBox>(w, "BoxFlanco");
        auto* espalda = hijo<QCheckBox>(w, "BoxEspalda");
        // Sets the same roll of -100 for each attack, so that between pages only the weapon can
        // change the result. The text that comes back identifies the table that was used.
        auto atacarPJ = [&] {
            hijo<CampoNumerico>(w, "EditResultado")->setValor(-100);
            w.BotonAtacarClick();
            return texto(w, "ResultadoAtaque");
        };
        // With an armour type as the target, no group is needed and no enemy's BD enters the
        // result.
        PULSAR(w, "BotonTA7");
        // Arco Largo is active from the start (its marker is 3).
        QCOMPARE(atacarPJ(), QStringLiteral("307 Puntos de Vida "));

        libro->setCurrentIndex(6);
        QVERIFY(flanco->isEnabled() && espalda->isEnabled());
        // The click lands near the left edge, over the box itself. The widget may be wider than
        // its caption, and a click at its centre could fall where a check box does not react.
        QTest::mouseClick(espalda, Qt::LeftButton, {}, QPoint(5, espalda->height() / 2));
        // A rear attack implies a flank attack, so ticking the first ticks both; clearing the
        // flank below clears the rear as well.
        QVERIFY(espalda->isChecked() && flanco->isChecked());
        QTest::mouseClick(flanco, Qt::LeftButton, {}, QPoint(5, flanco->height() / 2));
        QVERIFY(!flanco->isChecked() && !espalda->isChecked());
        // Both boxes are ticked again so that the missile page has something to clear.
        QTest::mouseClick(espalda, Qt::LeftButton, {}, QPoint(5, espalda->height() / 2));
        // A missile page clears and disables both; a later page enables them, still clear.
        libro->setCurrentIndex(0);
        QVERIFY(!flanco->isEnabled() && !espalda->isEnabled());
        QVERIFY(!flanco->isChecked() && !espalda->isChecked());
        libro->setCurrentIndex(8);
        QVERIFY(flanco->isEnabled() && !flanco->isChecked() && !espalda->isChecked());

        // The pages whose tables cross: "Garrote" and "Lanza".
        const struct { int pagina; const char* titulo; const char* resultado; } casos[] = {
            {12, "Garrote", "1307 Puntos de Vida "}, {15, "Lanza", "1607 Puntos de Vida "},
            {18, "Maza", "1907 Puntos de Vida "},   {0, "Arco Compuesto", "107 Puntos de Vida "},
        };
        // The expected figure is the page index plus one, times a hundred, plus 7 with TA 7
        // selected: index 12 gives 1307 and index 0 gives 107. A tab joined to the wrong table
        // would show another hundred.
        for (const auto& c : casos) {
            libro->setCurrentIndex(c.pagina);
            QCOMPARE(libro->tabText(c.pagina), QLatin1String(c.titulo));
            QCOMPARE(atacarPJ(), QLatin1String(c.resultado));
        }

        // Every tab stays in sight on its rows and a click on it shows its page.
        for (int i = 0; i < libro->count(); ++i)
            QVERIFY2(libro->rect().contains(libro->boton(i)->geometry()), qPrintable(libro->tabText(i)));
        // Up to here the pages were changed by setCurrentIndex; real clicks must lead to the same
        // page, the same table and the same state of the flank box.
        QTest::mouseClick(libro->boton(15), Qt::LeftButton);
        QCOMPARE(libro->currentIndex(), 15);
        QCOMPARE(atacarPJ(), QStringLiteral("1607 Puntos de Vida "));
        QVERIFY(flanco->isEnabled());
        QTest::mouseClick(libro->boton(2), Qt::LeftButton);
        QCOMPARE(libro->currentIndex(), 2);
        QVERIFY(!flanco->isEnabled());
    }

    // The five severity buttons are shared by the ordinary criticals and those against large
    // creatures. Changing the kind only changes their captions.
    void botonesDeTipo() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        auto captions = [&] {
            QStringList r;
            for (const char* n : {"BotonA", "BotonB", "BotonC", "BotonD", "BotonE"})
                r << hijo<QAbstractButton>(w, QLatin1String(n))->text();
            return r.join(QLatin1Char('|'));
        };
        PULSAR(w, "BotonGC");
        QCOMPARE(captions(), QStringLiteral("Normal|Mágica|Mithril|Sagrada|Exterm."));
        QVERIFY(marcado(w, "BotonA") && marcado(w, "BotonGC") && !marcado(w, "BotonS"));
        // A severity other than the default is chosen before leaving GC, so the last check shows
        // that the choice survives the change of kind and is not reset to A.
        PULSAR(w, "BotonC");
        PULSAR(w, "BotonK");
        QCOMPARE(captions(), QStringLiteral("Crítico A|Crítico B|Crítico C|Crítico D|Crítico E"));
        QVERIFY(marcado(w, "BotonC") && marcado(w, "BotonK"));
    }

    // Follows the loop that lets combat run without the mouse: type a roll, Return, type the
    // critical, Return, and be back at the roll. The focus is checked after each step because the
    // next keystrokes depend on it.
    void cicloDeTeclado() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
        auto* critico = hijo<CampoNumerico>(w, "EditCritico");
        resultado->setFocus();
        // The field starts with 0, so its content is selected for the typed digits to replace it.
        resultado->selectAll();
        teclear(resultado, QStringLiteral("70"));
        QTest::keyClick(resultado, Qt::Key_Return);
        // 70 - BD 10 = 60: a C critical of the slashing kind.
        QCOMPARE(texto(w, "ResultadoAtaque"), QStringLiteral("5 Puntos de Vida y un crítico C de corte"));
        QVERIFY(marcado(w, "BotonC") && marcado(w, "BotonS"));
        QCOMPARE(QApplication::focusWidget(), critico);
        // The announced 5 points come off the 30 at once, before the critical is rolled.
        QVERIFY(panel(w, 1).contains(QStringLiteral("PV: 25")));

        // Nothing is selected explicitly here. The field starts at 1, so the expected "Corte C10"
        // holds only if the typed digits replace that value.
        teclear(critico, QStringLiteral("10"));
        QTest::keyClick(critico, Qt::Key_Return);
        QCOMPARE(texto(w, "ResultadoCritico"), QStringLiteral("Corte C10"));
        QCOMPARE(texto(w, "EditUltimoCritico"), QStringLiteral("Corte C10"));
        // The critical takes one more point, from 25 to 24, and adds its own two rounds of stun.
        QVERIFY(panel(w, 1).contains(QStringLiteral("PV: 24")));
        QVERIFY(panel(w, 1).contains(QStringLiteral("Aturdido 2 asaltos")));
        QCOMPARE(QApplication::focusWidget(), resultado);
        QVERIFY(habilitado(w, "Editar_Deshacer"));

        // A roll above the table is written back as its last row.
        critico->setFocus();
        teclear(critico, QStringLiteral("180"));
        QTest::keyClick(critico, Qt::Key_Return);
        QCOMPARE(texto(w, "EditCritico"), QStringLiteral("100"));
        QCOMPARE(texto(w, "ResultadoCritico"), QStringLiteral("Corte C100"));

        // Tab in the critical field goes to the roll field.
        critico->setFocus();
        QTest::keyClick(critico, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), resultado);

        // No critical: the focus stays where it was.
        teclear(resultado, QStringLiteral("30"));
        QTest::keyClick(resultado, Qt::Key_Return);
        QCOMPARE(texto(w, "ResultadoAtaque"), QStringLiteral("3 Puntos de Vida "));
        QCOMPARE(QApplication::focusWidget(), resultado);
    }

    void criticoGrandesCriaturas() {
        TInterfazPrincipal w(proveedorPrueba());
        TipoEnemigo dragon = enemigo("Dragon", 300);
        // This mark makes the enemy take large creature criticals, whatever kind the weapon would
        // otherwise give.
        dragon.criticosGC = 1;
        w.grupo()[1] = dragon;
        w.mostrarGrupo();
        w.show();
        PULSAR(w, "BotonEnemigo1");
        auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
        // Severity A against a large creature announces nothing.
        resultado->setValor(150);
        w.BotonAtacarClick();
        QCOMPARE(texto(w, "ResultadoAtaque"), QStringLiteral("12 Puntos de Vida "));
        // With no critical announced, the chosen kind must stay as it was.
        QVERIFY(marcado(w, "BotonS"));
        resultado->setValor(60);
        w.BotonAtacarClick();
        QCOMPARE(texto(w, "ResultadoAtaque"), QStringLiteral("5 Puntos de Vida y un crítico contra grandes criaturas"));
        QVERIFY(marcado(w, "BotonGC") && marcado(w, "BotonA"));
        // Switching to GC by way of an attack has to change the captions just as a click on the GC
        // button does.
        QCOMPARE(hijo<QAbstractButton>(w, "BotonA")->text(), QStringLiteral("Normal"));
        PULSAR(w, "BotonD");
        // Severity D is the fourth, hence the 4 in the result. The roll of 251 is kept as it is,
        // whereas cicloDeTeclado shows 180 on the slashing table being cut to 100, so the upper
        // limit depends on the kind of critical.
        hijo<CampoNumerico>(w, "EditCritico")->setValor(251);
        w.BotonCriticoClick();
        QCOMPARE(texto(w, "ResultadoCritico"), QStringLiteral("GC 4 251"));
    }

    // A Qt text field normally handles Ctrl+Z, Ctrl+C and Ctrl+A itself. Here the window's
    // commands must win while a numeric field has the focus, or undo, closing and opening a group
    // would fail just when a roll is being typed.
    void atajosGananAlCampo() {
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        mostrarActiva(w);
        auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
        resultado->setFocus();
        resultado->selectAll();
        teclear(resultado, QStringLiteral("123"));
        // Deshacer is disabled: Ctrl+Z does nothing at all, not even to the field's text.
        QTest::keyClick(resultado, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(resultado->text(), QStringLiteral("123"));

        // An attack on a player changes no enemy, yet it still counts as a command and can be
        // undone.
        PULSAR(w, "BotonTA3");
        w.BotonAtacarClick();
        QVERIFY(habilitado(w, "Editar_Deshacer"));
        resultado->setFocus();
        QTest::keyClick(resultado, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!habilitado(w, "Editar_Deshacer"));
        QVERIFY(habilitado(w, "Editar_Rehacer"));
        QTest::keyClick(resultado, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(habilitado(w, "Editar_Deshacer"));
        QVERIFY(!habilitado(w, "Editar_Rehacer"));

        // Ctrl+C closes the group, Ctrl+A opens one, from the critical field too.
        QTest::keyClick(resultado, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  No hay ningún grupo abierto"));
        // Value initialisation zeroes the slots first, so only slot 1 holds an enemy when the file
        // is written.
        TipoGrupo guardado{};
        guardado[1] = enemigo("Abierto", 10);
        const QString archivo = carpeta.ruta(QStringLiteral("g.pnj"));
        // The writer returns something that tests true on failure, hence the negation.
        QVERIFY(!escribirArchivoGrupo(QFile::encodeName(archivo).toStdString(), guardado));
        auto* critico = hijo<CampoNumerico>(w, "EditCritico");
        critico->setFocus();
        // Cleared so that the selection is a reliable sign: if the field took Ctrl+A for itself,
        // its text would end up selected, and the last check of this test would fail.
        critico->findChild<QLineEdit*>()->deselect();
        // Names the file for the coming open dialogue, so it must be set before the shortcut is
        // sent.
        Dialogos::setSiguienteArchivo(archivo);
        QTest::keyClick(critico, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        QVERIFY(panel(w, 1).startsWith(QStringLiteral("Abierto\n")));
        QCOMPARE(critico->findChild<QLineEdit*>()->selectedText(), QString());
    }

    // Runs three different commands, steps back through them and forward again, comparing the
    // whole visible state at each step and not just the value a command changed.
    void deshacerYRehacer() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        // Bleeding gives the later commands something to act on: without it, stopping the
        // haemorrhage would leave the panel as it was.
        w.grupo()[2].hemorragia = 4;
        w.mostrarEnemigo(2);
        w.show();
        // Takes in the eight panels and the round in the status bar. The selected enemy is not
        // part of it, so the picture does not depend on which button is down.
        auto foto = [&] {
            QStringList r;
            for (int n = 1; n <= 8; ++n) r << panel(w, n);
            r << w.textoEstado(0);
            return r;
        };
        // The index is the number of commands done: 0 at the start, 1 after the attack, 2 after
        // the round and 3 once the bleeding is stopped.
        QList<QStringList> fotos{foto()};
        PULSAR(w, "BotonEnemigo1");
        hijo<CampoNumerico>(w, "EditResultado")->setValor(40);
        PULSAR(w, "BotonAtacar");
        fotos << foto();
        PULSAR(w, "BotonEndAsalto");
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 2"));
        fotos << foto();
        PULSAR(w, "BotonEnemigo2");
        DISPARAR(w, "DetenerHemorragia");
        fotos << foto();
        // If a command changed nothing visible, undoing it would pass without proving anything, so
        // neighbouring pictures must differ.
        QVERIFY(fotos[1] != fotos[0] && fotos[2] != fotos[1] && fotos[3] != fotos[2]);

        // The window stands at picture 3, so the first undo must show picture 2 and the third
        // picture 0.
        for (int i = 2; i >= 0; --i) {
            DISPARAR(w, "Editar_Deshacer");
            QCOMPARE(foto(), fotos[i]);
        }
        // Three undos use up the history, so selecting an enemy, which happened twice on the way,
        // adds no entry of its own.
        QVERIFY(!habilitado(w, "Editar_Deshacer"));
        QCOMPARE(w.estado().asalto.getAsalto(), 1);
        for (int i = 1; i <= 3; ++i) {
            DISPARAR(w, "Editar_Rehacer");
            QCOMPARE(foto(), fotos[i]);
        }
        QVERIFY(!habilitado(w, "Editar_Rehacer"));
        // A new command after an undo empties the redo stack.
        DISPARAR(w, "Editar_Deshacer");
        DISPARAR(w, "Enemigo_Escudo");
        QVERIFY(!habilitado(w, "Editar_Rehacer"));
    }

    // Killing and resurrecting change the enemy without storing a state to return to. One undo
    // after a kill therefore also takes back the command before it.
    void matarSeDeshaceConElComandoAnterior() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        PULSAR(w, "BotonEnemigo1");
        const QString antes = panel(w, 1);
        hijo<CampoNumerico>(w, "EditResultado")->setValor(40);
        w.BotonAtacarClick();
        const QString herido = panel(w, 1);
        DISPARAR(w, "MatarEnemigo");
        QCOMPARE(panel(w, 1), QStringLiteral("Uno\nEnemigo Muerto"));
        DISPARAR(w, "Editar_Deshacer");
        // The undo reaches the panel from before the attack, with 30 points, and not the wounded
        // one with 27.
        QCOMPARE(panel(w, 1), antes);
        DISPARAR(w, "Editar_Rehacer");
        QCOMPARE(panel(w, 1), QStringLiteral("Uno\nEnemigo Muerto"));
        QVERIFY(herido.contains(QStringLiteral("PV: 27")));
        // Resurrecting takes no snapshot either.
        DISPARAR(w, "Enemigo_Resucitar");
        // The wounded panel returns with its 27 points, so killing left the hit points alone.
        QCOMPARE(panel(w, 1), herido);
        // The redo above already used up its single entry, so nothing is left to repeat.
        QVERIFY(!habilitado(w, "Editar_Rehacer"));
    }

    // Covers the option that divides an enemy's BD among its attackers: choosing it in the options
    // window, counting with the mouse, the reset at the end of the round and switching it off
    // again.
    void botonesDeAtacantes() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        auto* enemigo2 = hijo<QAbstractButton>(w, "BotonEnemigo2");
        auto* atacantes2 = hijo<QAbstractButton>(w, "name2");
        auto elegirOpcion = [&](int item, const char* boton) {
            // The hook must exist before the options window is opened, because its callback is
            // what ticks the radio button and presses the button while that window is up. The
            // result tells whether a window appeared at all.
            AlAbrirse al([&](QWidget* v) {
                auto* radio = hijo<QRadioButton>(*v, QStringLiteral("RadioDividirBD%1").arg(item));
                if (radio != nullptr) radio->setChecked(true);
                if (auto* b = hijo<QAbstractButton>(*v, QLatin1String(boton))) b->click();
            });
            w.Archivo_OpcionesClick();
            return al.abierta();
        };
        // "Cancelar" keeps the option and shows it again next time.
        QVERIFY(elegirOpcion(1, "BotonCancelar"));
        QCOMPARE(w.getOpcionBD(), 0);
        // The cancelled window had item 1 ticked, so this checks that the window goes back to the
        // option in force and does not remember the rejected one.
        QCOMPARE(w.ventanaOpciones()->itemElegido(), 0);

        QVERIFY(elegirOpcion(1, "BotonAceptar"));
        QCOMPARE(w.getOpcionBD(), 1);
        for (int n = 1; n <= 8; ++n) {
            QVERIFY(hijo<QWidget>(w, QStringLiteral("name%1").arg(n))->isVisible());
            // The selection buttons shrink from 98 to 81 pixels while the counters are shown, and
            // take their full width back when the option is switched off.
            QCOMPARE(hijo<QWidget>(w, QStringLiteral("BotonEnemigo%1").arg(n))->width(), 81);
        }
        // "Aceptar" again with the same item changes nothing.
        QVERIFY(elegirOpcion(1, "BotonAceptar"));
        QCOMPARE(enemigo2->width(), 81);

        // bd 45, bdFija 5: two attackers share 40.
        QTest::mouseClick(atacantes2, Qt::LeftButton);
        QTest::mouseClick(atacantes2, Qt::LeftButton);
        QCOMPARE(atacantes2->text(), QStringLiteral("2"));
        // The fixed part goes to each attacker in full and the rest is divided: (45 - 5) / 2 + 5 =
        // 25. With one attacker it is 40 + 5 = 45 again, as after the right click below.
        QCOMPARE(w.grupo()[2].bdAtaque, 25);
        QTest::mouseClick(atacantes2, Qt::RightButton);
        QCOMPARE(atacantes2->text(), QStringLiteral("1"));
        QCOMPARE(w.grupo()[2].bdAtaque, 45);
        // Left adds and right subtracts; other buttons must leave the count alone.
        QTest::mouseClick(atacantes2, Qt::MiddleButton);
        QCOMPARE(atacantes2->text(), QStringLiteral("1"));
        // A dead enemy counts attackers but keeps its BD.
        auto* atacantes3 = hijo<QAbstractButton>(w, "name3");
        // Stored rather than written as a number, because the point is that the value does not
        // change.
        const std::int32_t bdMuerto = w.grupo()[3].bdAtaque;
        QTest::mouseClick(atacantes3, Qt::LeftButton);
        QCOMPARE(atacantes3->text(), QStringLiteral("1"));
        QCOMPARE(w.grupo()[3].bdAtaque, bdMuerto);

        // Attackers are declared for one round, so ending it sets the counters back to 0.
        PULSAR(w, "BotonEndAsalto");
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(hijo<QAbstractButton>(w, QStringLiteral("name%1").arg(n))->text(), QStringLiteral("0"));

        QVERIFY(elegirOpcion(0, "BotonAceptar"));
        QCOMPARE(w.getOpcionBD(), 0);
        QVERIFY(!atacantes2->isVisible());
        QCOMPARE(enemigo2->width(), 98);
    }

    // Commands that ask for a number need a living enemy. Without one they must neither open the
    // prompt nor leave an entry to undo.
    void promptNoSeAbreSinEnemigoVivo() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        const char* comandos[] = {"Hemorragia", "ModificarPV", "VariarAturdimiento", "Enemigo_TA", "VariarBD",
                                  "Enemigo_BDFija", "Enemigo_BO", "ModificarPenalizacion"};
        // No enemy selected, then a dead one, then an empty slot.
        for (const char* boton : {"BotonTA4", "BotonEnemigo3", "BotonEnemigo5"}) {
            PULSAR(w, boton);
            for (const char* comando : comandos) {
                // An empty callback makes the hook a mere detector. A new one is made for each
                // command, so a prompt is reported under the name of the command that opened it.
                AlAbrirse al([](QWidget*) {});
                DISPARAR(w, comando);
                QVERIFY2(!al.abierta(), comando);
            }
        }
        // Checked after the whole loop: had one of the attempts stored a state, undo would be
        // available now.
        QVERIFY(!habilitado(w, "Editar_Deshacer"));
        // The direct commands still act on a dead enemy.
        DISPARAR(w, "Enemigo_Resucitar");
        // Slot 5 is still selected from the loop and is empty. Resurrecting it gives 1 hit point,
        // since there is none to keep, unlike the wounded enemy in
        // matarSeDeshaceConElComandoAnterior.
        QVERIFY(panel(w, 5).contains(QStringLiteral("PV: 1")));
        // The slot is now alive, so the prompt opens. This shows that the refusals above came from
        // the state of the enemy and not from the commands.
        AlAbrirse al([](QWidget*) {});
        PULSAR(w, "BotonHemorragia");
        QVERIFY(al.abierta());
    }

    // Goes through the numeric prompt by each way out: Return, keypad Enter, the OK button, Cancel
    // and Esc. The confirming ones must apply the value once, the others not at all.
    void promptAplicaUnaVez() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        PULSAR(w, "BotonEnemigo1");
        QString pregunta;
        {
            AlAbrirse al([&](QWidget* v) {
                pregunta = hijo<QLabel>(*v, "Lab")->text();
                auto* campo = hijo<CampoNumerico>(*v, "EditCantidad");
                // The prompt must open at 0 with its field focused. If not, the callback leaves
                // without typing, and the check for "PV: 7" below fails; a QVERIFY here would only
                // return from the lambda.
                if (campo == nullptr || campo->text() != QLatin1String("0") || QApplication::focusWidget() != campo)
                    return;
                teclear(campo, QStringLiteral("7"));
                QTest::keyClick(campo, Qt::Key_Return);
            });
            PULSAR(w, "BotonPV");
            QVERIFY(al.abierta());
        }
        QCOMPARE(pregunta, QStringLiteral("Introduce los PV del Enemigo :"));
        // The number typed replaces the hit points and is not added to them: 30 becomes 7.
        QVERIFY(panel(w, 1).contains(QStringLiteral("PV: 7")));
        DISPARAR(w, "Editar_Deshacer");
        QVERIFY(panel(w, 1).contains(QStringLiteral("PV: 30")));
        // One undo restored the 30 and emptied the history, so Return applied the value once and
        // stored a single state.
        QVERIFY(!habilitado(w, "Editar_Deshacer"));

        // Cancel and Esc apply nothing and take no snapshot.
        for (const bool esc : {false, true}) {
            AlAbrirse al([&](QWidget* v) {
                teclear(hijo<CampoNumerico>(*v, "EditCantidad"), QStringLiteral("99"));
                if (esc)
                    QTest::keyClick(v, Qt::Key_Escape);
                else
                    hijo<QAbstractButton>(*v, "CancelBtn")->click();
            });
            // The hook is built anew on each turn of the loop, since the two ways of leaving are
            // two separate openings of the prompt.
            PULSAR(w, "BotonHemorragia");
            QVERIFY(al.abierta());
            // A bleeding of 99 would add a "Pierde" line to the panel, so its absence shows that
            // the typed value was dropped.
            QVERIFY(!panel(w, 1).contains(QStringLiteral("Pierde")));
            QVERIFY(!habilitado(w, "Editar_Deshacer"));
        }

        // Stun through the prompt ticks "Aturdido" and clears "Caído".
        PULSAR(w, "BoxCaido");
        {
            AlAbrirse al([&](QWidget* v) {
                teclear(hijo<CampoNumerico>(*v, "EditCantidad"), QStringLiteral("2"));
                hijo<QAbstractButton>(*v, "OKBtn")->click();
            });
            DISPARAR(w, "VariarAturdimiento");
        }
        // The boxes follow the stun that was just entered, as they do when a stunned enemy is
        // selected.
        QVERIFY(marcado(w, "BoxAturdido") && !marcado(w, "BoxCaido"));
        QVERIFY(panel(w, 1).contains(QStringLiteral("Aturdido 2 asaltos")));
        // "Quitar aturdimiento" leaves the box ticked.
        DISPARAR(w, "QuitarAturdimiento");
        QVERIFY(!panel(w, 1).contains(QStringLiteral("Aturdido")));
        // The box is not a mirror of the counter: the panel loses its stun line while the tick
        // stays for the next attack.
        QVERIFY(marcado(w, "BoxAturdido"));

        // An armour type outside 1..20 is brought within.
        {
            AlAbrirse al([&](QWidget* v) {
                teclear(hijo<CampoNumerico>(*v, "EditCantidad"), QStringLiteral("25"));
                QTest::keyClick(hijo<CampoNumerico>(*v, "EditCantidad"), Qt::Key_Enter);
            });
            DISPARAR(w, "Enemigo_TA");
        }
        // The 25 typed above is accepted by the prompt and stored as 20, the nearest valid type.
        QVERIFY(panel(w, 1).contains(QStringLiteral("TA: 20")));
    }

    // Commands that ask for nothing act at once and do not look for a living enemy first, in
    // contrast to the prompts.
    void comandosDirectos() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        // With no enemy selected they still make "Deshacer" available.
        DISPARAR(w, "DetenerHemorragia");
        QVERIFY(habilitado(w, "Editar_Deshacer"));
        PULSAR(w, "BotonEnemigo1");
        PULSAR(w, "BotonArma");
        QVERIFY(panel(w, 1).contains(desdeWin1252(textoArma(1))));
        // Changing the weapon must also bring the BO that belongs to it, so the name and the
        // number are checked after the same click.
        QVERIFY(panel(w, 1).contains(QStringLiteral("BO arma: 30")));
        DISPARAR(w, "Enemigo_Escudo");
        QVERIFY(panel(w, 1).contains(QStringLiteral("con escudo")));
    }
};

// Generates a main() that creates the QApplication the widgets need. The include after it is
// required because a class with Q_OBJECT is declared in a .cpp file, so its generated code has to
// be compiled here.
QTEST_MAIN(PruebaInterfaz)
#include "test_interfaz.moc"
