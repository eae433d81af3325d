// The order's record for the combat store: fixed parts, so a reader never
// trusts a count or a length it has not checked.
#include <algorithm>
#include <cstring>
#include <set>
#include <type_traits>

#include "model/crc32.h"
#include "orden/orden.h"

namespace quelvard {

namespace {

// The struct's bytes go into the record as they lie in memory, so its field order and sizes are
// the format itself: moving a field would make leerOrden misread records already kept. `reservado`
// is written as zero and not looked at when read.
struct CabeceraOrden {
    char firma[4];             // "QVOA"
    std::uint32_t version;     // 1
    std::int32_t fases;        // 0..maximoFases
    std::int32_t lineas;       // 0..maximoLineas
    std::int32_t actual;
    std::int32_t siguienteId;
    std::uint32_t banderas;    // bit 0 empezado
    std::uint32_t reservado;
};
// Copying by memcpy needs a trivially copyable type, and the offsets stop the build if a field
// moves or is padded differently.
static_assert(std::is_trivially_copyable_v<CabeceraOrden>);
static_assert(offsetof(CabeceraOrden, lineas) == 12);
static_assert(offsetof(CabeceraOrden, banderas) == 24);
static_assert(sizeof(CabeceraOrden) == 32);

struct FaseGuardada {
    CadenaContada<largoFase> nombre;
    std::uint8_t relleno;
};
static_assert(std::is_trivially_copyable_v<FaseGuardada>);
static_assert(sizeof(FaseGuardada) == 32);

// Thirteen four-byte numbers take 52 bytes, then 31 of name and one of `relleno`: 84, a multiple
// of four, so no unnamed padding reaches the record.
struct LineaGuardada {
    std::int32_t id;
    std::int32_t clase;
    std::int32_t ta;
    std::uint32_t ranuras;
    std::int32_t fase;
    std::int32_t origen;
    std::int32_t iniciativa;
    std::int32_t dado;
    std::int32_t bono;
    std::int32_t regla;
    std::int32_t marcaAtaque;
    std::uint32_t caidos;
    std::uint32_t banderas;    // bit 0 separada, 1 hecha, 2 ataqueDeshecho
    CadenaContada<30> nombre;  // a character's name or the enemies' description
    std::uint8_t relleno;
};
static_assert(std::is_trivially_copyable_v<LineaGuardada>);
static_assert(offsetof(LineaGuardada, banderas) == 48);
static_assert(offsetof(LineaGuardada, nombre) == 52);
static_assert(sizeof(LineaGuardada) == 84);

constexpr char firmaOrden[4] = {'Q', 'V', 'O', 'A'};

// Appends every byte of `r`, filler included, which is why callers clear a struct before filling
// it in.
template <typename T>
void anyadir(std::vector<std::uint8_t>& salida, const T& r) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    salida.insert(salida.end(), p, p + sizeof r);
}

// Copies instead of casting the pointer, as `desde` may fall on an address not aligned for T.
// Nothing is checked here: the caller must know that sizeof(T) bytes from `desde` lie within
// `bytes`.
template <typename T>
T leerEn(std::span<const std::uint8_t> bytes, std::size_t desde) noexcept {
    T r;
    std::memcpy(&r, bytes.data() + desde, sizeof r);
    return r;
}

// Writer and reader share this sum; the last 4 bytes are the checksum. With 4 phases and 3 lines:
// 32 + 128 + 252 + 4 = 416.
std::size_t tamanyoRegistro(std::size_t fases, std::size_t lineas) noexcept {
    return sizeof(CabeceraOrden) + fases * sizeof(FaseGuardada) + lineas * sizeof(LineaGuardada) + 4;
}

}  // namespace

std::vector<std::uint8_t> codificarOrden(const OrdenDelAsalto& o) {
    const std::size_t nf = std::min(o.fases.size(), maximoFases);
    const std::size_t nl = std::min(o.lineas.size(), maximoLineas);
    std::vector<std::uint8_t> salida;
    salida.reserve(tamanyoRegistro(nf, nl));
    CabeceraOrden c;
    std::memset(&c, 0, sizeof c);
    std::memcpy(c.firma, firmaOrden, sizeof c.firma);
    c.version = 1;
    c.fases = static_cast<std::int32_t>(nf);
    c.lineas = static_cast<std::int32_t>(nl);
    c.actual = o.actual;
    c.siguienteId = o.siguienteId;
    c.banderas = o.empezado ? 1U : 0U;
    anyadir(salida, c);
    for (std::size_t i = 0; i < nf; ++i) {
        FaseGuardada f;
        std::memset(&f, 0, sizeof f);
        f.nombre.asignar(o.fases[i]);
        anyadir(salida, f);
    }
    for (std::size_t i = 0; i < nl; ++i) {
        const LineaAsalto& l = o.lineas[i];
        LineaGuardada g;
        std::memset(&g, 0, sizeof g);
        g.id = l.id;
        g.clase = static_cast<std::int32_t>(l.clase);
        g.ta = l.ta;
        g.ranuras = l.ranuras;
        g.fase = l.fase;
        g.origen = static_cast<std::int32_t>(l.origen);
        g.iniciativa = l.iniciativa;
        g.dado = l.dado;
        g.bono = l.bono;
        g.regla = static_cast<std::int32_t>(l.regla);
        g.marcaAtaque = l.marcaAtaque;
        g.caidos = l.caidosSimultaneos;
        g.banderas = (l.separada ? 1U : 0U) | (l.hecha ? 2U : 0U) | (l.ataqueDeshecho ? 4U : 0U);
        g.nombre.asignar(l.nombre);
        anyadir(salida, g);
    }
    // Taken before it is appended, so the sum covers everything but itself.
    const std::uint32_t suma = crc32(salida);
    anyadir(salida, suma);
    return salida;
}

