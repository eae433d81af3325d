// The main window's construction: controls, menu, status bar and FormCreate.
#include "ui/principal/interfaz.h"

#include "ui/base/libro_paginas.h"
#include "ui/base/panel_texto.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <system_error>

#include "model/vocabulario.h"
#include "quelvard_version.h"
#include "ui/servicios/ayuda_manual.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/interfaz_dibujos.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/texto.h"
#include "ui/ventanas/ventana_tablas.h"

namespace quelvard {

namespace {

// QUELVARD_VERSION has to be a string literal, because the compiler joins it to the text before
// it. The status bar's middle panel shows the same caption through windowTitle().
const QString tituloVentana = QStringLiteral("Quelvard Console v" QUELVARD_VERSION);
// Width of the window's client area and top of the status bar, in the
// coordinates of the controls (below the menu bar).
constexpr int anchoCliente = 800;
// Must reach below the lowest control: Panel1 ends at 266 + 244 = 510 and "Otro Asalto" at 472 +
// 36 = 508.
constexpr int altoControles = 511;
// Used twice: the constructor adds it to the window's height and crearControles fixes the bar to
// it. The two have to agree, or the controls lose or gain room.
constexpr int altoBarraEstado = 18;

// The attacker-count buttons answer the mouse button itself, left or right,
// the moment it goes down.
class FiltroAtacantes : public QObject {
public:
    // The window is also the filter's parent, so Qt deletes the filter with it and ventana_ needs
    // no release.
    explicit FiltroAtacantes(TInterfazPrincipal* ventana) : QObject(ventana), ventana_(ventana) {}

protected:
    // Acts on the press instead of waiting for clicked, which a QAbstractButton sends only on the
    // release and only for the left button.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Two quick clicks arrive as a press and a double-click event; each is
        // a mouse-down and counts.
        if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick) {
            auto* boton = qobject_cast<QAbstractButton*>(objeto);
            if (boton != nullptr)
                ventana_->AtacantesxMouseDown(boton, static_cast<QMouseEvent*>(evento)->button());
        }
        // False lets the press go on to the button, which still draws itself as pressed.
        return false;
    }

private:
    TInterfazPrincipal* ventana_;
};

// Rules drawn with underscores in a large bold font, beneath the controls they cross.
QLabel* regla(QWidget* padre, const char* nombre, int caracteres, const QRect& geometria) {
    auto* l = new QLabel(QString(caracteres, QLatin1Char('_')), padre);
    l->setObjectName(QLatin1String(nombre));
    QFont fuente = l->font();
    fuente.setBold(true);
    // Set in pixels, as the geometry is, so the rule keeps its place between the controls whatever
    // the screen's resolution in dots per inch.
    fuente.setPixelSize(32);
    l->setFont(fuente);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(geometria);
    // The label is much taller than the line it draws: Label6 spans y 179 to 215 and the buttons
    // it crosses 174 to 198. Without this it would take clicks meant for whatever lies under its
    // empty part.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setAccessibleName(QStringLiteral("Línea"));
    // Puts the rule beneath the siblings that exist by now. Those made later are stacked above it
    // anyway.
    l->lower();
    return l;
}

// Makes a label as large as its caption. A caller that needs a fixed size calls resize afterwards,
// as StaticText1 and StaticText2 do.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    // Trimmed because a caption may end in a blank, as "Atacar a PJ " does.
    l->setAccessibleName(texto.trimmed());
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Makes a push button at a fixed place. It refuses the focus, so a click leaves the cursor in the
// roll field, and its caption is also its accessible name. nombre is read as Latin-1, so keep it
// to plain ASCII.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& geometria,
                   const QString& pista = {}) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAccessibleName(texto);
    b->setGeometry(geometria);
    b->setFocusPolicy(Qt::NoFocus);
    if (!pista.isEmpty()) b->setToolTip(pista);
    return b;
}

// Makes a button that stays down. It does not release its neighbours by itself: the caller adds it
// to a QButtonGroup, and that is what keeps a single one down.
QToolButton* conmutador(QWidget* padre, const QString& nombre, const QString& texto, const QRect& geometria) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setAccessibleName(texto);
    b->setCheckable(true);
    b->setGeometry(geometria);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    c->setAccessibleName(texto);
    // The width comes from the caption in the current font, so the text is not cut; the height is
    // fixed to suit the rows.
    c->setGeometry(x, y, c->sizeHint().width(), 17);
    // A click must leave the cursor where the game master is typing the roll.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// Which table files were used, read off the window's thread: the provider has
// just read the same files, and reading them twice in a row would double the
// start-up's share of them. Only the tables the provider filled are read, and
// nothing writes them after cargarTablas.
std::future<tablas::InformeTablas> revisarTablasAparte(const TablasCombate& tablas) {
    // The path is made absolute here, before the task starts: the current directory belongs to the
    // whole process and could change while the other thread reads. Should that fail, ec is set
    // instead of an exception thrown, and the relative name is used.
    std::error_code ec;
    const std::filesystem::path absoluta = std::filesystem::absolute(tablas::carpetaTablas, ec);
    const std::string carpeta = ec ? std::string(tablas::carpetaTablas) : absoluta.string();
    // The folder is copied into the task but the tables are only referred to, so they must stay
    // alive and unchanged until the task has ended.
    const auto revisar = [carpeta, &tablas] {
        // An exception leaving the task would be kept in the future and thrown again by get(), in
        // the middle of informeTablas. An empty report that still names the folder takes its
        // place.
        try {
            return tablas::revisarTablas(carpeta, tablas);
        } catch (...) {
            tablas::InformeTablas vacio;  // no memory: nothing to tell
            vacio.carpeta = carpeta;
            return vacio;
        }
    };
    try {
        // With launch::async the task needs a thread of its own, and std::async throws
        // system_error when none can be started. The deferred task below runs instead inside the
        // first get(), on the caller's thread.
        return std::async(std::launch::async, revisar);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, revisar);  // no thread to be had: on first use
    }
}

}  // namespace

