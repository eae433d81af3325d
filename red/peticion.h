#pragma once
// The gate of the players' view on the network: what a connection has sent so
// far, and what the console answers to it, decided on the raw bytes before
// Qt's HTTP server parses any of them. Only a GET of the page, its assets or
// the live channel, under the address's secret token, gets through; every
// other answer is one of the fixed replies below, and none of it reads a file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelvard::red {

// The secret part of the address: 128 bits as 32 lowercase hexadecimal digits.
inline constexpr std::size_t largoTestigo = 32;
std::string testigoHex(const std::array<std::uint8_t, 16>& bytes);

enum class EstadoCabecera {
    incompleta,       // no blank line yet, and fewer bytes than the limit
    completa,         // request line and headers, up to and with the blank line
    demasiadoGrande,  // the limit reached without the blank line
    malFormada,       // a complete head whose request line is not "METHOD target HTTP/1.x"
};

struct Cabecera {
    EstadoCabecera estado = EstadoCabecera::incompleta;
    // Views into the bytes given (valid while they are), when complete.
    std::string_view metodo;
    std::string_view destino;
    std::size_t largo = 0;  // bytes of the head, blank line included
    // A header announces a body (Content-Length other than 0, or
    // Transfer-Encoding): no request of the page has one.
    bool conCuerpo = false;
    // An "Upgrade" header: the client asks for another protocol (a WebSocket),
    // which only the channel speaks.
    bool mejora = false;
    // The opening of a WebSocket: "Upgrade" naming "websocket", "Connection"
    // naming "upgrade" (each a comma-separated list, any case), and the
    // values of Sec-WebSocket-Key (how many times it came) and
    // Sec-WebSocket-Version, blanks around them left out.
    bool mejoraWebSocket = false;
    bool conexionMejora = false;
    std::string_view claveWebSocket;
    int clavesWebSocket = 0;
    std::string_view versionWebSocket;
};

// Looks at the first bytes of a connection. `limite` bounds the head, blank
// line included: a head is complete only within it. Lines end with CR LF.
Cabecera revisarCabecera(std::string_view bytes, std::size_t limite) noexcept;

enum class Recurso { pagina, estilo, guion, icono, canal };

enum class Veredicto {
    servir,             // Qt's server takes the request
    prohibida,          // 403: not under the token
    noEncontrada,       // 404: under the token, no such resource
    metodoNoPermitido,  // 405: a resource, but not GET (HEAD included)
};

struct Decision {
    Veredicto veredicto = Veredicto::prohibida;
    Recurso recurso = Recurso::pagina;  // when servir or metodoNoPermitido
};

// `destino` is the request target as sent (a query after "?" is ignored);
// `testigo` the token of this opening of the window. The page is
// "/<token>/" (and "/<token>"), its assets "/<token>/vista.css",
// "/<token>/vista.js", "/<token>/icono.svg", the channel "/<token>/canal".
// Nothing is decoded: "%2e%2e", "..", a doubled slash are simply not one of them.
Decision decidir(std::string_view metodo, std::string_view destino, std::string_view testigo) noexcept;

// Where a resource lies under the token.
std::string ruta(Recurso recurso, std::string_view testigo);

// The replies the gate writes itself and then closes the connection.
enum class Rechazo {
    malFormada,         // 400
    prohibida,          // 403
    noEncontrada,       // 404
    metodoNoPermitido,  // 405, with "Allow: GET"
    cabeceraGrande,     // 431
    ocupado,            // 503, with "Retry-After": every place is taken
    mejoraRequerida,    // 426: the channel asked for without a WebSocket of version 13
    ocupadoAparato,     // 503, with "Retry-After": this address holds as many connections as one may
};
// A whole HTTP/1.1 response: status line, headers (plain Spanish text,
// "Connection: close", no caching) and body.
const std::string& respuestaRechazo(Rechazo rechazo);
// The reply for a complete head's verdict, or for an unusable head.
Rechazo rechazoDe(Veredicto veredicto) noexcept;

// The whole 200 response to a resource other than the channel: its type,
// "Content-Length", no caching, "nosniff", no referrer, a content security
// policy that allows nothing but the page's own files and its channel, and
// "Connection: close"; then `cuerpo`.
std::string respuestaRecurso(Recurso recurso, std::string_view cuerpo);

// What the gate does with what a connection has sent so far.
enum class Paso {
    esperar,     // no whole head yet
    rechazar,    // write respuestaRechazo(rechazo) and close
    servir,      // write respuestaRecurso(recurso, ...) and close
    abrirCanal,  // write respuestaCanal(clave) (red/canal.h) and read the phone's frames
};
struct Puerta {
    Paso paso = Paso::esperar;
    Rechazo rechazo = Rechazo::malFormada;  // rechazar
    Recurso recurso = Recurso::pagina;      // servir
    std::string_view clave;                 // abrirCanal: Sec-WebSocket-Key, a view into the bytes given
    std::size_t largo = 0;                  // bytes of the head, once it is whole
};

// The gate's whole verdict on the first bytes of a connection (`limite` and
// `testigo` as for revisarCabecera and decidir). One request per connection:
// only the first head is read, and whatever follows it (a request sent
// before the answer to this one, pipelined) is never answered. A head with a
// body is refused (400); so is "Upgrade" on anything but the channel (404),
// and the channel unless it is a proper WebSocket opening (426 without
// "Upgrade: websocket" or with another version than 13; 400 without
// "Connection: upgrade", without exactly one valid key, or with bytes after
// the head, since a client waits for the answer before it sends a frame).
Puerta revisarPeticion(std::string_view bytes, std::size_t limite, std::string_view testigo) noexcept;

}  // namespace quelvard::red
