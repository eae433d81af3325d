#pragma once
// The live channel of the players' view: a WebSocket (RFC 6455) the console
// speaks itself, so that every byte a phone sends on it is read here, by
// rules a test can hold it to. The console only ever sends: the cards as
// text messages and pings; a phone sends the answers to pings, and nothing
// else the page would need. What a phone may send is read within a size
// limit, and anything the protocol does not allow closes the channel with
// the code it asks for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::red {

// ---- The opening handshake ----

// A Sec-WebSocket-Key: 16 bytes in base64, so 22 characters of the base64
// alphabet and "==".
bool claveWebSocketValida(std::string_view clave) noexcept;
// Sec-WebSocket-Accept for `clave`: base64 of the SHA-1 of the key and the
// protocol's fixed GUID.
std::string aceptacionWebSocket(std::string_view clave);
// The whole "101 Switching Protocols" answer to a valid opening.
std::string respuestaCanal(std::string_view clave);

// ---- What the console sends (a server never masks its frames) ----

// One unfragmented text message.
std::string tramaTexto(std::string_view utf8);
// A ping with no data; a live page answers each with a pong.
std::string tramaPing();
// The answer to a phone's ping: the same data (at most 125 bytes, as the
// reader lets through).
std::string tramaPong(std::string_view datos);
// A close frame with `codigo` and no reason; 0 for a close frame with no
// code (the answer to a phone's close that gave none).
std::string tramaCierre(std::uint16_t codigo);

// Close codes the console uses.
inline constexpr std::uint16_t cierreNormal = 1000;
inline constexpr std::uint16_t cierreProtocolo = 1002;   // a frame the protocol does not allow
inline constexpr std::uint16_t cierreDatosMalos = 1007;  // a text that is no UTF-8
inline constexpr std::uint16_t cierreGrande = 1009;      // a frame or message beyond the limit
inline constexpr std::uint16_t sinCodigo = 1005;         // a close frame that gave no code

// ---- What a phone sends ----

struct Suceso {
    enum class Tipo {
        ping,     // answer with tramaPong(datos)
        pong,     // a sign of life
        mensaje,  // a whole text or binary message, a sign of life too (its content is not kept)
        cierre,   // the phone closes: answer with tramaCierre(codigo) (0 when it sent sinCodigo) and close
    };
    Tipo tipo = Tipo::pong;
    std::string datos;                 // ping: the data to send back
    std::uint16_t codigo = sinCodigo;  // cierre: the code the phone sent
};

// Reads a phone's frames as they arrive, in pieces of any size. Each frame
// must be masked (RFC 6455 5.1: the server closes with 1002 when one is not),
// have no reserved bit set (no extension is agreed) and a known opcode;
// control frames are whole and at most 125 bytes; a continuation only
// continues a message and a new message starts only after the last one
// ended; a close frame's code is one a peer may send, and its reason and every
// text message UTF-8. Frames and messages are at most `maximo` bytes.
class LectorTramas {
public:
    explicit LectorTramas(std::size_t maximo = 1024) : maximo_(maximo) {}

    // Reads `bytes`, which follow those of the calls before, and appends to
    // `sucesos` what they complete, in order. Returns 0 while the phone keeps
    // to the protocol; otherwise the code to close the channel with (1002,
    // 1007, 1009), and from then on reads nothing more. After a close frame
    // (a cierre suceso) the rest is not read either.
    std::uint16_t leer(std::string_view bytes, std::vector<Suceso>& sucesos);

    // The code it failed with, 0 if none.
    std::uint16_t fallo() const noexcept { return fallo_; }
    // Whether the phone has sent its close frame.
    bool cerrado() const noexcept { return cerrado_; }

private:
    std::uint16_t fallar(std::uint16_t codigo) noexcept { return fallo_ = codigo; }
    std::uint16_t alCabecera();
    std::uint16_t alTrama(std::vector<Suceso>& sucesos);

    std::size_t maximo_;
    std::uint16_t fallo_ = 0;
    bool cerrado_ = false;
    // The frame being read: its header (at most 14 bytes) then its data.
    std::string cabecera_;
    std::size_t largoCabecera_ = 2;  // known once the second byte is in
    bool enDatos_ = false;
    std::uint8_t opcode_ = 0;
    bool fin_ = false;
    std::uint64_t largo_ = 0;
    std::uint8_t mascara_[4] = {};
    std::string datos_;  // unmasked
    // The message being put together from fragments.
    bool enMensaje_ = false;
    bool mensajeTexto_ = false;
    std::string mensaje_;
};

}  // namespace quelvard::red
