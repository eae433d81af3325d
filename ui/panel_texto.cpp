/*
 * Keeps one laid-out QStaticText for each line of the text and paints them from top to bottom.
 * setPlainText takes over the layouts of lines that were already there. A resize or a font change
 * goes through preparar, which lays out every line again, because width and font are fixed in each
 * layout. lineas_ must match texto_ whenever the panel paints.
 */
#include "ui/panel_texto.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace quelvard {

namespace {
constexpr int margen = 2;
}

PanelTexto::PanelTexto(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void PanelTexto::setPlainText(const QString& texto) {
    // Same text is not enough: lineas_ must also have its full count, 0 for an empty text and 2
    // for "a\nb".
    if (texto == texto_ && lineas_.size() == (texto.isEmpty() ? 0 : texto.count(QLatin1Char('\n')) + 1)) return;
    texto_ = texto;
    // Screen readers read the panel's lines through its description.
    setAccessibleDescription(texto);
    // A round end changes a line or two of each panel: the others keep their layout.
    QVector<QStaticText> anteriores;
    anteriores.swap(lineas_);
    const QStringList nuevas = texto_.isEmpty() ? QStringList() : texto_.split(QLatin1Char('\n'));
    for (const QString& linea : nuevas) {
        auto igual = std::find_if(anteriores.begin(), anteriores.end(),
                                  [&](const QStaticText& s) { return s.text() == linea; });
        lineas_.push_back(igual != anteriores.end() ? *igual : prepararLinea(linea));
    }
    update();
}

QStaticText PanelTexto::prepararLinea(const QString& linea) const {
    QStaticText s(linea);
    s.setTextFormat(Qt::PlainText);
    // At least 1 in a very narrow panel, since QStaticText takes a negative width as no wrapping
    // at all.
    s.setTextWidth(std::max(1, contentsRect().width() - 2 * margen));
    s.prepare(QTransform(), font());
    return s;
}

void PanelTexto::preparar() {
    lineas_.clear();
    if (texto_.isEmpty()) return;
    for (const QString& linea : texto_.split(QLatin1Char('\n'))) lineas_.push_back(prepararLinea(linea));
}

void PanelTexto::paintEvent(QPaintEvent* evento) {
    QFrame::paintEvent(evento);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    p.setClipRect(contentsRect());
    const QRect zona = contentsRect().adjusted(margen, margen, -margen, -margen);
    qreal y = zona.top();
    const qreal altoLinea = fontMetrics().height();
    for (const QStaticText& s : lineas_) {
        if (y > zona.bottom()) break;
        p.drawStaticText(QPointF(zona.left(), y), s);
        // A wrapped line moves the next one down by its own height, and an empty line still takes
        // one line of the font.
        y += std::max(altoLinea, s.size().height());
    }
}

void PanelTexto::resizeEvent(QResizeEvent* evento) {
    QFrame::resizeEvent(evento);
    preparar();
}

void PanelTexto::changeEvent(QEvent* evento) {
    QFrame::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) preparar();
}

}  // namespace quelvard