// tablas_ has to be filled before revisionTablas_ starts, because the second hands *tablas_ to
// another thread. Members are initialised in the order the class declares them, whatever the order
// written here, so keep the declarations in this order too.
TInterfazPrincipal::TInterfazPrincipal(const ProveedorTablas& proveedor, QWidget* parent)
    : QMainWindow(parent),
      tablas_(cargarTablas(proveedor)),
      revisionTablas_(revisarTablasAparte(*tablas_)) {
    setObjectName(QStringLiteral("InterfazPrincipal"));
    setWindowTitle(tituloVentana);
    setAccessibleName(tituloVentana);
    setWindowIcon(QIcon(dibujos::iconoPrograma(32)));
    // Before any control is made: the labels and check boxes measure their captions with this
    // font, through adjustSize and sizeHint.
    setFont(dibujos::fuenteConsola(font()));

    // The order matters. FormCreate uses what the other two leave behind: central and BotonS from
    // crearControles, MenuMesa and Editar_Rehacer from crearMenu.
    crearControles();
    crearMenu();
    FormCreate();

    // The menu bar's height depends on the style and the font, so it is asked for; the other two
    // parts are fixed, 511 + 18 = 529 pixels.
    resize(anchoCliente, menuBar()->sizeHint().height() + altoControles + altoBarraEstado);
    // After resize, because rect() must already have the final size for the window to be centred.
    // The window stays where it is if there is no screen.
    if (const QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());
    // On the application, not the window, so that keys and clicks pass through eventFilter before
    // the control they are meant for. It therefore also sees the events of other windows and has
    // to leave those out itself.
    qApp->installEventFilter(this);
}

TInterfazPrincipal::~TInterfazPrincipal() {
    // QWidget's destructor deletes the controls after this class is gone, and
    // a control may still signal on the way (a spin field hidden gives up its
    // text): nothing may reach a handler of this class then.
    qApp->removeEventFilter(this);
    // Cuts just the connections that end in this window, including the lambdas connected with it
    // as context. Those between two controls stay.
    for (QObject* hijo : findChildren<QObject*>()) QObject::disconnect(hijo, nullptr, this, nullptr);
}

