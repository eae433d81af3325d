// The gate of the players' view on the network: any bytes as the start of a
// connection, read within a limit the first byte chooses, then decided on
// against the token; and any list of addresses ordered for the players.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/comun.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    if (tam == 0) return 0;
    // The first byte: a limit from 16 bytes to the console's 8 KiB, or the addresses.
    if (datos[0] == 0xFF) {
        comprobarDirecciones(datos + 1, tam - 1);
        return 0;
    }
    const std::size_t limite = datos[0] < 0x80 ? 8192 : 16 + (datos[0] - 0x80) * 64u;
    const std::string_view bytes(reinterpret_cast<const char*>(datos + 1), tam - 1);
    comprobarCabecera(bytes, limite);
    // Every prefix of the input is what a connection has sent so far.
    for (std::size_t n = 0; n < bytes.size() && n < 512; n += 1 + n / 16) comprobarCabecera(bytes.substr(0, n), limite);
    return 0;
}
