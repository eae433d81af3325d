#include "herramienta_tablas/simular.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string_view>

#include "model/tablas_tipos.h"
#include "model/visible.h"

namespace quelvard::herramienta {

namespace {

// A weapon as the user may type it: lower case, accents off, only letters and
// digits ("Espada a 2 manos", "espada-a-2-manos" and "ESPADA A 2 MANOS" agree).
char plegar(unsigned u) {
    if (u < 0x80) {
        const char c = static_cast<char>(u);
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
        return 0;
    }
    constexpr std::string_view base = "aaaaaaaceeeeiiiidnooooo ouuuuy  aaaaaaaceeeeiiiidnooooo ouuuuy y";
    static_assert(base.size() == 0x100 - 0xC0);
    if (u >= 0xC0 && u <= 0xFF) {
        const char c = base[u - 0xC0];
        return c == ' ' ? 0 : c;
    }
    return 0;
}
std::string claveW1252(std::string_view s) {
    std::string k;
    for (const char ch : s)
        if (const char c = plegar(static_cast<unsigned char>(ch))) k += c;
    return k;
}
std::string claveUtf8(std::string_view s) {
    std::string k;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned u = static_cast<unsigned char>(s[i]);
        if ((u & 0xE0) == 0xC0 && i + 1 < s.size()) {
            u = ((u & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            ++i;
        } else if (u >= 0x80) {
            continue;
        }
        if (const char c = plegar(u)) k += c;
    }
    return k;
}

bool entero(std::string_view texto, std::int64_t desde, std::int64_t hasta, std::int64_t& valor) {
    std::int64_t v = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (r.ec != std::errc() || r.ptr != texto.data() + texto.size() || v < desde || v > hasta) return false;
    valor = v;
    return true;
}

std::string rango(std::int64_t desde, std::int64_t hasta) {
    return std::to_string(desde) + " y " + std::to_string(hasta);
}

bool leerArmadura(std::string_view texto, simulacion::Opciones& o) {
    std::int64_t a = 0, b = 0;
    const std::size_t guion = texto.find('-', 1);
    if (guion == std::string_view::npos) {
        if (!entero(texto, 1, columnasAtaque, a)) return false;
        b = a;
    } else if (!entero(texto.substr(0, guion), 1, columnasAtaque, a) ||
               !entero(texto.substr(guion + 1), 1, columnasAtaque, b) || b < a) {
        return false;
    }
    o.taDesde = static_cast<std::int32_t>(a);
    o.taHasta = static_cast<std::int32_t>(b);
    return true;
}

bool leerArma(std::string_view texto, simulacion::Opciones& o) {
    std::int64_t n = 0;
    if (entero(texto, 0, numPaginasArma - 1, n)) {
        o.paginas.push_back(static_cast<int>(n));
        return true;
    }
    const std::string clave = claveUtf8(texto);
    for (int p = 0; p < numPaginasArma; ++p) {
        if (!clave.empty() && claveW1252(paginasArma[static_cast<std::size_t>(p)].titulo) == clave) {
            o.paginas.push_back(p);
            return true;
        }
    }
    return false;
}


}  // namespace

std::string ayudaSimular() {
    return "Uso: simular [opciones]\n"
           "Juega muchos ataques con cada arma contra cada grupo de armaduras y muchos combates\n"
           "contra un enemigo de muestra, con las \xC3\xB3rdenes de la consola.\n"
           "  --semilla N          semilla del azar (1)\n"
           "  --ataques N          ataques por arma y grupo de armaduras (20000)\n"
           "  --combates N         combates por arma; 0 no juega ninguno (2000)\n"
           "  --bo N               bonificaci\xC3\xB3n del atacante (75)\n"
           "  --bd N               BD del defensor (20)\n"
           "  --pv N               PV del enemigo de muestra (40)\n"
           "  --ta N | --ta A-B    armadura del enemigo de muestra (9-12)\n"
           "  --aturdido N         asaltos de aturdimiento que lo dejan fuera de combate (6)\n"
           "  --asaltos N          asaltos como mucho por combate (100)\n"
           "  --arma NOMBRE|N      solo esa arma (nombre de su p\xC3\xA1gina o n\xC3\xBamero 0-18); se puede repetir\n"
           "  --csv                salida CSV para una hoja de c\xC3\xA1lculo\n"
           "  --ayuda              este texto\n";
}

bool leerOpcionesSimular(const std::vector<std::string>& args, OpcionesSimular& opciones, bool& ayuda, std::string& error) {
    ayuda = false;
    simulacion::Opciones& o = opciones.juego;
    struct Numero {
        std::string_view nombre;
        std::int64_t desde, hasta;
        std::int64_t* destino64;
        std::int32_t* destino32;
    };
    std::int64_t semilla = static_cast<std::int64_t>(o.semilla);
    const Numero numeros[] = {
        {"--semilla", 0, INT64_MAX, &semilla, nullptr},
        {"--ataques", 1, 100'000'000, &o.ataques, nullptr},
        {"--combates", 0, 10'000'000, &o.combates, nullptr},
        {"--bo", -10000, 10000, nullptr, &o.bo},
        {"--bd", -10000, 10000, nullptr, &o.bd},
        {"--pv", 1, 1'000'000, nullptr, &o.pv},
        {"--aturdido", 1, 1000, nullptr, &o.aturdidoFuera},
        {"--asaltos", 1, 100'000, nullptr, &o.asaltosMaximos},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ayuda" || a == "-h" || a == "--help") {
            ayuda = true;
            continue;
        }
        if (a == "--csv") {
            opciones.csv = true;
            continue;
        }
        const bool conValor = a == "--ta" || a == "--arma" ||
                              std::any_of(std::begin(numeros), std::end(numeros), [&](const Numero& n) { return a == n.nombre; });
        if (!conValor) {
            error = "opci\xC3\xB3n desconocida: " + a;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "falta el valor de " + a;
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--ta") {
            if (!leerArmadura(v, o)) {
                error = "--ta espera una armadura de 1 a 20 o un tramo como 9-12, no \"" + v + "\"";
                return false;
            }
            continue;
        }
        if (a == "--arma") {
            if (!leerArma(v, o)) {
                error = "--arma: no hay ninguna arma \"" + v + "\"";
                return false;
            }
            continue;
        }
        for (const Numero& n : numeros) {
            if (a != n.nombre) continue;
            std::int64_t valor = 0;
            if (!entero(v, n.desde, n.hasta, valor)) {
                error = a + " espera un n\xC3\xBamero entero entre " + rango(n.desde, n.hasta) + ", no \"" + v + "\"";
                return false;
            }
            if (n.destino64 != nullptr) *n.destino64 = valor;
            if (n.destino32 != nullptr) *n.destino32 = static_cast<std::int32_t>(valor);
        }
    }
    o.semilla = static_cast<std::uint64_t>(semilla);
    return true;
}
int simular(const std::vector<std::string>& args, const TablasCombate& tablas, std::ostream& out, std::ostream& err) {
    OpcionesSimular o;
    bool ayuda = false;
    std::string error;
    if (!leerOpcionesSimular(args, o, ayuda, error)) {
        // The message quotes what was typed, control characters written out.
        err << "simular: " << textoVisible(error) << "\n" << ayudaSimular();
        return 2;
    }
    if (ayuda) {
        out << ayudaSimular();
        return 0;
    }
    const std::vector<simulacion::CifrasArma> cifras = simulacion::simularTablas(tablas, o.juego);
    if (o.csv)
        simulacion::escribirCsv(out, cifras, o.juego);
    else
        simulacion::escribirTabla(out, cifras, o.juego);
    return out ? 0 : 1;
}

}  // namespace quelvard::herramienta
