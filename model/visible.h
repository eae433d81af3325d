#pragma once
// Text taken from a file or a folder, made safe to show: in a terminal, a
// message box or an exported journal. A cell or a file name may hold any
// byte; copied raw, an escape sequence retitles, clears or colours the
// terminal it is printed on, and a NUL or a line break cuts the message.
#include <string>
#include <string_view>

namespace quelvard {

// `texto` with every control character written out, and nothing lost (each
// escape reads back to exactly one byte or character):
//   NUL            \0
//   tab, LF, CR    \t \n \r
//   other C0, DEL  \x01 ... \x1f, \x7f
//   C1 (U+0080 to U+009F, in UTF-8)   \u0080 ... \u009f
//   a byte that is not part of valid UTF-8   \xNN
//   the backslash itself   \\ (so an escape in the text is not mistaken for one of these)
// Everything else, every other UTF-8 character included, as it is.
std::string textoVisible(std::string_view texto);

// Whether `texto` can be shown as it is: valid UTF-8 without a control
// character, as textoVisible always gives it.
bool sinControles(std::string_view texto) noexcept;

}  // namespace quelvard
