// The gate of the players' view on the network, on raw bytes.
#include "red/peticion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelvard::red {
namespace {

// Lowercase hexadecimal, 32 digits, as testigoHex writes it; the cases below that change its case
// or length depend on that form.
const std::string testigo = "0123456789abcdef0123456789abcdef";

TEST(Testigo, DieciseisBytesEnTreintaYDosCifras) {
    std::array<std::uint8_t, 16> bytes{};
    // i * 17 runs 0x00, 0x11 up to 0xff: it still fits a byte at i = 15 (255) and gives each byte
    // a pair of equal digits to find in the text.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 17);
    EXPECT_EQ(testigoHex(bytes), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(testigoHex({}).size(), largoTestigo);
}

TEST(Cabecera, CompletaIncompletaYGrande) {
    const std::string peticion = "GET /" + testigo + "/ HTTP/1.1\r\nHost: 192.168.1.20:8622\r\n\r\n";
    Cabecera c = revisarCabecera(peticion, 8192);
    ASSERT_EQ(c.estado, EstadoCabecera::completa);
    EXPECT_EQ(c.metodo, "GET");
    EXPECT_EQ(c.destino, "/" + testigo + "/");
    // `largo` counts through the blank line, so it is the offset where whatever follows the head
    // begins.
    EXPECT_EQ(c.largo, peticion.size());
    EXPECT_FALSE(c.conCuerpo);
    // Pipelined bytes after the head are not part of it.
    EXPECT_EQ(revisarCabecera(peticion + "GET / HTTP/1.1\r\n", 8192).largo, peticion.size());
    // Every cut short of the blank line waits for more.
    for (std::size_t n = 0; n < peticion.size(); ++n)
        EXPECT_EQ(revisarCabecera(peticion.substr(0, n), 8192).estado, EstadoCabecera::incompleta) << n;
    // The limit holds the blank line too: one byte short and it is too large.
    EXPECT_EQ(revisarCabecera(peticion, peticion.size()).estado, EstadoCabecera::completa);
    EXPECT_EQ(revisarCabecera(peticion, peticion.size() - 1).estado, EstadoCabecera::demasiadoGrande);
    // 10028 bytes in all, well past the limit: a finished head is refused for its size too, and
    // then the same head cut short shows where waiting ends.
    const std::string enorme = "GET / HTTP/1.1\r\nCookie: " + std::string(10000, 'x') + "\r\n\r\n";
    EXPECT_EQ(revisarCabecera(enorme, 8192).estado, EstadoCabecera::demasiadoGrande);
    // 8191 bytes leave room for one more, so it waits; at 8192 with no blank line none can fit,
    // and it is refused without reading on.
    EXPECT_EQ(revisarCabecera(enorme.substr(0, 8191), 8192).estado, EstadoCabecera::incompleta);
    EXPECT_EQ(revisarCabecera(enorme.substr(0, 8192), 8192).estado, EstadoCabecera::demasiadoGrande);
}

TEST(Cabecera, LineasQueNoSonUnaPeticion) {
    // Each of these does reach a blank line, so it can be judged and is not left waiting. They
    // miss a part of the request line or have one too many, put blanks or control characters where
    // none may be, fold a header, or use a lone CR or LF. The one with a NUL is built with a
    // length, as the literal would otherwise end at that byte.
    const std::vector<std::string> malas = {
        "\r\n\r\n",
        "GET\r\n\r\n",
        "GET /\r\n\r\n",
        "GET / HTTP/2\r\n\r\n",
        "GET / HTTP/1.1 extra\r\n\r\n",
        "GET  / HTTP/1.1\r\n\r\n",
        " GET / HTTP/1.1\r\n\r\n",
        "G(T / HTTP/1.1\r\n\r\n",
        "GET /a\x01 HTTP/1.1\r\n\r\n",
        "GET /\xc3\xa1 HTTP/1.1\r\n\r\n",
        "GET / HTTP/1.1\r\nHost\r\n\r\n",
        "GET / HTTP/1.1\r\n: vacio\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: a\r\n plegada\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n",
        "GET / HTTP/1.1\nHost: a\r\n\r\n",
        "GET / HTTP/1.1\r\nNo mbre: a\r\n\r\n",
        std::string("GET / HTTP/1.1\r\nHost: a\0b\r\n\r\n", 30),
        "GET / HTTP/1.1\r\nHost: a\x7f\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: a\x1b[0m\r\n\r\n",
    };
    for (const std::string& m : malas) {
        const Cabecera c = revisarCabecera(m, 8192);
        EXPECT_EQ(c.estado, EstadoCabecera::malFormada) << m;
        // Even a malformed head has its length: for the bare blank line of the first case it is 0
        // + 4.
        EXPECT_EQ(c.largo, m.find("\r\n\r\n") + 4) << m;
    }
    // A head with bare line feeds only never completes: it waits until the limit or the time runs out.
    EXPECT_EQ(revisarCabecera("GET / HTTP/1.1\n\n", 8192).estado, EstadoCabecera::incompleta);
}

TEST(Cabecera, UnCuerpoAnunciado) {
    struct Caso {
        const char* cabecera;
        bool cuerpo;
    };
    // The value is compared as text once its blanks are gone, not as a number: "0" means no body,
    // "00" counts as one. Transfer-Encoding announces a body even as "identity", and names must
    // match whole, in upper or lower case.
    const Caso casos[] = {
        {"Content-Length: 0", false},     {"content-length:   0  ", false}, {"Content-Length: 10", true},
        {"CONTENT-LENGTH: 00", true},     {"Transfer-Encoding: chunked", true},
        {"transfer-encoding: identity", true}, {"Content-Lengthy: 5", false}, {"X-Content-Length: 5", false},
    };
    for (const Caso& caso : casos) {
        const std::string p = std::string("GET / HTTP/1.1\r\nHost: a\r\n") + caso.cabecera + "\r\n\r\n";
        const Cabecera c = revisarCabecera(p, 8192);
        ASSERT_EQ(c.estado, EstadoCabecera::completa) << caso.cabecera;
        EXPECT_EQ(c.conCuerpo, caso.cuerpo) << caso.cabecera;
    }
}

TEST(Cabecera, UnaMejoraPedida) {
    struct Caso {
        const char* cabecera;
        bool mejora;
    };
    // `mejora` goes by the header's name: an empty value or h2c sets it, while the word in a
    // Connection header does not. Whether a WebSocket is asked for is told apart in
    // `mejoraWebSocket`.
    const Caso casos[] = {{"Upgrade: websocket", true}, {"upgrade:h2c", true}, {"UPGRADE: ", true},
                          {"Connection: Upgrade", false}, {"X-Upgrade: websocket", false}};
    for (const Caso& caso : casos) {
        const std::string p = std::string("GET / HTTP/1.1\r\nHost: a\r\n") + caso.cabecera + "\r\n\r\n";
        const Cabecera c = revisarCabecera(p, 8192);
        ASSERT_EQ(c.estado, EstadoCabecera::completa) << caso.cabecera;
        EXPECT_EQ(c.mejora, caso.mejora) << caso.cabecera;
    }
}

TEST(Cabecera, LaAperturaDeUnWebSocket) {
    struct Caso {
        std::string cabeceras;
        bool mejoraWebSocket, conexionMejora;
        std::string clave;
        int claves;
        std::string version;
    };
    // Lists are split into whole words, so "websockets" and "upgraded" do not count, and repeated
    // lines add up: h2c in one and websocket in the next is enough. Of two keys the last is kept
    // and the count says 2, which lets the gate refuse them. The parser judges neither key nor
    // version: "abc" and "8" come through as sent.
    const Caso casos[] = {
        {"Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
         "Sec-WebSocket-Version: 13\r\n",
         true, true, "dGhlIHNhbXBsZSBub25jZQ==", 1, "13"},
        // Lists in any case, blanks around; Firefox sends "keep-alive, Upgrade".
        {"upgrade: WebSocket\r\nconnection: keep-alive, Upgrade\r\nsec-websocket-key:  abc  \r\n"
         "SEC-WEBSOCKET-VERSION:8\r\n",
         true, true, "abc", 1, "8"},
        {"Upgrade: h2c, websocket\r\nConnection: close,upgrade\r\n", true, true, "", 0, ""},
        {"Upgrade: websockets\r\nConnection: upgraded\r\n", false, false, "", 0, ""},
        {"Upgrade: h2c\r\nUpgrade: websocket\r\nConnection: close\r\nConnection: Upgrade\r\n", true, true, "", 0, ""},
        {"Sec-WebSocket-Key: uno\r\nSec-WebSocket-Key: dos\r\n", false, false, "dos", 2, ""},
        {"X-Upgrade: websocket\r\nX-Connection: upgrade\r\n", false, false, "", 0, ""},
    };
    for (const Caso& caso : casos) {
        const std::string p = "GET / HTTP/1.1\r\nHost: a\r\n" + caso.cabeceras + "\r\n";
        const Cabecera c = revisarCabecera(p, 8192);
        ASSERT_EQ(c.estado, EstadoCabecera::completa) << caso.cabeceras;
        EXPECT_EQ(c.mejoraWebSocket, caso.mejoraWebSocket) << caso.cabeceras;
        EXPECT_EQ(c.conexionMejora, caso.conexionMejora) << caso.cabeceras;
        EXPECT_EQ(c.claveWebSocket, caso.clave) << caso.cabeceras;
        EXPECT_EQ(c.clavesWebSocket, caso.claves) << caso.cabeceras;
        EXPECT_EQ(c.versionWebSocket, caso.version) << caso.cabeceras;
    }
}

TEST(Decidir, SoloGetDeLoQueHayBajoElTestigo) {
    const std::string t = "/" + testigo;
    struct Caso {
        std::string metodo, destino;
        Veredicto veredicto;
        Recurso recurso;
    };
    // The token weighs first, then the path, then the method. So POST on "/" is prohibida, POST on
    // an unknown path under the token is noEncontrada, and metodoNoPermitido is kept for things
    // that exist. The token has to be the whole first segment: one digit less or more is
    // prohibida. A query is left aside, and percent escapes are not decoded, so
    // "/%2E%2E%2Fvista.js" is just an unknown name.
    const Caso casos[] = {
        {"GET", t + "/", Veredicto::servir, Recurso::pagina},
        {"GET", t, Veredicto::servir, Recurso::pagina},
        {"GET", t + "/?v=2", Veredicto::servir, Recurso::pagina},
        {"GET", t + "/vista.css", Veredicto::servir, Recurso::estilo},
        {"GET", t + "/vista.js", Veredicto::servir, Recurso::guion},
        {"GET", t + "/icono.svg", Veredicto::servir, Recurso::icono},
        {"GET", t + "/canal", Veredicto::servir, Recurso::canal},
        // Methods other than GET, on something that is there.
        {"HEAD", t + "/", Veredicto::metodoNoPermitido, Recurso::pagina},
        {"POST", t + "/canal", Veredicto::metodoNoPermitido, Recurso::canal},
        {"PUT", t + "/vista.js", Veredicto::metodoNoPermitido, Recurso::guion},
        {"DELETE", t + "/", Veredicto::metodoNoPermitido, Recurso::pagina},
        {"OPTIONS", t + "/", Veredicto::metodoNoPermitido, Recurso::pagina},
        {"get", t + "/", Veredicto::metodoNoPermitido, Recurso::pagina},
        // Under the token, nothing else: no file is ever looked up.
        {"GET", t + "/index.html", Veredicto::noEncontrada, Recurso::pagina},
        {"GET", t + "/../" + testigo + "/", Veredicto::noEncontrada, Recurso::pagina},
        {"GET", t + "/%2e%2e/etc/passwd", Veredicto::noEncontrada, Recurso::pagina},
        {"GET", t + "/%2E%2E%2Fvista.js", Veredicto::noEncontrada, Recurso::pagina},
        {"GET", t + "//vista.css", Veredicto::noEncontrada, Recurso::pagina},
        {"GET", t + "/vista.css/", Veredicto::noEncontrada, Recurso::pagina},
        {"GET", t + "/VISTA.CSS", Veredicto::noEncontrada, Recurso::pagina},
        {"POST", t + "/nada", Veredicto::noEncontrada, Recurso::pagina},
        // Without the token, or another one.
        {"GET", "/", Veredicto::prohibida, Recurso::pagina},
        {"GET", "/favicon.ico", Veredicto::prohibida, Recurso::pagina},
        {"GET", "/../../etc/passwd", Veredicto::prohibida, Recurso::pagina},
        {"GET", "/%2e%2e/%2e%2e/etc/passwd", Veredicto::prohibida, Recurso::pagina},
        {"GET", std::string("/").append(testigo, 0, 31).append("/"), Veredicto::prohibida, Recurso::pagina},
        {"GET", t + "0/", Veredicto::prohibida, Recurso::pagina},
        {"GET", "/" + std::string(32, '0') + "/", Veredicto::prohibida, Recurso::pagina},
        {"GET", "/0123456789ABCDEF0123456789ABCDEF/", Veredicto::prohibida, Recurso::pagina},
        {"GET", "http://192.168.1.20" + t + "/", Veredicto::prohibida, Recurso::pagina},
        {"GET", "*", Veredicto::prohibida, Recurso::pagina},
        {"GET", "", Veredicto::prohibida, Recurso::pagina},
        {"POST", "/", Veredicto::prohibida, Recurso::pagina},
        {"GET", "/?" + testigo, Veredicto::prohibida, Recurso::pagina},
    };
    for (const Caso& c : casos) {
        const Decision d = decidir(c.metodo, c.destino, testigo);
        EXPECT_EQ(d.veredicto, c.veredicto) << c.metodo << ' ' << c.destino;
        // For the other verdicts the resource is not compared; the `pagina` in their rows is a
        // filler.
        if (d.veredicto == Veredicto::servir || d.veredicto == Veredicto::metodoNoPermitido) {
            EXPECT_EQ(d.recurso, c.recurso) << c.metodo << ' ' << c.destino;
        }
    }
    // No token (a server not started) lets nothing through.
    EXPECT_EQ(decidir("GET", "//", "").veredicto, Veredicto::prohibida);
}

TEST(Decidir, LasRutasDeCadaRecursoSeSirven) {
    // `ruta` and `decidir` have to agree on the names, one writing the paths that the other
    // accepts. The list is written out by hand, so a new Recurso is covered once it is added here.
    for (const Recurso r : {Recurso::pagina, Recurso::estilo, Recurso::guion, Recurso::icono, Recurso::canal}) {
        const Decision d = decidir("GET", ruta(r, testigo), testigo);
        EXPECT_EQ(d.veredicto, Veredicto::servir);
        EXPECT_EQ(d.recurso, r);
    }
    EXPECT_EQ(ruta(Recurso::canal, testigo), "/" + testigo + "/canal");
}

// The gate's whole verdict: one request a connection, the channel only as a
// proper WebSocket opening.
TEST(Puerta, UnaPeticionPorConexionYElCanalComoWebSocket) {
    const std::string t = "/" + testigo;
    // A complete opening, ending in its own CRLF, so one more header can be appended to it, as the
    // case with two keys does.
    const std::string ws = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                           "Sec-WebSocket-Version: 13\r\n";
    // `extra` holds whole header lines, each with its CRLF; the CRLF put after it makes the blank
    // line. With no extra, that CRLF directly follows the Host line.
    const auto get = [](const std::string& ruta, const std::string& extra = "", const std::string& metodo = "GET") {
        return metodo + " " + ruta + " HTTP/1.1\r\nHost: 192.168.1.20:8622\r\n" + extra + "\r\n";
    };
    struct Caso {
        std::string que;
        std::string bytes;
        Paso paso;
        // Defaults for the rows that stop early; `{}` in a row passes over `rechazo` to reach
        // `recurso`. Both are compared just for the steps that use them.
        Rechazo rechazo = Rechazo::malFormada;
        Recurso recurso = Recurso::pagina;
    };
    // The cut at 20 falls inside the token and the one at 100 a byte into "Connection", after a
    // valid path and Upgrade: neither gets a verdict before the blank line. On the channel, a
    // missing or different upgrade or another version gives mejoraRequerida, while a missing
    // Connection or a wrong key gives malFormada. Bytes behind a request do not matter to a
    // resource but refuse a channel.
    const Caso casos[] = {
        {"a medias", get(t + "/").substr(0, 20), Paso::esperar},
        {"la página", get(t + "/"), Paso::servir, {}, Recurso::pagina},
        {"el guion", get(t + "/vista.js"), Paso::servir, {}, Recurso::guion},
        // A second request behind the first: the first is answered, the second never read.
        {"dos seguidas", get(t + "/vista.css") + get(t + "/vista.js"), Paso::servir, {}, Recurso::estilo},
        {"una sin testigo detrás", get(t + "/") + get("/"), Paso::servir, {}, Recurso::pagina},
        {"un POST con cuerpo detrás", get(t + "/") + get(t + "/", "Content-Length: 5\r\n", "POST") + "hola!",
         Paso::servir, {}, Recurso::pagina},
        {"sin testigo, otra detrás", get("/") + get(t + "/"), Paso::rechazar, Rechazo::prohibida},
        {"con cuerpo", get(t + "/", "Content-Length: 3\r\n") + "abc", Paso::rechazar, Rechazo::malFormada},
        {"otro método", get(t + "/", "", "HEAD"), Paso::rechazar, Rechazo::metodoNoPermitido},
        {"fuera del testigo", get("/favicon.ico"), Paso::rechazar, Rechazo::prohibida},
        {"nada bajo el testigo", get(t + "/x"), Paso::rechazar, Rechazo::noEncontrada},
        {"mala", "GET / HTTP/2\r\n\r\n", Paso::rechazar, Rechazo::malFormada},
        {"demasiado grande", "GET / HTTP/1.1\r\nCookie: " + std::string(9000, 'x'), Paso::rechazar,
         Rechazo::cabeceraGrande},
        // The channel.
        {"el canal", get(t + "/canal", ws), Paso::abrirCanal, {}, Recurso::canal},
        {"el canal sin mejora", get(t + "/canal"), Paso::rechazar, Rechazo::mejoraRequerida},
        {"el canal con otra mejora", get(t + "/canal", "Upgrade: h2c\r\nConnection: Upgrade\r\n"), Paso::rechazar,
         Rechazo::mejoraRequerida},
        {"el canal en otra versión",
         get(t + "/canal", "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                           "Sec-WebSocket-Version: 8\r\n"),
         Paso::rechazar, Rechazo::mejoraRequerida},
        {"el canal sin Connection",
         get(t + "/canal", "Upgrade: websocket\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"),
         Paso::rechazar, Rechazo::malFormada},
        {"el canal sin clave", get(t + "/canal", "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"),
         Paso::rechazar, Rechazo::malFormada},
        {"el canal con una clave corta",
         get(t + "/canal", "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: abc=\r\nSec-WebSocket-Version: 13\r\n"),
         Paso::rechazar, Rechazo::malFormada},
        {"el canal con dos claves", get(t + "/canal", ws + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"),
         Paso::rechazar, Rechazo::malFormada},
        // A client waits for the answer before it sends a frame: bytes behind the opening are no phone's.
        {"el canal con algo detrás", get(t + "/canal", ws) + "\x81\x80", Paso::rechazar, Rechazo::malFormada},
        {"el canal a medias", get(t + "/canal", ws).substr(0, 100), Paso::esperar},
        {"otro recurso como WebSocket", get(t + "/vista.js", ws), Paso::rechazar, Rechazo::noEncontrada},
        {"el canal sin testigo", get("/canal", ws), Paso::rechazar, Rechazo::prohibida},
    };
    for (const Caso& c : casos) {
        const Puerta p = revisarPeticion(c.bytes, 8192, testigo);
        EXPECT_EQ(p.paso, c.paso) << c.que;
        if (p.paso == Paso::rechazar) {
            EXPECT_EQ(p.rechazo, c.rechazo) << c.que;
        }
        if (p.paso == Paso::servir) {
            EXPECT_EQ(p.recurso, c.recurso) << c.que;
        }
        if (p.paso == Paso::abrirCanal) {
            // The key is handed on as sent, since the Sec-WebSocket-Accept of the answer is
            // derived from it.
            EXPECT_EQ(p.clave, "dGhlIHNhbXBsZSBub25jZQ==") << c.que;
        }
        // Waiting and too-large requests have no end of head here: `find` would give npos, and
        // npos + 4 wraps round to 3. For the rest it is the first blank line, so with two requests
        // in a row `largo` covers just the first.
        if (p.paso != Paso::esperar && c.rechazo != Rechazo::cabeceraGrande) {
            EXPECT_EQ(p.largo, c.bytes.find("\r\n\r\n") + 4) << c.que;
        }
    }
}

TEST(Puerta, LaRespuestaDeUnRecurso) {
    const std::string r = respuestaRecurso(Recurso::guion, "var a = 1;\n");
    // With position 0, rfind can match nowhere but at the start, which makes this a "begins with"
    // test.
    EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // Each header is searched with the CRLF before it, so it has to start a line; most also end in
    // CRLF, which pins the whole value. The policy is left open at its end, so directives after
    // script-src may change. The length 11 counts the final line feed of the body.
    for (const char* cabecera :
         {"\r\nContent-Type: text/javascript; charset=utf-8\r\n", "\r\nContent-Length: 11\r\n",
          "\r\nCache-Control: no-store\r\n", "\r\nX-Content-Type-Options: nosniff\r\n",
          "\r\nReferrer-Policy: no-referrer\r\n", "\r\nConnection: close\r\n",
          "\r\nContent-Security-Policy: default-src 'none'; script-src 'self';"})
        EXPECT_NE(r.find(cabecera), std::string::npos) << cabecera;
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "var a = 1;\n");
    const std::pair<Recurso, const char*> tipos[] = {{Recurso::pagina, "text/html; charset=utf-8"},
                                                     {Recurso::estilo, "text/css; charset=utf-8"},
                                                     {Recurso::icono, "image/svg+xml"}};
    for (const auto& [recurso, tipo] : tipos)
        EXPECT_NE(respuestaRecurso(recurso, "").find(std::string("\r\nContent-Type: ") + tipo + "\r\n"), std::string::npos);
}

TEST(Rechazo, RespuestasEnterasQueCierran) {
    struct Caso {
        Rechazo rechazo;
        const char* estado;
        const char* extra;
    };
    // The space after each number fixes the code and leaves the phrase free. The extra headers
    // tell the client how to go on: Allow with 405, Retry-After with both 503 answers, the wanted
    // protocol and version with 426.
    const Caso casos[] = {
        {Rechazo::malFormada, "HTTP/1.1 400 ", nullptr},
        {Rechazo::prohibida, "HTTP/1.1 403 ", nullptr},
        {Rechazo::noEncontrada, "HTTP/1.1 404 ", nullptr},
        {Rechazo::metodoNoPermitido, "HTTP/1.1 405 ", "\r\nAllow: GET\r\n"},
        {Rechazo::cabeceraGrande, "HTTP/1.1 431 ", nullptr},
        {Rechazo::ocupado, "HTTP/1.1 503 ", "\r\nRetry-After: 10\r\n"},
        {Rechazo::mejoraRequerida, "HTTP/1.1 426 ", "\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"},
        {Rechazo::ocupadoAparato, "HTTP/1.1 503 ", "\r\nRetry-After: 10\r\n"},
    };
    for (const Caso& c : casos) {
        const std::string& r = respuestaRechazo(c.rechazo);
        EXPECT_EQ(r.rfind(c.estado, 0), 0u) << r;
        EXPECT_NE(r.find("\r\nConnection: close\r\n"), std::string::npos) << r;
        if (c.extra != nullptr) {
            EXPECT_NE(r.find(c.extra), std::string::npos) << r;
        }
        const std::size_t fin = r.find("\r\n\r\n");
        // Without this stop, npos + 4 would make a body out of the text from byte 3 on.
        ASSERT_NE(fin, std::string::npos);
        const std::string cuerpo = r.substr(fin + 4);
        // The number must match the real body in bytes: a client given a larger one would wait for
        // more, and one given a smaller one would cut the text short.
        EXPECT_NE(r.find("\r\nContent-Length: " + std::to_string(cuerpo.size()) + "\r\n"), std::string::npos) << r;
        EXPECT_FALSE(cuerpo.empty());
    }
    // The three verdicts that refuse keep their meaning as answers; `servir` has no counterpart
    // among the refusals and is not asked for.
    EXPECT_EQ(rechazoDe(Veredicto::prohibida), Rechazo::prohibida);
    EXPECT_EQ(rechazoDe(Veredicto::noEncontrada), Rechazo::noEncontrada);
    EXPECT_EQ(rechazoDe(Veredicto::metodoNoPermitido), Rechazo::metodoNoPermitido);
}

}  // namespace
}  // namespace quelvard::red
