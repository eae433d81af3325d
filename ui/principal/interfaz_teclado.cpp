// The whole fight from the keyboard: the menu "&Mesa" with the table's keys,
// the cursor kept where the roll is typed, the list of every key, and the
// weapon page chosen by its name.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolButton>

#include "model/vocabulario.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/texto.h"
#include "ui/principal/interfaz.h"
#include "ui/ventanas/elegir_pagina.h"
#include "ui/ventanas/ventana_teclado.h"

namespace quelvard {

namespace {

// The key as the platform writes it. Menu hints and the list of keys all pass through here, so the
// same key reads the same everywhere.
QString textoTecla(const QKeySequence& atajo) { return atajo.toString(QKeySequence::NativeText); }

// The digit key for a number counted from 1. The tenth falls on 0: digito(3) is Key_3 and
// digito(10) is Key_0, since 10 % 10 is 0. The number must not be negative, and Qt's digit keys
// follow one another in order.
Qt::Key digito(int n) { return static_cast<Qt::Key>(Qt::Key_0 + n % 10); }

}  // namespace

// The controls must exist before this runs: the entries keep pointers to them, and the page hints
// are set once, on the pages the book holds at that moment. Most entries click the control on
// screen instead of repeating its work, so a key obeys the same rules as the mouse and does
// nothing while its button is disabled.
void TInterfazPrincipal::crearMenuMesa(QMenu* mesa) {
    // Every key here stays off what the two fields type (digits, sign,
    // Backspace, Delete, the arrows) and off the menus' Ctrl+letter keys and
    // their Alt+letter titles.
    const auto tecla = [this](QMenu* menu, const QString& nombre, const QString& texto, const QKeySequence& atajo,
                              auto&& hacer) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nombre);
        a->setShortcut(atajo);
        accionesConAtajo << a;
        connect(a, &QAction::triggered, this, hacer);
        return a;
    };
    // The menu and its entry in the parent menu get the same object name, so a search by name has
    // to give the type as well.
    const auto submenu = [mesa](const char* nombre, const QString& titulo) {
        QMenu* m = mesa->addMenu(titulo);
        m->setObjectName(QLatin1String(nombre));
        m->menuAction()->setObjectName(QLatin1String(nombre));
        m->setAccessibleName(titulo);
        return m;
    };

    QMenu* enemigos = submenu("Mesa_Enemigos", QStringLiteral("Seleccionar enemigo"));
    for (int n = 1; n <= numEnemigos; ++n) {
        // Enemies count from 1 and the array from 0. The keys are distinct for up to ten enemies,
        // Alt+1 to Alt+9 and then Alt+0; an eleventh would ask for Alt+1 again, and Qt triggers
        // neither of two actions that share a key.
        QToolButton* boton = botonesEnemigo[static_cast<std::size_t>(n - 1)];
        const QAction* a = tecla(enemigos, QStringLiteral("Mesa_Enemigo%1").arg(n), QStringLiteral("Enemigo %1").arg(n),
                                 QKeySequence(Qt::ALT | digito(n)), [boton] { boton->click(); });
        // The hint is read back from the action, so it follows if the key above is changed.
        boton->setToolTip(QStringLiteral("Seleccionar el enemigo %1 (%2)").arg(n).arg(textoTecla(a->shortcut())));
    }
    QMenu* armaduras = submenu("Mesa_TA", QStringLiteral("Atacar a PJ con TA"));
    for (int t = 1; t <= 20; ++t) {
        QToolButton* boton = botonesTAPJ[static_cast<std::size_t>(t - 1)];
        // Two rows of ten: TA 1 to 10 use Ctrl and the digit, TA 11 to 20 add Alt. TA 10 is
        // Ctrl+0, TA 17 is Ctrl+Alt+7 and TA 20 is Ctrl+Alt+0.
        const QKeySequence atajo = t <= 10 ? QKeySequence(Qt::CTRL | digito(t)) : QKeySequence(Qt::CTRL | Qt::ALT | digito(t - 10));
        const QAction* a = tecla(armaduras, QStringLiteral("Mesa_TA%1").arg(t), QStringLiteral("TA %1").arg(t), atajo,
                                 [boton] { boton->click(); });
        // The hint is written with the party's names (actualizarPistasTA), always with this key.
        teclasTAPJ[static_cast<std::size_t>(t - 1)] = textoTecla(a->shortcut());
    }
    mesa->addSeparator();

    const QAction* siguiente = tecla(mesa, QStringLiteral("Mesa_PaginaSiguiente"), QStringLiteral("Página de arma siguiente"),
                                     QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { cambiarPagina(1); });
    const QAction* anterior = tecla(mesa, QStringLiteral("Mesa_PaginaAnterior"), QStringLiteral("Página de arma anterior"),
                                    QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { cambiarPagina(-1); });
    const QAction* porNombre = tecla(mesa, QStringLiteral("Mesa_PaginaPorNombre"),
                                     QStringLiteral("Página de arma por su nombre…"), QKeySequence(Qt::Key_F2),
                                     [this] { elegirPaginaPorNombre(); });
    const QString pistaPaginas = QStringLiteral("%1 y %2: la página siguiente y la anterior; %3: por su nombre")
                                     .arg(textoTecla(siguiente->shortcut()), textoTecla(anterior->shortcut()),
                                          textoTecla(porNombre->shortcut()));
    for (int i = 0; i < LibroArmas->count(); ++i) LibroArmas->boton(i)->setToolTip(pistaPaginas);
    mesa->addSeparator();

    // The order here is the order in the menu. The entry's text is the box's own caption, so the
    // two cannot differ when the menu is made.
    const struct {
        QCheckBox* casilla;
        const char* nombre;
        Qt::Key tecla;
    } casillas[] = {
        {BoxAturdido, "Mesa_Aturdido", Qt::Key_F3},  {BoxDerribado, "Mesa_Derribado", Qt::Key_F4},
        {BoxCaido, "Mesa_Caido", Qt::Key_F5},        {BoxSorprendido, "Mesa_Sorprendido", Qt::Key_F6},
        {BoxFlanco, "Mesa_Flanco", Qt::Key_F7},      {BoxEspalda, "Mesa_Espalda", Qt::Key_F8},
    };
    for (const auto& c : casillas) {
        // The pointer is copied out of the table because the lambda outlives it: the table ends
        // with this function, while the action lasts as long as the menu.
        QCheckBox* casilla = c.casilla;
        // A click, with the box's own rules; nothing while the box is disabled.
        const QAction* a = tecla(mesa, QLatin1String(c.nombre), casilla->text(), QKeySequence(c.tecla),
                                 [casilla] { casilla->click(); });
        casilla->setToolTip(textoTecla(a->shortcut()));
    }
    const QAction* parapetoSiguiente = tecla(mesa, QStringLiteral("Mesa_ParapetoSiguiente"), QStringLiteral("Parapeto siguiente"),
                                             QKeySequence(Qt::Key_F9), [this] { cambiarParapeto(1); });
    const QAction* parapetoAnterior = tecla(mesa, QStringLiteral("Mesa_ParapetoAnterior"), QStringLiteral("Parapeto anterior"),
                                            QKeySequence(Qt::SHIFT | Qt::Key_F9), [this] { cambiarParapeto(-1); });
    const QString pistaParapeto = QStringLiteral("%1: el parapeto siguiente; %2: el anterior")
                                      .arg(textoTecla(parapetoSiguiente->shortcut()), textoTecla(parapetoAnterior->shortcut()));
    GrupoParapeto->setToolTip(pistaParapeto);
    for (QAbstractButton* radio : itemsParapeto->buttons()) radio->setToolTip(pistaParapeto);
    mesa->addSeparator();

    // The buttons' own hints are part of the window as designed: these keys
    // show here only.
    QMenu* tipos = submenu("Mesa_TipoCritico", QStringLiteral("Tipo de crítico"));
    const struct {
        QToolButton* boton;
        ClaseCritico clase;
    } listaTipos[] = {
        {BotonS, ClaseCritico::Corte},
        {BotonK, ClaseCritico::Aplastamiento},
        {BotonP, ClaseCritico::Perforacion},
        {BotonGC, ClaseCritico::GrandesCriaturas},
    };
    for (const auto& t : listaTipos) {
        QToolButton* boton = t.boton;
        // The large creatures' table has no cell letter: its button says "GC", its key is G.
        const char letra = letraTipoCritico(t.clase);
        const QString sigla = letra != '\0' ? QString(QLatin1Char(letra)) : QStringLiteral("GC");
        // Qt's codes for the keys A to Z are those of the capital letters, so the letter of a type
        // must be a capital. The severities below also use Alt+Shift, with A to E, so no type may
        // have one of those letters.
        tecla(tipos, QStringLiteral("Mesa_Tipo") + sigla,
              sigla + QStringLiteral(" (") + desdeWin1252(nombreTipoCritico(t.clase)) + QLatin1Char(')'),
              QKeySequence(Qt::ALT | Qt::SHIFT | static_cast<Qt::Key>(sigla.at(0).unicode())),
              [boton] { boton->click(); });
    }
    QMenu* gravedadesMenu = submenu("Mesa_GravedadCritico", QStringLiteral("Gravedad del crítico"));
    for (int g = 0; g < 5; ++g) {
        QToolButton* boton = botonesGravedad[static_cast<std::size_t>(g)];
        // The severities count from 1, the buttons and keys from 0: g = 0 is the value 1 with the
        // key A, g = 4 the value 5 with the key E. The letter shown comes from letraGravedad and
        // the key from g, so the order of the enumeration has to match the alphabet.
        const Gravedad gravedad = static_cast<Gravedad>(g + 1);
        const QChar letra = QLatin1Char(letraGravedad(gravedad));
        tecla(gravedadesMenu, QStringLiteral("Mesa_Gravedad") + letra,
              QStringLiteral("%1 (con GC, %2)").arg(letra).arg(desdeWin1252(textoColumnaGC(gravedad))),
              QKeySequence(Qt::ALT | Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_A + g)), [boton] { boton->click(); });
    }
    mesa->addSeparator();
    tecla(mesa, QStringLiteral("Mesa_OtroAsalto"), QStringLiteral("Otro Asalto"), QKeySequence(Qt::Key_F12),
          [this] { BotonEndAsalto->click(); });
}

