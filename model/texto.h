#pragma once
// The two encodings a text of the program comes in, said by its type where it
// crosses a header:
// - Windows-1252 bytes: the records and their counted strings, the
//   provider's buffers, the engine's results, the game's words;
// - UTF-8: the table files, the combat journal, the terminal.
// One is turned into the other only by model/win1252.h.
#include <string>
#include <string_view>

namespace quelvard {

using TextoW1252 = std::string;
using VistaW1252 = std::string_view;
using TextoUtf8 = std::string;
using VistaUtf8 = std::string_view;

}  // namespace quelvard