// Builds everything inside central at fixed coordinates, apart from the enemy columns and armour
// buttons, which FormCreate adds. Nothing here is moved again when the window changes size.
void TInterfazPrincipal::crearControles() {
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("Cliente"));
    central->setAccessibleName(QStringLiteral("Consola de combate"));
    central->setMinimumSize(anchoCliente, altoControles);
    // The window now owns central and places it below the menu bar, so y = 0 is the bar's lower
    // edge however tall it is.
    setCentralWidget(central);

    // Drawn first so every control lies above it.
    Label6 = regla(central, "Label6", 42, QRect(0, 179, 799, 37));

    BotonArma = boton(central, "BotonArma", QStringLiteral("Arma"), QRect(8, 174, 70, 25),
                      QStringLiteral("Cambia el arma del Enemigo"));
    BotonHemorragia = boton(central, "BotonHemorragia", QStringLiteral("Hemorragia"), QRect(86, 174, 70, 25),
                            QStringLiteral("Varía la hemorragia que sufre en Enemigo seleccionado"));
    BotonPV = boton(central, "BotonPV", QStringLiteral("Puntos vida"), QRect(165, 174, 70, 25),
                    QStringLiteral("Varía los puntos de vida actuales del Enemigo seleccionado"));
    BotonAturdimiento = boton(central, "BotonAturdimiento", QStringLiteral("Aturdimiento"), QRect(245, 174, 70, 25),
                              QStringLiteral("Varía los asaltos de aturdimiento del Enemigo seleccionado"));
    BotonModificadores =
        boton(central, "BotonModificadores", QStringLiteral("Modificadores"), QRect(323, 174, 73, 25),
              QStringLiteral("Varía las penalizaciones o bonificaciones del Enemigo seleccionado"));
    // Apart from BotonArmaClick, these handlers are also run by entries of the "Enemigo" menu. A
    // change to one changes both ways in.
    connect(BotonArma, &QPushButton::clicked, this, &TInterfazPrincipal::BotonArmaClick);
    connect(BotonHemorragia, &QPushButton::clicked, this, &TInterfazPrincipal::BotonHemorragiaClick);
    connect(BotonPV, &QPushButton::clicked, this, &TInterfazPrincipal::BotonPVClick);
    connect(BotonAturdimiento, &QPushButton::clicked, this, &TInterfazPrincipal::BotonAturdimientoClick);
    connect(BotonModificadores, &QPushButton::clicked, this, &TInterfazPrincipal::BotonModificadoresClick);

    Label2 = etiqueta(central, "Label2", QStringLiteral("Último Crítico:"), 400, 176);

    EditUltimoCritico = new QTextEdit(central);
    EditUltimoCritico->setObjectName(QStringLiteral("EditUltimoCritico"));
    EditUltimoCritico->setAccessibleName(QStringLiteral("Último Crítico:"));
    EditUltimoCritico->setGeometry(472, 171, 324, 34);
    EditUltimoCritico->setReadOnly(true);
    EditUltimoCritico->setAcceptRichText(false);
    EditUltimoCritico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text can be clicked, to select or scroll it, but Tab does not stop here.
    EditUltimoCritico->setFocusPolicy(Qt::ClickFocus);
    EditUltimoCritico->setToolTip(QStringLiteral("Último Crítico recibido por el enemigo"));

    LibroArmas = new LibroPaginas(central);
    LibroArmas->setObjectName(QStringLiteral("LibroArmas"));
    LibroArmas->setAccessibleName(QStringLiteral("Arma del atacante"));
    LibroArmas->setGeometry(2, 212, 727, 58);
    // Most attacks begin with a click on a tab: the roll is typed right after it.
    LibroArmas->setFocusPolicy(Qt::NoFocus);
    // The tabs follow the order of paginasArma, so tab i is entry i, and paginaArcoLargo below
    // counts in that same order. The caption is for the eye; the tab's data carries the page's
    // name, for code that has to know which page it is. Both are string views, so the name is
    // passed with its length.
    for (const PaginaArma& pagina : paginasArma) {
        const int i = LibroArmas->addTab(desdeWin1252(pagina.titulo));
        LibroArmas->setTabData(i, QString::fromLatin1(pagina.nombrePagina.data(),
                                                      static_cast<qsizetype>(pagina.nombrePagina.size())));
    }
    LibroArmas->setCurrentIndex(paginaArcoLargo);

    StaticText1 = etiqueta(central, "StaticText1", QStringLiteral("Atacar a PJ "), 733, 218);
    // Replaces the size taken from the caption: the label starts at 733, and 733 + 62 = 795 keeps
    // it inside the 800 pixels of the window.
    StaticText1->resize(62, 17);
    StaticText2 = etiqueta(central, "StaticText2", QStringLiteral("con TA:"), 740, 232);
    StaticText2->resize(42, 17);

    crearPanelAtaque();

    BotonEndAsalto = new QToolButton(central);
    BotonEndAsalto->setObjectName(QStringLiteral("BotonEndAsalto"));
    BotonEndAsalto->setText(QStringLiteral("Otro Asalto"));
    BotonEndAsalto->setAccessibleName(QStringLiteral("Otro Asalto"));
    BotonEndAsalto->setIcon(dibujos::iconoOtroAsalto());
    BotonEndAsalto->setIconSize(QSize(16, 16));
    // A QPushButton sets its icon beside the text and has no such style, so this one is a tool
    // button.
    BotonEndAsalto->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    BotonEndAsalto->setGeometry(732, 472, 67, 36);
    BotonEndAsalto->setFocusPolicy(Qt::NoFocus);
    connect(BotonEndAsalto, &QToolButton::clicked, this, &TInterfazPrincipal::BotonEndAsaltoClick);

    // Status bar: the group state, the window's caption, the author; 18 pixels
    // high and nothing else in it (no size grip).
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("BarraEstado"));
    barra->setAccessibleName(QStringLiteral("Barra de estado"));
    barra->setSizeGripEnabled(false);
    barra->setFixedHeight(altoBarraEstado);
    // The first two panels keep these widths exactly, 520 and 180. The last may not be narrower
    // than 50 and stretches over what is left, 100 pixels of 800 less the gaps between panels.
    const int anchos[3] = {520, 180, 50};
    const Qt::Alignment alineaciones[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter};
    const QString nombres[3] = {QStringLiteral("Estado del grupo"), QStringLiteral("Programa"),
                                QStringLiteral("Autor")};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(barra);
        panel->setObjectName(QStringLiteral("BarraEstado%1").arg(i));
        // Screen readers read the panel's text as its name (kept equal to the
        // text whenever it changes); what the panel is for is its description.
        panel->setAccessibleDescription(nombres[i]);
        panel->setAlignment(alineaciones[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(anchos[i]);
        if (i < 2) panel->setMaximumWidth(anchos[i]);
        barra->addWidget(panel, i < 2 ? 0 : 1);
        // Stored by position: 0 is the group's state, 1 the program's caption, 2 the author. The
        // lines that set the texts use these same numbers.
        panelesEstado[static_cast<std::size_t>(i)] = panel;
    }
    estadoAunSinGrupo();
    panelesEstado[2]->setText(QStringLiteral("By Tobbel"));
    panelesEstado[2]->setAccessibleName(panelesEstado[2]->text());

    reloj_ = new QTimer(this);
    reloj_->setObjectName(QStringLiteral("reloj"));
    // Each start() gives a single call of relojTimer, five seconds later; a start() while it runs
    // begins the five seconds again. It is not started here.
    reloj_->setSingleShot(true);
    reloj_->setInterval(5000);
    connect(reloj_, &QTimer::timeout, this, &TInterfazPrincipal::relojTimer);
}

