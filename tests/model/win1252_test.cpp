// The one codec: every byte to its character and back, and the UTF-8 it
// speaks to the table files and the journal.
#include <gtest/gtest.h>

#include <string>

#include "model/win1252.h"

namespace quelvard {
namespace {

TEST(Win1252, CadaByteVaYVuelve) {
    std::string todos;
    for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
    const std::string utf8 = utf8DesdeWin1252(todos);
    EXPECT_TRUE(esUtf8(utf8));
    std::string vuelta;
    ASSERT_TRUE(win1252DesdeUtf8(utf8, vuelta));
    EXPECT_EQ(vuelta, todos);
    for (int b = 0; b < 256; ++b) {
        const char32_t c = caracterWin1252(static_cast<unsigned char>(b));
        EXPECT_EQ(byteWin1252(c), b) << b;
    }
}

TEST(Win1252, LosCaracteresDe80a9F) {
    EXPECT_EQ(caracterWin1252(0x80), U'\u20AC');
    EXPECT_EQ(caracterWin1252(0x8A), U'\u0160');
    EXPECT_EQ(caracterWin1252(0x9F), U'\u0178');
    EXPECT_EQ(caracterWin1252(0xE1), U'\u00E1');
    // The five bytes without a character stand for the controls of their number.
    for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(caracterWin1252(static_cast<unsigned char>(b)), char32_t(b));
    EXPECT_EQ(utf8DesdeWin1252("\x80\x81\xE1"), "\u20AC\u0081\u00E1");
    EXPECT_EQ(utf8DesdeWin1252("Bast\xF3n"), "Bastón");
}

TEST(Win1252, SinByteParaElCaracter) {
    EXPECT_EQ(byteWin1252(U'\u0080'), -1);  // € has 0x80; U+0080 has none
    EXPECT_EQ(byteWin1252(U'\u0100'), -1);
    EXPECT_EQ(byteWin1252(U'\U0001F600'), -1);
    std::string salida;
    EXPECT_FALSE(win1252DesdeUtf8("a\xC4\x80" "b", salida));  // Ā
    EXPECT_EQ(salida, "a");
    std::string anyadido = "x";
    EXPECT_EQ(anyadirWin1252("ñ\xF0\x9F\x98\x80", anyadido), 2u);
    EXPECT_EQ(anyadido, "x\xF1");
    // Bytes that are not UTF-8 stop it too.
    EXPECT_EQ(anyadirWin1252("ab\xFF", anyadido), 2u);
    EXPECT_EQ(anyadirWin1252("", anyadido), 0u);
}

TEST(Utf8, SecuenciasValidasYNo) {
    EXPECT_EQ(largoUtf8("a", 0), 1u);
    EXPECT_EQ(largoUtf8("\xC3\xA1", 0), 2u);
    EXPECT_EQ(largoUtf8("\xE2\x82\xAC", 0), 3u);
    EXPECT_EQ(largoUtf8("\xF0\x9F\x98\x80", 0), 4u);
    EXPECT_EQ(largoUtf8("\xC0\xAF", 0), 0u);          // overlong
    EXPECT_EQ(largoUtf8("\xE0\x80\xAF", 0), 0u);      // overlong
    EXPECT_EQ(largoUtf8("\xED\xA0\x80", 0), 0u);      // surrogate
    EXPECT_EQ(largoUtf8("\xF4\x90\x80\x80", 0), 0u);  // past U+10FFFF
    EXPECT_EQ(largoUtf8("\xC3", 0), 0u);              // cut short
    EXPECT_EQ(largoUtf8("a", 1), 0u);
    EXPECT_TRUE(esUtf8("Cr\xC3\xADtico de corte, 12 asaltos y algo m\xC3\xA1s"));
    EXPECT_FALSE(esUtf8("Cr\xEDtico de corte, 12 asaltos y algo m\xE1s"));
    for (const char32_t c : {U'a', U'\u00E1', U'\u20AC', U'\U0001F600'}) {
        std::string s;
        anyadirUtf8(s, c);
        ASSERT_EQ(largoUtf8(s, 0), s.size());
        EXPECT_EQ(caracterUtf8(s, 0, s.size()), c);
    }
}

}  // namespace
}  // namespace quelvard
