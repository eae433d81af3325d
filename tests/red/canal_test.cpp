// The channel's WebSocket: the handshake's answer, the frames the console
// writes, and every frame a phone may or may not send.
#include "red/canal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelvard::red {
namespace {

// A frame as a client sends it: masked with `mascara` unless it is empty.
std::string trama(std::uint8_t primero, std::string_view datos, std::string_view mascara = "\x37\xfa\x21\x3d") {
    std::string t(1, static_cast<char>(primero));
    // The mask bit is the top bit of the second byte, above seven bits of length, so an empty
    // `mascara` yields a frame that declares itself unmasked. Emptiness goes by size: four NUL
    // bytes passed as a std::string are still a mask.
    const std::uint8_t bitMascara = mascara.empty() ? 0 : 0x80;
    // Seven bits hold a length up to 125; the values 126 and 127 announce two or eight more bytes
    // of length, high byte first. A payload of 200 is written as 126, then 00 c8.
    if (datos.size() < 126) {
        t += static_cast<char>(bitMascara | datos.size());
    } else if (datos.size() <= 0xFFFF) {
        t += static_cast<char>(bitMascara | 126);
        t += static_cast<char>(datos.size() >> 8);
        t += static_cast<char>(datos.size() & 0xFF);
    } else {
        t += static_cast<char>(bitMascara | 127);
        for (int i = 7; i >= 0; --i) t += static_cast<char>((static_cast<std::uint64_t>(datos.size()) >> (8 * i)) & 0xFF);
    }
    t += mascara;
    for (std::size_t i = 0; i < datos.size(); ++i)
        t += mascara.empty() ? datos[i] : static_cast<char>(datos[i] ^ mascara[i % 4]);
    return t;
}

// A masked close frame with its body: two bytes of code, high byte first, then the reason. 1000 is
// 0x03e8 and gives 03 e8. The number is not checked, which lets the tests send codes that a peer
// may not use.
std::string cierre(std::uint16_t codigo, std::string_view motivo = "") {
    // Braces pick the list constructor, giving a string of these two chars; parentheses would read
    // them as a count and a fill.
    std::string datos{static_cast<char>(codigo >> 8), static_cast<char>(codigo & 0xFF)};
    datos += motivo;
    return trama(0x88, datos);
}

// What the reader makes of `bytes`, as one "ping:datos", "pong", "mensaje" or
// "cierre:N" each, then "fallo:N" when it failed.
std::vector<std::string> leido(std::string_view bytes, std::size_t trozo = 0) {
    // One reader takes all the pieces, so whatever it holds of an unfinished frame has to survive
    // from one call to the next.
    LectorTramas lector;
    std::vector<Suceso> sucesos;
    std::uint16_t fallo = 0;
    if (trozo == 0) {
        fallo = lector.leer(bytes, sucesos);
    } else {
        // Feeding goes on after a failure or a close frame, and `fallo` keeps just the last
        // answer. A reader that forgot its failure, or went on reading after the close, would
        // therefore show up in the result.
        for (std::size_t i = 0; i < bytes.size(); i += trozo) fallo = lector.leer(bytes.substr(i, trozo), sucesos);
    }
    std::vector<std::string> r;
    for (const Suceso& s : sucesos) {
        switch (s.tipo) {
            case Suceso::Tipo::ping: r.push_back("ping:" + s.datos); break;
            case Suceso::Tipo::pong: r.emplace_back("pong"); break;
            case Suceso::Tipo::mensaje: r.emplace_back("mensaje"); break;
            case Suceso::Tipo::cierre: r.push_back("cierre:" + std::to_string(s.codigo)); break;
        }
    }
    // Added last, so what was read before the bad frame stays visible: a good pong and then an
    // unmasked frame give "pong", "fallo:1002".
    if (fallo != 0) r.push_back("fallo:" + std::to_string(fallo));
    EXPECT_EQ(lector.fallo(), fallo);
    return r;
}

using V = std::vector<std::string>;

TEST(Apertura, LaClaveYSuAceptacion) {
    // The example of RFC 6455 (section 1.3), and another client's.
    EXPECT_EQ(aceptacionWebSocket("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    EXPECT_EQ(aceptacionWebSocket("x3JJHMbDL1EzLkh9GBhXDw=="), "HSmrc0sMlYUkAGmm5OPpG2HaGWk=");
    EXPECT_EQ(respuestaCanal("dGhlIHNhbXBsZSBub25jZQ=="),
              "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
    struct Caso {
        const char* clave;
        bool valida;
    };
    // A key is 16 bytes in base64: 22 symbols and two "=", 24 characters. "AA" in place of the
    // padding keeps the 24 characters but would decode to 18 bytes. "+" and "/" belong to the
    // alphabet, "-" and a blank do not.
    const Caso casos[] = {{"dGhlIHNhbXBsZSBub25jZQ==", true},  {"AAAAAAAAAAAAAAAAAAAAAA==", true},
                          {"+/+/+/+/+/+/+/+/+/+/+w==", true},  {"dGhlIHNhbXBsZSBub25jZQ=", false},
                          {"dGhlIHNhbXBsZSBub25jZQ===", false}, {"dGhlIHNhbXBsZSBub25jZQAA", false},
                          {"dGhlIHNhbXBsZSBub25jZ-==", false},  {"dGhlIHNhbXBsZSBub25j ZQ==", false},
                          {"", false}};
    for (const Caso& c : casos) EXPECT_EQ(claveWebSocketValida(c.clave), c.valida) << c.clave;
}

TEST(Tramas, LasQueEscribeLaConsola) {
    EXPECT_EQ(tramaTexto("hola"), std::string("\x81\x04hola"));
    // The length is given because the literal holds a NUL, where the one-argument constructor
    // would stop.
    EXPECT_EQ(tramaTexto(""), std::string("\x81\x00", 2));
    const std::string medio(300, 'x');
    EXPECT_EQ(tramaTexto(medio), std::string("\x81\x7e\x01\x2c", 4) + medio);
    const std::string grande(70000, 'y');
    // 70000 does not fit in 16 bits: the marker 127 (0x7f), then eight bytes that end in 00 01 11
    // 70.
    EXPECT_EQ(tramaTexto(grande), std::string("\x81\x7f\x00\x00\x00\x00\x00\x01\x11\x70", 10) + grande);
    // Both sides of the first step: 125 is still the length itself, 126 already needs the longer
    // form.
    EXPECT_EQ(tramaTexto(std::string(125, 'z')).substr(0, 2), std::string("\x81\x7d"));
    EXPECT_EQ(tramaTexto(std::string(126, 'z')).substr(0, 4), std::string("\x81\x7e\x00\x7e", 4));
    EXPECT_EQ(tramaPing(), std::string("\x89\x00", 2));
    // The literal is split because a hex escape takes every hex digit that follows, and "abc"
    // would be swallowed by the one before it.
    EXPECT_EQ(tramaPong("abc"), std::string("\x8a\x03" "abc"));
    EXPECT_EQ(tramaCierre(cierreProtocolo), std::string("\x88\x02\x03\xea"));
    EXPECT_EQ(tramaCierre(cierreNormal), std::string("\x88\x02\x03\xe8"));
    // Code 0 stands for none: the frame has an empty body rather than two zero bytes.
    EXPECT_EQ(tramaCierre(0), std::string("\x88\x00", 2));
}

TEST(Tramas, LoQueUnMovilPuedeMandar) {
    struct Caso {
        const char* que;
        std::string bytes;
        V sucesos;
    };
    const std::string ping = trama(0x89, "hola");
    // The text in three pieces cuts the "ó" (c3 b3) between two frames, so UTF-8 has to be judged
    // across them; the ping in the middle ends first and is reported first. A binary message may
    // hold bytes that are no UTF-8. A close without a code is reported as 1005. The limit counts
    // the joined data: 1000 + 24 just fits.
    const Caso casos[] = {
        {"un pong", trama(0x8A, ""), {"pong"}},
        {"un pong con datos", trama(0x8A, "12345"), {"pong"}},
        {"un ping", ping, {"ping:hola"}},
        {"un texto", trama(0x81, "{\"a\":1}"), {"mensaje"}},
        {"un texto vacío", trama(0x81, ""), {"mensaje"}},
        {"un binario", trama(0x82, std::string("\0\xff", 2)), {"mensaje"}},
        {"un texto en tres trozos, un ping en medio",
         trama(0x01, "Bast") + ping + trama(0x00, "\xc3") + trama(0x80, "\xb3n"), {"ping:hola", "mensaje"}},
        {"la máscara a cero sigue siendo una máscara", trama(0x8A, "x", std::string(4, '\0')), {"pong"}},
        {"un cierre", cierre(1000), {"cierre:1000"}},
        {"un cierre con motivo", cierre(1001, "adiós"), {"cierre:1001"}},
        {"un cierre sin código", trama(0x88, ""), {"cierre:1005"}},
        {"un cierre de una aplicación", cierre(4000), {"cierre:4000"}},
        // After the close frame nothing more is read.
        {"algo tras el cierre", cierre(1000) + trama(0x8A, "") + "basura", {"cierre:1000"}},
        {"al límite", trama(0x82, std::string(1024, 'a')), {"mensaje"}},
        {"al límite en trozos", trama(0x02, std::string(1000, 'a')) + trama(0x80, std::string(24, 'a')), {"mensaje"}},
        {"el largo en 16 bits", trama(0x81, std::string(200, 'a')), {"mensaje"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(leido(c.bytes), c.sucesos) << c.que;
        // The same whatever the pieces the network cuts it into.
        for (const std::size_t trozo : {1u, 2u, 3u, 7u}) EXPECT_EQ(leido(c.bytes, trozo), c.sucesos) << c.que << ' ' << trozo;
    }
}

TEST(Tramas, LoQueCierraElCanal) {
    struct Caso {
        const char* que;
        std::string bytes;
        V sucesos;
    };
    const std::string pong = trama(0x8A, "");
    // Broken frames or order give 1002, text that is not UTF-8 gives 1007, too much data 1009. The
    // two 64-bit lengths part here: 2^32 is legal but too large, while one with the top bit set is
    // no legal length at all. "GET /" fails on its first byte, 0x47, which has the reserved bit
    // 0x40 set.
    const Caso casos[] = {
        // RFC 6455 5.1: a frame from a client that is not masked.
        {"un texto sin máscara", trama(0x81, "hola", ""), {"fallo:1002"}},
        {"un pong sin máscara", trama(0x8A, "", ""), {"fallo:1002"}},
        {"un cierre sin máscara", pong + trama(0x88, "\x03\xe8", ""), {"pong", "fallo:1002"}},
        {"sin máscara tras uno bueno", pong + trama(0x81, "x", ""), {"pong", "fallo:1002"}},
        // Reserved bits: no extension was agreed.
        {"RSV1", trama(0xC1, "x"), {"fallo:1002"}},
        {"RSV2", trama(0xA1, "x"), {"fallo:1002"}},
        {"RSV3", trama(0x91, "x"), {"fallo:1002"}},
        // Unknown opcodes.
        {"opcode 3", trama(0x83, ""), {"fallo:1002"}},
        {"opcode 7", trama(0x87, ""), {"fallo:1002"}},
        {"opcode 11", trama(0x8B, ""), {"fallo:1002"}},
        {"opcode 15", trama(0x8F, ""), {"fallo:1002"}},
        // Control frames: whole and short.
        {"un ping partido", trama(0x09, "x"), {"fallo:1002"}},
        {"un ping de 126", trama(0x89, std::string(126, 'p')), {"fallo:1002"}},
        {"un cierre de un byte", trama(0x88, "\x03"), {"fallo:1002"}},
        // Fragments out of order.
        {"una continuación sin mensaje", trama(0x80, "x"), {"fallo:1002"}},
        {"un mensaje sin acabar el anterior", trama(0x01, "a") + trama(0x81, "b"), {"fallo:1002"}},
        // Close codes a peer may not send.
        {"cierre 999", cierre(999), {"fallo:1002"}},
        {"cierre 1004", cierre(1004), {"fallo:1002"}},
        {"cierre 1005", cierre(1005), {"fallo:1002"}},
        {"cierre 1006", cierre(1006), {"fallo:1002"}},
        {"cierre 1015", cierre(1015), {"fallo:1002"}},
        {"cierre 2999", cierre(2999), {"fallo:1002"}},
        {"cierre 5000", cierre(5000), {"fallo:1002"}},
        // Texts that are no UTF-8.
        {"un texto que no es UTF-8", trama(0x81, "\xc3"), {"fallo:1007"}},
        {"un texto partido que no es UTF-8", trama(0x01, "\xc3") + trama(0x80, "x"), {"fallo:1007"}},
        {"un motivo que no es UTF-8", cierre(1000, "\xff"), {"fallo:1007"}},
        // Beyond the limit, said before its data comes.
        {"una trama de 1025", trama(0x82, std::string(1025, 'a')), {"fallo:1009"}},
        {"un mensaje de 1025 en dos", trama(0x02, std::string(1000, 'a')) + trama(0x80, std::string(25, 'a')),
         {"fallo:1009"}},
        {"un largo de 64 bits enorme", std::string("\x82\xff\x00\x00\x00\x01\x00\x00\x00\x00", 10) + "\x01\x02\x03\x04",
         {"fallo:1009"}},
        {"un largo de 64 bits con el bit alto", std::string("\x82\xff\x80\x00\x00\x00\x00\x00\x00\x01", 10) + "mask",
         {"fallo:1002"}},
        // What an HTTP client would send down an open channel.
        {"una petición", "GET / HTTP/1.1\r\n\r\n", {"fallo:1002"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(leido(c.bytes), c.sucesos) << c.que;
        for (const std::size_t trozo : {1u, 5u}) EXPECT_EQ(leido(c.bytes, trozo), c.sucesos) << c.que << ' ' << trozo;
    }
    // An unmasked frame is known from its first two bytes: the channel closes before its data comes.
    LectorTramas lector;
    std::vector<Suceso> sucesos;
    EXPECT_EQ(lector.leer("\x81", sucesos), 0);
    // 0x7e has the mask bit clear, enough to fail, although the 126 in its low bits still
    // announces two bytes of length.
    EXPECT_EQ(lector.leer("\x7e", sucesos), cierreProtocolo);
    // And then nothing more is read.
    EXPECT_EQ(lector.leer(trama(0x8A, ""), sucesos), cierreProtocolo);
    // `sucesos` gathered over all three calls, so the valid pong sent after the failure has left
    // nothing either.
    EXPECT_TRUE(sucesos.empty());
}

}  // namespace
}  // namespace quelvard::red