// The pages go round at both ends. In C++ the remainder of a negative number is negative, hence
// the added n: with 12 pages, one step back from page 0 gives -1, then 11. An empty book returns
// first, as a remainder by zero is undefined.
void TInterfazPrincipal::cambiarPagina(int paso) {
    const int n = LibroArmas->count();
    if (n == 0) return;
    LibroArmas->setCurrentIndex(((LibroArmas->currentIndex() + paso) % n + n) % n);
}

// Goes round like the pages, but by button id, so the ids must run from 0 to n - 1; an id without
// a button changes nothing. With none checked, checkedId() is -1 and counts as 0, so a step
// forward lands on 1. The click lets the radio button act as if pressed.
void TInterfazPrincipal::cambiarParapeto(int paso) {
    const QList<QAbstractButton*> items = itemsParapeto->buttons();
    const int n = static_cast<int>(items.size());
    const int actual = std::max(0, itemsParapeto->checkedId());
    if (QAbstractButton* b = itemsParapeto->button(((actual + paso) % n + n) % n)) b->click();
}

// The dialog is made at first use and kept, but the titles are read each time. They go in page
// order, so the number returned is already a page index; a negative one leaves the page as it was.
// The cursor goes back in both cases.
void TInterfazPrincipal::elegirPaginaPorNombre() {
    if (elegirPagina_ == nullptr) elegirPagina_ = new TElegirPagina(this);
    QStringList titulos;
    for (int i = 0; i < LibroArmas->count(); ++i) titulos << LibroArmas->tabText(i);
    const int pagina = elegirPagina_->elegir(titulos, LibroArmas->currentIndex());
    if (pagina >= 0) LibroArmas->setCurrentIndex(pagina);
    devolverCursor();
}

