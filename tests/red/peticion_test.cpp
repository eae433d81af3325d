// The gate of the players' view on the network, on raw bytes.
#include "red/peticion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelvard::red {
namespace {

const std::string testigo = "0123456789abcdef0123456789abcdef";

TEST(Testigo, DieciseisBytesEnTreintaYDosCifras) {
    std::array<std::uint8_t, 16> bytes{};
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
    const std::string enorme = "GET / HTTP/1.1\r\nCookie: " + std::string(10000, 'x') + "\r\n\r\n";
    EXPECT_EQ(revisarCabecera(enorme, 8192).estado, EstadoCabecera::demasiadoGrande);
    EXPECT_EQ(revisarCabecera(enorme.substr(0, 8191), 8192).estado, EstadoCabecera::incompleta);
    EXPECT_EQ(revisarCabecera(enorme.substr(0, 8192), 8192).estado, EstadoCabecera::demasiadoGrande);
}

TEST(Cabecera, LineasQueNoSonUnaPeticion) {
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
    const Caso casos[] = {{"Upgrade: websocket", true}, {"upgrade:h2c", true}, {"UPGRADE: ", true},
                          {"Connection: Upgrade", false}, {"X-Upgrade: websocket", false}};
    for (const Caso& caso : casos) {
        const std::string p = std::string("GET / HTTP/1.1\r\nHost: a\r\n") + caso.cabecera + "\r\n\r\n";
        const Cabecera c = revisarCabecera(p, 8192);
        ASSERT_EQ(c.estado, EstadoCabecera::completa) << caso.cabecera;
        EXPECT_EQ(c.mejora, caso.mejora) << caso.cabecera;
    }
}

TEST(Decidir, SoloGetDeLoQueHayBajoElTestigo) {
    const std::string t = "/" + testigo;
    struct Caso {
        std::string metodo, destino;
        Veredicto veredicto;
        Recurso recurso;
    };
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
        {"GET", "/" + testigo.substr(0, 31) + "/", Veredicto::prohibida, Recurso::pagina},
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
        if (d.veredicto == Veredicto::servir || d.veredicto == Veredicto::metodoNoPermitido) {
            EXPECT_EQ(d.recurso, c.recurso) << c.metodo << ' ' << c.destino;
        }
    }
    // No token (a server not started) lets nothing through.
    EXPECT_EQ(decidir("GET", "//", "").veredicto, Veredicto::prohibida);
}

TEST(Decidir, LasRutasDeCadaRecursoSeSirven) {
    for (const Recurso r : {Recurso::pagina, Recurso::estilo, Recurso::guion, Recurso::icono, Recurso::canal}) {
        const Decision d = decidir("GET", ruta(r, testigo), testigo);
        EXPECT_EQ(d.veredicto, Veredicto::servir);
        EXPECT_EQ(d.recurso, r);
    }
    EXPECT_EQ(ruta(Recurso::canal, testigo), "/" + testigo + "/canal");
}

TEST(Rechazo, RespuestasEnterasQueCierran) {
    struct Caso {
        Rechazo rechazo;
        const char* estado;
        const char* extra;
    };
    const Caso casos[] = {
        {Rechazo::malFormada, "HTTP/1.1 400 ", nullptr},
        {Rechazo::prohibida, "HTTP/1.1 403 ", nullptr},
        {Rechazo::noEncontrada, "HTTP/1.1 404 ", nullptr},
        {Rechazo::metodoNoPermitido, "HTTP/1.1 405 ", "\r\nAllow: GET\r\n"},
        {Rechazo::cabeceraGrande, "HTTP/1.1 431 ", nullptr},
        {Rechazo::ocupado, "HTTP/1.1 503 ", "\r\nRetry-After: 10\r\n"},
    };
    for (const Caso& c : casos) {
        const std::string& r = respuestaRechazo(c.rechazo);
        EXPECT_EQ(r.rfind(c.estado, 0), 0u) << r;
        EXPECT_NE(r.find("\r\nConnection: close\r\n"), std::string::npos) << r;
        if (c.extra != nullptr) {
            EXPECT_NE(r.find(c.extra), std::string::npos) << r;
        }
        const std::size_t fin = r.find("\r\n\r\n");
        ASSERT_NE(fin, std::string::npos);
        const std::string cuerpo = r.substr(fin + 4);
        EXPECT_NE(r.find("\r\nContent-Length: " + std::to_string(cuerpo.size()) + "\r\n"), std::string::npos) << r;
        EXPECT_FALSE(cuerpo.empty());
    }
    EXPECT_EQ(rechazoDe(Veredicto::prohibida), Rechazo::prohibida);
    EXPECT_EQ(rechazoDe(Veredicto::noEncontrada), Rechazo::noEncontrada);
    EXPECT_EQ(rechazoDe(Veredicto::metodoNoPermitido), Rechazo::metodoNoPermitido);
}

}  // namespace
}  // namespace quelvard::red
