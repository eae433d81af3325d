/*
 * Turns the small numbers kept in records and table files into words and letters, and some words
 * back into numbers. Weapons have two numberings, the stored code and the position in the
 * selection list, joined by one table of codes. Lookups check their range first and answer an
 * outside value with an empty text, a NUL, nullopt or 0, so a damaged record cannot index past a
 * table. The returned views point at constant text that lasts for the whole run.
 */
#include "model/vocabulario.h"

namespace quelvard {

// Texts below are Windows-1252 bytes; an escape is split from a following
// letter that would otherwise read as a hex digit.
namespace {
// The position is the weapon code, so reordering these names would change the meaning of stored
// codes.
constexpr std::array<std::string_view, 20> nombresArma = {
    "Sin Arma",        "Espada Bastarda",   "Espada Larga",    "Espada Corta",       "Espada 2 Manos",
    "Garrote",         "Lanza",             "Martillo de Guerra", "Arco Compuesto",  "Arco Corto",
    "Arco Largo",      "Ballesta Ligera",   "Ballesta Pesada", "Bast\xF3n / Cayado", "Daga",
    "Hacha",           "Maza",              "Hacha de Batalla", "Cimitarra",         "Espada Ancha",
};
constexpr std::array<int, numArmasLista> codigosLista = {0, 9, 8, 10, 11, 12, 13, 18, 14, 19,
                                                        1, 3, 2, 4,  5,  15, 17, 6,  7,  16};
}  // namespace

// Some spellings differ from nombresArma ("Hacha de mano" here, "Hacha" there), so go from a list
// item to its code by position with codigoArma, not by text.
const std::array<std::string_view, numArmasLista> listaArmas = {
    "Sin Arma",         "Arco Corto",   "Arco Compuesto",     "Arco Largo",     "Ballesta ligera",
    "Ballesta Pesada",  "Bast\xF3n/Cayado", "Cimitarra",      "Daga",           "Espada Ancha",
    "Espada Bastarda",  "Espada Corta", "Espada Larga",       "Espada a 2 Manos", "Garrote",
    "Hacha de mano",    "Hacha de Batalla", "Lanza",          "Martillo de Guerra", "Maza",
};

std::string_view textoArma(int codigo) noexcept {
    if (codigo < 0 || codigo >= static_cast<int>(nombresArma.size())) return {};
    return nombresArma[static_cast<std::size_t>(codigo)];
}

// The check comes before the cast because an enum class over int can hold a number that names no
// kind.
std::optional<ClaseCritico> claseCritico(int codigo) noexcept {
    if (codigo < 1 || codigo > 4) return std::nullopt;
    return static_cast<ClaseCritico>(codigo);
}

std::optional<Gravedad> gravedadCritico(int codigo) noexcept {
    if (codigo < 1 || codigo > 5) return std::nullopt;
    return static_cast<Gravedad>(codigo);
}

// The leading blank lets the pieces be joined directly: " de corte" and " A" make " de corte A".
std::string_view textoTipoCritico(ClaseCritico clase) noexcept {
    switch (clase) {
        case ClaseCritico::Corte: return " de corte";
        case ClaseCritico::Aplastamiento: return " de Aplastamiento";
        case ClaseCritico::Perforacion: return " de Perforaci\xF3n";
        case ClaseCritico::GrandesCriaturas: break;
    }
    return {};
}

std::string_view textoGravedadCritico(Gravedad gravedad) noexcept {
    static constexpr std::string_view textos[5] = {" A", " B", " C", " D", " E"};
    const int g = numero(gravedad);
    return g >= 1 && g <= 5 ? textos[g - 1] : std::string_view();
}

int codigoArma(int indiceLista) noexcept {
    if (indiceLista < 0 || indiceLista >= numArmasLista) return 0;
    return codigosLista[static_cast<std::size_t>(indiceLista)];
}

int indiceComboArma(int codigo) noexcept {
    if (codigo < 1 || codigo > 19) return 0;
    for (int i = 0; i < numArmasLista; ++i)
        if (codigosLista[static_cast<std::size_t>(i)] == codigo) return i;
    return 0;
}

// An unknown name gives the same 0 as "Sin Arma", so the result alone does not tell them apart.
int codigoArmaNombre(std::string_view nombre) noexcept {
    for (std::size_t c = 0; c < nombresArma.size(); ++c)
        if (nombresArma[c] == nombre) return static_cast<int>(c);
    return 0;
}

// Kind 2 picks "SKP"[1], 'K'. The '\0' is a character, not an empty text, so test for it before
// appending.
char letraTipoCritico(ClaseCritico clase) noexcept {
    const int t = numero(clase);
    return t >= 1 && t <= 3 ? "SKP"[t - 1] : '\0';
}

char letraGravedad(Gravedad gravedad) noexcept {
    const int g = numero(gravedad);
    return g >= 1 && g <= 5 ? "ABCDE"[g - 1] : '\0';
}

std::string_view nombreTipoCritico(ClaseCritico clase) noexcept {
    switch (clase) {
        case ClaseCritico::Corte: return "corte";
        case ClaseCritico::Aplastamiento: return "aplastamiento";
        case ClaseCritico::Perforacion: return "perforaci\xF3n";
        case ClaseCritico::GrandesCriaturas: return "grandes criaturas";
    }
    return {};
}

// The severity serves as a column number here: Gravedad::C is 3 and gives "Mithril".
std::string_view textoColumnaGC(Gravedad columna) noexcept {
    static constexpr std::string_view columnas[5] = {"Normal", "M\xE1gica", "Mithril", "Sagrada", "Exterm."};
    const int c = numero(columna);
    return c >= 1 && c <= 5 ? columnas[c - 1] : std::string_view();
}

std::string_view textoSalud(Salud salud) noexcept {
    switch (salud) {
        case Salud::Ileso: return "Ileso";
        case Salud::Herido: return "Herido";
        case Salud::Malherido: return "Malherido";
        case Salud::Grave: return "Grave";
        case Salud::Moribundo: return "Moribundo";
        case Salud::Muerto: return "Muerto";
    }
    return {};
}

}  // namespace quelvard
