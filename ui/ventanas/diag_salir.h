#pragma once
// The question asked before leaving with changes that were not saved.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace quelvard {

class TDiagSalir : public QDialog {
    Q_OBJECT
public:
    // exec() returns one of these. Esc and the close box give Cancelar.
    enum Respuesta { Cancelar = QDialog::Rejected, Si = 1, No = 2 };

    explicit TDiagSalir(QWidget* parent = nullptr);

    void OKBtnClick() { done(Si); }
    void NoBtnClick() { done(No); }
    void CancelBtnClick() { done(Cancelar); }

private:
    QFrame* Bevel1;
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* NoBtn;
    QPushButton* CancelBtn;
};

}  // namespace quelvard
