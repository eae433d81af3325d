/*
 * Builds a fixed-size dialog in which one creature template is typed in, and hands it to the
 * template file. The constructor makes the controls and ties Enter in the inputs to the same
 * handler as the finish button. That handler gathers the fields into a DatosPatron, refuses a race
 * text that is not valid, then reads the file for defects before saving to it. After a successful
 * save the callback given at construction runs, so that another list can catch up, and the dialog
 * closes as accepted. Cancelling closes it without reaching the file.
 */
#include "ui/ventanas/ventana_patrones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "generation/patrones.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/base/mensajes.h"
#include "ui/base/piezas.h"
#include "ui/base/texto.h"
#include "ui/ventanas/aviso_patrones.h"

namespace quelvard {

using namespace ventanas;

namespace {

const QString tituloMensajes = QStringLiteral("Quelvard Console");

// The editor's decorative picture: a shield with two crossed swords behind it.
QPixmap dibujoEscudo(int ancho, int alto) {
    // The pixmap starts with undefined contents, so it is filled with transparency before anything
    // is painted; the window then shows through around the shield.
    QPixmap lienzo(ancho, alto);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = ancho / 2.0;

    // The blades and hilts are painted before the shield because later strokes cover earlier ones;
    // drawn after it, the swords would cross in front.
    QPen acero(QColor(90, 90, 100), 3);
    acero.setCapStyle(Qt::RoundCap);
    p.setPen(acero);
    p.drawLine(QPointF(6, 6), QPointF(ancho - 6, alto - 6));
    p.drawLine(QPointF(ancho - 6, 6), QPointF(6, alto - 6));
    p.setPen(QPen(QColor(120, 80, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(18, 18));
    p.drawLine(QPointF(ancho - 10, 10), QPointF(ancho - 18, 18));

    QPainterPath escudo;
    // Proportions follow the size asked for, while pen widths and small offsets are fixed pixels.
    // For 76 by 92, lado is 18.24 and arriba 16.56, so the shield runs from x 18.24 to 57.76 and
    // its point lies at y 84.64.
    const qreal arriba = alto * 0.18, lado = ancho * 0.24;
    escudo.moveTo(lado, arriba);
    escudo.lineTo(ancho - lado, arriba);
    escudo.lineTo(ancho - lado, alto * 0.55);
    escudo.quadTo(ancho - lado, alto * 0.8, cx, alto * 0.92);
    escudo.quadTo(lado, alto * 0.8, lado, alto * 0.55);
    escudo.closeSubpath();
    p.setPen(QPen(QColor(60, 40, 10), 2));
    p.setBrush(QColor(150, 20, 20));
    p.drawPath(escudo);
    p.setPen(QPen(QColor(220, 190, 60), 3));
    p.drawLine(QPointF(cx, arriba + 4), QPointF(cx, alto * 0.86));
    p.drawLine(QPointF(lado + 4, alto * 0.42), QPointF(ancho - lado - 4, alto * 0.42));
    return lienzo;
}

}  // namespace

// The callback is moved into the member, so the dialog holds its own copy for as long as it lives.
// Controls are created first, then the tab order, then the connections, since the later steps use
// the pointers set by the earlier ones.
TVentanaPatrones::TVentanaPatrones(std::function<void()> cargarPatrones, QWidget* parent)
    : QDialog(parent), cargarPatrones_(std::move(cargarPatrones)) {
    setObjectName(QStringLiteral("VentanaPatrones"));
    setWindowTitle(QStringLiteral("Quelvard Console - Creación de Patrones de PNJ's"));
    setAccessibleName(windowTitle());
    // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
    // have to be asked for by name; leave one out and it disappears.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Children are placed by absolute coordinates, with no layout to move them, so a control added
    // or enlarged must be fitted by hand into 416 by 357.
    setFixedSize(416, 357);
    fuentePequenya(this);

    const QString textoAparicion = QStringLiteral("Introduce el número de aparición:");
    Label7 = etiqueta(this, "Label7", textoAparicion, 8, 13);
    EditlimInfAp = campo(this, "EditlimInfAp", QStringLiteral("Número de aparición mínimo"), QRect(196, 8, 65, 22), 1,
                         10000, 1, 1);
    etiqueta(this, "Label7Guion", QStringLiteral("--"), 267, 13);
    EditlimSupAp = campo(this, "EditlimSupAp", QStringLiteral("Número de aparición máximo"), QRect(284, 8, 73, 22), 1,
                         100000, 1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Características de un PNJ estándar :"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setAccessibleName(GroupBox1->title());
    GroupBox1->setGeometry(8, 40, 313, 281);
    QWidget* caja = GroupBox1;

    const CamposPNJ campos = camposPNJ(caja, 5,
                                       {QStringLiteral("LLevan escudo"), QStringLiteral("Enemigos aturdibles"),
                                        QStringLiteral("Sufren hemorragias")});
    // These are pointers to the widgets camposPNJ has just made, not new controls; the tab order,
    // the connections and the save all reach the fields through these members.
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

    notaBDFija(this, 332);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Escudo y espadas"));
    Image1->setGeometry(332, 52, 76, 92);
    Image1->setPixmap(dibujoEscudo(76, 92));

    BotonTerminar = boton(this, "BotonTerminar", QStringLiteral("Terminar"), QRect(328, 232, 84, 25));
    BotonCancelar = boton(this, "BotonCancelar", QStringLiteral("Cancelar"), QRect(328, 268, 84, 25));
    // A push button in a QDialog is auto-default, so Enter could click it on top of the Enter
    // handlers connected below.
    botonSinDefecto(BotonTerminar);
    botonSinDefecto(BotonCancelar);

    const QWidget* orden[] = {EditlimInfAp, EditlimSupAp, Raza,      EditNivel,    EditPV,
                              EditTA,       ComboArmaPrinc, EditBOprinc, ComboArmaSec, EditBOsec,
                              EditBD,       EditBDFija,   BoxEscudo, BoxAturdible, BoxHemorragias,
                              BoxGC,        BotonTerminar, BotonCancelar};
    // Each step links a widget to the one before it, hence the start at 1: the 18 entries give 17
    // links. A new control missing from the array stays outside this chain.
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(const_cast<QWidget*>(orden[i - 1]), const_cast<QWidget*>(orden[i]));

    // Entering a field selects its text; Enter in any input saves (xKeyDown).
    for (CampoNumerico* c :
         {EditlimInfAp, EditlimSupAp, EditNivel, EditPV, EditTA, EditBOprinc, EditBOsec, EditBD, EditBDFija}) {
        connect(c, &CampoNumerico::entrada, c, &CampoNumerico::seleccionarTodo);
        connect(c, &CampoNumerico::teclaPulsada, this, [this](int tecla) {
            if (esIntro(tecla)) BotonTerminarClick();
        });
    }
    seleccionarAlEntrar(Raza);
    // The list type is spelled out because the pointers are of different classes, and a plain
    // braced list would not deduce one common type.
    for (QWidget* w : std::initializer_list<QWidget*>{Raza, ComboArmaPrinc, ComboArmaSec, BoxEscudo, BoxAturdible,
                                                      BoxHemorragias, BoxGC})
        alPulsarIntro(w, [this] { BotonTerminarClick(); });

    connect(BotonTerminar, &QPushButton::clicked, this, &TVentanaPatrones::BotonTerminarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TVentanaPatrones::BotonCancelarClick);

    EditlimInfAp->setFocus(Qt::OtherFocusReason);
}

void TVentanaPatrones::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window; centring just on the program's own show leaves the window where the user has moved
    // it.
    if (!evento->spontaneous()) centrarEnPantalla(this);
}

void TVentanaPatrones::keyPressEvent(QKeyEvent* evento) {
    // No button is the cancel button: Esc does nothing.
    if (evento->key() == Qt::Key_Escape) {
        // QDialog would answer Esc with reject(), so the event is accepted here and kept from the
        // base class. Other keys go on to it.
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TVentanaPatrones::BotonTerminarClick() {
    DatosPatron datos;
    // The text is converted before it is checked, so razaValida judges the same Windows-1252 bytes
    // that go into the template, not the Unicode text on screen.
    datos.raza = aWin1252(Raza->text());
    if (!razaValida(datos.raza)) {
        Dialogos::informar(this, tituloMensajes, QStringLiteral("Introduce una descripción para la raza"));
        return;
    }
    datos.nivel = EditNivel->valor();
    datos.pv = EditPV->valor();
    datos.boPrinc = EditBOprinc->valor();
    datos.boSec = EditBOsec->valor();
    datos.bd = EditBD->valor();
    datos.ta = EditTA->valor();
    datos.bdFija = EditBDFija->valor();
    datos.limInfAp = EditlimInfAp->valor();
    datos.limSupAp = EditlimSupAp->valor();
    // Weapons are passed on as positions in their combo lists, not as names, so the order of the
    // entries is part of what the data means.
    datos.armaPrinc = ComboArmaPrinc->currentIndex();
    datos.armaSec = ComboArmaSec->currentIndex();
    datos.escudo = BoxEscudo->isChecked();
    datos.aturdible = BoxAturdible->isChecked();
    datos.hemorragias = BoxHemorragias->isChecked();
    datos.criticosGC = BoxGC->isChecked();

    const std::filesystem::path archivo{std::string(nombreArchivoPatrones)};
    // The table is read as the save reads it, so that what is wrong with the
    // file is told before the save goes on as ever (a failing reading is the
    // save's to report).
    TablaPatrones leida;
    DefectoPatrones defecto;
    // An ErrorES counts as true on failure, so the defect is told when the reading itself
    // succeeded. The table read is then dropped; guardarPatron is given the path, not this copy.
    if (!leerPatrones(archivo, leida, &defecto)) avisarDefectoPatrones(this, defecto);
    if (const ErrorES error = guardarPatron(archivo, patronDesdeEditor(datos))) {
        mostrarError(this, error, desdeWin1252(nombreArchivoPatrones));
        // Returning before accept() keeps the dialog open with everything typed, so the save can
        // be tried again.
        return;
    }
    // An empty std::function throws when called, hence the test. The refresh comes before the
    // message, so the list is already up to date while the box is open.
    if (cargarPatrones_) cargarPatrones_();
    Dialogos::informar(this, tituloMensajes, QStringLiteral("El patrón se ha guardado correctamente"));
    accept();
}

void TVentanaPatrones::BotonCancelarClick() { reject(); }

}  // namespace quelvard