// Coordinates here count from Panel1's corner, not from central's: the roll field at (487, 44)
// lies at (489, 310) of central, as the panel stands at (2, 266).
void TInterfazPrincipal::crearPanelAtaque() {
    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(QStringLiteral("Ataque y crítico"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(2, 266, 727, 244);

    Label21 = regla(Panel1, "Label21", 12, QRect(475, 43, 229, 37));
    Label12 = regla(Panel1, "Label12", 12, QRect(473, 109, 229, 37));

    GroupBox2 = new QGroupBox(QStringLiteral("Estado del Oponente"), Panel1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setAccessibleName(GroupBox2->title());
    GroupBox2->setGeometry(8, 16, 185, 222);
    BoxAturdido = casilla(GroupBox2, "BoxAturdido", QStringLiteral("Aturdido"), 16, 28);
    BoxDerribado = casilla(GroupBox2, "BoxDerribado", QStringLiteral("Derribado"), 16, 60);
    BoxCaido = casilla(GroupBox2, "BoxCaido", QStringLiteral("Caído"), 16, 92);
    BoxSorprendido = casilla(GroupBox2, "BoxSorprendido", QStringLiteral("Sorprendido"), 16, 124);
    BoxFlanco = casilla(GroupBox2, "BoxFlanco", QStringLiteral("Atacado por el flanco"), 16, 156);
    BoxEspalda = casilla(GroupBox2, "BoxEspalda", QStringLiteral("Atacado por la espalda"), 16, 188);
    // Designed 129 wide; never narrower than their captions.
    for (QCheckBox* c : {BoxFlanco, BoxEspalda}) c->resize(qMax(129, c->sizeHint().width()), 17);
    BoxFlanco->setEnabled(false);
    BoxEspalda->setEnabled(false);
    // clicked is sent for the user's own clicks. A setChecked from code does not send it, so the
    // program can set these boxes without running their handlers.
    connect(BoxAturdido, &QCheckBox::clicked, this, &TInterfazPrincipal::BoxAturdidoClick);
    connect(BoxDerribado, &QCheckBox::clicked, this, &TInterfazPrincipal::BoxDerribadoClick);
    connect(BoxCaido, &QCheckBox::clicked, this, &TInterfazPrincipal::BoxCaidoClick);
    connect(BoxFlanco, &QCheckBox::clicked, this, &TInterfazPrincipal::BoxFlancoClick);
    connect(BoxEspalda, &QCheckBox::clicked, this, &TInterfazPrincipal::BoxEspaldaClick);

    GrupoParapeto = new QGroupBox(QStringLiteral("Parapeto del Enemigo"), Panel1);
    GrupoParapeto->setObjectName(QStringLiteral("GrupoParapeto"));
    GrupoParapeto->setAccessibleName(GrupoParapeto->title());
    GrupoParapeto->setGeometry(200, 16, 161, 222);
    itemsParapeto = new QButtonGroup(this);
    const QString parapetos[5] = {QStringLiteral("Ninguno"), QStringLiteral("Parapeto Medio Blando"),
                                  QStringLiteral("Parapeto Completo Blando"), QStringLiteral("Parapeto Medio Duro"),
                                  QStringLiteral("Parapeto Completo Duro")};
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(parapetos[i], GrupoParapeto);
        radio->setObjectName(QStringLiteral("GrupoParapeto%1").arg(i));
        radio->setAccessibleName(parapetos[i]);
        // Items spread over the box's height, as a radio group lays them out.
        radio->setGeometry(6, 24 + 40 * i, 153, 20);
        radio->setFocusPolicy(Qt::NoFocus);
        // The id is the place in the list, from 0 for "Ninguno" to 4 for "Parapeto Completo Duro".
        // Changing the order of the names changes what each id stands for.
        itemsParapeto->addButton(radio, i);
    }
    // The group is exclusive, so from here on exactly one item is checked and checkedId() does not
    // give -1.
    itemsParapeto->button(0)->setChecked(true);

    Label1 = etiqueta(Panel1, "Label1", QStringLiteral("Introduce el resultado de la tirada más la Bonificación Ofensiva"),
                      384, 8);
    Label3 = etiqueta(Panel1, "Label3", QStringLiteral("y modificadores adicionales si los hay."), 384, 24);
    Label4 = etiqueta(Panel1, "Label4", QStringLiteral("Ataque :"), 438, 47);

    EditResultado = new CampoNumerico(Panel1);
    EditResultado->setObjectName(QStringLiteral("EditResultado"));
    EditResultado->setAccessibleName(QStringLiteral("Ataque"));
    EditResultado->setGeometry(487, 44, 65, 22);
    EditResultado->setLimites(0, 0);
    EditResultado->setValor(0);
    // The caption has no "&", so the buddy adds no shortcut; it ties the label to its field for
    // screen readers.
    Label4->setBuddy(EditResultado);
    connect(EditResultado, &CampoNumerico::teclaPulsada, this, &TInterfazPrincipal::EditResultadoKeyDown);
    connect(EditResultado, &CampoNumerico::entrada, this, &TInterfazPrincipal::EditResultadoEnter);

    BotonAtacar = boton(Panel1, "BotonAtacar", QStringLiteral("Atacar"), QRect(591, 41, 75, 25));
    BotonAtacar->setIcon(dibujos::iconoAtacar());
    // keyPressEvent runs this same handler for Enter, so the button and the key attack alike.
    connect(BotonAtacar, &QPushButton::clicked, this, &TInterfazPrincipal::BotonAtacarClick);

    Label5 = etiqueta(Panel1, "Label5", QStringLiteral("Resultado del ataque :"), 368, 66);
    ResultadoAtaque = new QLineEdit(Panel1);
    ResultadoAtaque->setObjectName(QStringLiteral("ResultadoAtaque"));
    ResultadoAtaque->setAccessibleName(QStringLiteral("Resultado del ataque"));
    ResultadoAtaque->setGeometry(373, 82, 332, 21);
    ResultadoAtaque->setReadOnly(true);
    ResultadoAtaque->setFocusPolicy(Qt::ClickFocus);

    Label10 = etiqueta(Panel1, "Label10", QStringLiteral("Introduce la tirada del crítico :"), 376, 114);
    EditCritico = new CampoNumerico(Panel1);
    EditCritico->setObjectName(QStringLiteral("EditCritico"));
    EditCritico->setAccessibleName(QStringLiteral("Tirada del crítico"));
    EditCritico->setGeometry(520, 109, 64, 22);
    EditCritico->setLimites(1, 251);
    EditCritico->setValor(1);
    Label10->setBuddy(EditCritico);
    connect(EditCritico, &CampoNumerico::teclaPulsada, this, &TInterfazPrincipal::EditCriticoKeyDown);
    connect(EditCritico, &CampoNumerico::entrada, this, &TInterfazPrincipal::EditCriticoEnter);
    // Tab in the critical field goes back to the roll field: Tab never reaches
    // keyPressEvent, so the window's event filter catches it.
    setTabOrder(EditResultado, EditCritico);

    BotonCritico = boton(Panel1, "BotonCritico", QStringLiteral("Tirar Crítico"), QRect(600, 107, 89, 25));
    BotonCritico->setIcon(dibujos::iconoCritico());
    connect(BotonCritico, &QPushButton::clicked, this, &TInterfazPrincipal::BotonCriticoClick);

    Label11 = etiqueta(Panel1, "Label11", QStringLiteral("Resultado del crítico :"), 368, 132);
    ResultadoCritico = new QTextEdit(Panel1);
    ResultadoCritico->setObjectName(QStringLiteral("ResultadoCritico"));
    ResultadoCritico->setAccessibleName(QStringLiteral("Resultado del crítico"));
    ResultadoCritico->setGeometry(365, 149, 328, 66);
    ResultadoCritico->setReadOnly(true);
    ResultadoCritico->setAcceptRichText(false);
    // Readable and selectable with the mouse, while Tab passes it by.
    ResultadoCritico->setFocusPolicy(Qt::ClickFocus);

    // Kinds of critical.
    tiposCritico = new QButtonGroup(this);
    // boton is a reference to the window's own pointer, so the assignment in the loop sets BotonS,
    // BotonK, BotonP and BotonGC themselves. They hold no button before that loop has run.
    struct Tipo { QToolButton*& boton; const char* nombre; const char* texto; const char* pista; };
    const Tipo tipos[] = {
        {BotonS, "BotonS", "S", "Crítico de Corte"},
        {BotonK, "BotonK", "K", "Critico de Aplastamiento"},
        {BotonP, "BotonP", "P", "Crítico de Perforación"},
        {BotonGC, "BotonGC", "GC", "Críticos contra Grandes Criaturas"},
    };
    int y = 142;
    for (const Tipo& t : tipos) {
        t.boton = conmutador(Panel1, QLatin1String(t.nombre), QLatin1String(t.texto), QRect(699, y, 23, 22));
        // The hints have accented letters in UTF-8, which Latin-1 would turn into two characters
        // each. The names and captions are ASCII, so QLatin1String serves for them.
        t.boton->setToolTip(QString::fromUtf8(t.pista));
        t.boton->setAccessibleName(QString::fromUtf8(t.pista));
        tiposCritico->addButton(t.boton);
        // The slot outlives this method, and tipos does not. The pointer is copied so that the
        // lambda holds no reference to an entry of that array.
        QToolButton* b = t.boton;
        connect(b, &QToolButton::clicked, this, [this, b] { BottonTipoCriticoxClick(b); });
        // The four buttons stand at y 142, 166, 190 and 214; the last ends at 236, inside the
        // panel's 244.
        y += 24;
    }
    QFont negrita = BotonS->font();
    negrita.setBold(true);
    negrita.setItalic(true);
    BotonS->setFont(negrita);

    // Severities, or the columns of the large-creature table.
    gravedades = new QButtonGroup(this);
    const int xs[5] = {385, 445, 505, 567, 628};
    for (int g = 0; g < 5; ++g) {
        // The result is dereferenced without a test, so gravedadCritico has to give a value for
        // each of the numbers 1 to 5.
        const QString letra(QLatin1Char(letraGravedad(*gravedadCritico(g + 1))));
        auto* b = conmutador(Panel1, QStringLiteral("Boton") + letra, QStringLiteral("Crítico ") + letra,
                             QRect(xs[g], 219, g == 4 ? 49 : 52, 18));
        botonesGravedad[static_cast<std::size_t>(g)] = b;
        // Ids start at 1, as the argument of gravedadCritico does, while botonesGravedad starts at
        // 0: id 3 is botonesGravedad[2].
        gravedades->addButton(b, g + 1);
    }
    botonesGravedad[0]->setChecked(true);
}

// Adds one entry to a menu and ties it to a method of the window. The method may return anything:
// the lambda drops the result, and also the checked flag that triggered sends. The menu owns the
// action, so a caller that does not need it later may ignore the pointer.
template <typename Resultado>
QAction* TInterfazPrincipal::accion(QMenu* menu, const char* nombre, const QString& texto,
                                    Resultado (TInterfazPrincipal::*manejador)(), const QKeySequence& atajo) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nombre));
    if (!atajo.isEmpty()) {
        a->setShortcut(atajo);
        // This list is what esAtajoDeMenu searches. A shortcut given to an action in any other way
        // has to be added by hand, or a focused field may take the key first.
        accionesConAtajo << a;
    }
    connect(a, &QAction::triggered, this, [this, manejador] { (this->*manejador)(); });
    return a;
}

