// The players' view on the network, as the first byte chooses: any bytes as
// the start of a connection, read within a limit the first byte chooses, then
// decided on against the token, and the gate's whole verdict on them; any
// bytes as what a phone sends down the channel, read in any pieces; any order
// of connections coming, sending their heads and going, against the places;
// and any list of addresses ordered for the players.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/comun.h"
#include "model/win1252.h"
#include "red/aforo.h"
#include "red/canal.h"
#include "red/direcciones.h"
#include "red/peticion.h"

using namespace quelvard;
using namespace quelvard::red;

namespace {

const std::string testigo = "00112233445566778899aabbccddeeff";

bool dentro(std::string_view parte, std::string_view todo) {
    return parte.data() >= todo.data() && parte.data() + parte.size() <= todo.data() + todo.size();
}

void comprobarDecision(std::string_view metodo, std::string_view destino) {
    for (const std::string_view t : {std::string_view(testigo), std::string_view(destino).substr(1, largoTestigo)}) {
        if (t.empty()) continue;
        const Decision d = decidir(metodo, destino, t);
        const std::string_view sinConsulta = destino.substr(0, destino.find('?'));
        const std::string base = "/" + std::string(t);
        if (d.veredicto == Veredicto::servir || d.veredicto == Veredicto::metodoNoPermitido) {
            // Exactly a resource's path under the token (the page also without its slash).
            COMPROBAR(sinConsulta == ruta(d.recurso, t) || (d.recurso == Recurso::pagina && sinConsulta == base));
            COMPROBAR((d.veredicto == Veredicto::servir) == (metodo == "GET"));
        }
        if (d.veredicto == Veredicto::noEncontrada) COMPROBAR(sinConsulta.substr(0, base.size() + 1) == base + "/");
        if (d.veredicto == Veredicto::prohibida)
            COMPROBAR(sinConsulta != base && sinConsulta.substr(0, base.size() + 1) != base + "/");
        COMPROBAR(!respuestaRechazo(rechazoDe(d.veredicto)).empty());
    }
}

// The gate's whole verdict agrees with the head's reading and the decision on
// it, answers at most the first request, and opens the channel only on a
// proper WebSocket opening with nothing behind it.
void comprobarPuerta(std::string_view bytes, std::size_t limite, const Cabecera& c) {
    const Puerta p = revisarPeticion(bytes, limite, testigo);
    COMPROBAR((p.paso == Paso::esperar) == (c.estado == EstadoCabecera::incompleta));
    if (c.estado == EstadoCabecera::demasiadoGrande)
        COMPROBAR(p.paso == Paso::rechazar && p.rechazo == Rechazo::cabeceraGrande);
    if (c.estado == EstadoCabecera::malFormada) COMPROBAR(p.paso == Paso::rechazar && p.rechazo == Rechazo::malFormada);
    if (p.paso == Paso::rechazar) COMPROBAR(!respuestaRechazo(p.rechazo).empty());
    if (p.paso == Paso::servir || p.paso == Paso::abrirCanal) {
        const Decision d = decidir(c.metodo, c.destino, testigo);
        COMPROBAR(c.estado == EstadoCabecera::completa && !c.conCuerpo && p.largo == c.largo);
        COMPROBAR(d.veredicto == Veredicto::servir && d.recurso == p.recurso);
        COMPROBAR((p.paso == Paso::abrirCanal) == (p.recurso == Recurso::canal));
    }
    if (p.paso == Paso::servir) {
        COMPROBAR(!c.mejora);
        // Whatever follows the head is another request, never read: the same verdict with more behind it.
        std::string mas(bytes);
        mas += "POST /" + testigo + "/canal HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
        const Puerta q = revisarPeticion(mas, limite, testigo);
        COMPROBAR(q.paso == Paso::servir && q.recurso == p.recurso && q.largo == p.largo);
        const std::string r = respuestaRecurso(p.recurso, bytes);
        COMPROBAR(r.find("\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n") != std::string::npos);
    }
    if (p.paso == Paso::abrirCanal) {
        COMPROBAR(c.mejoraWebSocket && c.conexionMejora && c.versionWebSocket == "13" && c.clavesWebSocket == 1);
        COMPROBAR(claveWebSocketValida(p.clave) && dentro(p.clave, bytes.substr(0, c.largo)));
        COMPROBAR(bytes.size() == c.largo);
        COMPROBAR(aceptacionWebSocket(p.clave).size() == 28);
    }
}

void comprobarCabecera(std::string_view bytes, std::size_t limite) {
    const Cabecera c = revisarCabecera(bytes, limite);
    const std::size_t fin = bytes.find("\r\n\r\n");
    switch (c.estado) {
        case EstadoCabecera::incompleta:
            COMPROBAR(bytes.size() < limite);
            COMPROBAR(fin == std::string_view::npos);
            break;
        case EstadoCabecera::demasiadoGrande:
            COMPROBAR(bytes.size() >= limite);
            COMPROBAR(fin == std::string_view::npos || fin + 4 > limite);
            break;
        case EstadoCabecera::malFormada:
        case EstadoCabecera::completa:
            COMPROBAR(fin != std::string_view::npos && c.largo == fin + 4 && c.largo <= limite);
            break;
    }
    if (c.estado == EstadoCabecera::completa) {
        const std::string_view cabecera = bytes.substr(0, c.largo);
        COMPROBAR(dentro(c.metodo, cabecera) && dentro(c.destino, cabecera));
        COMPROBAR(!c.metodo.empty() && !c.destino.empty());
        COMPROBAR(std::none_of(c.destino.begin(), c.destino.end(), [](char ch) { return ch <= ' ' || ch >= 0x7F; }));
        // The request line is what it says, and nothing but CR LF ends a line.
        COMPROBAR(cabecera.substr(0, c.metodo.size() + 1 + c.destino.size() + 1) ==
                  std::string(c.metodo) + ' ' + std::string(c.destino) + ' ');
        for (std::size_t i = 0; i < cabecera.size(); ++i)
            if (cabecera[i] == '\r' || cabecera[i] == '\n')
                COMPROBAR((cabecera[i] == '\r' && i + 1 < cabecera.size() && cabecera[i + 1] == '\n') ||
                          (cabecera[i] == '\n' && i > 0 && cabecera[i - 1] == '\r'));
        // Bytes after the head change nothing of it.
        std::string mas(bytes);
        mas += "GET / HTTP/1.1\r\n";
        const Cabecera d = revisarCabecera(mas, limite);
        COMPROBAR(d.estado == c.estado && d.largo == c.largo && d.conCuerpo == c.conCuerpo && d.mejora == c.mejora);
        // An upgrade is asked for exactly when a line begins with the header's name.
        bool mejora = false;
        for (std::size_t i = 0; i + 10 <= cabecera.size(); ++i)
            if (cabecera[i] == '\n') {
                std::string nombre(cabecera.substr(i + 1, 8));
                for (char& ch : nombre) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
                if (nombre == "upgrade:") mejora = true;
            }
        COMPROBAR(mejora == c.mejora);
        comprobarDecision(c.metodo, c.destino);
    }
    comprobarPuerta(bytes, limite, c);
}

void comprobarDirecciones(const std::uint8_t* datos, std::size_t tam) {
    std::vector<DireccionLocal> ds;
    static const char* const nombres[] = {"eth0", "wlan0", "docker0", "br-1", "tun0", "enp3s0", "lo", ""};
    for (std::size_t i = 0; i + 18 <= tam && ds.size() < 64; i += 18) {
        DireccionLocal d;
        d.interfaz = nombres[datos[i] % 8];
        d.tipo = static_cast<TipoInterfaz>(datos[i + 1] % 3);
        d.ipv6 = (datos[i] & 0x80) != 0;
        std::memcpy(d.bytes.data(), datos + i + 2, 16);
        ds.push_back(d);
    }
    const std::vector<DireccionLocal> orden = ordenarParaJugadores(ds);
    COMPROBAR(std::all_of(orden.begin(), orden.end(), alcanzable));
    COMPROBAR(orden.size() == static_cast<std::size_t>(std::count_if(ds.begin(), ds.end(), alcanzable)));
    // The same addresses, each as often as it came.
    for (const DireccionLocal& d : orden) {
        const auto igual = [&](const DireccionLocal& e) {
            return e.interfaz == d.interfaz && e.tipo == d.tipo && e.ipv6 == d.ipv6 && e.bytes == d.bytes;
        };
        COMPROBAR(std::count_if(orden.begin(), orden.end(), igual) == std::count_if(ds.begin(), ds.end(), igual));
    }
}

// What the reader makes of some bytes: its events, and the code it failed with.
struct Lectura {
    std::vector<Suceso> sucesos;
    std::uint16_t fallo = 0;
    bool cerrado = false;
};

Lectura leerTramas(std::string_view bytes, std::string_view trozos) {
    LectorTramas lector;
    Lectura l;
    std::size_t i = 0, k = 0;
    while (i < bytes.size()) {
        const std::size_t n = trozos.empty() ? bytes.size() : 1 + static_cast<unsigned char>(trozos[k++ % trozos.size()]) % 17;
        l.fallo = lector.leer(bytes.substr(i, n), l.sucesos);
        i += n;
    }
    l.cerrado = lector.cerrado();
    COMPROBAR(lector.fallo() == l.fallo);
    return l;
}

bool iguales(const Lectura& a, const Lectura& b) {
    if (a.fallo != b.fallo || a.cerrado != b.cerrado || a.sucesos.size() != b.sucesos.size()) return false;
    for (std::size_t i = 0; i < a.sucesos.size(); ++i)
        if (a.sucesos[i].tipo != b.sucesos[i].tipo || a.sucesos[i].datos != b.sucesos[i].datos ||
            a.sucesos[i].codigo != b.sucesos[i].codigo)
            return false;
    return true;
}

// A frame the console writes, masked as a phone would send it.
std::string enmascarada(std::string trama, std::uint32_t clave) {
    const std::size_t extra = (trama[1] & 0x7F) == 126 ? 2 : (trama[1] & 0x7F) == 127 ? 8 : 0;
    const std::size_t datos = 2 + extra;
    trama[1] = static_cast<char>(trama[1] | 0x80);
    const char mascara[4] = {static_cast<char>(clave >> 24), static_cast<char>(clave >> 16), static_cast<char>(clave >> 8),
                             static_cast<char>(clave)};
    for (std::size_t i = datos; i < trama.size(); ++i) trama[i] = static_cast<char>(trama[i] ^ mascara[(i - datos) % 4]);
    trama.insert(datos, mascara, 4);
    return trama;
}

// Any bytes as a phone's frames (the first byte cuts them into pieces): the
// same events and verdict whatever the pieces; no event from a frame at or
// after the first one without a mask, which fails the channel with 1002
// unless it was done before; events within the protocol's bounds; and every
// frame the console writes, masked, read back as what it is.
void comprobarTramas(const std::uint8_t* datos, std::size_t tam) {
    if (tam == 0) return;
    const std::string_view trozos(reinterpret_cast<const char*>(datos), std::min<std::size_t>(tam, 1 + datos[0] % 8));
    const std::string_view bytes(reinterpret_cast<const char*>(datos) + trozos.size(), tam - trozos.size());
    const Lectura entera = leerTramas(bytes, {});
    COMPROBAR(iguales(entera, leerTramas(bytes, trozos)));
    COMPROBAR(entera.fallo == 0 || entera.fallo == cierreProtocolo || entera.fallo == cierreDatosMalos ||
              entera.fallo == cierreGrande);
    for (std::size_t i = 0; i < entera.sucesos.size(); ++i) {
        const Suceso& s = entera.sucesos[i];
        if (s.tipo == Suceso::Tipo::ping) COMPROBAR(s.datos.size() <= 125);
        if (s.tipo == Suceso::Tipo::cierre) {
            COMPROBAR(i + 1 == entera.sucesos.size() && entera.cerrado && entera.fallo == 0);
            COMPROBAR(s.codigo == sinCodigo || (s.codigo >= 1000 && s.codigo < 5000 && s.codigo != 1004 &&
                                                s.codigo != 1005 && s.codigo != 1006 && s.codigo != 1015));
        }
    }
    // The frames as their headers lay them out, up to the first without a mask.
    std::size_t pos = 0, tramas = 0;
    bool sinMascara = false;
    while (pos + 2 <= bytes.size()) {
        const auto b1 = static_cast<unsigned char>(bytes[pos + 1]);
        if ((b1 & 0x80) == 0) {
            sinMascara = true;
            break;
        }
        const std::size_t extra = (b1 & 0x7F) == 126 ? 2 : (b1 & 0x7F) == 127 ? 8 : 0;
        if (pos + 2 + extra + 4 > bytes.size()) break;
        std::uint64_t largo = b1 & 0x7F;
        if (extra > 0) {
            largo = 0;
            for (std::size_t k = 0; k < extra; ++k) largo = (largo << 8) | static_cast<unsigned char>(bytes[pos + 2 + k]);
        }
        if (largo > bytes.size()) break;
        pos += 2 + extra + 4 + static_cast<std::size_t>(largo);
        ++tramas;
    }
    if (sinMascara) {
        COMPROBAR(entera.sucesos.size() <= tramas);
        COMPROBAR(entera.fallo != 0 || entera.cerrado);
    }
    // What the console writes reads back.
    std::uint32_t clave = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 4); ++i)
        clave = (clave << 8) | static_cast<unsigned char>(bytes[i]);
    const std::string_view texto = bytes.substr(0, std::min<std::size_t>(bytes.size(), 1024));
    const Lectura ida = leerTramas(enmascarada(tramaTexto(texto), clave) + enmascarada(tramaPing(), clave) +
                                       enmascarada(tramaPong(texto), clave) + enmascarada(tramaCierre(cierreNormal), clave),
                                   trozos);
    if (esUtf8(texto)) {
        COMPROBAR(ida.fallo == 0 && ida.sucesos.size() == 4);
        COMPROBAR(ida.sucesos[0].tipo == Suceso::Tipo::mensaje && ida.sucesos[1].tipo == Suceso::Tipo::ping &&
                  ida.sucesos[2].tipo == Suceso::Tipo::pong && ida.sucesos[3].tipo == Suceso::Tipo::cierre &&
                  ida.sucesos[3].codigo == cierreNormal && ida.sucesos[1].datos.empty());
    } else {
        COMPROBAR(ida.fallo == cierreDatosMalos && ida.sucesos.empty());
    }
}

