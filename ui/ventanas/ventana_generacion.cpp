/*
 * Collects the choices for a random group of enemies, passes them to generar with the loaded
 * template table, and has the result written into the group received by reference. The constructor
 * builds the controls, ties each optional field to its radio button, sets the starting choices and
 * loads the templates. Later reloads also go through cargarPatrones, which keeps patrones_ and the
 * items of ComboRaza in step. Accepting follows a fixed order: read the controls, generate, save
 * if getGeneracion_ answers 1, show the group, close. An error from generar stops that chain
 * before the save, while a cancelled or failed save does not stop it.
 */
#include "ui/ventanas/ventana_generacion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <string>

#include "files/archivo_grupo.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/base/mensajes.h"
#include "ui/base/piezas.h"
#include "ui/base/texto.h"
#include "ui/ventanas/aviso_patrones.h"

namespace quelvard {

using namespace ventanas;

namespace {

// Put in ComboRaza as edit text, not as an item, so the index stays at -1 and eleccionCombo
// reports no choice.
const QString textoEligeRaza = QStringLiteral("Elige Raza");

// A radio group: a framed box of radio buttons named <nombre>0, <nombre>1, ...
QGroupBox* grupoRadio(QWidget* padre, const char* nombre, const QString& titulo, QRect lugar,
                      const QStringList& opciones, int separacion, QButtonGroup*& botones) {
    // Qt ownership runs from `padre` to the box and from the box to its buttons and their
    // QButtonGroup, so nothing here needs deleting by hand. The group goes back through `botones`,
    // the box as the result.
    auto* caja = new QGroupBox(titulo, padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setAccessibleName(titulo);
    caja->setGeometry(lugar);
    botones = new QButtonGroup(caja);
    botones->setExclusive(true);
    for (int i = 0; i < opciones.size(); ++i) {
        auto* r = new QRadioButton(opciones[i], caja);
        r->setObjectName(QString::fromLatin1(nombre) + QString::number(i));
        r->setAccessibleName(opciones[i]);
        // With a separation of 24 the buttons stand at y = 20, 44, 68 and so on; the seventh, at
        // 164, still fits in the box of height 193.
        r->move(12, 20 + i * separacion);
        r->adjustSize();
        // The id is the position in `opciones`. It is later compared with razaOtros and
        // tamanyoPersonalizado and passed to generar, so the order of the texts must agree with
        // those constants.
        botones->addButton(r, i);
    }
    return caja;
}


}  // namespace

// patrones_ starts as tablaVacia() so that there is a table to pass to generar even if the
// template file can't be read. aleatorio_ borrows the pointer held by aleatorioPropio_, which must
// therefore be declared, and so initialised, before it.
TVentanaGeneracion::TVentanaGeneracion(TipoGrupo& grupo, std::function<int()> getGeneracion,
                                       std::function<void()> mostrarGrupo, QWidget* parent)
    : QDialog(parent),
      grupo_(grupo),
      getGeneracion_(std::move(getGeneracion)),
      mostrarGrupo_(std::move(mostrarGrupo)),
      patrones_(tablaVacia()),
      aleatorioPropio_(std::make_unique<Aleatorio>()),
      aleatorio_(aleatorioPropio_.get()) {
    setObjectName(QStringLiteral("VentanaGeneracion"));
    setWindowTitle(QStringLiteral("Quelvard Console - Generación de Grupos de PNJ's"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(407, 264);
    fuentePequenya(this);

    RadioRaza = grupoRadio(this, "RadioRaza", QStringLiteral("Raza de los integrantes :"), QRect(8, 8, 193, 193),
                           {QStringLiteral("Hombres"), QStringLiteral("Hombes Altos"), QStringLiteral("Orcos"),
                            QStringLiteral("Uruk-hai"), QStringLiteral("Trolls"), QStringLiteral("Olog-hai"),
                            QStringLiteral("Otros...")},
                           24, botonesRaza);

    ComboRaza = new QComboBox(this);
    ComboRaza->setObjectName(QStringLiteral("ComboRaza"));
    ComboRaza->setAccessibleName(QStringLiteral("Patrón de PNJ"));
    ComboRaza->setEditable(true);
    // Typed text never becomes a new item, which would have no row in patrones_ behind it.
    ComboRaza->setInsertPolicy(QComboBox::NoInsert);
    ComboRaza->setGeometry(8, 208, 193, 22);

    BoxLider = new QCheckBox(QStringLiteral("El grupo tiene un líder"), this);
    BoxLider->setObjectName(QStringLiteral("BoxLider"));
    BoxLider->setAccessibleName(BoxLider->text());
    BoxLider->move(8, 238);
    BoxLider->adjustSize();

    RadioTamanyo = grupoRadio(this, "RadioTamanyo", QStringLiteral("Tamaño del grupo :"), QRect(210, 8, 189, 124),
                              {QStringLiteral("Pequeño"), QStringLiteral("Medio"), QStringLiteral("Grande"),
                               QStringLiteral("Personalizado...")},
                              25, botonesTamanyo);

    SpinTamanyo = new CampoNumerico(this);
    SpinTamanyo->setObjectName(QStringLiteral("SpinTamanyo"));
    SpinTamanyo->setAccessibleName(QStringLiteral("Tamaño personalizado"));
    SpinTamanyo->setLimites(1, 50);
    SpinTamanyo->setGeometry(222, 140, 65, 22);

    BotonAceptar = boton(this, "BotonAceptar", QStringLiteral("Aceptar"), QRect(226, 226, 75, 25));
    BotonCancelar = boton(this, "BotonCancelar", QStringLiteral("Cancelar"), QRect(314, 226, 75, 25));
    botonSinDefecto(BotonAceptar);
    botonSinDefecto(BotonCancelar);

    QList<QWidget*> orden;
    for (QAbstractButton* b : botonesRaza->buttons()) orden << b;
    orden << ComboRaza << BoxLider;
    for (QAbstractButton* b : botonesTamanyo->buttons()) orden << b;
    orden << SpinTamanyo << BotonAceptar << BotonCancelar;
    // Each call links one neighbouring pair, so the loop starts at 1 and must run in list order
    // for the chain to hold.
    for (qsizetype i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);

    // RadioRazaClick and RadioTamanyoClick: each list or field is usable only with its item.
    connect(botonesRaza, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        // idToggled comes for the button going off as well as for the one going on. Leaving
        // razaOtros for id 0 gives (razaOtros, false), which is ignored, and (0, true), which
        // disables the list.
        if (marcado) ComboRaza->setEnabled(id == razaOtros);
    });
    connect(botonesTamanyo, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado) SpinTamanyo->setEnabled(id == tamanyoPersonalizado);
    });
    connect(BotonAceptar, &QPushButton::clicked, this, &TVentanaGeneracion::BotonAceptarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TVentanaGeneracion::BotonCancelarClick);

