/*
 * Finds what differs between two combat states and turns each difference into words, driven by one
 * constant table that gives every enemy field its offset, kind and wording. Comparison reads raw
 * record bytes at those offsets and yields changes keyed by field name. The wording functions look
 * that name up again in the table to choose label, unit and format. The parser of old journal
 * lines runs the other way, using the same table to decide which names are fields and how their
 * values must read. Only constants are shared, so the functions can be called in any order.
 */
#include "diario/cambios.h"

#include <charconv>
#include <cstddef>
#include <cstring>

#include "model/vocabulario.h"
#include "model/win1252.h"

namespace quelvard {

namespace {

// The kind fixes a field's width, how its bytes are read, how an old line's value is parsed and
// how it is shown, so a new kind needs a case in anchura, valor and valorV1, and in textoValor
// unless plain decimal suits it.
enum class Clase { Entero, Arma, Bandera, Texto30, Texto250 };

struct Campo {
    // This is the lookup key stored in every change and matched in old lines. It comes from the
    // member's own name, so renaming the member changes the key and lines written with the former
    // name stop matching.
    const char* nombre;
    std::size_t desplazamiento;
    Clase clase;
    const char* palabras;  // nullptr: bookkeeping the journal does not show
    // Carries its own leading space, because conUnidad simply appends it. Must be "" rather than
    // null when there is no unit, since a string_view is built from it.
    const char* unidad;    // after the new value
};

#define CAMPO(nombre, clase, palabras, unidad) Campo{#nombre, offsetof(TipoEnemigo, nombre), Clase::clase, palabras, unidad}
// The order here is the order in which a slot's changes are reported.
constexpr Campo campos[] = {
    CAMPO(pv, Entero, "PV", ""),
    CAMPO(pvMax, Entero, "PV m\xC3\xA1ximos", ""),
    CAMPO(bo, Entero, "BO arma", ""),
    CAMPO(asaltosAturdido, Entero, "Aturdido", " asaltos"),
    CAMPO(asaltosSinParar, Entero, "Sin parar", " asaltos"),
    CAMPO(asaltosDebeParar, Entero, "Debe parar", " asaltos"),
    CAMPO(ta, Entero, "TA", ""),
    CAMPO(hemorragia, Entero, "Hemorragia", " PV/asalto"),
    CAMPO(modificadores, Entero, "Modificadores", ""),
    CAMPO(muereEn, Entero, "Muere en", " asaltos"),
    CAMPO(efectoAdicional, Entero, "Efecto adicional", ""),
    CAMPO(boPrinc, Entero, "BO arma principal", ""),
    CAMPO(boSec, Entero, "BO arma secundaria", ""),
    CAMPO(nivelHeridas, Entero, "Nivel de heridas", ""),
    CAMPO(bd, Entero, "BD", ""),
    CAMPO(bdFija, Entero, "BD fija", ""),
    CAMPO(bdAtaque, Entero, "BD del asalto", ""),
    CAMPO(armaPrinc, Arma, "Arma principal", ""),
    CAMPO(armaSec, Arma, "Arma secundaria", ""),
    CAMPO(armaActual, Arma, "Arma", ""),
    CAMPO(vivo, Bandera, "Vivo", ""),
    CAMPO(escudo, Bandera, "Escudo", ""),
    CAMPO(descripcion, Texto30, "Nombre", ""),
    CAMPO(ultimoCritico, Texto250, "\xC3\x9Altimo cr\xC3\xADtico", ""),
    CAMPO(aturdible, Bandera, "Aturdible", ""),
    CAMPO(sufreHemorragias, Bandera, "Sufre hemorragias", ""),
    CAMPO(criticosGC, Bandera, "Cr\xC3\xADticos de grandes criaturas", ""),
    // Which effects a critical gave this round, so its end spares them: not
    // something the game master set or sees.
    CAMPO(efectoNuevo, Entero, nullptr, ""),
};
#undef CAMPO

constexpr const char* campoAsalto = "asalto";
// Besides joining the two values on display, this is the separator searched for in old lines, so
// altering it would also break their parsing.
constexpr const char* flecha = " \xE2\x86\x92 ";

// Every byte of the record but the gap is covered by one field.
constexpr std::size_t anchura(Clase c) {
    switch (c) {
        case Clase::Entero: return 4;
        case Clase::Arma:
        case Clase::Bandera: return 1;
        case Clase::Texto30: return sizeof(CadenaContada<30>);
        case Clase::Texto250: return sizeof(CadenaContada<250>);
    }
    return 0;
}
// Adds up widths at compile time; offsets are not compared, so each field must be listed exactly
// once for the total to mean full coverage.
constexpr bool cubreElEnemigo() {
    std::size_t total = 0;
    for (const Campo& c : campos) total += anchura(c.clase);
    return total + sizeof(TipoEnemigo::hueco) == sizeof(TipoEnemigo);
}
static_assert(cubreElEnemigo(), "a field of TipoEnemigo is missing from the journal's list");

// The result points into the constant table and stays valid for good. The round's name is not in
// the table and gives nullptr, so callers handle it apart.
const Campo* buscar(std::string_view nombre) noexcept {
    for (const Campo& c : campos)
        if (nombre == c.nombre) return &c;
    return nullptr;
}

template <std::size_t N>
std::string texto(const std::uint8_t* p) {
    CadenaContada<N> c;
    std::memcpy(&c, p, sizeof c);
    return utf8DesdeWin1252(c.ver());
}

// Numbers of every kind widen to int64, so both sides of a comparison hold the same variant
// alternative. Integers keep their sign; weapon and flag bytes are unsigned, 0 to 255.
ValorCambio valor(const std::uint8_t* enemigo, const Campo& c) {
    const std::uint8_t* p = enemigo + c.desplazamiento;
    switch (c.clase) {
        case Clase::Entero: {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            return std::int64_t{v};
        }
        case Clase::Arma:
        case Clase::Bandera: return std::int64_t{*p};
        case Clase::Texto30: return texto<30>(p);
        case Clase::Texto250: return texto<250>(p);
    }
    return std::int64_t{0};
}

std::optional<std::int64_t> entero(std::string_view t) noexcept {
    std::int64_t v = 0;
    const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be the number: "12x" stops early, an empty text has no digits and an
    // overflow reports an error, and all three give nullopt.
    if (error != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    return v;
}

// A value as the first version wrote it for a field of `clase`.
std::optional<ValorCambio> valorV1(std::string_view t, Clase clase) {
    switch (clase) {
        case Clase::Entero:
        case Clase::Arma:
            if (auto v = entero(t)) return ValorCambio{*v};
            return std::nullopt;
        case Clase::Bandera: {
            if (t == "no") return ValorCambio{std::int64_t{0}};
            if (t == "s\xC3\xAD") return ValorCambio{std::int64_t{1}};
            constexpr std::string_view abre = "s\xC3\xAD (";
            // The prefix takes 5 bytes in UTF-8, so at least one character must stand before the
            // closing parenthesis. For "sí (255)", 9 bytes long, the inner part is 3 bytes from
            // position 5, giving 255.
            if (t.size() > abre.size() + 1 && t.substr(0, abre.size()) == abre && t.back() == ')')
                if (auto v = entero(t.substr(abre.size(), t.size() - abre.size() - 1))) return ValorCambio{*v};
            return std::nullopt;
        }
        case Clase::Texto30:
        case Clase::Texto250:
            // The length test keeps a lone quote from serving as both the opening and the closing
            // one; two quotes alone give an empty text.
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return ValorCambio{std::string(t.substr(1, t.size() - 2))};
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::vector<CambioDiario> cambiosCombate(const TipoEstado& antes, const TipoEstado& despues) {
    std::vector<CambioDiario> r;
    for (int n = 1; n <= numEnemigos; ++n) {
        const auto* a = reinterpret_cast<const std::uint8_t*>(&antes.enemigos[n]);
        const auto* d = reinterpret_cast<const std::uint8_t*>(&despues.enemigos[n]);
        // Only a shortcut past untouched slots. Records that differ just in the gap or in spare
        // text bytes get through, but then no listed field differs and nothing is added.
        if (std::memcmp(a, d, sizeof(TipoEnemigo)) == 0) continue;
        for (const Campo& c : campos) {
            if (c.palabras == nullptr) continue;
            ValorCambio x = valor(a, c), y = valor(d, c);
            if (x != y) r.push_back({n, c.nombre, std::move(x), std::move(y)});
        }
    }
    if (antes.asalto != despues.asalto)
        r.push_back({0, campoAsalto, std::int64_t{antes.asalto}, std::int64_t{despues.asalto}});
    return r;
}

std::string_view palabrasCampo(std::string_view campo) noexcept {
    if (campo == campoAsalto) return "Asalto";
    const Campo* c = buscar(campo);
    return c != nullptr && c->palabras != nullptr ? c->palabras : "";
}

std::string textoValor(std::string_view campo, const ValorCambio& v) {
    if (const auto* t = std::get_if<std::string>(&v)) return "\"" + *t + "\"";
    const std::int64_t n = std::get<std::int64_t>(v);
    const Campo* c = buscar(campo);
    if (c == nullptr) return std::to_string(n);
    switch (c->clase) {
        case Clase::Arma: {
            // The value may come from a parsed line and be any int64, so the range is checked
            // before narrowing to int. A weapon without a name is shown by its number.
            const std::string_view nombre = n >= 0 && n <= 255 ? textoArma(static_cast<int>(n)) : std::string_view();
            return nombre.empty() ? std::to_string(n) : utf8DesdeWin1252(nombre);
        }
        case Clase::Bandera: return n != 0 ? "s\xC3\xAD" : "no";
        default:
            // No countdown running is shown as a dash, as the panel shows no line.
            if (std::strcmp(c->nombre, "muereEn") == 0 && n < 0) return "\xE2\x80\x94";
            return std::to_string(n);
    }
}

namespace {

// A number never counts as empty, not even 0.
bool vacio(const ValorCambio& v) {
    const auto* t = std::get_if<std::string>(&v);
    return t != nullptr && t->empty();
}

// The unit after a value, and none after the dash of no countdown.
std::string conUnidad(std::string_view campo, const ValorCambio& v) {
    std::string t = textoValor(campo, v);
    const Campo* k = buscar(campo);
    if (k == nullptr || t == "\xE2\x80\x94") return t;
    // "1 asalto", not "1 asaltos".
    const std::string_view unidad = k->unidad;
    if (t == "1" && unidad.size() > 1 && unidad.back() == 's' && unidad.find('/') == std::string_view::npos)
        return t + std::string(unidad.substr(0, unidad.size() - 1));
    return t + std::string(unidad);
}

}  // namespace

std::string textoCambio(const CambioDiario& c) {
    std::string_view palabras = palabrasCampo(c.campo);
    std::string t = palabras.empty() ? c.campo : std::string(palabras);
    // A text that was empty (the first critical) is said, not compared with nothing.
    if (vacio(c.antes)) return t + ": " + conUnidad(c.campo, c.despues);
    const Campo* k = buscar(c.campo);
    // With numbers on both sides the unit is written once, after the new value: "Aturdido 0 → 2
    // asaltos". If either side is the dash, the old value keeps its own unit, so muereEn going
    // from 3 to -1 reads "Muere en 3 asaltos → —".
    const bool mismaUnidad = k != nullptr && textoValor(c.campo, c.antes) != "\xE2\x80\x94" &&
                             textoValor(c.campo, c.despues) != "\xE2\x80\x94";
    return t + " " + (mismaUnidad ? textoValor(c.campo, c.antes) : conUnidad(c.campo, c.antes)) + flecha +
           conUnidad(c.campo, c.despues);
}

std::string textoCampoValor(std::string_view campo, const ValorCambio& v) {
    const std::string_view palabras = palabrasCampo(campo);
    return (palabras.empty() ? std::string(campo) : std::string(palabras)) + " " + conUnidad(campo, v);
}

bool cambioDeLineaV1(std::string_view linea, std::optional<CambioDiario>& cambio) {
    // Cleared first, so a true result with nothing in it can only mean a recognised line whose
    // change is not shown.
    cambio.reset();
    constexpr std::string_view asalto = "Asalto ";
    if (linea.substr(0, asalto.size()) == asalto) {
        const std::string_view resto = linea.substr(asalto.size());
        const std::size_t f = resto.find(flecha);
        if (f == std::string_view::npos) return false;
        const auto a = entero(resto.substr(0, f)), d = entero(resto.substr(f + std::strlen(flecha)));
        if (!a || !d) return false;
        cambio = CambioDiario{0, campoAsalto, *a, *d};
        return true;
    }
    constexpr std::string_view ranura = "Ranura ";
    if (linea.substr(0, ranura.size()) != ranura) return false;
    const std::size_t abre = linea.find(" (", ranura.size());
    if (abre == std::string_view::npos) return false;
    // In "Ranura 2 (Orco): pv 12 → 7" the parenthesis is found at 8 and the number is the single
    // byte at 7.
    const auto n = entero(linea.substr(ranura.size(), abre - ranura.size()));
    if (!n || *n < 1 || *n > numRanuras) return false;
    // The description may hold anything: the field is the first known name
    // after a "): " whose values then read as that field's.
    for (std::size_t p = linea.find("): ", abre); p != std::string_view::npos; p = linea.find("): ", p + 1)) {
        const std::string_view resto = linea.substr(p + 3);
        const std::size_t blanco = resto.find(' ');
        // Giving up is right here: another "): " would itself contain a blank, so none can follow.
        if (blanco == std::string_view::npos) return false;
        const Campo* c = buscar(resto.substr(0, blanco));
        if (c == nullptr) continue;
        const std::string_view valores = resto.substr(blanco + 1);
        const bool texto = c->clase == Clase::Texto30 || c->clase == Clase::Texto250;
        // Texts are split at the arrow together with the quotes around it, so a bare arrow inside
        // a text does not cut it.
        const std::string separador = texto ? std::string("\"") + flecha + "\"" : std::string(flecha);
        const std::size_t f = valores.find(separador);
        if (f == std::string_view::npos) continue;
        // The cut falls after the old text's closing quote. With "a" → "b", quotes included, the
        // separator is at 2 and the cut at 3; skipping the arrow's 5 bytes leaves the new text
        // with its opening quote.
        const std::size_t corte = texto ? f + 1 : f;
        const auto a = valorV1(valores.substr(0, corte), c->clase);
        const auto d = valorV1(valores.substr(corte + std::strlen(flecha)), c->clase);
        // Values that do not fit the field mean this was still part of the description, so the
        // search moves to the next "): ".
        if (!a || !d) continue;
        // Slots above numEnemigos and fields without words are still recognised, but leave the
        // change empty.
        if (*n <= numEnemigos && c->palabras != nullptr) cambio = CambioDiario{static_cast<int>(*n), c->nombre, *a, *d};
        return true;
    }
    return false;
}

}  // namespace quelvard
