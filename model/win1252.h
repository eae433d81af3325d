#pragma once
// Windows-1252, the encoding of every text in the records, the provider's
// buffers and the group and template files, to and from UTF-8, the encoding
// of the table files, the journal and the terminal. The program's one codec:
// every folder converts through it, and the windows' Qt converter gives the
// same characters for all 256 bytes (tests/ui/test_win1252.cpp holds them to
// it), so a text reads the same in a panel, a table file and the journal.
//
// The five bytes Windows-1252 gives no character (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the C1 control characters of the same number, as Qt's
// converter reads them: every byte string decodes and encodes back to itself.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/texto.h"

namespace quelvard {

// The character of byte `b`.
char32_t caracterWin1252(unsigned char b) noexcept;
// The byte of `c`, or -1 when Windows-1252 has none; what to store instead
// (a "?", a refusal) is the caller's rule.
int byteWin1252(char32_t c) noexcept;

// Every byte as its character, in UTF-8.
TextoUtf8 utf8DesdeWin1252(VistaW1252 texto);
// Appends to `salida` the Windows-1252 bytes of `utf8` up to its first
// invalid sequence or first character that Windows-1252 lacks; returns that
// offset, or utf8.size() when everything was converted.
std::size_t anyadirWin1252(VistaUtf8 utf8, TextoW1252& salida);
// The whole of `utf8`: false (and `salida` cut short) at the first invalid
// sequence or character that Windows-1252 lacks.
bool win1252DesdeUtf8(VistaUtf8 utf8, TextoW1252& salida);

// ---- UTF-8 ----

// Length of the valid UTF-8 sequence starting at `texto[i]` (no overlong
// forms, surrogates or code points past U+10FFFF), 0 if there is none.
std::size_t largoUtf8(VistaUtf8 texto, std::size_t i) noexcept;
// Whether `texto` is valid UTF-8 throughout.
bool esUtf8(std::string_view texto) noexcept;
// The code point of the valid sequence of `largo` bytes (as largoUtf8
// measured it) at `texto[i]`.
char32_t caracterUtf8(VistaUtf8 texto, std::size_t i, std::size_t largo) noexcept;
// Appends code point `c` (at most U+10FFFF) in UTF-8.
void anyadirUtf8(TextoUtf8& salida, char32_t c);

}  // namespace quelvard
