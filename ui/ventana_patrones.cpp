/*
 * Builds the editor window for a creature pattern and saves what is typed in it. The constructor
 * places the controls at fixed pixels and sends both the "Terminar" button and Enter in an input
 * to BotonTerminarClick. That method checks the race, gathers the fields into a DatosPatron, has
 * it converted and written to the patterns file, and then calls the owner's callback so that it
 * can reload. A missing race or a failed write leaves the window open with its contents, so the
 * user can correct and try again.
 */
#include "ui/ventana_patrones.h"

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
#include "ui/campo_numerico.h"
#include "ui/dialogos.h"
#include "ui/mensajes.h"
#include "ui/recursos_ventanas/comun.h"
#include "ui/texto.h"

namespace quelvard {

using namespace ventanas;

namespace {

const QString tituloMensajes = QStringLiteral("Quelvard Console");

// The editor's decorative picture: a shield with two crossed swords behind it.
QPixmap dibujoEscudo(int ancho, int alto) {
    QPixmap lienzo(ancho, alto);
    // A new pixmap holds undefined pixels; without this fill the area around the drawing would
    // show garbage.
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = ancho / 2.0;

    // The blades are drawn first and corner to corner, so the shield painted later covers their
    // crossing and only the ends show.
    QPen acero(QColor(90, 90, 100), 3);
    acero.setCapStyle(Qt::RoundCap);
    p.setPen(acero);
    p.drawLine(QPointF(6, 6), QPointF(ancho - 6, alto - 6));
    p.drawLine(QPointF(ancho - 6, 6), QPointF(6, alto - 6));
    // Short, thicker brown strokes over the upper ends make the grips.
    p.setPen(QPen(QColor(120, 80, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(18, 18));
    p.drawLine(QPointF(ancho - 10, 10), QPointF(ancho - 18, 18));

    QPainterPath escudo;
    // The shield's proportions follow the canvas. At 76 by 92, `lado` is 18.24 and `arriba` 16.56,
    // so it spans x from 18.24 to 57.76 and its tip is at y 84.64.
    const qreal arriba = alto * 0.18, lado = ancho * 0.24;
    escudo.moveTo(lado, arriba);
    escudo.lineTo(ancho - lado, arriba);
    escudo.lineTo(ancho - lado, alto * 0.55);
    // Two mirrored curves narrow the straight sides to the tip: the first runs from the right side
    // down to it, the second back up the left.
    escudo.quadTo(ancho - lado, alto * 0.8, cx, alto * 0.92);
    escudo.quadTo(lado, alto * 0.8, lado, alto * 0.55);
    escudo.closeSubpath();
    p.setPen(QPen(QColor(60, 40, 10), 2));
    p.setBrush(QColor(150, 20, 20));
    p.drawPath(escudo);
    // The gold cross starts 4 pixels inside the top and side edges, which keeps it clear of the
    // 2-pixel border.
    p.setPen(QPen(QColor(220, 190, 60), 3));
    p.drawLine(QPointF(cx, arriba + 4), QPointF(cx, alto * 0.86));
    p.drawLine(QPointF(lado + 4, alto * 0.42), QPointF(ancho - lado - 4, alto * 0.42));
    return lienzo;
}

}  // namespace

// Every control has this window or its group box as parent, so Qt deletes them with it.
// `cargarPatrones` may be empty; it is tested before use.
TVentanaPatrones::TVentanaPatrones(std::function<void()> cargarPatrones, QWidget* parent)
    : QDialog(parent), cargarPatrones_(std::move(cargarPatrones)) {
    setObjectName(QStringLiteral("VentanaPatrones"));
    setWindowTitle(QStringLiteral("Quelvard Console - Creación de Patrones de PNJ's"));
    setAccessibleName(windowTitle());
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button asked for here remain. Qt::Tool keeps the window above its parent on the usual
    // desktops.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // There is no layout: the controls sit at absolute positions and would not follow a resize.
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
    // Positions inside the group count from its own corner: Raza at (16, 40) is at (24, 80) in the
    // window, as the box starts at (8, 40).
    QWidget* caja = GroupBox1;

    // One string serves as visible label and accessible name, so a screen reader announces the
    // field by the text shown beside it. The other fields labelled this way do the same.
    const QString textoRaza = QStringLiteral("Introduce la Raza o descripción:");
    etiqueta(caja, "Label11", textoRaza, 16, 24);
    Raza = new QLineEdit(caja);
    Raza->setObjectName(QStringLiteral("Raza"));
    Raza->setAccessibleName(textoRaza);
    Raza->setGeometry(16, 40, 153, 21);

    const QString textoNivel = QStringLiteral("Introduce el Nivel :");
    etiqueta(caja, "Label2", textoNivel, 192, 24);
    EditNivel = campo(caja, "EditNivel", textoNivel, QRect(192, 40, 89, 22), 0, 0, 1, 0);

    const QString textoPV = QStringLiteral("Introduce los PV :");
    etiqueta(caja, "Label3", textoPV, 16, 87);
    EditPV = campo(caja, "EditPV", textoPV, QRect(103, 80, 57, 22), 1, 2000, 1, 0);

    const QString textoTA = QStringLiteral("Introduce el TA :");
    etiqueta(caja, "Label4", textoTA, 170, 86);
    EditTA = campo(caja, "EditTA", textoTA, QRect(254, 80, 49, 22), 1, 20, 1, 0);

    const QString textoPrinc = QStringLiteral("Arma principal :");
    etiqueta(caja, "Label5", textoPrinc, 16, 125);
    ComboArmaPrinc = new QComboBox(caja);
    ComboArmaPrinc->setObjectName(QStringLiteral("ComboArmaPrinc"));
    ComboArmaPrinc->setAccessibleName(textoPrinc);
    // Both weapon combos are filled by the same function, so an index means the same weapon in
    // either.
    llenarListaArmas(ComboArmaPrinc);
    ComboArmaPrinc->setGeometry(103, 119, 112, 22);
    etiqueta(caja, "Label12", QStringLiteral("BO :"), 228, 123);
    EditBOprinc =
        campo(caja, "EditBOprinc", QStringLiteral("BO del arma principal"), QRect(254, 119, 49, 22), 0, 0, 5, 0);

    const QString textoSec = QStringLiteral("Arma secundaria :");
    etiqueta(caja, "Label1", textoSec, 16, 161);
    ComboArmaSec = new QComboBox(caja);
    ComboArmaSec->setObjectName(QStringLiteral("ComboArmaSec"));
    ComboArmaSec->setAccessibleName(textoSec);
    llenarListaArmas(ComboArmaSec);
    ComboArmaSec->setGeometry(103, 157, 112, 22);
    etiqueta(caja, "Label13", QStringLiteral("BO :"), 228, 158);
    EditBOsec = campo(caja, "EditBOsec", QStringLiteral("BO del arma secundaria"), QRect(254, 157, 49, 22), 0, 0, 5, 0);

    const QString textoBD = QStringLiteral("Introduce la BD :");
    etiqueta(caja, "Label6", textoBD, 16, 197);
    EditBD = campo(caja, "EditBD", textoBD, QRect(103, 192, 57, 22), 0, 0, 5, 0);
    const QString textoBDFija = QStringLiteral("BD Fija (*) :");
    etiqueta(caja, "Label14", textoBDFija, 195, 197);
    EditBDFija = campo(caja, "EditBDFija", textoBDFija, QRect(254, 192, 49, 22), 0, 0, 5, 0);

    BoxEscudo = casilla(caja, "BoxEscudo", QStringLiteral("LLevan escudo"), 32, 228, false);
    BoxGC = casilla(caja, "BoxGC", QStringLiteral("Críticos Grandes Criaturas"), 160, 228, false);
    BoxAturdible = casilla(caja, "BoxAturdible", QStringLiteral("Enemigos aturdibles"), 32, 254, true);
    BoxHemorragias = casilla(caja, "BoxHemorragias", QStringLiteral("Sufren hemorragias"), 160, 254, true);

    notaBDFija(this, 332);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Escudo y espadas"));
    Image1->setGeometry(332, 52, 76, 92);
    // Drawn at the label's exact size, because a QLabel does not scale its pixmap by default.
    Image1->setPixmap(dibujoEscudo(76, 92));

    BotonTerminar = boton(this, "BotonTerminar", QStringLiteral("Terminar"), QRect(328, 232, 84, 25));
    BotonCancelar = boton(this, "BotonCancelar", QStringLiteral("Cancelar"), QRect(328, 268, 84, 25));
    // Push buttons in a QDialog are auto-default, so Enter could click one; here Enter is handled
    // by the inputs instead.
    botonSinDefecto(BotonTerminar);
    botonSinDefecto(BotonCancelar);

    // The Tab order differs from the order of creation at the check boxes: it goes down the left
    // column (BoxEscudo, BoxAturdible), then up the right one (BoxHemorragias, BoxGC). A new
    // control has to be added here too.
    const QWidget* orden[] = {EditlimInfAp, EditlimSupAp, Raza,      EditNivel,    EditPV,
                              EditTA,       ComboArmaPrinc, EditBOprinc, ComboArmaSec, EditBOsec,
                              EditBD,       EditBDFija,   BoxEscudo, BoxAturdible, BoxHemorragias,
                              BoxGC,        BotonTerminar, BotonCancelar};
    // Links each control to the one before it, so 18 controls take 17 calls, made from first to
    // last as setTabOrder expects for a chain. The const_cast only removes the const added by the
    // array.
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(const_cast<QWidget*>(orden[i - 1]), const_cast<QWidget*>(orden[i]));

    // Entering a field selects its text; Enter in any input saves (xKeyDown).
    for (CampoNumerico* c :
         {EditlimInfAp, EditlimSupAp, EditNivel, EditPV, EditTA, EditBOprinc, EditBOsec, EditBD, EditBDFija}) {
        connect(c, &CampoNumerico::entrada, c, &CampoNumerico::seleccionarTodo);
        // `this` is the receiver, so the connection ends with the window that the lambda uses.
        connect(c, &CampoNumerico::teclaPulsada, this, [this](int tecla) {
            if (esIntro(tecla)) BotonTerminarClick();
        });
    }
    // Raza, the combos and the check boxes are not CampoNumerico and lack its signals; these
    // helpers give them the same behaviour.
    seleccionarAlEntrar(Raza);
    for (QWidget* w : std::initializer_list<QWidget*>{Raza, ComboArmaPrinc, ComboArmaSec, BoxEscudo, BoxAturdible,
                                                      BoxHemorragias, BoxGC})
        alPulsarIntro(w, [this] { BotonTerminarClick(); });

    connect(BotonTerminar, &QPushButton::clicked, this, &TVentanaPatrones::BotonTerminarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TVentanaPatrones::BotonCancelarClick);

    // The window is not visible yet; Qt remembers the choice and gives this field the focus when
    // it is shown.
    EditlimInfAp->setFocus(Qt::OtherFocusReason);
}

void TVentanaPatrones::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Centring then would undo a move made by the user, so it is done just when the
    // program shows the window.
    if (!evento->spontaneous()) centrarEnPantalla(this);
}

// QDialog would treat Esc as reject() and lose what was typed. "Cancelar" and the title bar's
// close button still leave the window.
void TVentanaPatrones::keyPressEvent(QKeyEvent* evento) {
    // No button is the cancel button: Esc does nothing.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TVentanaPatrones::BotonTerminarClick() {
    DatosPatron datos;
    // Converted before the check, so the test sees the bytes that will be saved. A character
    // outside Windows-1252 becomes a question mark: "Ωrco" is kept as "?rco".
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
    // Weapons travel as positions in the combo, not as names, so reordering the list would change
    // which weapon an index means. currentIndex() is -1 when nothing is chosen.
    datos.armaPrinc = ComboArmaPrinc->currentIndex();
    datos.armaSec = ComboArmaSec->currentIndex();
    datos.escudo = BoxEscudo->isChecked();
    datos.aturdible = BoxAturdible->isChecked();
    datos.hemorragias = BoxHemorragias->isChecked();
    datos.criticosGC = BoxGC->isChecked();

    // A bare name, so the process's working folder decides which file is written.
    const std::filesystem::path archivo{std::string(nombreArchivoPatrones)};
    // ErrorES tests true on failure. The return then skips both the reload and accept().
    if (const ErrorES error = guardarPatron(archivo, patronDesdeEditor(datos))) {
        mostrarError(this, error, desdeWin1252(nombreArchivoPatrones));
        return;
    }
    // Called after the write, so a reload finds the new pattern. The test matters because calling
    // an empty std::function throws.
    if (cargarPatrones_) cargarPatrones_();
    Dialogos::informar(this, tituloMensajes, QStringLiteral("El patrón se ha guardado correctamente"));
    // Closes with the accepted result, which is reached only after a successful save.
    accept();
}

// Writes nothing and does not call the callback, so the owner's patterns stay as they were.
void TVentanaPatrones::BotonCancelarClick() { reject(); }

}  // namespace quelvard
