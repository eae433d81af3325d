#pragma once
// "Nuevo Grupo": asks how many PNJs the group has (1 to 8), then shows the
// wizard for that many. Created once and reused; exec() runs it.
#include <QDialog>

class QLabel;
class QPushButton;

namespace quelvard {

class CampoNumerico;
class TVentanaGrupo;

class TDialogoGrupo : public QDialog {
    Q_OBJECT
public:
    // `asistente` is the wizard shown by "Determinar"; it is not owned and must
    // outlive this dialog.
    TDialogoGrupo(TVentanaGrupo* asistente, QWidget* parent = nullptr);

    // The number chosen with the last "Determinar", 1..8.
    int getNumPNJs() const noexcept { return numPNJs_; }

    void BotonDeterminarClick();
    void BotonCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void NoPNJSKeyDown(int tecla);

    TVentanaGrupo* asistente_;
    int numPNJs_ = 1;

    QLabel* Label1;
    CampoNumerico* NoPNJS;
    QPushButton* BotonDeterminar;
    QPushButton* BotonCancelar;
};

}  // namespace quelvard
