#include "diario/cambios.h"

#include <cstddef>
#include <cstring>

namespace quelvard {

namespace {

enum class Clase { Entero, Byte, Bandera, Texto30, Texto250 };

struct Campo {
    const char* nombre;
    std::size_t desplazamiento;
    Clase clase;
};

#define CAMPO(nombre, clase) Campo{#nombre, offsetof(TipoEnemigo, nombre), Clase::clase}
constexpr Campo campos[] = {
    CAMPO(pv, Entero),           CAMPO(pvMax, Entero),          CAMPO(bo, Entero),
    CAMPO(asaltosAturdido, Entero), CAMPO(asaltosSinParar, Entero), CAMPO(asaltosDebeParar, Entero),
    CAMPO(ta, Entero),           CAMPO(hemorragia, Entero),     CAMPO(modificadores, Entero),
    CAMPO(muereEn, Entero),      CAMPO(efectoAdicional, Entero), CAMPO(boPrinc, Entero),
    CAMPO(boSec, Entero),        CAMPO(nivelHeridas, Entero),   CAMPO(bd, Entero),
    CAMPO(bdFija, Entero),       CAMPO(bdAtaque, Entero),       CAMPO(armaPrinc, Byte),
    CAMPO(armaSec, Byte),        CAMPO(armaActual, Byte),       CAMPO(vivo, Bandera),
    CAMPO(escudo, Bandera),      CAMPO(descripcion, Texto30),   CAMPO(ultimoCritico, Texto250),
    CAMPO(aturdible, Bandera),   CAMPO(sufreHemorragias, Bandera), CAMPO(criticosGC, Bandera),
    CAMPO(efectoNuevo, Entero),
};
#undef CAMPO

// Every byte of the record but the gap is covered by one field.
constexpr std::size_t anchura(Clase c) {
    switch (c) {
        case Clase::Entero: return 4;
        case Clase::Byte:
        case Clase::Bandera: return 1;
        case Clase::Texto30: return sizeof(CadenaContada<30>);
        case Clase::Texto250: return sizeof(CadenaContada<250>);
    }
    return 0;
}
constexpr bool cubreElRegistro() {
    std::size_t total = 0;
    for (const Campo& c : campos) total += anchura(c.clase);
    return total + sizeof(TipoEnemigo::hueco) == sizeof(TipoEnemigo);
}
static_assert(cubreElRegistro(), "a field of TipoEnemigo is missing from the journal's list");

template <std::size_t N>
std::string comillas(const std::uint8_t* p) {
    CadenaContada<N> c;
    std::memcpy(&c, p, sizeof c);
    return "\"" + utf8DesdeWin1252(c.ver()) + "\"";
}

std::string valor(const std::uint8_t* registro, const Campo& c) {
    const std::uint8_t* p = registro + c.desplazamiento;
    switch (c.clase) {
        case Clase::Entero: {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            return std::to_string(v);
        }
        case Clase::Byte: return std::to_string(*p);
        case Clase::Bandera: return *p != 0 ? (*p == 1 ? "s\xC3\xAD" : "s\xC3\xAD (" + std::to_string(*p) + ")") : "no";
        case Clase::Texto30: return comillas<30>(p);
        case Clase::Texto250: return comillas<250>(p);
    }
    return {};
}

bool distinto(const std::uint8_t* a, const std::uint8_t* b, const Campo& c) {
    switch (c.clase) {
        case Clase::Texto30: {
            CadenaContada<30> x, y;
            std::memcpy(&x, a + c.desplazamiento, sizeof x);
            std::memcpy(&y, b + c.desplazamiento, sizeof y);
            return x.ver() != y.ver();
        }
        case Clase::Texto250: {
            CadenaContada<250> x, y;
            std::memcpy(&x, a + c.desplazamiento, sizeof x);
            std::memcpy(&y, b + c.desplazamiento, sizeof y);
            return x.ver() != y.ver();
        }
        default:
            return std::memcmp(a + c.desplazamiento, b + c.desplazamiento, anchura(c.clase)) != 0;
    }
}

// The code points of 0x80..0x9F in Windows-1252 (0 where the byte has none).
constexpr char16_t altos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void ponerUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8DesdeWin1252(std::string_view texto) {
    std::string s;
    s.reserve(texto.size() + texto.size() / 8);
    for (const char ch : texto) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            // Bytes without a character become "?", as the windows store them.
            const char16_t c = altos[b - 0x80];
            ponerUtf8(s, c != 0 ? c : U'?');
        } else {
            ponerUtf8(s, b);
        }
    }
    return s;
}

std::vector<Cambio> cambiosGrupo(const TipoGrupo& antes, const TipoGrupo& despues) {
    std::vector<Cambio> r;
    if (std::memcmp(&antes, &despues, sizeof antes) == 0) return r;
    for (int n = 1; n <= numRanuras; ++n) {
        const auto* a = reinterpret_cast<const std::uint8_t*>(&antes[n]);
        const auto* d = reinterpret_cast<const std::uint8_t*>(&despues[n]);
        if (std::memcmp(a, d, sizeof(TipoEnemigo)) == 0) continue;
        for (const Campo& c : campos)
            if (distinto(a, d, c)) r.push_back({n, c.nombre, valor(a, c), valor(d, c)});
    }
    return r;
}

std::string textoCambio(const Cambio& c, const TipoGrupo& despues) {
    const int n = c.ranura >= 1 && c.ranura <= numRanuras ? c.ranura : 1;
    return "Ranura " + std::to_string(c.ranura) + " (" + utf8DesdeWin1252(despues[n].descripcion.ver()) +
           "): " + c.campo + " " + c.antes + " \xE2\x86\x92 " + c.despues;
}

}  // namespace quelvard
