/*
 * Builds the modal question on whether to save before leaving, with three possible answers. The
 * buttons come from one table that gives each its text, position and handler, and a single loop
 * creates and connects them.
 */
#include "ui/ventanas/diag_salir.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ui/base/interfaz_dibujos.h"
#include "ui/base/piezas.h"

namespace quelvard {

TDiagSalir::TDiagSalir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DiagSalir"));
    setWindowTitle(QStringLiteral("Quelvard Console"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(313, 116);
    new ventanas::CentrarAlMostrar(this);
    setFont(dibujos::fuenteConsola(font()));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 65);

    const QString pregunta = QStringLiteral("¿Desea Guardar los cambios realizados antes de salir?");
    Label1 = new QLabel(pregunta, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // At (32, 32) on one line; wrapped within the frame if the font is wider.
    Label1->setGeometry(32, 22, 265, 44);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Bevel1->setAccessibleName(pregunta);
    Label1->setAccessibleName(pregunta);

    // boton is a reference to the member pointer, so the assignment in the loop fills OKBtn, NoBtn
    // and CancelBtn themselves, even though the rows are const. The x values are 80 apart: buttons
    // 75 wide with a gap of 5.
    struct Boton { QPushButton*& boton; const char* nombre; QString texto; int x; void (TDiagSalir::*accion)(); };
    const Boton botones[] = {
        {OKBtn, "OKBtn", QStringLiteral("Sí"), 47, &TDiagSalir::OKBtnClick},
        {NoBtn, "NoBtn", QStringLiteral("No"), 127, &TDiagSalir::NoBtnClick},
        {CancelBtn, "CancelBtn", QStringLiteral("Cancelar"), 207, &TDiagSalir::CancelBtnClick},
    };
    for (const Boton& b : botones) {
        b.boton = new QPushButton(b.texto, this);
        b.boton->setObjectName(QLatin1String(b.nombre));
        b.boton->setAccessibleName(b.texto);
        b.boton->setGeometry(b.x, 84, 75, 25);
        connect(b.boton, &QPushButton::clicked, this, b.accion);
    }
    // Must follow the loop, which is where OKBtn gets its value. Enter then answers "Sí" unless
    // another button has the focus.
    OKBtn->setDefault(true);
}

}  // namespace quelvard