    // FormCreate
    botonesRaza->button(0)->setChecked(true);
    ComboRaza->setEnabled(false);
    BoxLider->setChecked(true);
    botonesTamanyo->button(tamanyoMedio)->setChecked(true);
    SpinTamanyo->setEnabled(false);
    SpinTamanyo->setValor(1);
    // With `avisar` false, a defect found in the file is kept in defectoPendiente_ and opens no
    // box during construction; a failure to read it does show one.
    cargarPatrones(false);
    botonesRaza->button(0)->setFocus(Qt::OtherFocusReason);
}

TVentanaGeneracion::~TVentanaGeneracion() = default;

// aleatorio_ is never left null, so BotonAceptarClick can dereference it without a test. A source
// passed in must stay alive until another call replaces it.
void TVentanaGeneracion::setAleatorio(Aleatorio* aleatorio) noexcept {
    aleatorio_ = aleatorio ? aleatorio : aleatorioPropio_.get();
}

// Reads into local variables first: on an error the table, the list and the pending defect all
// stay as they were.
void TVentanaGeneracion::cargarPatrones(bool avisar) {
    TablaPatrones leidos;
    DefectoPatrones defecto;
    if (const ErrorES error = leerPatrones(std::string(nombreArchivoPatrones), leidos, &defecto)) {
        mostrarError(this, error, desdeWin1252(nombreArchivoPatrones));
        return;
    }
    // A defect is either told now or kept for avisarPatrones, not both.
    defectoPendiente_ = avisar ? DefectoPatrones{} : defecto;
    if (avisar) avisarDefectoPatrones(this, defecto);
    patrones_ = leidos;
    ComboRaza->clear();
    // The table counts from 1 and the list from 0: with three templates, rows 1 to 3 become
    // positions 0 to 2.
    for (int k = 1; k <= numPatrones(patrones_); ++k) ComboRaza->addItem(desdeWin1252(patrones_[k].descripcion.ver()));
    // Adding to an empty combo box selects its first item, so that is undone here. The text must
    // be set afterwards, because changing the index rewrites the edit field.
    ComboRaza->setCurrentIndex(-1);
    ComboRaza->setEditText(textoEligeRaza);
}

// The pending defect is cleared before it is told, so a second call, even one made while the box
// is open, passes on an empty value.
void TVentanaGeneracion::avisarPatrones(QWidget* padre) {
    const DefectoPatrones defecto = defectoPendiente_;
    defectoPendiente_ = {};
    avisarDefectoPatrones(padre, defecto);
}

// In an editable list the index can stay on an item while its text is typed over: with item 2
// chosen and a letter added, the texts differ and the result is -1. Position 0 is a valid choice.
int TVentanaGeneracion::eleccionCombo() const {
    const int i = ComboRaza->currentIndex();
    if (i < 0 || ComboRaza->currentText() != ComboRaza->itemText(i)) return -1;
    return i;
}

void TVentanaGeneracion::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous shows come from the window system, for example on restoring a minimised window;
    // those leave the window where the user put it.
    if (!evento->spontaneous()) centrarEnPantalla(this);
}

