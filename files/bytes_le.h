#pragma once
// Little-endian integers in file images, whatever the host's byte order.
#include <cstdint>

namespace quelvard {

inline void ponerLE32(std::uint8_t* p, std::int32_t valor) noexcept {
    const auto v = static_cast<std::uint32_t>(valor);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::int32_t tomarLE32(const std::uint8_t* p) noexcept {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);  // two's complement (C++20)
}

}  // namespace quelvard
