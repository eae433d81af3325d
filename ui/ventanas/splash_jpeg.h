#pragma once
// JPEG decoding with libjpeg's own API, for the splash picture.
#include <QImage>
#include <cstddef>

namespace quelvard {

// Decodes `n` bytes of a JPEG picture into an RGB image. Any fault (empty,
// truncated or corrupt data, a colour space that cannot become RGB such as
// CMYK, a picture larger than 4096 x 4096) gives a null image: the decoder
// never prints, exits or reads outside the bytes given.
QImage decodificarJpeg(const unsigned char* datos, std::size_t n);

}  // namespace quelvard
