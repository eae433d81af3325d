#pragma once
// "Crear Patrón": the template editor. Each confirmed template is added to the
// template file "Patrones.qvl" of the working folder. Created once; the fields
// keep their values from one opening to the next.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvard {

class CampoNumerico;

class TVentanaPatrones : public QDialog {
    Q_OBJECT
public:
    // `cargarPatrones` is called after every template saved, so the generation
    // window's list shows it (TVentanaGeneracion::cargarPatrones).
    explicit TVentanaPatrones(std::function<void()> cargarPatrones, QWidget* parent = nullptr);

    void BotonTerminarClick();
    void BotonCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    std::function<void()> cargarPatrones_;

    QLabel* Label7;
    CampoNumerico* EditlimInfAp;
    CampoNumerico* EditlimSupAp;
    QGroupBox* GroupBox1;
    QLineEdit* Raza;
    CampoNumerico* EditNivel;
    CampoNumerico* EditPV;
    CampoNumerico* EditTA;
    QComboBox* ComboArmaPrinc;
    CampoNumerico* EditBOprinc;
    QComboBox* ComboArmaSec;
    CampoNumerico* EditBOsec;
    CampoNumerico* EditBD;
    CampoNumerico* EditBDFija;
    QCheckBox* BoxEscudo;
    QCheckBox* BoxGC;
    QCheckBox* BoxAturdible;
    QCheckBox* BoxHemorragias;
    QLabel* Image1;
    QPushButton* BotonTerminar;
    QPushButton* BotonCancelar;
};

}  // namespace quelvard
