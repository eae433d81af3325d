#pragma once
// Counted strings as the records and files keep them: a length byte, then up
// to N characters in Windows-1252, then spare bytes that mean nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quelvard {

template <std::size_t N>
struct CadenaContada {
    static_assert(N < 256, "the length byte holds at most 255");
    std::uint8_t longitud;
    char texto[N];

    // The length byte of a file may claim more than the field holds (up to
    // 255 in a 30-character field): the text never reaches past the field.
    std::string_view ver() const noexcept {
        return {texto, std::min<std::size_t>(longitud, N)};
    }
    std::string cadena() const { return std::string(ver()); }

    // Stores the first N bytes of the text; the spare bytes are left as they are.
    void asignar(std::string_view valor) noexcept {
        const std::size_t n = std::min(valor.size(), N);
        if (n > 0) std::memcpy(texto, valor.data(), n);
        longitud = static_cast<std::uint8_t>(n);
    }

    bool operator==(std::string_view otro) const noexcept { return ver() == otro; }
};

}  // namespace quelvard
