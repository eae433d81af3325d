/*
 * Keeps two values apart: the radio button checked, and vigente_, the option last accepted or set
 * from outside. Aceptar copies the first into the second and signals a difference; Cancelar copies
 * the second back over the first. Both close with done(), because reject() is overridden to do
 * nothing, and both give the Accepted result, so a caller learns of a change from opcionCambiada
 * and not from the dialog's result.
 */
#include "ui/ventanas/ventana_opciones.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/base/interfaz_dibujos.h"
#include "ui/base/piezas.h"

namespace quelvard {

TVentanaOpciones::TVentanaOpciones(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaOpciones"));
    setWindowTitle(QStringLiteral("Quelvard Console - Opciones de BD"));
    // Only the minimize icon: no system menu and no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(329, 153);
    new ventanas::CentrarAlMostrar(this, true);
    setFont(dibujos::fuenteConsola(font()));

    const QString titulo = QStringLiteral("Al ser atacado por más de un PJ :");
    RadioDividirBD = new QGroupBox(titulo, this);
    RadioDividirBD->setObjectName(QStringLiteral("RadioDividirBD"));
    RadioDividirBD->setAccessibleName(titulo);
    RadioDividirBD->setGeometry(8, 8, 313, 73);
    itemsDividirBD = new QButtonGroup(this);
    const QString items[] = {QStringLiteral("Aplicar toda la BD al primer atacante"),
                             QStringLiteral("Asignar atacantes y dividir la BD en partes iguales")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(items[i], RadioDividirBD);
        radio->setObjectName(QStringLiteral("RadioDividirBD%1").arg(i));
        radio->setAccessibleName(items[i]);
        radio->setGeometry(10, 22 + 22 * i, 295, 20);
        // The button's id is the option number itself, which itemElegido and elegirVigente rely
        // on.
        itemsDividirBD->addButton(radio, i);
    }
    // Matches the initial vigente_ of 0, so Aceptar on an untouched window emits nothing.
    itemsDividirBD->button(0)->setChecked(true);

    Label1 = new QLabel(QStringLiteral("Nota: Los cambios se aplicarán a partir del siguiente asalto."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Label1->text());
    Label1->setGeometry(8, 84, 313, 30);
    Label1->setWordWrap(true);

    BotonAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    BotonAceptar->setGeometry(80, 118, 75, 25);
    BotonCancelar->setGeometry(174, 118, 75, 25);
    for (QPushButton* b : {BotonAceptar, BotonCancelar}) {
        b->setAccessibleName(b->text());
        // Push buttons in a dialog are auto-default, so Enter would press one; with both settings
        // off it presses neither.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(BotonAceptar, &QPushButton::clicked, this, &TVentanaOpciones::BotonAceptarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TVentanaOpciones::BotonCancelarClick);
}

// With no button checked checkedId() is -1, which counts as 0.
int TVentanaOpciones::itemElegido() const { return itemsDividirBD->checkedId() == 1 ? 1 : 0; }

void TVentanaOpciones::BotonAceptarClick() {
    const int elegida = itemElegido();
    if (elegida != vigente_) {
        // Stored before the signal, so a slot that asks vigente() already gets the new option.
        vigente_ = elegida;
        emit opcionCambiada(elegida);
    }
    done(QDialog::Accepted);
}

// Anything but 1 becomes 0: elegirVigente looks the button up by this number and would get a null
// pointer for an unknown id.
void TVentanaOpciones::setVigente(int opcion) { vigente_ = opcion == 1 ? 1 : 0; }

void TVentanaOpciones::elegirVigente() { itemsDividirBD->button(vigente_)->setChecked(true); }

void TVentanaOpciones::BotonCancelarClick() {
    // Put back before closing, or the choice not accepted would still be checked at the next
    // showing.
    elegirVigente();
    done(QDialog::Accepted);
}

}  // namespace quelvard
