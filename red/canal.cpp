// The channel's WebSocket: the opening handshake, the frames the console
// writes and the reading of a phone's.
#include "red/canal.h"

#include <algorithm>
#include <array>

#include "model/win1252.h"

namespace quelvard::red {

namespace {

// A character's position is its 6-bit value, so base64 relies on this order; claveWebSocketValida
// only asks whether a character is present.
constexpr std::string_view alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Rotates left. `n` must be 1..31, because a shift by 32 is undefined; the calls here use 1, 5 and
// 30.
std::uint32_t girar(std::uint32_t x, int n) noexcept { return (x << n) | (x >> (32 - n)); }

// SHA-1 (FIPS 180-4), which the handshake asks for; nothing here relies on
// it being hard to break.
std::array<std::uint8_t, 20> sha1(std::string_view datos) {
    std::uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    std::string m(datos);
    // The padding is one 0x80 byte, zeros up to 56 modulo 64, then 8 bytes of length, which fills
    // whole blocks. A 24-character key with the 36-character GUID gives 60 bytes: 61 with the
    // 0x80, zeros up to 120, 128 with the length, so two blocks.
    m.push_back(static_cast<char>(0x80));
    while (m.size() % 64 != 56) m.push_back('\0');
    // Counted from `datos`, since `m` already includes padding.
    const std::uint64_t bits = static_cast<std::uint64_t>(datos.size()) * 8;
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    for (std::size_t bloque = 0; bloque < m.size(); bloque += 64) {
        std::uint32_t w[80];
        for (std::size_t t = 0; t < 16; ++t) {
            w[t] = 0;
            // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and
            // overwrite the bytes already shifted in.
            for (std::size_t k = 0; k < 4; ++k)
                w[t] = (w[t] << 8) | static_cast<unsigned char>(m[bloque + 4 * t + k]);
        }
        for (std::size_t t = 16; t < 80; ++t) w[t] = girar(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (std::size_t t = 0; t < 80; ++t) {
            std::uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            // The sum is meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
            const std::uint32_t temp = girar(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = girar(b, 30);
            b = a;
            a = temp;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<std::uint8_t, 20> resumen{};
    // Writes each word with its highest byte first: i = 5 takes h[1] shifted right by 16, its
    // second byte.
    for (std::size_t i = 0; i < 20; ++i) resumen[i] = static_cast<std::uint8_t>((h[i / 4] >> (24 - 8 * (i % 4))) & 0xFF);
    return resumen;
}

// Each three bytes become four characters, and '=' stands in for what a short last group lacks.
// The 20 bytes of a SHA-1 make seven groups, the last with two bytes, so 28 characters ending in
// one '='.
std::string base64(const std::uint8_t* datos, std::size_t n) {
    std::string r;
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t v = (static_cast<std::uint32_t>(datos[i]) << 16) |
                                (i + 1 < n ? static_cast<std::uint32_t>(datos[i + 1]) << 8 : 0u) |
                                (i + 2 < n ? static_cast<std::uint32_t>(datos[i + 2]) : 0u);
        r += alfabeto[(v >> 18) & 0x3F];
        r += alfabeto[(v >> 12) & 0x3F];
        r += i + 1 < n ? alfabeto[(v >> 6) & 0x3F] : '=';
        r += i + 2 < n ? alfabeto[v & 0x3F] : '=';
    }
    return r;
}

// The frame's header: FIN with the opcode, then the length as the protocol writes it.
std::string cabeceraTrama(std::uint8_t primero, std::size_t largo) {
    std::string t(1, static_cast<char>(primero));
    // The shortest form that fits is required by the protocol. A length of 300 is written as 126,
    // 1, 44 (1 * 256 + 44). The mask bit, the top one of this second byte, stays 0 in all three
    // forms.
    if (largo < 126) {
        t += static_cast<char>(largo);
    } else if (largo <= 0xFFFF) {
        t += static_cast<char>(126);
        t += static_cast<char>((largo >> 8) & 0xFF);
        t += static_cast<char>(largo & 0xFF);
    } else {
        t += static_cast<char>(127);
        // Widened to 64 bits first, because shifting a 32-bit size_t by 56 would be undefined.
        for (int i = 7; i >= 0; --i) t += static_cast<char>((static_cast<std::uint64_t>(largo) >> (8 * i)) & 0xFF);
    }
    return t;
}

// Codes a peer may put in its close frame: those the protocol defines for
// that use, and the ranges left to libraries and applications.
bool codigoDeCierreValido(std::uint16_t c) noexcept {
    // 1005 and 1006 are left out because they only report a missing code or a lost connection and
    // must not travel in a frame.
    return (c >= 1000 && c <= 1003) || (c >= 1007 && c <= 1014) || (c >= 3000 && c <= 4999);
}

}  // namespace

bool claveWebSocketValida(std::string_view clave) noexcept {
    // The size is tested first, so substr(22) cannot throw inside this noexcept function.
    if (clave.size() != 24 || clave.substr(22) != "==") return false;
    return std::all_of(clave.begin(), clave.begin() + 22,
                       [](char c) { return alfabeto.find(c) != std::string_view::npos; });
}

std::string aceptacionWebSocket(std::string_view clave) {
    std::string texto(clave);
    texto += "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    const std::array<std::uint8_t, 20> resumen = sha1(texto);
    return base64(resumen.data(), resumen.size());
}

std::string respuestaCanal(std::string_view clave) {
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           aceptacionWebSocket(clave) + "\r\n\r\n";
}

std::string tramaTexto(std::string_view utf8) {
    std::string t = cabeceraTrama(0x81, utf8.size());
    t += utf8;
    return t;
}

std::string tramaPing() { return cabeceraTrama(0x89, 0); }

std::string tramaPong(std::string_view datos) {
    // A control frame may carry at most 125 bytes, which also keeps its length in the single-byte
    // form.
    datos = datos.substr(0, 125);
    std::string t = cabeceraTrama(0x8A, datos.size());
    t += datos;
    return t;
}

std::string tramaCierre(std::uint16_t codigo) {
    if (codigo == 0) return cabeceraTrama(0x88, 0);
    std::string t = cabeceraTrama(0x88, 2);
    // High byte first: 1000 goes out as 0x03, 0xE8.
    t += static_cast<char>(codigo >> 8);
    t += static_cast<char>(codigo & 0xFF);
    return t;
}

// Called after each header byte and acts at two points: at two bytes it checks them and works out
// the header's length, and at the full length it reads size and mask. A return of 0 means either
// "more bytes needed" or "header complete"; enDatos_ tells which.
std::uint16_t LectorTramas::alCabecera() {
    const auto b = [this](std::size_t i) { return static_cast<std::uint8_t>(cabecera_[i]); };
    if (cabecera_.size() == 2) {
        // What the first two bytes tell is checked at once: an unmasked
        // frame closes the channel before its data arrives.
        fin_ = (b(0) & 0x80) != 0;
        opcode_ = b(0) & 0x0F;
        const bool control = (opcode_ & 0x08) != 0;
        const std::uint8_t largo7 = b(1) & 0x7F;
        if ((b(0) & 0x70) != 0) return fallar(cierreProtocolo);  // no extension was agreed
        if (opcode_ > 2 && opcode_ != 8 && opcode_ != 9 && opcode_ != 10) return fallar(cierreProtocolo);
        if ((b(1) & 0x80) == 0) return fallar(cierreProtocolo);  // every frame of a client is masked
        if (control && (!fin_ || largo7 > 125)) return fallar(cierreProtocolo);
        if (opcode_ == 0 && !enMensaje_) return fallar(cierreProtocolo);  // nothing to continue
        if ((opcode_ == 1 || opcode_ == 2) && enMensaje_) return fallar(cierreProtocolo);  // the last one not ended
        // Two fixed bytes, the extended length and the four mask bytes: 6, 8 or 14 in all.
        largoCabecera_ = 2 + (largo7 == 126 ? 2u : largo7 == 127 ? 8u : 0u) + 4;
        return 0;
    }
    if (cabecera_.size() < largoCabecera_) return 0;
    const std::uint8_t largo7 = b(1) & 0x7F;
    const std::size_t bytesLargo = largoCabecera_ - 6;
    largo_ = largo7;
    if (bytesLargo > 0) {
        largo_ = 0;
        for (std::size_t i = 0; i < bytesLargo; ++i) largo_ = (largo_ << 8) | b(2 + i);
        if ((largo_ >> 63) != 0) return fallar(cierreProtocolo);
    }
    for (std::size_t i = 0; i < 4; ++i) mascara_[i] = b(2 + bytesLargo + i);
    // Both limits are tested before any data is stored. The second adds the fragments already
    // held: with a limit of 1024, a continuation of 30 bytes after 1000 fails. Control frames skip
    // it, as they are not part of the message.
    if (largo_ > maximo_) return fallar(cierreGrande);
    if ((opcode_ & 0x08) == 0 && mensaje_.size() + largo_ > maximo_) return fallar(cierreGrande);
    enDatos_ = true;
    datos_.clear();
    return 0;
}

// Runs once a frame's data is whole. The header state is reset first, so the next byte starts a
// new header, while opcode_, fin_ and datos_ still describe this frame. Control frames return
// before mensaje_ is touched, so a ping between two fragments does not disturb the message.
std::uint16_t LectorTramas::alTrama(std::vector<Suceso>& sucesos) {
    enDatos_ = false;
    cabecera_.clear();
    largoCabecera_ = 2;
    Suceso s;
    switch (opcode_) {
        case 9:
            s.tipo = Suceso::Tipo::ping;
            s.datos = datos_;
            sucesos.push_back(std::move(s));
            return 0;
        case 10:
            s.tipo = Suceso::Tipo::pong;
            sucesos.push_back(std::move(s));
            return 0;
        case 8: {
            s.tipo = Suceso::Tipo::cierre;
            // A close body is either empty or starts with a two-byte code, so a single byte is an
            // error. The failures here return before the event is appended.
            if (datos_.size() == 1) return fallar(cierreProtocolo);
            if (datos_.size() >= 2) {
                s.codigo = static_cast<std::uint16_t>((static_cast<unsigned char>(datos_[0]) << 8) |
                                                      static_cast<unsigned char>(datos_[1]));
                if (!codigoDeCierreValido(s.codigo)) return fallar(cierreProtocolo);
                if (!esUtf8(std::string_view(datos_).substr(2))) return fallar(cierreDatosMalos);
            }
            cerrado_ = true;
            sucesos.push_back(std::move(s));
            return 0;
        }
        default: break;
    }
    // A continuation (opcode 0) skips this and keeps the type and text of the message it extends.
    if (opcode_ != 0) {
        enMensaje_ = true;
        mensajeTexto_ = opcode_ == 1;
        mensaje_.clear();
    }
    mensaje_ += datos_;
    if (!fin_) return 0;
    enMensaje_ = false;
    // Checked only on the whole message, because a character may be split between fragments.
    if (mensajeTexto_ && !esUtf8(mensaje_)) return fallar(cierreDatosMalos);
    // Needed before the next message: alCabecera adds mensaje_.size() to a new frame's length
    // before that frame's own clear is reached.
    mensaje_.clear();
    s.tipo = Suceso::Tipo::mensaje;
    sucesos.push_back(std::move(s));
    return 0;
}

// All progress lives in the members, so a call may end anywhere in a frame. Events completed
// before a failure stay in `sucesos`, and later calls return the same code.
std::uint16_t LectorTramas::leer(std::string_view bytes, std::vector<Suceso>& sucesos) {
    std::size_t i = 0;
    while (i < bytes.size() && fallo_ == 0 && !cerrado_) {
        if (!enDatos_) {
            cabecera_ += bytes[i++];
            if (alCabecera() != 0) break;
            // An empty frame falls through to alTrama at once, since no data byte will come to
            // complete it.
            if (!enDatos_ || largo_ > 0) continue;
        } else {
            const std::size_t toma =
                std::min<std::size_t>(bytes.size() - i, static_cast<std::size_t>(largo_ - datos_.size()));
            // The mask index follows the position in the frame, not in this call: if five bytes
            // came earlier, the next uses mascara_[1].
            for (std::size_t k = 0; k < toma; ++k)
                datos_ += static_cast<char>(static_cast<std::uint8_t>(bytes[i + k]) ^ mascara_[datos_.size() % 4]);
            i += toma;
            if (datos_.size() < largo_) continue;
        }
        if (alTrama(sucesos) != 0) break;
    }
    return fallo_;
}

}  // namespace quelvard::red
