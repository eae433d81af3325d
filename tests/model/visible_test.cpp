// Texts from files shown safely: every control character written out, and
// the rest as it is.
#include <gtest/gtest.h>

#include <string>

#include "model/visible.h"
#include "model/win1252.h"

namespace quelvard {
namespace {

TEST(TextoVisible, CadaControlEscrito) {
    struct Caso {
        std::string texto;
        std::string visible;
    };
    const Caso casos[] = {
        {"", ""},
        {"12CS", "12CS"},
        {"Bastón, «Cimitarra» y €", "Bastón, «Cimitarra» y €"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // a character beyond the basic plane stays
        // The terminal's escape sequences: retitle, clear, colour.
        {"\x1b]0;hola\x07", "\\x1b]0;hola\\x07"},
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
        {"\x1b[31mrojo\x1b[0m", "\\x1b[31mrojo\\x1b[0m"},
        {std::string("a\0b", 3), "a\\0b"},
        {std::string("\0\0", 2), "\\0\\0"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        // C1 controls in UTF-8 (U+009B is a CSI for some terminals), and U+00A0 after them is no control.
        {"\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0", "\\u0080\\u009b\\u009f\xC2\xA0"},
        // Bytes that are no UTF-8: a lone continuation, a cut sequence, an overlong NUL, a surrogate.
        {"\x80", "\\x80"},
        {"a\xC3", "a\\xc3"},
        {"\xC0\x80", "\\xc0\\x80"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xFF\xFE", "\\xff\\xfe"},
        // The backslash is doubled, so "\x1b" typed in a cell is not read as the byte.
        {"\\x1b", "\\\\x1b"},
        {"C:\\tablas", "C:\\\\tablas"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(textoVisible(c.texto), c.visible) << c.texto;
        EXPECT_TRUE(sinControles(textoVisible(c.texto))) << c.texto;
    }
}

TEST(TextoVisible, SinControlesDiceLoQueHay) {
    EXPECT_TRUE(sinControles(""));
    EXPECT_TRUE(sinControles("Bastón \\ «x»"));
    EXPECT_FALSE(sinControles("\x1b"));
    EXPECT_FALSE(sinControles(std::string("\0", 1)));
    EXPECT_FALSE(sinControles("\n"));
    EXPECT_FALSE(sinControles("\x7f"));
    EXPECT_FALSE(sinControles("\xC2\x85"));
    EXPECT_FALSE(sinControles("\xC3"));
    EXPECT_FALSE(sinControles("\xFF"));
}

TEST(TextoVisible, CadaByteYCadaCaracterDeWindows1252) {
    // Every single byte, alone: one escape or the byte itself, never a control left.
    for (int b = 0; b < 256; ++b) {
        const std::string uno(1, static_cast<char>(b));
        const std::string v = textoVisible(uno);
        EXPECT_TRUE(sinControles(v)) << b;
        EXPECT_EQ(v == uno, b >= 0x20 && b < 0x7F && b != '\\') << b;
    }
    // A Windows-1252 text in UTF-8: only its control characters change.
    std::string todos;
    for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
    const std::string v = textoVisible(utf8DesdeWin1252(todos));
    EXPECT_TRUE(sinControles(v));
    EXPECT_NE(v.find("\\0\\x01"), std::string::npos);
    EXPECT_NE(v.find("\xE2\x82\xAC\\u0081"), std::string::npos);  // € then the control of 0x81
}

}  // namespace
}  // namespace quelvard