// Any order of connections coming from a few addresses, sending their heads,
// answered and gone: every count true and within its limit.
void comprobarAforo(const std::uint8_t* datos, std::size_t tam) {
    if (tam < 4) return;
    LimitesAforo limites;
    limites.plazas = datos[0] % 9;
    limites.esperando = datos[1] % 9;
    limites.porDireccion = datos[2] % 9;
    limites.despedidas = datos[3] % 9;
    Aforo a(limites);
    std::vector<Aforo::Id> vivos;
    for (std::size_t i = 4; i < tam; ++i) {
        const std::uint8_t b = datos[i];
        const std::size_t cual = b >> 2;
        if ((b & 3) == 0 || vivos.empty()) {
            Aforo::Direccion d{};
            d[15] = static_cast<std::uint8_t>(cual % 4);
            const int antes = a.deDireccion(d);
            const Aforo::Llegada l = a.llegar(d);
            COMPROBAR(l.admitida == (antes < limites.porDireccion && limites.esperando > 0));
            if (l.admitida) COMPROBAR(l.id != 0);
            if (l.desalojada != 0) {
                COMPROBAR(!a.conoce(l.desalojada));
                std::erase(vivos, l.desalojada);
            }
            if (l.id != 0) vivos.push_back(l.id);
        } else {
            const Aforo::Id id = vivos[cual % vivos.size()];
            switch (b & 3) {
                case 1: {
                    const bool esperaba = a.estado(id) == Aforo::Estado::esperando;
                    const bool hayPlaza = a.enPlaza() < limites.plazas;
                    COMPROBAR(a.ocupar(id) == (esperaba && hayPlaza));
                    break;
                }
                case 2:
                    if (!a.despedir(id)) {
                        COMPROBAR(!a.conoce(id));
                        std::erase(vivos, id);
                    }
                    break;
                default:
                    a.salir(id);
                    COMPROBAR(!a.conoce(id));
                    std::erase(vivos, id);
                    break;
            }
        }
        int esperando = 0, enPlaza = 0, despidiendose = 0;
        int deDireccion[4] = {};
        for (const Aforo::Id id : vivos) {
            COMPROBAR(a.conoce(id));
            switch (a.estado(id)) {
                case Aforo::Estado::esperando: ++esperando; break;
                case Aforo::Estado::enPlaza: ++enPlaza; break;
                case Aforo::Estado::despidiendose: ++despidiendose; break;
            }
        }
        COMPROBAR(esperando == a.esperando() && enPlaza == a.enPlaza() && despidiendose == a.despidiendose());
        COMPROBAR(esperando <= limites.esperando && enPlaza <= limites.plazas && despidiendose <= limites.despedidas);
        for (int n = 0; n < 4; ++n) {
            Aforo::Direccion d{};
            d[15] = static_cast<std::uint8_t>(n);
            deDireccion[n] = a.deDireccion(d);
            COMPROBAR(deDireccion[n] <= limites.porDireccion);
        }
        COMPROBAR(deDireccion[0] + deDireccion[1] + deDireccion[2] + deDireccion[3] == esperando + enPlaza);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    if (tam == 0) return 0;
    // The first byte: a limit from 16 bytes to the console's 8 KiB, or one of the other readers.
    if (datos[0] == 0xFF) {
        comprobarDirecciones(datos + 1, tam - 1);
        return 0;
    }
    if (datos[0] == 0xFE) {
        comprobarTramas(datos + 1, tam - 1);
        return 0;
    }
    if (datos[0] == 0xFD) {
        comprobarAforo(datos + 1, tam - 1);
        return 0;
    }
    const std::size_t limite = datos[0] < 0x80 ? 8192 : 16 + (datos[0] - 0x80) * 64u;
    const std::string_view bytes(reinterpret_cast<const char*>(datos + 1), tam - 1);
    comprobarCabecera(bytes, limite);
    // Every prefix of the input is what a connection has sent so far.
    for (std::size_t n = 0; n < bytes.size() && n < 512; n += 1 + n / 16) comprobarCabecera(bytes.substr(0, n), limite);
    return 0;
}
