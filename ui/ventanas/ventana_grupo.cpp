/*
 * Leads the user through the enemies of a new group one page at a time and writes the finished
 * group to a file. The controls are only a view: the pages, the position and whether the group is
 * complete belong to asistente_, while leerPagina and mostrarPagina carry one PaginaPNJ between it
 * and the controls. A number given to setNumPNJs takes effect at the next showing, when showEvent
 * runs FormShow and the wizard starts again. After each step mostrarEstado asks
 * asistente_.terminarHabilitado() which of BotonSiguiente and BotonTerminar is usable, and Enter
 * in a field follows the same test.
 */
#include "ui/ventanas/ventana_grupo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "files/archivo_grupo.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/base/mensajes.h"
#include "ui/base/piezas.h"
#include "ui/base/texto.h"

namespace quelvard {

using namespace ventanas;

namespace {
// Screen readers read the page caption, "PNJ´s número n de m", as the box's name.
void ponerTitulo(QGroupBox* caja, const QString& titulo) {
    caja->setTitle(titulo);
    caja->setAccessibleName(titulo);
}
}  // namespace

TVentanaGrupo::TVentanaGrupo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaGrupo"));
    setWindowTitle(QStringLiteral("Quelvard Console - Creación de Grupos de PNJ's"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(410, 321);
    fuentePequenya(this);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ponerTitulo(GroupBox1, QStringLiteral("PNJ's número 1"));
    GroupBox1->setGeometry(8, 8, 313, 281);
    QWidget* caja = GroupBox1;

    // The members below keep the pointers to the page's controls, since leerPagina and
    // mostrarPagina reach them one by one.
    const CamposPNJ campos = camposPNJ(caja, 1,
                                       {QStringLiteral("LLeva escudo"), QStringLiteral("Enemigo aturdible"),
                                        QStringLiteral("Sufre hemorragias")});
    Raza = campos.Raza;
    EditNivel = campos.EditNivel;
    EditPV = campos.EditPV;
    EditTA = campos.EditTA;
    ComboArmaPrinc = campos.ComboArmaPrinc;
    EditBOprinc = campos.EditBOprinc;
    ComboArmaSec = campos.ComboArmaSec;
    EditBOsec = campos.EditBOsec;
    EditBD = campos.EditBD;
    EditBDFija = campos.EditBDFija;
    BoxEscudo = campos.BoxEscudo;
    BoxGC = campos.BoxGC;
    BoxAturdible = campos.BoxAturdible;
    BoxHemorragias = campos.BoxHemorragias;

    CheckAbrirGrupo = casilla(this, "CheckAbrirGrupo", QStringLiteral("Abrir Grupo"), 328, 53, true);
    BotonAnterior = boton(this, "BotonAnterior", QStringLiteral("Anterior PNJ's"), QRect(325, 102, 84, 25));
    BotonSiguiente = boton(this, "BotonSiguiente", QStringLiteral("Siguiente PNJ's"), QRect(325, 138, 84, 25));
    BotonTerminar = boton(this, "BotonTerminar", QStringLiteral("Terminar"), QRect(325, 192, 84, 25));
    BotonTerminar->setEnabled(false);
    BotonCancelar = boton(this, "BotonCancelar", QStringLiteral("Cancelar"), QRect(325, 228, 84, 25));

    notaBDFija(this, 299);

    // Tab follows this list, not the order of creation: CheckAbrirGrupo, made before the side
    // buttons, comes last. The 19 entries give 18 linked pairs.
    const QWidget* orden[] = {Raza,      EditNivel,      EditPV,        EditTA,        ComboArmaPrinc,
                              EditBOprinc, ComboArmaSec, EditBOsec,     EditBD,        EditBDFija,
                              BoxEscudo, BoxAturdible,   BoxHemorragias, BoxGC,        BotonCancelar,
                              BotonAnterior, BotonSiguiente, BotonTerminar, CheckAbrirGrupo};
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(const_cast<QWidget*>(orden[i - 1]), const_cast<QWidget*>(orden[i]));

    // Entering a field selects its text; Enter in it goes on to the next page or finishes.
    for (CampoNumerico* c : {EditNivel, EditPV, EditTA, EditBOprinc, EditBOsec, EditBD, EditBDFija}) {
        connect(c, &CampoNumerico::entrada, c, &CampoNumerico::seleccionarTodo);
        // The number fields report their keys by this signal and Raza through alPulsarIntro below;
        // both paths end in intro().
        connect(c, &CampoNumerico::teclaPulsada, this, [this](int tecla) {
            if (esIntro(tecla)) intro();
        });
    }
    seleccionarAlEntrar(Raza);
    alPulsarIntro(Raza, [this] { intro(); });

    connect(BotonSiguiente, &QPushButton::clicked, this, &TVentanaGrupo::BotonSiguienteClick);
    connect(BotonAnterior, &QPushButton::clicked, this, &TVentanaGrupo::BotonAnteriorClick);
    connect(BotonTerminar, &QPushButton::clicked, this, &TVentanaGrupo::BotonTerminarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TVentanaGrupo::BotonCancelarClick);

    // Sets the two buttons before the first showing; FormShow does it again once the wizard has
    // started.
    mostrarEstado();
}

// Stores what limitarNumPNJs returns and leaves a wizard already under way alone; FormShow is what
// hands the number to iniciar.
void TVentanaGrupo::setNumPNJs(int numPNJs) { numPNJs_ = limitarNumPNJs(numPNJs); }

void TVentanaGrupo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show, such as restoring the minimised window, must not reach FormShow: it
    // would restart the wizard in the middle of the work.
    if (evento->spontaneous()) return;
    centrarEnPantalla(this);
    FormShow();
}

void TVentanaGrupo::keyPressEvent(QKeyEvent* evento) {
    // No button is the cancel button: Esc does nothing.
    if (evento->key() == Qt::Key_Escape) {
        // Accepting the event ends it here; QDialog would answer Esc with reject() and close the
        // wizard halfway.
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// iniciar has to come first, because the title and the state of the buttons are read from
// asistente_ after it has been reset.
void TVentanaGrupo::FormShow() {
    mostrarPagina(asistente_.iniciar(numPNJs_));
    ponerTitulo(GroupBox1, desdeWin1252(asistente_.titulo()));
    mostrarEstado();
    Raza->setFocus(Qt::OtherFocusReason);
}

// The state is tested once per key press, so the Enter that completes the group does not also
// finish it; that takes another Enter.
void TVentanaGrupo::intro() {
    if (!asistente_.terminarHabilitado())
        BotonSiguienteClick();
    else
        BotonTerminarClick();
}

// Takes the controls as they stand, without checking them. Weapons are kept as combo positions (-1
// when none is selected), so reordering the items of a combo would change what a stored page
// means. The name is converted to Windows-1252, and mostrarPagina converts it back.
PaginaPNJ TVentanaGrupo::leerPagina() const {
    PaginaPNJ p;
    p.raza = aWin1252(Raza->text());
    p.nivel = EditNivel->valor();
    p.pv = EditPV->valor();
    p.ta = EditTA->valor();
    p.armaPrinc = ComboArmaPrinc->currentIndex();
    p.armaSec = ComboArmaSec->currentIndex();
    p.boPrinc = EditBOprinc->valor();
    p.boSec = EditBOsec->valor();
    p.bd = EditBD->valor();
    p.bdFija = EditBDFija->valor();
    p.escudo = BoxEscudo->isChecked();
    p.gc = BoxGC->isChecked();
    p.aturdible = BoxAturdible->isChecked();
    p.hemorragias = BoxHemorragias->isChecked();
    return p;
}

// Mirror of leerPagina: a field added to PaginaPNJ must go into both, or its control would keep
// showing the value of the page before.
void TVentanaGrupo::mostrarPagina(const PaginaPNJ& p) {
    Raza->setText(desdeWin1252(p.raza));
    EditNivel->setValor(p.nivel);
    EditPV->setValor(p.pv);
    EditTA->setValor(p.ta);
    ComboArmaPrinc->setCurrentIndex(p.armaPrinc);
    ComboArmaSec->setCurrentIndex(p.armaSec);
    EditBOprinc->setValor(p.boPrinc);
    EditBOsec->setValor(p.boSec);
    EditBD->setValor(p.bd);
    EditBDFija->setValor(p.bdFija);
    BoxEscudo->setChecked(p.escudo);
    BoxGC->setChecked(p.gc);
    BoxAturdible->setChecked(p.aturdible);
    BoxHemorragias->setChecked(p.hemorragias);
}

// "Siguiente PNJ's" and "Terminar": exactly one is enabled, and it is the default button.
void TVentanaGrupo::mostrarEstado() {
    const bool terminado = asistente_.terminarHabilitado();
    BotonSiguiente->setEnabled(!terminado);
    // The default button serves Enter outside the wired fields: on a check box, QDialog presses
    // the same button that intro() would choose.
    BotonSiguiente->setDefault(!terminado);
    BotonTerminar->setEnabled(terminado);
    BotonTerminar->setDefault(terminado);
}

void TVentanaGrupo::BotonSiguienteClick() {
    // The page on screen is read before mostrarPagina overwrites the controls. If siguiente
    // returns no page, the controls stay as they are, but the title and buttons are still
    // refreshed because the wizard's state may have changed.
    if (const auto pagina = asistente_.siguiente(leerPagina())) mostrarPagina(*pagina);
    ponerTitulo(GroupBox1, desdeWin1252(asistente_.titulo()));
    mostrarEstado();
    Raza->setFocus(Qt::OtherFocusReason);
}

void TVentanaGrupo::BotonAnteriorClick() {
    // anterior() is given no page: what is typed reaches asistente_ only through
    // BotonSiguienteClick. When it returns nothing, the page and its title stay.
    if (const auto pagina = asistente_.anterior()) {
        mostrarPagina(*pagina);
        ponerTitulo(GroupBox1, desdeWin1252(asistente_.titulo()));
    }
    mostrarEstado();
}

void TVentanaGrupo::BotonTerminarClick() {
    // Keeps grupoParaGuardar() from being called before the wizard reports the group complete,
    // whichever way this method was reached.
    if (!asistente_.terminarHabilitado()) return;
    const auto ruta = Dialogos::guardarArchivo(this, QStringLiteral("Guardar Grupo de PNJ's"),
                                               QStringLiteral("Grupos de PNJ's (*.pnj)"), QStringLiteral("pnj"));
    if (!ruta) return;  // the wizard stays on the same page, nothing changed
    const ErrorES error =
        escribirArchivoGrupo(rutaArchivo(*ruta), asistente_.grupoParaGuardar());
    // After a failed write the window stays open on the same page, so finishing can be tried again
    // with another path.
    if (error) {
        mostrarError(this, error, *ruta);
        return;
    }
    accept();
    // Comes after accept(), so the wizard is already closed when the handler runs. The handler
    // gets the path of the file just written, not the group, and is skipped if none is set.
    if (CheckAbrirGrupo->isChecked() && alAbrirGrupo) alAbrirGrupo(*ruta);
}

void TVentanaGrupo::BotonCancelarClick() { reject(); }

}  // namespace quelvard
