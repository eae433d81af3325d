// The gate's decisions on the raw bytes of a request.
#include "red/peticion.h"

#include <algorithm>

#include "red/canal.h"

namespace quelvard::red {

// Writes the high half of each byte first, so 0xA7 becomes "a7" and 0x05 keeps its zero as "05".
// Sixteen bytes therefore give exactly largoTestigo digits, and the lowercase matters because
// mismoTestigo compares byte for byte.
std::string testigoHex(const std::array<std::uint8_t, 16>& bytes) {
    static constexpr char cifras[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(largoTestigo);
    for (const std::uint8_t b : bytes) {
        texto += cifras[b >> 4];
        texto += cifras[b & 0x0F];
    }
    return texto;
}

namespace {

// RFC 9110's token characters, which a method is made of.
bool esCaracterToken(char c) noexcept {
    // The ranges are spelled out, so the answer does not hang on the locale, and a byte above 0x7F
    // matches none of them.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Folds ASCII letters only; every other byte comes back unchanged.
char minuscula(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool igualSinMayusculas(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return minuscula(x) == minuscula(y);
           });
}

// Trims spaces and tabs only and returns a view of the same bytes; a value of nothing but blanks
// becomes empty.
std::string_view sinBlancos(std::string_view s) noexcept {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether the comma-separated list `valor` names `token` (any case).
bool nombraToken(std::string_view valor, std::string_view token) noexcept {
    while (!valor.empty()) {
        // For "keep-alive, Upgrade" the comma is at 10: "keep-alive" does not match, 11 characters
        // go, and " Upgrade" is trimmed and compared. Without a comma, substr(0, npos) takes the
        // whole rest and the loop ends after it.
        const std::size_t coma = valor.find(',');
        if (igualSinMayusculas(sinBlancos(valor.substr(0, coma)), token)) return true;
        if (coma == std::string_view::npos) break;
        valor.remove_prefix(coma + 1);
    }
    return false;
}

// "METHOD SP target SP HTTP/1.x", nothing else on the line.
bool leerLineaPeticion(std::string_view linea, Cabecera& c) noexcept {
    const std::size_t primero = linea.find(' ');
    // The method must have 1 to 32 characters; a line that starts with a space has none.
    if (primero == std::string_view::npos || primero == 0 || primero > 32) return false;
    const std::string_view metodo = linea.substr(0, primero);
    if (!std::all_of(metodo.begin(), metodo.end(), esCaracterToken)) return false;
    const std::string_view resto = linea.substr(primero + 1);
    const std::size_t segundo = resto.find(' ');
    // Two spaces after the method put the second one at position 0 of the rest, which is refused
    // here as an empty target.
    if (segundo == std::string_view::npos || segundo == 0) return false;
    const std::string_view destino = resto.substr(0, segundo);
    // Visible ASCII only: no blank, control or byte above 0x7E inside the target.
    if (!std::all_of(destino.begin(), destino.end(), [](char ch) { return ch > 0x20 && ch < 0x7F; })) return false;
    const std::string_view version = resto.substr(segundo + 1);
    // An exact match on everything after the second space, so "HTTP/1.1 " with a trailing blank or
    // a fourth word fails too.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    // The fields are filled in only after every check has passed; a refused line leaves both views
    // empty.
    c.metodo = metodo;
    c.destino = destino;
    return true;
}

}  // namespace

Cabecera revisarCabecera(std::string_view bytes, std::size_t limite) noexcept {
    Cabecera c;
    // The search stops at the limit. With a limit of 100 and a blank line that ends at byte 102,
    // the head counts as too large even though its end has already arrived.
    const std::string_view zona = bytes.substr(0, std::min(bytes.size(), limite));
    const std::size_t fin = zona.find("\r\n\r\n");
    if (fin == std::string_view::npos) {
        c.estado = bytes.size() >= limite ? EstadoCabecera::demasiadoGrande : EstadoCabecera::incompleta;
        return c;
    }
    // Set before the lines are checked, so that a malformed head also reports its length, which
    // revisarPeticion hands on.
    c.largo = fin + 4;
    // The state is pessimistic from here on: each early return in the loop leaves it as
    // malFormada, and only running through all the lines changes it to completa.
    c.estado = EstadoCabecera::malFormada;
    // Taking fin + 2 keeps the CR LF of the last line and drops the blank line, so no header line
    // in the loop is empty.
    const std::string_view cabecera = zona.substr(0, fin + 2);  // every line with its CR LF
    std::size_t inicio = 0;
    bool primera = true;
    while (inicio < cabecera.size()) {
        const std::size_t finLinea = cabecera.find("\r\n", inicio);  // always found: the head ends with one
        const std::string_view linea = cabecera.substr(inicio, finLinea - inicio);
        inicio = finLinea + 2;
        // A bare CR or LF, a NUL or any other control byte inside a line is
        // read differently by different parsers.
        const auto control = [](char ch) { return (ch >= 0 && ch < 0x20 && ch != '\t') || ch == 0x7F; };
        if (std::any_of(linea.begin(), linea.end(), control)) return c;
        if (primera) {
            if (!leerLineaPeticion(linea, c)) return c;
            primera = false;
            continue;
        }
        // The order of the tests below matters: linea.front() is read only once a colon has been
        // found, which proves the line is not empty.
        const std::size_t dosPuntos = linea.find(':');
        // A line folded onto the one before (obsolete) or without a name: not ours to guess.
        if (dosPuntos == std::string_view::npos || dosPuntos == 0 || linea.front() == ' ' || linea.front() == '\t')
            return c;
        const std::string_view nombre = linea.substr(0, dosPuntos);
        // A blank is no token character, so "Host : x" with a space before the colon is refused as
        // well.
        if (!std::all_of(nombre.begin(), nombre.end(), esCaracterToken)) return c;
        const std::string_view valor = sinBlancos(linea.substr(dosPuntos + 1));
        // The value is compared as text: "0" alone means no body, while "00" or an empty value
        // counts as one. The flag is never cleared, so a later "Content-Length: 0" cannot undo an
        // earlier 5.
        if (igualSinMayusculas(nombre, "transfer-encoding") ||
            (igualSinMayusculas(nombre, "content-length") && valor != "0"))
            c.conCuerpo = true;
        if (igualSinMayusculas(nombre, "upgrade")) {
            // Repeated headers add up: once one of them has named "websocket", a later one naming
            // something else does not take it back.
            c.mejora = true;
            c.mejoraWebSocket = c.mejoraWebSocket || nombraToken(valor, "websocket");
        }
        if (igualSinMayusculas(nombre, "connection")) c.conexionMejora = c.conexionMejora || nombraToken(valor, "upgrade");
        if (igualSinMayusculas(nombre, "sec-websocket-key")) {
            // A repeated key overwrites the earlier one, but the count gives it away:
            // revisarPeticion accepts exactly one.
            ++c.clavesWebSocket;
            c.claveWebSocket = valor;
        }
        if (igualSinMayusculas(nombre, "sec-websocket-version")) c.versionWebSocket = valor;
    }
    c.estado = EstadoCabecera::completa;
    return c;
}

namespace {

// In the order of Recurso, since decidir turns the index into the enum and ruta does the reverse:
// "vista.css" at 1 is estilo. The empty name is the page itself.
constexpr std::string_view nombresRecurso[] = {"", "vista.css", "vista.js", "icono.svg", "canal"};

// Compares every byte whatever the first difference, so the time taken tells
// nothing of how much of a guessed token was right.
bool mismoTestigo(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    // Gathers the differing bits of all the pairs: 'a' (0x61) against 'c' (0x63) leaves 2, and no
    // later pair can clear it.
    unsigned diferencia = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diferencia |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diferencia == 0;
}

}  // namespace

Decision decidir(std::string_view metodo, std::string_view destino, std::string_view testigo) noexcept {
    Decision d;
    // The default verdict is prohibida, so each early return here is a 403. Without this test an
    // empty token would match any target starting with "/", and "/" alone would open the page.
    if (testigo.empty()) return d;
    // The query goes first, so "/<token>?x=1" is the page and "/<token>/vista.js?v=2" the script.
    const std::size_t interrogacion = destino.find('?');
    if (interrogacion != std::string_view::npos) destino = destino.substr(0, interrogacion);
    // The length test comes before front() and substr(): it ensures there is a first character and
    // a full token's worth of bytes to compare.
    if (destino.size() < 1 + testigo.size() || destino.front() != '/' ||
        !mismoTestigo(destino.substr(1, testigo.size()), testigo))
        return d;
    std::string_view resto = destino.substr(1 + testigo.size());
    if (!resto.empty() && resto.front() != '/') return d;  // a longer token is another token
    if (!resto.empty()) resto.remove_prefix(1);
    // The token is right from here on, so an unknown name earns a 404 and no longer a 403. One
    // slash has been removed: a doubled one leaves "/vista.css", which matches no name.
    d.veredicto = Veredicto::noEncontrada;
    for (std::size_t i = 0; i < std::size(nombresRecurso); ++i) {
        if (resto != nombresRecurso[i]) continue;
        d.recurso = static_cast<Recurso>(i);
        // Method names are case-sensitive, so "get" is answered with 405 like any other method.
        d.veredicto = metodo == "GET" ? Veredicto::servir : Veredicto::metodoNoPermitido;
        break;
    }
    return d;
}

// The inverse of decidir: the page gives "/<token>/", and each result is a target that decidir
// accepts for the same token.
std::string ruta(Recurso recurso, std::string_view testigo) {
    std::string r = "/";
    r += testigo;
    r += '/';
    r += nombresRecurso[static_cast<std::size_t>(recurso)];
    return r;
}

namespace {

// `extra` is either empty or whole header lines, each with its CR LF, because the blank line that
// ends the head follows it directly. Content-Length counts bytes, so an "ó" in the UTF-8 text
// counts as two.
std::string respuesta(std::string_view estado, std::string_view extra, std::string_view cuerpo) {
    std::string r = "HTTP/1.1 ";
    r += estado;
    r += "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: ";
    r += std::to_string(cuerpo.size());
    r += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n";
    r += extra;
    r += "\r\n";
    r += cuerpo;
    return r;
}

}  // namespace

const std::string& respuestaRechazo(Rechazo rechazo) {
    // Indexed by the value of Rechazo, so the entries must stay in the enum's order; the two 503
    // replies differ only in their text. Built once on the first call, after which callers get
    // references to the same strings.
    static const std::array<std::string, 8> respuestas = {
        respuesta("400 Bad Request", "", "Petición no válida.\n"),
        respuesta("403 Forbidden", "",
                  "Esta dirección no es la de la vista de jugadores: escanea otra vez el código que muestra la "
                  "consola.\n"),
        respuesta("404 Not Found", "", "Aquí no hay nada: abre la dirección que muestra la consola.\n"),
        respuesta("405 Method Not Allowed", "Allow: GET\r\n", "La vista de jugadores solo se puede leer.\n"),
        respuesta("431 Request Header Fields Too Large", "", "Petición demasiado grande.\n"),
        respuesta("503 Service Unavailable", "Retry-After: 10\r\n",
                  "Hay demasiados aparatos conectados a la vista de jugadores: espera a que otro cierre la "
                  "página.\n"),
        respuesta("426 Upgrade Required", "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n",
                  "Este es el canal de la vista: ábrelo como WebSocket.\n"),
        respuesta("503 Service Unavailable", "Retry-After: 10\r\n",
                  "Este aparato ya tiene abiertas demasiadas conexiones con la vista de jugadores: cierra las "
                  "otras pestañas de la vista y vuelve a cargar la página.\n"),
    };
    return respuestas[static_cast<std::size_t>(rechazo)];
}

std::string respuestaRecurso(Recurso recurso, std::string_view cuerpo) {
    // In the order of Recurso, one entry per value, so that the index below stays inside the
    // array.
    static constexpr std::string_view tipos[] = {"text/html; charset=utf-8", "text/css; charset=utf-8",
                                                 "text/javascript; charset=utf-8", "image/svg+xml",
                                                 "text/plain; charset=utf-8"};
    std::string r = "HTTP/1.1 200 OK\r\nContent-Type: ";
    r += tipos[static_cast<std::size_t>(recurso)];
    r += "\r\nContent-Length: ";
    r += std::to_string(cuerpo.size());
    r += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
         // The token is in the address: no page it links to may learn it.
         "Referrer-Policy: no-referrer\r\n"
         "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
         "connect-src 'self' ws: wss:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n"
         "Connection: close\r\n\r\n";
    r += cuerpo;
    return r;
}

Puerta revisarPeticion(std::string_view bytes, std::size_t limite, std::string_view testigo) noexcept {
    Puerta p;
    const Cabecera c = revisarCabecera(bytes, limite);
    // Returns a copy of p as it stands, so p.largo has to be set before this is called for the
    // length to reach the caller.
    const auto rechazar = [&p](Rechazo r) {
        p.paso = Paso::rechazar;
        p.rechazo = r;
        return p;
    };
    switch (c.estado) {
        // p still holds its defaults, which mean esperar. Nothing is remembered between calls: the
        // next one must pass all the bytes from the start again.
        case EstadoCabecera::incompleta: return p;
        case EstadoCabecera::demasiadoGrande: return rechazar(Rechazo::cabeceraGrande);
        case EstadoCabecera::malFormada: p.largo = c.largo; return rechazar(Rechazo::malFormada);
        case EstadoCabecera::completa: break;
    }
    p.largo = c.largo;
    // No request of the page has a body.
    if (c.conCuerpo) return rechazar(Rechazo::malFormada);
    const Decision d = decidir(c.metodo, c.destino, testigo);
    // The token is judged before any upgrade header, so a client without it gets the same 403
    // whatever protocol it asks for.
    if (d.veredicto != Veredicto::servir) return rechazar(rechazoDe(d.veredicto));
    if (d.recurso != Recurso::canal) {
        // Another protocol is spoken on the channel only.
        if (c.mejora) return rechazar(Rechazo::noEncontrada);
        p.paso = Paso::servir;
        p.recurso = d.recurso;
        return p;
    }
    // Tested before the details of the opening, so a plain GET of the channel gets the 426 that
    // names the protocol, not a bare 400.
    if (!c.mejoraWebSocket || c.versionWebSocket != "13") return rechazar(Rechazo::mejoraRequerida);
    if (!c.conexionMejora || c.clavesWebSocket != 1 || !claveWebSocketValida(c.claveWebSocket) ||
        bytes.size() > c.largo)
        return rechazar(Rechazo::malFormada);
    p.paso = Paso::abrirCanal;
    p.recurso = Recurso::canal;
    p.clave = c.claveWebSocket;
    return p;
}

Rechazo rechazoDe(Veredicto veredicto) noexcept {
    switch (veredicto) {
        case Veredicto::prohibida: return Rechazo::prohibida;
        case Veredicto::noEncontrada: return Rechazo::noEncontrada;
        case Veredicto::metodoNoPermitido: return Rechazo::metodoNoPermitido;
        case Veredicto::servir: break;
    }
    // Only servir ends up here, which is no refusal; revisarPeticion never passes it.
    return Rechazo::malFormada;
}

}  // namespace quelvard::red
