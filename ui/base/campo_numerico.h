#pragma once
// The one spin field of the program. Unlike a bare QSpinBox: equal limits
// mean no limits; a typed value outside the limits is brought to the nearer
// limit; text that is not a whole number counts as the minimum (0 when there
// are no limits); numbers show without group separators.
#include <QSpinBox>
#include <cstdint>

namespace quelvard {

class CampoNumerico : public QSpinBox {
    Q_OBJECT
public:
    explicit CampoNumerico(QWidget* parent = nullptr);

    // Equal limits (0, 0 for instance) mean no limits.
    void setLimites(std::int32_t minimo, std::int32_t maximo);
    std::int32_t minimo() const noexcept { return min_; }
    std::int32_t maximo() const noexcept { return max_; }
    bool sinLimites() const noexcept { return min_ == max_; }

    // The value of the text as it stands now, by the rules above.
    std::int32_t valor() const;
    // Shows `v` brought within the limits.
    void setValor(std::int64_t v);
    // Reads the text by the rules and writes the result back into the field.
    std::int32_t normalizar();
    void seleccionarTodo();

    // The same rules for any text, so the core of a test can check them.
    static std::int32_t interpretar(const QString& texto, std::int32_t minimo, std::int32_t maximo);

signals:
    // Every key press, before the field handles it (the OnKeyDown of the designs).
    // Enter is normalized first, and kept by the field when anyone listens.
    void teclaPulsada(int tecla);
    // The field received the focus (OnEnter).
    void entrada();

protected:
    QValidator::State validate(QString& texto, int& pos) const override;
    int valueFromText(const QString& texto) const override;
    QString textFromValue(int valor) const override;
    void fixup(QString& texto) const override;
    void stepBy(int pasos) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    std::int32_t min_ = 0;
    std::int32_t max_ = 0;
};

}  // namespace quelvard
