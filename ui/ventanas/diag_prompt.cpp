/*
 * Asks for one whole number and hands it to alAceptar together with the selector kept in campo_.
 * The caller sets the selector, the question and the callback before confirming; each showing
 * starts again from 0. The OK button and Enter in the number both end in OKBtnClick(), while
 * Cancel closes without calling back.
 */
#include "ui/ventanas/diag_prompt.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ui/base/campo_numerico.h"
#include "ui/base/interfaz_dibujos.h"

namespace quelvard {

TDiagPrompt::TDiagPrompt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DiagPrompt"));
    setWindowTitle(QStringLiteral("Quelvard Console"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(313, 163);
    setFont(dibujos::fuenteConsola(font()));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 113);

    Lab = new QLabel(QStringLiteral("Lab"), this);
    Lab->setObjectName(QStringLiteral("Lab"));
    Lab->setGeometry(24, 24, 265, 34);
    Lab->setWordWrap(true);
    Lab->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    EditCantidad = new CampoNumerico(this);
    EditCantidad->setObjectName(QStringLiteral("EditCantidad"));
    EditCantidad->setGeometry(24, 72, 121, 24);
    EditCantidad->setLimites(0, 0);
    EditCantidad->setValor(0);
    Lab->setBuddy(EditCantidad);
    // A second route for Enter beside the default button; the visibility test in OKBtnClick()
    // keeps one key press from applying the value twice.
    connect(EditCantidad, &CampoNumerico::teclaPulsada, this, &TDiagPrompt::EditCantidadKeyDown);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(79, 130, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TDiagPrompt::OKBtnClick);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(159, 130, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The casts give the list a single element type. QLabel and QPushButton both have a "text"
    // property, so it can be read through QWidget.
    for (QWidget* w : {static_cast<QWidget*>(Lab), static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(CancelBtn)})
        w->setAccessibleName(w->property("text").toString());
    Bevel1->setAccessibleName(QStringLiteral("Cantidad"));
    EditCantidad->setAccessibleName(QStringLiteral("Cantidad"));
}

void TDiagPrompt::setPregunta(const QString& pregunta) {
    Lab->setText(pregunta);
    Lab->setAccessibleName(pregunta);
    // The field is announced with the question itself, so a screen reader user hears what the
    // number is for.
    EditCantidad->setAccessibleName(pregunta);
}

QString TDiagPrompt::getPregunta() const { return Lab->text(); }

void TDiagPrompt::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    FormShow();
}

void TDiagPrompt::FormShow() {
    EditCantidad->setValor(0);
    EditCantidad->setFocus(Qt::OtherFocusReason);
    // Selected last, so the first digit typed replaces the 0 instead of joining it.
    EditCantidad->seleccionarTodo();
}

void TDiagPrompt::OKBtnClick() {
    // A second confirmation (Enter repeated before the window closed) applies nothing.
    if (!isVisible()) return;
    const std::int32_t valor = EditCantidad->valor();
    // Runs before accept(), so the dialog is still open during the callback. With no callback set,
    // OK just closes it.
    if (alAceptar) alAceptar(campo_, valor);
    accept();
}

void TDiagPrompt::EditCantidadKeyDown(int tecla) {
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) OKBtnClick();
}

}  // namespace quelvard
