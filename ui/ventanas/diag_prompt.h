#pragma once
// The numeric prompt of the enemy adjustments: one question, one number.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace quelvard {

class CampoNumerico;

class TDiagPrompt : public QDialog {
    Q_OBJECT
public:
    explicit TDiagPrompt(QWidget* parent = nullptr);

    // Which value "OK" changes: one of the selectors of aplicarValor.
    void setCampo(const QString& campo) { campo_ = campo; }
    const QString& getCampo() const noexcept { return campo_; }
    // The question shown above the number.
    void setPregunta(const QString& pregunta);
    QString getPregunta() const;

    // What "OK" does with the value typed: the main window's aplicarValor.
    std::function<void(const QString& campo, std::int32_t valor)> alAceptar;

    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void EditCantidadKeyDown(int tecla);

    QString campo_;
    QFrame* Bevel1;
    QLabel* Lab;
    CampoNumerico* EditCantidad;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace quelvard
