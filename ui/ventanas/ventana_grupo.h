#pragma once
// The group creation wizard: one page per PNJ, then "Terminar" saves the group
// to a group file and, when "Abrir Grupo" is ticked, hands the file to the main
// window. The page state lives in AsistenteGrupo; this window only moves
// values between it and the controls.
#include <QDialog>
#include <QString>
#include <functional>

#include "files/asistente_grupo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvard {

class CampoNumerico;

class TVentanaGrupo : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaGrupo(QWidget* parent = nullptr);

    // Called after a successful "Terminar" with "Abrir Grupo" ticked, once the
    // wizard has closed, with the path of the file just written. The main
    // window sets it: it reads that file into the open group and presents it.
    std::function<void(const QString& ruta)> alAbrirGrupo;

    // The number of PNJs of the next showing (1..8; the number dialog sets it).
    void setNumPNJs(int numPNJs);

    const AsistenteGrupo& asistente() const noexcept { return asistente_; }

    void BotonSiguienteClick();
    void BotonAnteriorClick();
    void BotonTerminarClick();
    void BotonCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void FormShow();
    // Enter in a field: "Siguiente PNJ's" while it is enabled, else "Terminar".
    void intro();
    PaginaPNJ leerPagina() const;
    void mostrarPagina(const PaginaPNJ& pagina);
    void mostrarEstado();

    AsistenteGrupo asistente_;
    int numPNJs_ = 1;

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
    QCheckBox* CheckAbrirGrupo;
    QPushButton* BotonAnterior;
    QPushButton* BotonSiguiente;
    QPushButton* BotonTerminar;
    QPushButton* BotonCancelar;
};

}  // namespace quelvard