void TVentanaGeneracion::keyPressEvent(QKeyEvent* evento) {
    // No button is the cancel button: Esc does nothing.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// All the choices are passed on, even from a disabled field: comboIndice may be -1, and
// spinTamanyo goes along whatever size is checked. generar receives radioRaza and tamanyo to tell
// which ones count.
void TVentanaGeneracion::BotonAceptarClick() {
    OpcionesGeneracion opciones;
    opciones.radioRaza = botonesRaza->checkedId();
    opciones.comboIndice = eleccionCombo();
    opciones.lider = BoxLider->isChecked();
    opciones.tamanyo = botonesTamanyo->checkedId();
    opciones.spinTamanyo = SpinTamanyo->valor();

    const ResultadoGeneracion resultado =
        generar(grupo_, opciones, patrones_, std::string(nombreArchivoEstandar), *aleatorio_);
    if (resultado.error) {
        // The group is unchanged and the window stays open.
        mostrarError(this, resultado.error, desdeWin1252(nombreArchivoEstandar));
        return;
    }
    // Both callbacks may be empty; calling an empty std::function would throw.
    if (getGeneracion_ && getGeneracion_() == 1) guardarGenerado();
    // Also after a failed save: the generated group is in `grupo` and is shown.
    if (mostrarGrupo_) mostrarGrupo_();
    accept();
}

// Gives no result back: after a cancelled dialog or a write error, BotonAceptarClick carries on
// and closes the window.
void TVentanaGeneracion::guardarGenerado() {
    const auto ruta = Dialogos::guardarArchivo(this, QStringLiteral("Guardar Grupo de PNJ's"),
                                               QStringLiteral("Grupos de PNJ's (*.pnj)"), QStringLiteral("pnj"));
    if (!ruta) return;
    if (const ErrorES error = escribirArchivoGrupo(rutaArchivo(*ruta), grupo_)) mostrarError(this, error, *ruta);
}

void TVentanaGeneracion::BotonCancelarClick() { reject(); }

}  // namespace quelvard
