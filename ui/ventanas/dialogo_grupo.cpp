/*
 * Asks for a number in a small window and passes it on to a second dialog. Each time the program
 * shows the window, the field goes back to 1. A key pressed in the field first corrects a number
 * out of range; Enter or the first button then stores the number, gives it to the wizard and runs
 * the wizard nested, and this dialog closes only when the wizard returns.
 */
#include "ui/ventanas/dialogo_grupo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "files/asistente_grupo.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/piezas.h"
#include "ui/ventanas/ventana_grupo.h"

namespace quelvard {

using namespace ventanas;

TDialogoGrupo::TDialogoGrupo(TVentanaGrupo* asistente, QWidget* parent) : QDialog(parent), asistente_(asistente) {
    setObjectName(QStringLiteral("DialogoGrupo"));
    setWindowTitle(QStringLiteral("Quelvard Console - Creación de Grupos de PNJ's"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(293, 115);
    fuentePequenya(this);

    Label1 = etiqueta(this, "Label1", QStringLiteral("Determina el número de PNJ's del grupo entre 1 y 8 :"), 24, 16);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Centred over the 248 pixels of its place, and wider when the text needs it.
    const int ancho = std::max(248, Label1->sizeHint().width());
    // The place is centred on x = 148: a text 260 pixels wide starts at 148 - 130 = 18 instead of
    // 24, so it grows by the same amount on both sides.
    Label1->setGeometry(24 + 124 - ancho / 2, 16, ancho, Label1->height());

    NoPNJS = new CampoNumerico(this);
    NoPNJS->setObjectName(QStringLiteral("NoPNJS"));
    NoPNJS->setAccessibleName(QStringLiteral("Número de PNJ's del grupo"));
    NoPNJS->setLimites(1, 8);
    NoPNJS->setValor(1);
    NoPNJS->setGeometry(121, 42, 49, 22);
    Label1->setBuddy(NoPNJS);

    BotonDeterminar = boton(this, "BotonDeterminar", QStringLiteral("Determinar"), QRect(47, 80, 75, 25));
    BotonDeterminar->setDefault(true);
    BotonCancelar = boton(this, "BotonCancelar", QStringLiteral("Cancelar"), QRect(168, 80, 74, 25));

    setTabOrder(NoPNJS, BotonDeterminar);
    setTabOrder(BotonDeterminar, BotonCancelar);

    connect(NoPNJS, &CampoNumerico::teclaPulsada, this, &TDialogoGrupo::NoPNJSKeyDown);
    connect(BotonDeterminar, &QPushButton::clicked, this, &TDialogoGrupo::BotonDeterminarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TDialogoGrupo::BotonCancelarClick);
}

void TDialogoGrupo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, as when a minimised window is restored: the
    // number being typed must survive it.
    if (evento->spontaneous()) return;
    centrarEnPantalla(this);
    NoPNJS->setValor(1);
    NoPNJS->setFocus(Qt::OtherFocusReason);
    NoPNJS->seleccionarTodo();
}

void TDialogoGrupo::keyPressEvent(QKeyEvent* evento) {
    // No button cancels this dialog: Esc does nothing.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TDialogoGrupo::NoPNJSKeyDown(int tecla) {
    // A whole number typed outside 1..8 is pulled back before the key acts;
    // other text is left for the field's own rules (it counts as 1).
    bool entero = false;
    // Empty text, letters or a number too big for 64 bits leave `entero` false, so the field is
    // not touched here.
    const qlonglong escrito = NoPNJS->cleanText().trimmed().toLongLong(&entero);
    if (entero && limitarNumPNJs(escrito) != escrito) NoPNJS->setValor(limitarNumPNJs(escrito));
    if (esIntro(tecla)) BotonDeterminarClick();
}

void TDialogoGrupo::BotonDeterminarClick() {
    // Stored before the wizard runs, so getNumPNJs() already gives the new number while it is
    // open.
    numPNJs_ = limitarNumPNJs(NoPNJS->normalizar());
    setResult(QDialog::Accepted);
    if (asistente_) {
        asistente_->setNumPNJs(numPNJs_);
        asistente_->exec();
    }
    // The wizard's result is not looked at: this dialog ends as accepted even if the wizard was
    // cancelled.
    done(QDialog::Accepted);
}

void TDialogoGrupo::BotonCancelarClick() { reject(); }

}  // namespace quelvard
