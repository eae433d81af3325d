/*
 * Converts between Windows-1252 bytes and UTF-8 by way of single code points. Towards UTF-8 each
 * byte has a character, so that direction cannot fail on content; the way back stops at malformed
 * input or at a character with no byte. Validation and decoding are separate steps: the length
 * function does the checking, and the decoder relies on its answer.
 */
#include "model/win1252.h"

#include <cstdint>
#include <cstring>

namespace quelvard {

namespace {

// The characters of bytes 0x80..0x9F; the five without one keep their own number.
constexpr char32_t especiales[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool continuacion(unsigned char c) noexcept { return (c & 0xC0u) == 0x80u; }

}  // namespace

char32_t caracterWin1252(unsigned char b) noexcept { return b >= 0x80 && b < 0xA0 ? especiales[b - 0x80] : b; }

// Inverse of caracterWin1252: U+20AC is entry 0 and gives 0x80, U+0178 is entry 31 and gives 0x9F.
// U+0080 is in neither range nor table, so it gives -1.
int byteWin1252(char32_t c) noexcept {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (especiales[i] == c) return 0x80 + i;
    return -1;
}

std::string utf8DesdeWin1252(std::string_view texto) {
    std::string s;
    // The extra eighth is only an estimate, as a byte can become two or three; the string grows if
    // it falls short.
    s.reserve(texto.size() + texto.size() / 8);
    for (const char ch : texto) anyadirUtf8(s, caracterWin1252(static_cast<unsigned char>(ch)));
    return s;
}

// Appends without clearing. On a stop it returns the offset of the offending character, and what
// was converted before it stays in `salida`.
std::size_t anyadirWin1252(std::string_view utf8, std::string& salida) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t largo = largoUtf8(utf8, i);
        if (largo == 0) return i;
        const int byte = byteWin1252(caracterUtf8(utf8, i, largo));
        if (byte < 0) return i;
        salida.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
        i += largo;
    }
    return utf8.size();
}

// `utf8` must not view `salida`, which is cleared before reading starts. After false, `salida`
// holds the converted beginning.
bool win1252DesdeUtf8(std::string_view utf8, std::string& salida) {
    salida.clear();
    return anyadirWin1252(utf8, salida) == utf8.size();
}

// Returns 0 at the end of the text as well as for a malformed or cut-off character, so callers
// test the position first.
std::size_t largoUtf8(std::string_view t, std::size_t i) noexcept {
    if (i >= t.size()) return 0;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t largo = 0;
    unsigned char minimo = 0x80, maximo = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        largo = 3;
        if (c == 0xE0) minimo = 0xA0;  // no overlong forms
        if (c == 0xED) maximo = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        largo = 4;
        if (c == 0xF0) minimo = 0x90;
        if (c == 0xF4) maximo = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (t.size() - i < largo) return 0;
    // E0 80 80 fails here, since 0x80 is below the 0xA0 that E0 demands.
    if (b(1) < minimo || b(1) > maximo) return 0;
    for (std::size_t k = 2; k < largo; ++k)
        if (!continuacion(b(k))) return 0;
    return largo;
}

bool esUtf8(std::string_view t) noexcept {
    std::size_t i = 0;
    while (i < t.size()) {
        // ASCII eight bytes at a time: most of every table file.
        while (i + 8 <= t.size()) {
            std::uint64_t w;
            std::memcpy(&w, t.data() + i, 8);
            // A set top bit in any of the eight bytes means non-ASCII, whatever the byte order.
            // One character is then checked singly before the fast loop is tried again.
            if ((w & 0x8080808080808080ull) != 0) break;
            i += 8;
        }
        // Without this exit, the 0 that largoUtf8 gives at the end would make a valid text fail.
        if (i >= t.size()) break;
        const std::size_t largo = largoUtf8(t, i);
        if (largo == 0) return false;
        i += largo;
    }
    return true;
}

// `largo` must be the non-zero result of largoUtf8 for the same position: nothing is checked here,
// and other values read four bytes. C3 B1 gives (3 << 6) | 0x31 = 0xF1.
char32_t caracterUtf8(std::string_view t, std::size_t i, std::size_t largo) noexcept {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(t[i + k])); };
    switch (largo) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void anyadirUtf8(std::string& s, char32_t c) {
    auto byte = [&](unsigned v) { s.push_back(static_cast<char>(static_cast<unsigned char>(v))); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

}  // namespace quelvard
