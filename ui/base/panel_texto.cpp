#include "ui/base/panel_texto.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quelvard {

namespace {
constexpr int margen = 2;
}

PanelTexto::PanelTexto(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    barra_ = new QScrollBar(Qt::Vertical, this);
    barra_->setObjectName(QStringLiteral("barra"));
    barra_->setAccessibleName(QStringLiteral("Desplazamiento"));
    barra_->setFocusPolicy(Qt::NoFocus);
    barra_->hide();
    connect(barra_, &QScrollBar::valueChanged, this, [this] { actualizarTexto(); });
}

void PanelTexto::setPlainText(const QString& texto) {
    if (texto == texto_ && lineas_.size() == (texto.isEmpty() ? 0 : texto.count(QLatin1Char('\n')) + 1)) return;
    texto_ = texto;
    // Screen readers read the panel's lines through its description; the
    // hint shows the lines a scroll would hide.
    setAccessibleDescription(texto);
    setToolTip(texto);
    // A round end changes a line or two of each panel: the others keep their layout.
    QVector<QStaticText> anteriores;
    anteriores.swap(lineas_);
    const QStringList nuevas = texto_.isEmpty() ? QStringList() : texto_.split(QLatin1Char('\n'));
    for (const QString& linea : nuevas) {
        auto igual = std::find_if(anteriores.begin(), anteriores.end(),
                                  [&](const QStaticText& s) { return s.text() == linea; });
        lineas_.push_back(igual != anteriores.end() ? *igual : prepararLinea(linea));
    }
    ajustarBarra();
    actualizarTexto();
}

// Only the lines are painted again: the frame and the scroll bar beside them
// have not changed, and a scroll bar costs more to paint than the lines.
void PanelTexto::actualizarTexto() { update(zonaTexto().adjusted(-margen, -margen, margen, margen)); }

QRect PanelTexto::zonaTexto() const {
    QRect zona = contentsRect().adjusted(margen, margen, -margen, -margen);
    if (!barra_->isHidden()) zona.setRight(barra_->geometry().left() - 1 - margen);
    return zona;
}

QStaticText PanelTexto::prepararLinea(const QString& linea) const {
    QStaticText s(linea);
    s.setTextFormat(Qt::PlainText);
    s.setTextWidth(std::max(1, zonaTexto().width()));
    s.prepare(QTransform(), font());
    return s;
}

int PanelTexto::altoLinea(const QStaticText& s) const {
    return std::max(fontMetrics().height(), static_cast<int>(std::ceil(s.size().height())));
}

void PanelTexto::preparar() {
    lineas_.clear();
    if (!texto_.isEmpty())
        for (const QString& linea : texto_.split(QLatin1Char('\n'))) lineas_.push_back(prepararLinea(linea));
    ajustarBarra();
}

void PanelTexto::colocarBarra() {
    const QRect c = contentsRect();
    const int ancho = std::min(c.width() / 2, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, barra_));
    barra_->setGeometry(c.right() + 1 - ancho, c.top(), ancho, c.height());
}

void PanelTexto::ajustarBarra() {
    int total = 0;
    for (const QStaticText& s : lineas_) total += altoLinea(s);
    const int alto = std::max(0, contentsRect().height() - 2 * margen);
    const bool cabe = total <= alto;
    // Narrower lines never take less room, so a text that fits with the bar
    // shown fits without it, and one that does not fit without it needs it:
    // each change of the bar lays the lines out once more, never back and forth.
    if (cabe == barra_->isHidden()) {
        barra_->setRange(0, std::max(0, total - alto));
        barra_->setPageStep(std::max(1, alto));
        barra_->setSingleStep(fontMetrics().height());
        return;
    }
    if (cabe) {
        barra_->hide();
        barra_->setValue(0);
    } else {
        colocarBarra();
        barra_->show();
    }
    preparar();
}

QRect PanelTexto::rectLinea(int i) const {
    if (i < 0 || i >= lineas_.size()) return {};
    const QRect zona = zonaTexto();
    int y = zona.top() - barra_->value();
    for (int k = 0; k < i; ++k) y += altoLinea(lineas_[k]);
    return QRect(zona.left(), y, zona.width(), altoLinea(lineas_[i]));
}

void PanelTexto::paintEvent(QPaintEvent* evento) {
    QFrame::paintEvent(evento);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    const QRect zona = zonaTexto();
    p.setClipRect(zona.adjusted(-margen, -margen, margen, margen));
    int y = zona.top() - barra_->value();
    for (const QStaticText& s : lineas_) {
        const int alto = altoLinea(s);
        if (y > zona.bottom() + margen) break;
        if (y + alto >= zona.top() - margen) p.drawStaticText(QPointF(zona.left(), y), s);
        y += alto;
    }
}

void PanelTexto::wheelEvent(QWheelEvent* evento) {
    if (barra_->isHidden()) {
        QFrame::wheelEvent(evento);
        return;
    }
    // One notch of the wheel moves three lines, as a text box does.
    const int pasos = evento->angleDelta().y() / 40;
    barra_->setValue(barra_->value() - pasos * barra_->singleStep());
    evento->accept();
}

void PanelTexto::resizeEvent(QResizeEvent* evento) {
    QFrame::resizeEvent(evento);
    if (!barra_->isHidden()) colocarBarra();
    preparar();
}

void PanelTexto::changeEvent(QEvent* evento) {
    QFrame::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) preparar();
}

}  // namespace quelvard
