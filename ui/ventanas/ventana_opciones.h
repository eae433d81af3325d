#pragma once
// The window of the defensive-bonus option ("Opciones de BD"). It only
// chooses: the main window holds the option and applies a new choice.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quelvard {

class TVentanaOpciones : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaOpciones(QWidget* parent = nullptr);

    // "Aceptar" emits opcionCambiada when the item chosen is not the option in force.
    void BotonAceptarClick();
    void BotonCancelarClick();

    // Item chosen in "Al ser atacado por más de un PJ :", 0 or 1.
    int itemElegido() const;
    // The option in force (0 or 1), whose item "Cancelar" chooses again; the
    // item shown stays as it is.
    void setVigente(int opcion);
    int vigente() const noexcept { return vigente_; }
    // Chooses the item of the option in force (as "Cancelar" does).
    void elegirVigente();

signals:
    // A new option was accepted (already the one in force here).
    void opcionCambiada(int opcion);

protected:
    // The window is left through its two buttons only: Esc and a close asked
    // by the window manager do nothing.
    void reject() override {}

private:
    int vigente_ = 0;
    QGroupBox* RadioDividirBD;
    QButtonGroup* itemsDividirBD;
    QLabel* Label1;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
};

}  // namespace quelvard
