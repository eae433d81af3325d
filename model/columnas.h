#pragma once
// UTF-8 texts set in the terminal's columns, as the command-line reports
// print their tables.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/texto.h"

namespace quelvard {

// Characters on screen: UTF-8 continuation bytes take no room.
inline std::size_t anchura(VistaUtf8 s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `s` followed, or preceded, by blanks up to `ancho` characters; a longer text is kept whole.
inline TextoUtf8 aIzquierda(TextoUtf8 s, std::size_t ancho) {
    const std::size_t a = anchura(s);
    if (a < ancho) s.append(ancho - a, ' ');
    return s;
}
inline TextoUtf8 aDerecha(const TextoUtf8& s, std::size_t ancho) {
    const std::size_t a = anchura(s);
    return a < ancho ? std::string(ancho - a, ' ') + s : s;
}

}  // namespace quelvard
