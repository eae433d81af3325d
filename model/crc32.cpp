#include "model/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace quelvard {

std::uint32_t crc32(std::span<const std::uint8_t> datos, std::uint32_t previo) noexcept {
    // zlib takes at most an unsigned int of bytes at a time.
    uLong c = previo;
    std::size_t hecho = 0;
    while (hecho < datos.size()) {
        const std::size_t trozo = std::min<std::size_t>(datos.size() - hecho, std::numeric_limits<uInt>::max());
        c = ::crc32(c, datos.data() + hecho, static_cast<uInt>(trozo));
        hecho += trozo;
    }
    return static_cast<std::uint32_t>(c);
}

}  // namespace quelvard
