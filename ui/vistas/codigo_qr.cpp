// QR codes with libqrencode.
#include "ui/vistas/codigo_qr.h"

#include <qrencode.h>

#include <memory>

namespace quelvard {

QImage imagenCodigoQr(const QString& texto, int lado) {
    const QByteArray utf8 = texto.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!qr || qr->width <= 0) return {};
    constexpr int silencio = 4;
    const int modulos = qr->width + 2 * silencio;
    const int paso = lado / modulos;
    if (paso < 1) return {};
    QImage imagen(modulos * paso, modulos * paso, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    const QRgb negro = qRgb(0, 0, 0);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x) {
            // Bit 0 of each byte is the module's colour (1 black); the other bits say what it is for.
            if ((qr->data[y * qr->width + x] & 1) == 0) continue;
            for (int py = 0; py < paso; ++py) {
                auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine((y + silencio) * paso + py));
                for (int px = 0; px < paso; ++px) fila[(x + silencio) * paso + px] = negro;
            }
        }
    return imagen;
}

}  // namespace quelvard
