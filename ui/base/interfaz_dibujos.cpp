/*
 * Paints the program's icons with QPainter rather than loading image files, and derives its small
 * font. Each icon function gets a transparent square from lienzo, draws its shapes back to front
 * and returns the result by value. Nothing is cached, so a caller that needs an icon often should
 * keep it.
 */
#include "ui/base/interfaz_dibujos.h"

#include <QPainter>
#include <QPainterPath>

namespace quelvard::dibujos {

namespace {
QPixmap lienzo(int lado) {
    QPixmap p(lado, lado);
    // A new QPixmap holds uninitialised pixels, so without this the areas no shape covers would
    // show garbage.
    p.fill(Qt::transparent);
    return p;
}
}  // namespace

QFont fuenteConsola(QFont base) {
    base.setPixelSize(11);
    base.setStretch(QFont::SemiCondensed);
    return base;
}

QPixmap iconoPrograma(int lado) {
    QPixmap p = lienzo(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal l = lado;
    QRadialGradient fondo(l / 2, l / 2, l / 2);
    fondo.setColorAt(0, QColor(0xd0, 0x80, 0x30));
    fondo.setColorAt(1, QColor(0x5a, 0x2a, 0x10));
    g.setBrush(fondo);
    g.setPen(QPen(QColor(0xc8, 0xa0, 0x50), l / 16));
    // The pen straddles the outline, so the circle is inset by half the rim's width: at lado 32 it
    // spans 1 to 31 and the 2 pixel rim reaches exactly 0 and 32.
    g.drawEllipse(QRectF(l / 32, l / 32, l - l / 16, l - l / 16));
    g.setPen(QPen(QColor(0xf0, 0xd8, 0xa0), l / 12, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(l * 0.28, l * 0.28), QPointF(l * 0.72, l * 0.72));
    g.drawLine(QPointF(l * 0.72, l * 0.28), QPointF(l * 0.28, l * 0.72));
    return p;
}

QIcon iconoAtacar() {
    QPixmap p = lienzo(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Blade from the lower left to the upper right, then guard and grip.
    g.setPen(QPen(QColor(0x70, 0x78, 0x88), 2.4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(5.5, 10.5), QPointF(14, 2));
    g.setPen(QPen(QColor(0x90, 0x60, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(3, 8), QPointF(8, 13));
    g.setPen(QPen(QColor(0x50, 0x30, 0x10), 2.2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(2, 14), QPointF(4.5, 11.5));
    return QIcon(p);
}

QIcon iconoCritico() {
    QPixmap p = lienzo(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x60, 0x10, 0x10), 1));
    g.setBrush(QColor(0xc0, 0x20, 0x20));
    g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    // With the pen left on, each pip would get the body's dark red outline.
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    for (const QPointF& punto : {QPointF(4.8, 4.8), QPointF(8, 8), QPointF(11.2, 11.2), QPointF(11.2, 4.8),
                                 QPointF(4.8, 11.2)})
        g.drawEllipse(punto, 1.3, 1.3);
    return QIcon(p);
}

QIcon iconoOtroAsalto() {
    QPixmap p = lienzo(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor verde(0x20, 0x80, 0x30);
    g.setPen(QPen(verde, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt takes sixteenths of a degree, anticlockwise from three o'clock: the arc runs from 100°
    // through 280° to 20°, leaving the gap at the upper right for the arrowhead.
    g.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 280 * 16);
    QPainterPath punta;
    punta.moveTo(8.5, 0.5);
    punta.lineTo(12.5, 3.2);
    punta.lineTo(8.5, 6);
    punta.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(verde);
    g.drawPath(punta);
    return QIcon(p);
}

}  // namespace quelvard::dibujos
