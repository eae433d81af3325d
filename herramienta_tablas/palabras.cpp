/*
 * Folds typed words and the tables' captions to one spelling so they can be compared, and reads
 * numbers, armour ranges and weapon pages from the command line. clave and claveW1252 differ only
 * in how they get each character's code; both hand it to plegar, where 0 means "drop it".
 */
#include "herramienta_tablas/palabras.h"

#include <charconv>

#include "model/tablas.h"

namespace quelvard::herramienta::detalle {

namespace {

// A word as the user may type it: lower case, accents off, only letters and
// digits ("Espada a 2 manos", "espada-a-2-manos" and "ESPADA A 2 MANOS" agree).
char plegar(unsigned u) {
    if (u < 0x80) {
        const char c = static_cast<char>(u);
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
        return 0;
    }
    // One letter for each code 0xC0..0xFF, a space marking a code to drop: 0xF3 is index 51, an
    // 'o'.
    constexpr std::string_view base = "aaaaaaaceeeeiiiidnooooo ouuuuy  aaaaaaaceeeeiiiidnooooo ouuuuy y";
    static_assert(base.size() == 0x100 - 0xC0);
    if (u >= 0xC0 && u <= 0xFF) {
        const char c = base[u - 0xC0];
        return c == ' ' ? 0 : c;
    }
    return 0;
}

}  // namespace

std::string claveW1252(std::string_view s) {
    std::string k;
    for (const char ch : s)
        if (const char c = plegar(static_cast<unsigned char>(ch))) k += c;
    return k;
}

std::string clave(std::string_view s) {
    std::string k;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned u = static_cast<unsigned char>(s[i]);
        // Only two-byte sequences are decoded: C3 B3 gives (3 << 6) | 0x33 = 0xF3. Bytes of longer
        // ones, or a lead byte ending the text, are skipped.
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
    // The r.ptr test refuses "12x"; empty or overflowing text fails through r.ec. `valor` is then
    // left untouched.
    if (r.ec != std::errc() || r.ptr != texto.data() + texto.size() || v < desde || v > hasta) return false;
    valor = v;
    return true;
}

const std::string* valorDeOpcion(const std::vector<std::string>& args, std::size_t& i, bool conValor,
                                 std::string& error) {
    if (!conValor) {
        error = "opci\xC3\xB3n desconocida: " + args[i];
        return nullptr;
    }
    if (i + 1 >= args.size()) {
        error = "falta el valor de " + args[i];
        return nullptr;
    }
    // Leaves `i` on the value, so the caller's own ++i reaches the next option. A leading '-' is
    // accepted, as "--bd -20" needs.
    return &args[++i];
}

std::string rango(std::int64_t desde, std::int64_t hasta) {
    return std::to_string(desde) + " y " + std::to_string(hasta);
}

bool leerArmadura(std::string_view texto, std::int32_t& desde, std::int32_t& hasta) {
    std::int64_t a = 0, b = 0;
    // Searching from 1 keeps a leading minus from passing for the range dash: "-5" goes whole to
    // entero and fails the lower bound.
    const std::size_t guion = texto.find('-', 1);
    if (guion == std::string_view::npos) {
        if (!entero(texto, 1, columnasAtaque, a)) return false;
        b = a;
    } else if (!entero(texto.substr(0, guion), 1, columnasAtaque, a) ||
               !entero(texto.substr(guion + 1), 1, columnasAtaque, b) || b < a) {
        return false;
    }
    desde = static_cast<std::int32_t>(a);
    hasta = static_cast<std::int32_t>(b);
    return true;
}

std::optional<int> paginaDeArma(std::string_view texto) {
    std::int64_t n = 0;
    if (entero(texto, 0, numPaginasArma - 1, n)) return static_cast<int>(n);
    // Text such as "--" folds to nothing; the empty test below keeps it from matching a title.
    const std::string k = clave(texto);
    for (int p = 0; p < numPaginasArma; ++p)
        if (!k.empty() && claveW1252(paginasArma[static_cast<std::size_t>(p)].titulo) == k) return p;
    return std::nullopt;
}

}  // namespace quelvard::herramienta::detalle
