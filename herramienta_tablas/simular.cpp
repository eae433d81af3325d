/*
 * Turns the words typed after the sub-command into simulation options, runs the simulation and
 * prints its figures as a table or as CSV. simular drives the whole path: leerOpcionesSimular goes
 * first, and a wrong option or a request for help ends the call before anything is played. Options
 * are filled in place over the values already held, the numeric ones through a table of names,
 * limits and destinations.
 */
#include "herramienta_tablas/simular.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string_view>

#include "herramienta_tablas/palabras.h"
#include "model/tablas_tipos.h"
#include "model/visible.h"

namespace quelvard::herramienta {

namespace {

using detalle::entero;
using detalle::rango;

bool leerArmadura(std::string_view texto, simulacion::Opciones& o) {
    return detalle::leerArmadura(texto, o.taDesde, o.taHasta);
}

// Appends, so a repeated --arma adds one more entry to paginas, even for the same weapon. A word
// that names no weapon leaves the list as it was.
bool leerArma(std::string_view texto, simulacion::Opciones& o) {
    const std::optional<int> p = detalle::paginaDeArma(texto);
    if (p) o.paginas.push_back(*p);
    return p.has_value();
}

}  // namespace

std::string ayudaSimular() {
    // Accented letters are spelled as UTF-8 bytes. A hex escape swallows the hex digits that
    // follow it, so a letter from a to f right after one would need the literal split there. The
    // defaults in brackets are typed text, not read from the options.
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
    // Each row sets just one of the two destinations; the null one is skipped when the value is
    // stored.
    struct Numero {
        std::string_view nombre;
        std::int64_t desde, hasta;
        std::int64_t* destino64;
        std::int32_t* destino32;
    };
    // The seed is unsigned but the table writes through signed pointers, so it is read into this
    // copy and put back at the end.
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
            // Reading goes on, so a wrong option after the help word still makes the call fail.
            ayuda = true;
            continue;
        }
        if (a == "--csv") {
            opciones.csv = true;
            continue;
        }
        const bool conValor = a == "--ta" || a == "--arma" ||
                              std::any_of(std::begin(numeros), std::end(numeros), [&](const Numero& n) { return a == n.nombre; });
        // Words that match no option also arrive here, with conValor false; a null result ends the
        // reading.
        const std::string* tras = detalle::valorDeOpcion(args, i, conValor, error);
        if (tras == nullptr) return false;
        const std::string& v = *tras;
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
            // The limits of the 32-bit rows, at most 1,000,000 for --pv, fit the type, so the cast
            // loses nothing. Values are stored at once: a repeated option keeps its last value,
            // and a later failure leaves the earlier ones changed.
            if (n.destino32 != nullptr) *n.destino32 = static_cast<std::int32_t>(valor);
        }
    }
    // Reached only when every word was read, so a failure leaves the seed untouched.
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