// A cursor already in either roll field, or in a widget inside it, stays there, so a half-typed
// critical roll is not interrupted. From anywhere else, or with no focus at all, it goes to the
// attack roll.
void TInterfazPrincipal::devolverCursor() {
    const QWidget* foco = focusWidget();
    const auto en = [foco](const QWidget* campo) { return foco != nullptr && (foco == campo || campo->isAncestorOf(foco)); };
    if (en(EditResultado) || en(EditCritico)) return;
    EditResultado->setFocus(Qt::MouseFocusReason);
}

// Built afresh from the live menu bar, so a new action with a shortcut appears by itself. Only the
// first group is written by hand and must be kept in step with what Enter and Tab do.
QList<GrupoTeclas> TInterfazPrincipal::listaTeclas() const {
    QList<GrupoTeclas> grupos;
    grupos << GrupoTeclas{QStringLiteral("En los campos"),
                          {{QStringLiteral("Intro en Ataque"), QStringLiteral("Atacar")},
                           {QStringLiteral("Intro en la tirada del crítico"), QStringLiteral("Tirar Crítico")},
                           {QStringLiteral("Intro en otro sitio de la ventana"), QStringLiteral("Atacar")},
                           {QStringLiteral("Tabulador"), QStringLiteral("De Ataque a la tirada del crítico y de vuelta")}}};
    // Filled while the menus are visited and added last, after the groups of the menus themselves.
    GrupoTeclas menus{QStringLiteral("Menús"), {}};
    // Each menu's entries with a key, submenus included, in the menus' order.
    const std::function<void(const QMenu*, const QString&, GrupoTeclas&)> recorrer =
        [&recorrer](const QMenu* menu, const QString& prefijo, GrupoTeclas& grupo) {
            for (const QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                // The text is copied because remove() changes the string it works on. The prefix
                // carries the path: in "Mesa", the key Alt+3 is listed as "Seleccionar enemigo:
                // Enemigo 3".
                const QString texto = prefijo + QString(a->text()).remove(QLatin1Char('&'));
                if (a->menu() != nullptr)
                    recorrer(a->menu(), texto + QStringLiteral(": "), grupo);
                else if (!a->shortcut().isEmpty())
                    grupo.teclas << TeclaDescrita{textoTecla(a->shortcut()), texto};
            }
        };
    for (const QAction* titulo : menuBar()->actions()) {
        const QMenu* menu = titulo->menu();
        if (menu == nullptr) continue;
        const QString nombre = QString(titulo->text()).remove(QLatin1Char('&'));
        // The letter after the ampersand opens the menu: "&Mesa" gives y = 0, the letter M and so
        // Alt+M. A title with no ampersand, or with one at its very end, gets no line.
        const qsizetype y = titulo->text().indexOf(QLatin1Char('&'));
        if (y >= 0 && y + 1 < titulo->text().size())
            menus.teclas << TeclaDescrita{textoTecla(QKeySequence(Qt::ALT | Qt::Key(titulo->text().at(y + 1).toUpper().unicode()))),
                                          QStringLiteral("Abre el menú «%1»").arg(nombre)};
        GrupoTeclas grupo{nombre, {}};
        recorrer(menu, QString(), grupo);
        // A menu whose entries have no keys gets no group, though its Alt key is still listed
        // among the menus.
        if (!grupo.teclas.isEmpty()) grupos << grupo;
    }
    grupos << menus;
    return grupos;
}

void TInterfazPrincipal::Ayuda_TecladoClick() {
    // One window serves every call, but its list is replaced before each showing; exec() then
    // holds here until it is closed.
    if (ventanaTeclado_ == nullptr) ventanaTeclado_ = new TVentanaTeclado(this);
    ventanaTeclado_->mostrarTeclas(listaTeclas());
    ventanaTeclado_->exec();
}

}  // namespace quelvard