void TInterfazPrincipal::crearMenu() {
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    barra->setAccessibleName(QStringLiteral("Menú principal"));
    auto nuevoMenu = [&](const char* nombre, const QString& titulo) {
        QMenu* m = barra->addMenu(titulo);
        m->setObjectName(QLatin1String(nombre));
        // "&" marks the letter used with Alt and would be read aloud, so "E&ditar" is named
        // "Editar". A copy is changed, since titulo is const.
        m->setAccessibleName(QString(titulo).remove(QLatin1Char('&')));
        return m;
    };
    const QKeySequence sinAtajo;

    QMenu* archivo = nuevoMenu("Menu_Archivo", QStringLiteral("&Archivo"));
    Archivo_CrearNuevoGrupo = accion(archivo, "Archivo_CrearNuevoGrupo", QStringLiteral("Nuevo Grupo"),
                                     &TInterfazPrincipal::Archivo_CrearNuevoGrupoClick, QKeySequence(Qt::CTRL | Qt::Key_N));
    Archivo_AbrirGrupo = accion(archivo, "Archivo_AbrirGrupo", QStringLiteral("Abrir Grupo"),
                                &TInterfazPrincipal::Archivo_AbrirGrupoClick, QKeySequence(Qt::CTRL | Qt::Key_A));
    Archivo_GuardarGrupo = accion(archivo, "Archivo_GuardarGrupo", QStringLiteral("Guardar Grupo"),
                                  &TInterfazPrincipal::Archivo_GuardarGrupoClick, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+C here, like Ctrl+A above, belongs to the menu even while a text field has the focus:
    // eventFilter stops the key before the field can copy or select.
    CerrarGrupo1 = accion(archivo, "CerrarGrupo1", QStringLiteral("Cerrar Grupo"), &TInterfazPrincipal::CerrarGrupo1Click,
                          QKeySequence(Qt::CTRL | Qt::Key_C));
    archivo->addSeparator();
    Archivo_Opciones = accion(archivo, "Archivo_Opciones", QStringLiteral("Opciones de BD"),
                              &TInterfazPrincipal::Archivo_OpcionesClick, sinAtajo);
    Archivo_Salir = accion(archivo, "Archivo_Salir", QStringLiteral("Salir"), &TInterfazPrincipal::Archivo_SalirClick,
                           sinAtajo);

    QMenu* editar = nuevoMenu("Menu_Editar", QStringLiteral("E&ditar"));
    Editar_Deshacer = accion(editar, "Editar_Deshacer", QStringLiteral("Deshacer"),
                             &TInterfazPrincipal::Editar_DeshacerClick, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Its shortcut is given at the end of FormCreate.
    Editar_Rehacer = accion(editar, "Editar_Rehacer", QStringLiteral("Rehacer"), &TInterfazPrincipal::Editar_RehacerClick,
                            sinAtajo);
    // Kept in members, unlike most entries, because they are enabled and disabled as the fight
    // goes on.
    Editar_Deshacer->setEnabled(false);
    Editar_Rehacer->setEnabled(false);

    QMenu* generacion = nuevoMenu("Generacin1", QStringLiteral("&Generación"));
    accion(generacion, "GenerarGrupo", QStringLiteral("Generar Grupo"), &TInterfazPrincipal::GenerarGrupoClick,
           QKeySequence(Qt::CTRL | Qt::Key_G));
    accion(generacion, "Generaryguardar", QStringLiteral("Generar y guardar"), &TInterfazPrincipal::GeneraryguardarClick,
           QKeySequence(Qt::CTRL | Qt::Key_B));
    accion(generacion, "crearPatron", QStringLiteral("Crear Patrón"), &TInterfazPrincipal::crearPatronClick, sinAtajo);

    QMenu* enemigo = nuevoMenu("Menu_Enemigo", QStringLiteral("&Enemigo"));
    accion(enemigo, "MatarEnemigo", QStringLiteral("Matar enemigo"), &TInterfazPrincipal::BotonMatarClick, sinAtajo);
    accion(enemigo, "Enemigo_Resucitar", QStringLiteral("Resucitar Enemigo"), &TInterfazPrincipal::Enemigo_ResucitarClick,
           sinAtajo);
    enemigo->addSeparator();
    // The prompts of the adjustments with Ctrl+Shift and a letter of the value:
    // the plain Ctrl+letter keys are the specified menus' own.
    accion(enemigo, "Hemorragia", QStringLiteral("Variar hemorragia"), &TInterfazPrincipal::BotonHemorragiaClick,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    accion(enemigo, "DetenerHemorragia", QStringLiteral("Detener hemorragia"), &TInterfazPrincipal::Button2Click, sinAtajo);
    accion(enemigo, "ModificarPV", QStringLiteral("Modificar puntos de vida"), &TInterfazPrincipal::BotonPVClick,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    enemigo->addSeparator();
    accion(enemigo, "VariarAturdimiento", QStringLiteral("Variar Aturdimiento"),
           &TInterfazPrincipal::BotonAturdimientoClick, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    accion(enemigo, "QuitarAturdimiento", QStringLiteral("Quitar aturdimiento"),
           &TInterfazPrincipal::BotonDesaturdirClick, sinAtajo);
    enemigo->addSeparator();
    // Ctrl+A is already "Abrir Grupo". Shift makes this another sequence, and esAtajoDeMenu
    // compares the modifiers too, so each key finds its own entry.
    accion(enemigo, "Enemigo_TA", QStringLiteral("Variar TA"), &TInterfazPrincipal::Enemigo_TAClick,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    accion(enemigo, "VariarBD", QStringLiteral("Variar BD"), &TInterfazPrincipal::VariarBDClick,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    accion(enemigo, "Enemigo_BDFija", QStringLiteral("Variar BD fija"), &TInterfazPrincipal::Enemigo_BDFijaClick,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    accion(enemigo, "Enemigo_Escudo", QStringLiteral("Variar Escudo"), &TInterfazPrincipal::Enemigo_EscudoClick, sinAtajo);
    enemigo->addSeparator();
    accion(enemigo, "Enemigo_BO", QStringLiteral("Variar BO del arma actual"), &TInterfazPrincipal::Enemigo_BOClick,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    accion(enemigo, "ModificarPenalizacion", QStringLiteral("Variar modificadores"),
           &TInterfazPrincipal::BotonModificadoresClick, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));

    // The table's keys; its entries are made once the controls they press exist (FormCreate).
    MenuMesa = nuevoMenu("Menu_Mesa", QStringLiteral("&Mesa"));

    // Windows beside the fight; their entries add themselves to it.
    MenuVer = nuevoMenu("Menu_Ver", QStringLiteral("&Ver"));
    Ver_Diario = accion(MenuVer, "Ver_Diario", QStringLiteral("Registro de combate"),
                          &TInterfazPrincipal::Ver_DiarioClick, QKeySequence(Qt::CTRL | Qt::Key_R));
    accion(MenuVer, "Ver_VistaJugadores", QStringLiteral("Vista de jugadores"),
           &TInterfazPrincipal::Ver_VistaJugadoresClick, QKeySequence(Qt::Key_F11));
    accion(MenuVer, "Ver_VistaRed", QStringLiteral("Vista de jugadores en la red…"),
           &TInterfazPrincipal::Ver_VistaRedClick, QKeySequence(Qt::SHIFT | Qt::Key_F11));
    Ver_Probabilidades = accion(MenuVer, "Ver_Probabilidades", QStringLiteral("Probabilidades"),
                                &TInterfazPrincipal::Ver_ProbabilidadesClick, sinAtajo);
    // Qt flips the check mark before it sends triggered, so the handler already finds the new
    // state.
    Ver_Probabilidades->setCheckable(true);
    MenuVer->addSeparator();
    accion(MenuVer, "Ver_Orden", QStringLiteral("Orden del asalto"), &TInterfazPrincipal::Ver_OrdenClick, sinAtajo);
    // F10: a key no field types and no other command of the console takes.
    Orden_Siguiente = accion(MenuVer, "Orden_Siguiente", QStringLiteral("Siguiente en el orden"),
                             &TInterfazPrincipal::Orden_SiguienteClick, QKeySequence(Qt::Key_F10));
    // While it is off F10 runs nothing, yet the key is still kept from the fields, because
    // esAtajoDeMenu does not ask whether an entry is enabled.
    Orden_Siguiente->setEnabled(false);
    accion(MenuVer, "Ver_Jugadores", QStringLiteral("Jugadores…"), &TInterfazPrincipal::Ver_JugadoresClick, sinAtajo);

    // Every menu needs an Alt letter of its own. "Archivo" has A, so this one takes Y; "Enemigo"
    // has E, so "Editar" takes D. G, M and V are in use as well.
    QMenu* ayuda = nuevoMenu("Menu_Ayuda", QStringLiteral("A&yuda"));
    // The local manual, as desktop programs open theirs with F1.
    accion(ayuda, "Ayuda_Manual", QStringLiteral("Manual"), &TInterfazPrincipal::Ayuda_ManualClick,
           QKeySequence(Qt::Key_F1));
    accion(ayuda, "Ayuda_Teclado", QStringLiteral("Teclado…"), &TInterfazPrincipal::Ayuda_TecladoClick, sinAtajo);
    accion(ayuda, "Ayuda_AyudadeQuelvardConsole", QStringLiteral("Ayuda en Internet"),
           &TInterfazPrincipal::Ayuda_AyudadeQuelvardConsoleClick, sinAtajo);
    accion(ayuda, "Ayuda_Sobre", QStringLiteral("Acerca de..."), &TInterfazPrincipal::Ayuda_SobreClick, sinAtajo);
    accion(ayuda, "Ayuda_TablasEnUso", QStringLiteral("Tablas en uso…"), &TInterfazPrincipal::Ayuda_TablasEnUsoClick,
           sinAtajo);
}

// A future gives its value once, so the first call keeps the report in informeTablas_ and later
// calls return that copy. The first call waits if the other thread is still reading, or does the
// reading itself if the task was deferred. Call it from one thread only, as the copy is kept
// without a lock.
const tablas::InformeTablas& TInterfazPrincipal::informeTablas() const {
    if (!informeTablas_) informeTablas_ = revisionTablas_.get();
    return *informeTablas_;
}

void TInterfazPrincipal::Ayuda_ManualClick() { abrirManual(this, QCoreApplication::applicationDirPath()); }

void TInterfazPrincipal::Ayuda_TablasEnUsoClick() {
    // Made at the first use and then kept. The report goes in before exec(), which does not return
    // until the window is closed.
    if (ventanaTablas_ == nullptr) ventanaTablas_ = crearVentanaTablas();
    ventanaTablas_->mostrarInforme(informeTablas());
    ventanaTablas_->exec();
}

// Second half of the construction, run once: it makes the controls that come in series, gives
// estado_ its first values, shows them and only then connects the weapon tabs.
void TInterfazPrincipal::FormCreate() {
    // The tables were loaded by the constructor (cargarTablas).
    BotonS->setChecked(true);

    // One exclusive group holds the enemy buttons and the armour buttons together, so choosing an
    // enemy releases the armour type and the other way round. seleccionRegistro relies on this to
    // describe the selection with one number.
    seleccion = new QButtonGroup(this);
    seleccion->setExclusive(true);
    // A single filter serves every column; it learns from the event which button was pressed.
    filtroAtacantes = new FiltroAtacantes(this);
    for (int i = 1; i <= numEnemigos; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        // Columns stand 99 pixels apart. Enemy 3 has x = 198, so its panel begins at 201 and its
        // button at 202; the eighth panel ends at 794, within the window.
        const int x = 99 * (i - 1);

        auto* panel = new PanelTexto(central);
        panel->setObjectName(QStringLiteral("PanelEnemigo%1").arg(i));
        panel->setAccessibleName(QStringLiteral("Panel del enemigo %1").arg(i));
        panel->setGeometry(3 + x, 16, 98, 153);
        panelesEnemigo[k] = panel;

        auto* enemigo = conmutador(central, QStringLiteral("BotonEnemigo%1").arg(i), QStringLiteral("Enemigo %1").arg(i),
                                   QRect(4 + x, 0, 98, 17));
        seleccion->addButton(enemigo);
        // A click that puts a button down sends toggled first and clicked after it, so
        // BotonEnemigoxClick runs twice. It must give the same result when repeated.
        connect(enemigo, &QToolButton::clicked, this, &TInterfazPrincipal::BotonEnemigoxClick);
        // A screen reader's toggle action calls toggle(), which emits no click:
        // a button going down refreshes the selection as a click does.
        connect(enemigo, &QToolButton::toggled, this, [this](bool abajo) {
            if (abajo) BotonEnemigoxClick();
        });
        botonesEnemigo[k] = enemigo;

        auto* atacantes = new QToolButton(central);
        atacantes->setObjectName(QStringLiteral("name%1").arg(i));
        atacantes->setText(QStringLiteral("0"));
        // Lies over the right end of the enemy button: in the first column it covers 84 to 101 and
        // the enemy button 4 to 101. Made later, it is stacked on top and gets the clicks there.
        atacantes->setGeometry(84 + x, 0, 18, 17);
        atacantes->setFocusPolicy(Qt::NoFocus);
        atacantes->setToolTip(QStringLiteral("Número de PJ´s que van a atacar a este enemigo este asalto"));
        // The right button is a command here. This policy makes Qt deliver its press to the button
        // as a mouse event, where the filter finds it, with no context menu in between.
        atacantes->setContextMenuPolicy(Qt::PreventContextMenu);
        atacantes->installEventFilter(filtroAtacantes);
        atacantes->hide();
        // Stored before mostrarAtacantes is called. That call counts enemies from 1, while the
        // arrays count from 0.
        botonesAtacantes[k] = atacantes;
        mostrarAtacantes(i);
    }
    for (int t = 1; t <= 20; ++t) {
        // Two columns of ten: type 10 stands at (732, 448) and type 11 starts the second column at
        // (766, 250).
        const QRect geometria = t <= 10 ? QRect(732, 250 + 22 * (t - 1), 34, 22) : QRect(766, 250 + 22 * (t - 11), 34, 22);
        auto* b = conmutador(central, QStringLiteral("BotonTA%1").arg(t), QString::number(t), geometria);
        // Replaces the bare number that conmutador gave as the name, which would tell a listener
        // nothing.
        b->setAccessibleName(QStringLiteral("Tipo de armadura %1").arg(t));
        seleccion->addButton(b);
        botonesTAPJ[static_cast<std::size_t>(t - 1)] = b;
    }
    itemsParapeto->button(0)->setFocusPolicy(Qt::NoFocus);
    // The selection starts on armour type 1, so seleccionRegistro gives numEnemigos + 1, which is
    // 9 with eight enemies.
    botonesTAPJ[0]->setChecked(true);

    // Before mostrarEnemigos, so that the panels are first filled from a state that has its
    // starting values.
    iniciarConsola(estado_);
    mostrarEnemigos();
    panelesEstado[1]->setText(windowTitle());
    panelesEstado[1]->setAccessibleName(windowTitle());

    // Undo start-up: the stacks and their first snapshot are the engine's.
    Editar_Rehacer->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // accion lists just the entries that were created with a shortcut, and this one was not.
    // Without this line Ctrl+Shift+Z would go to the focused field as its own redo.
    accionesConAtajo << Editar_Rehacer;
    actualizarDeshacer();

    // Connected this late so that filling the tabs and choosing the first page in crearControles
    // did not run LibroArmasChange before estado_ was ready.
    connect(LibroArmas, &LibroPaginas::currentChanged, this, &TInterfazPrincipal::LibroArmasChange);
    crearMenuMesa(MenuMesa);
    prepararVistas();
    prepararTablas();
    prepararOrden();
    prepararProbabilidades();
    // The buttons, boxes and tabs made above refuse the focus, so the cursor placed here stays
    // through clicks on them.
    EditResultado->setFocus(Qt::OtherFocusReason);
}

// ---- Keyboard ----

bool TInterfazPrincipal::esAtajoDeMenu(const QKeyEvent& tecla) const {
    // Qt marks the numeric pad's keys with a modifier of their own. It is taken out so that such a
    // key compares like its twin on the main keyboard.
    const auto modificadores = tecla.modifiers() & ~Qt::KeypadModifier;
    // Unmodified keys other than the F-keys are the fields' own.
    if (modificadores == Qt::NoModifier && (tecla.key() < Qt::Key_F1 || tecla.key() > Qt::Key_F35)) return false;
    // Built from the key and its modifiers together, so F11 and Shift+F11 are two sequences and
    // each matches just its own entry.
    const QKeySequence secuencia(QKeyCombination(modificadores, Qt::Key(tecla.key())));
    for (const QAction* a : accionesConAtajo)
        if (a->shortcut() == secuencia) return true;
    return false;
}

// Receives every event sent to an object of the application, so it looks at the type first and
// does little for the rest. Returning true ends the event here; anything else goes on to its
// object.
bool TInterfazPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        // Both types let through above are carried by a QKeyEvent, so the cast holds. The window()
        // test keeps dialogs out: a dialog is a window of its own, and its fields keep Ctrl+C,
        // Ctrl+A and Tab.
        const auto& tecla = *static_cast<QKeyEvent*>(evento);
        // Menu shortcuts win over the focused field: refusing the override
        // lets the menu take the key; when the item is disabled the key still
        // must not reach the field (Ctrl+Z would undo its text).
        if (esAtajoDeMenu(tecla)) return true;
        // One press arrives first as ShortcutOverride and then as KeyPress. Acting on the second
        // alone runs the handler once. Shift+Tab has another key code and follows the usual tab
        // order.
        if (objeto == EditCritico && tipo == QEvent::KeyPress && tecla.key() == Qt::Key_Tab &&
            tecla.modifiers() == Qt::NoModifier) {
            EditCriticoKeyDown(Qt::Key_Tab);
            // Ends the event, so Qt does not move the focus once more by its own tab order.
            return true;
        }
    }
    // A click on a button, a box or a tab takes no focus; should the cursor
    // not be in a field, it goes back to "Ataque" before the click is handled.
    if (tipo == QEvent::MouseButtonRelease && objeto->isWidgetType() && qobject_cast<QAbstractButton*>(objeto) != nullptr &&
        static_cast<QWidget*>(objeto)->window() == this)
        devolverCursor();
    // The release is not used up: the base filter returns false, so the button still receives it
    // and sends its click.
    return QMainWindow::eventFilter(objeto, evento);
}

// Return is the main key and Enter the numeric pad's, which carries the keypad modifier; that is
// masked out so both attack. With Ctrl, Shift or Alt held the key goes to the base class.
void TInterfazPrincipal::keyPressEvent(QKeyEvent* evento) {
    // "Atacar" is the window's default button: Enter left unhandled by the
    // focused control runs it.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        BotonAtacarClick();
        // Marks the key as handled, so it is not offered to anything further up.
        evento->accept();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

}  // namespace quelvard
