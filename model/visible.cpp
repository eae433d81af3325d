/*
 * Walks a text one UTF-8 character at a time and sorts what it meets into printable, control or
 * malformed. Bytes from 0x80 up pass the length test before they are decoded, so the decoder sees
 * whole characters only. One rewrites the text, while the yes/no check stops at the first
 * offender.
 */
#include "model/visible.h"

#include "model/win1252.h"

namespace quelvard {

namespace {

constexpr char cifras[] = "0123456789abcdef";

// Digits come from the highest down: 0x85 with four digits is shifted by 12, 8, 4 and 0, giving
// 0085.
void hexadecimal(std::string& salida, const char* prefijo, unsigned valor, int digitos) {
    salida += prefijo;
    for (int d = digitos - 1; d >= 0; --d) salida += cifras[(valor >> (4 * d)) & 0xF];
}

bool esControl(char32_t c) noexcept { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string textoVisible(std::string_view texto) {
    std::string salida;
    salida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const auto b = static_cast<unsigned char>(texto[i]);
        if (b >= 0x20 && b < 0x7F) {
            if (b == '\\') salida += '\\';
            salida += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t largo = b < 0x80 ? 1 : largoUtf8(texto, i);
        if (largo == 0) {
            hexadecimal(salida, "\\x", b, 2);
            ++i;
            continue;
        }
        const char32_t c = largo == 1 ? b : caracterUtf8(texto, i, largo);
        if (!esControl(c)) {
            salida.append(texto.substr(i, largo));
        } else if (c == 0) {
            salida += "\\0";
        } else if (c == '\t') {
            salida += "\\t";
        } else if (c == '\n') {
            salida += "\\n";
        } else if (c == '\r') {
            salida += "\\r";
        } else if (c <= 0x7F) {
            hexadecimal(salida, "\\x", static_cast<unsigned>(c), 2);
        } else {
            hexadecimal(salida, "\\u", static_cast<unsigned>(c), 4);
        }
        i += largo;
    }
    return salida;
}

// A backslash passes here although textoVisible doubles it; an empty text gives true.
bool sinControles(std::string_view texto) noexcept {
    for (std::size_t i = 0; i < texto.size();) {
        const auto b = static_cast<unsigned char>(texto[i]);
        const std::size_t largo = b < 0x80 ? 1 : largoUtf8(texto, i);
        if (largo == 0 || esControl(largo == 1 ? b : caracterUtf8(texto, i, largo))) return false;
        i += largo;
    }
    return true;
}

}  // namespace quelvard
