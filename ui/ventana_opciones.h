#pragma once
// The window of the defensive-bonus option ("Opciones de BD").
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quelvard {

class TInterfazPrincipal;

class TVentanaOpciones : public QDialog {
    Q_OBJECT
public:
    // `principal` holds the option and the buttons it shows; it is also the parent.
    explicit TVentanaOpciones(TInterfazPrincipal* principal);

    void BotonAceptarClick();
    void BotonCancelarClick();

    // Item chosen in "Al ser atacado por más de un PJ :", 0 or 1.
    int itemElegido() const;
    // Chooses the item of the option in force (as "Cancelar" does).
    void elegirVigente();

protected:
    // The window is left through its two buttons only: Esc and a close asked
    // by the window manager do nothing.
    void reject() override {}

private:
    TInterfazPrincipal* principal_;
    QGroupBox* RadioDividirBD;
    QButtonGroup* itemsDividirBD;
    QLabel* Label1;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
};

}  // namespace quelvard
