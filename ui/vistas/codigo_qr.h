#pragma once
// A QR code of a text, painted square by square from libqrencode's modules.
#include <QImage>
#include <QString>

namespace quelvard {

// Black modules on white with the standard quiet zone of four modules, each
// module a whole number of pixels, the picture at most `lado` pixels a side
// (smaller when that leaves room). Error correction M (a phone's camera reads
// it through glare or a fold). A null picture when the text cannot be encoded.
QImage imagenCodigoQr(const QString& texto, int lado);

}  // namespace quelvard