// Each check prepares the next: 36 bytes at least before the header is read, counts in range
// before they become sizes, the exact size before the loops. A bad structure, id or phase list
// refuses the whole record; the other fields are clamped, masked, replaced or taken as read.
std::optional<OrdenDelAsalto> leerOrden(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < tamanyoRegistro(0, 0)) return std::nullopt;
    const auto c = leerEn<CabeceraOrden>(bytes, 0);
    if (std::memcmp(c.firma, firmaOrden, sizeof c.firma) != 0 || c.version != 1) return std::nullopt;
    if (c.fases < 0 || c.fases > static_cast<std::int32_t>(maximoFases) || c.lineas < 0 ||
        c.lineas > static_cast<std::int32_t>(maximoLineas))
        return std::nullopt;
    const auto nf = static_cast<std::size_t>(c.fases);
    const auto nl = static_cast<std::size_t>(c.lineas);
    // Equality refuses a cut record as well as one with bytes left over; from here on each offset
    // the loops compute is inside `bytes`.
    if (bytes.size() != tamanyoRegistro(nf, nl)) return std::nullopt;
    // Far beyond any fight, and far from overflowing the next id.
    constexpr std::int32_t idMaximo = 1'000'000'000;
    if (c.siguienteId > idMaximo) return std::nullopt;
    if (leerEn<std::uint32_t>(bytes, bytes.size() - 4) != crc32(bytes.first(bytes.size() - 4))) return std::nullopt;

    OrdenDelAsalto o;
    std::size_t p = sizeof(CabeceraOrden);
    for (std::size_t i = 0; i < nf; ++i, p += sizeof(FaseGuardada))
        o.fases.push_back(leerEn<FaseGuardada>(bytes, p).nombre.cadena());
    // Only a list the console could have made: lines name their phase by
    // position, and a blank or repeated name would make two of them alike.
    if (fasesLimpias(o.fases) != o.fases) return std::nullopt;
    std::set<std::int32_t> ids;
    std::int32_t mayor = 0;
    for (std::size_t i = 0; i < nl; ++i, p += sizeof(LineaGuardada)) {
        const auto g = leerEn<LineaGuardada>(bytes, p);
        // Ids name the lines: none may be missing or twice.
        if (g.id <= 0 || g.id >= idMaximo || !ids.insert(g.id).second) return std::nullopt;
        mayor = std::max(mayor, g.id);
        LineaAsalto l;
        l.id = g.id;
        l.clase = g.clase == 1 ? ClaseLinea::Enemigos : ClaseLinea::Jugador;
        l.ta = std::clamp(g.ta, 1, 20);
        l.ranuras = l.clase == ClaseLinea::Enemigos ? g.ranuras & 0xFFU : 0U;
        // Without phases the upper bound would be -1, below the lower one, which std::clamp does
        // not allow; hence the case of its own. With 4 phases, a stored 7 becomes 3.
        l.fase = nf == 0 ? 0 : std::clamp(g.fase, 0, static_cast<std::int32_t>(nf) - 1);
        l.origen = g.origen == 1 ? OrigenIniciativa::Tecleada
                   : g.origen == 2 ? OrigenIniciativa::Tirada
                                   : OrigenIniciativa::Ninguna;
        l.iniciativa = g.iniciativa;
        l.dado = g.dado;
        l.bono = g.bono;
        l.regla = reglaIniciativa(g.regla);
        l.marcaAtaque = std::max(g.marcaAtaque, 0);
        // Uses the slots already masked above: with `ranuras` 0110 and `caidos` 1100 in binary,
        // only 0100 is kept.
        l.caidosSimultaneos = g.caidos & l.ranuras;
        l.separada = (g.banderas & 1U) != 0;
        l.hecha = (g.banderas & 2U) != 0;
        // An undone attack means nothing without its mark, so `marcaAtaque` has to be set first.
        l.ataqueDeshecho = (g.banderas & 4U) != 0 && l.marcaAtaque != 0;
        l.nombre = g.nombre.cadena();
        o.lineas.push_back(std::move(l));
    }
    // The next id must be above every id in use: a stored 3 with a highest line id of 7 gives 8.
    // Ids are below idMaximo, so the addition cannot overflow.
    o.siguienteId = std::max(c.siguienteId, mayor + 1);
    o.actual = ids.count(c.actual) != 0 ? c.actual : 0;
    o.empezado = (c.banderas & 1U) != 0;
    return o;
}

}  // namespace quelvard
