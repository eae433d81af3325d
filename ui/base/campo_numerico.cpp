/*
 * Turns whatever text stands in a spin field into a 32-bit number by one set of rules, and writes
 * that number back as plain digits. The rules live in interpretar(), which reading, repairing and
 * stepping all go through; setValor() is the way back, clamping the number and rewriting the text.
 * While the user types, the text may be unfinished or out of range: Enter, a step or the loss of
 * focus settles it.
 */
#include "ui/base/campo_numerico.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QRegularExpression>
#include <climits>

namespace quelvard {

CampoNumerico::CampoNumerico(QWidget* parent) : QSpinBox(parent) {
    setGroupSeparatorShown(false);
    // valueChanged waits until typing ends, so value() can lag behind what is shown, while valor()
    // reads the text itself.
    setKeyboardTracking(false);
    setLimites(0, 0);
    setValue(0);
}

// Reversed limits are swapped. Any equal pair lifts the limits, so 5, 5 does not pin the field to
// 5.
void CampoNumerico::setLimites(std::int32_t minimo, std::int32_t maximo) {
    if (minimo > maximo) std::swap(minimo, maximo);
    min_ = minimo;
    max_ = maximo;
    if (sinLimites())
        setRange(INT_MIN, INT_MAX);
    else
        setRange(minimo, maximo);
}

// With limits 1 to 100, "500" gives 100, "-3" gives 1, and both "" and "3,5" give 1 because the
// pattern refuses them.
std::int32_t CampoNumerico::interpretar(const QString& texto, std::int32_t minimo, std::int32_t maximo) {
    const bool libre = minimo == maximo;
    const std::int64_t bajo = libre ? INT32_MIN : minimo;
    const std::int64_t alto = libre ? INT32_MAX : maximo;
    const QString t = texto.trimmed();
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    if (!entero.match(t).hasMatch()) return libre ? 0 : minimo;
    // Digits beyond any 32-bit value still mean "past the limit on this side".
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // The pattern has already matched, so a failed conversion can only be an overflow, and the
    // sign alone picks the limit.
    if (!ok) return static_cast<std::int32_t>(t.startsWith(QLatin1Char('-')) ? bajo : alto);
    if (v < bajo) return static_cast<std::int32_t>(bajo);
    if (v > alto) return static_cast<std::int32_t>(alto);
    return static_cast<std::int32_t>(v);
}

std::int32_t CampoNumerico::valor() const { return interpretar(lineEdit()->text(), min_, max_); }

void CampoNumerico::setValor(std::int64_t v) {
    const std::int64_t bajo = sinLimites() ? INT32_MIN : min_;
    const std::int64_t alto = sinLimites() ? INT32_MAX : max_;
    const auto limitado = static_cast<int>(v < bajo ? bajo : v > alto ? alto : v);
    setValue(limitado);
    // setValue leaves the text alone when the value is unchanged but the text was edited.
    lineEdit()->setText(textFromValue(limitado));
}

std::int32_t CampoNumerico::normalizar() {
    const std::int32_t v = valor();
    setValor(v);
    return v;
}

void CampoNumerico::seleccionarTodo() { selectAll(); }

// The limits are not checked here: with a maximum of 100, "500" is Acceptable and stays until the
// field is normalized. An empty text or "3," is Intermediate, so typing can go on.
QValidator::State CampoNumerico::validate(QString& texto, int&) const {
    // Digits, signs and a decimal separator may be typed; anything else is refused.
    static const QRegularExpression permitido(QStringLiteral("^\\s*[+-]?[0-9]*([.,][0-9]*)?\\s*$"));
    if (!permitido.match(texto).hasMatch()) return QValidator::Invalid;
    static const QRegularExpression entero(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    return entero.match(texto).hasMatch() ? QValidator::Acceptable : QValidator::Intermediate;
}

int CampoNumerico::valueFromText(const QString& texto) const { return interpretar(texto, min_, max_); }

QString CampoNumerico::textFromValue(int v) const { return QString::number(v); }

void CampoNumerico::fixup(QString& texto) const { texto = QString::number(interpretar(texto, min_, max_)); }

void CampoNumerico::stepBy(int pasos) {
    // Starts from the typed text, not the stored value. The sum is made in 64 bits, so a step up
    // from 2147483647 is clamped by setValor() instead of overflowing.
    const std::int64_t siguiente = static_cast<std::int64_t>(valor()) + static_cast<std::int64_t>(pasos) * singleStep();
    setValor(siguiente);
    selectAll();
}

void CampoNumerico::keyPressEvent(QKeyEvent* evento) {
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Runs before the signal, so a listener that reads the field on Enter finds the settled
    // number.
    if (intro) normalizar();
    emit teclaPulsada(evento->key());
    // A window that handles Enter itself must not see it again through its
    // default button: the field keeps the key.
    if (intro && isSignalConnected(QMetaMethod::fromSignal(&CampoNumerico::teclaPulsada))) {
        evento->accept();
        return;
    }
    QSpinBox::keyPressEvent(evento);
}

void CampoNumerico::focusInEvent(QFocusEvent* evento) {
    QSpinBox::focusInEvent(evento);
    emit entrada();
}

void CampoNumerico::focusOutEvent(QFocusEvent* evento) {
    // Comes before the base handler, which emits editingFinished: its listeners then see the text
    // already within the limits.
    normalizar();
    QSpinBox::focusOutEvent(evento);
}

}  // namespace quelvard
