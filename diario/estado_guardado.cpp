#include "diario/estado_guardado.h"

#include <cstring>

namespace quelvard {

namespace {
constexpr std::array<std::uint32_t, 256> tablaCrc = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

constexpr char firmaInstantanea[4] = {'Q', 'V', 'C', 'I'};
constexpr char firmaMesa[4] = {'Q', 'V', 'C', 'M'};
constexpr char firmaV1[4] = {'Q', 'V', 'C', 'E'};
constexpr std::uint32_t version1 = 1;

template <typename Guardado>
std::uint32_t sumaDe(const Guardado& r) noexcept {
    return crc32({reinterpret_cast<const std::uint8_t*>(&r), offsetof(Guardado, suma)});
}

// Zeroed first, so the bytes no field covers are always the same.
template <typename Guardado>
Guardado nuevo(const char (&firma)[4]) noexcept {
    Guardado r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.firma, firma, sizeof firma);
    r.version = version1;
    return r;
}

template <typename Guardado>
std::optional<Guardado> leer(std::span<const std::uint8_t> bytes, const char (&firma)[4]) noexcept {
    if (bytes.size() != sizeof(Guardado)) return std::nullopt;
    Guardado r;
    std::memcpy(&r, bytes.data(), sizeof r);
    if (std::memcmp(r.firma, firma, sizeof firma) != 0 || r.version != version1 || r.suma != sumaDe(r))
        return std::nullopt;
    return r;
}

std::uint32_t bitsCasillas(const CasillasEstado& k) noexcept {
    const bool bits[6] = {k.aturdido, k.sorprendido, k.caido, k.derribado, k.flanco, k.espalda};
    std::uint32_t r = 0;
    for (std::uint32_t i = 0; i < 6; ++i)
        if (bits[i]) r |= 1U << i;
    return r;
}

CasillasEstado casillasDe(std::uint32_t b) noexcept {
    CasillasEstado k;
    k.aturdido = (b & 1U) != 0;
    k.sorprendido = (b & 2U) != 0;
    k.caido = (b & 4U) != 0;
    k.derribado = (b & 8U) != 0;
    k.flanco = (b & 16U) != 0;
    k.espalda = (b & 32U) != 0;
    return k;
}
}  // namespace

bool operator==(const EstadoMesa& a, const EstadoMesa& b) noexcept {
    return a.seleccion == b.seleccion && a.opcionBD == b.opcionBD && a.atacantes == b.atacantes &&
           a.pagina == b.pagina && bitsCasillas(a.casillas) == bitsCasillas(b.casillas) && a.parapeto == b.parapeto &&
           a.tirada == b.tirada && a.tiradaCritico == b.tiradaCritico && a.tipoCritico == b.tipoCritico &&
           a.gravedadCritico == b.gravedadCritico && a.anexo == b.anexo;
}

std::uint32_t crc32(std::span<const std::uint8_t> datos) noexcept {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const std::uint8_t b : datos) c = tablaCrc[(c ^ b) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

InstantaneaGuardada codificarInstantanea(const TipoEstado& e) noexcept {
    auto r = nuevo<InstantaneaGuardada>(firmaInstantanea);
    r.grupo = e.enemigos;
    r.asalto = e.asalto;
    r.suma = sumaDe(r);
    return r;
}

MesaGuardada codificarMesa(const EstadoMesa& m) noexcept {
    auto r = nuevo<MesaGuardada>(firmaMesa);
    r.seleccion = m.seleccion;
    r.opcionBD = m.opcionBD;
    for (std::size_t i = 0; i < m.atacantes.size(); ++i) r.atacantes[i] = m.atacantes[i];
    r.pagina = m.pagina;
    r.casillas = bitsCasillas(m.casillas);
    r.parapeto = m.parapeto;
    r.tirada = m.tirada;
    r.tiradaCritico = m.tiradaCritico;
    r.tipoCritico = m.tipoCritico;
    r.gravedadCritico = m.gravedadCritico;
    r.suma = sumaDe(r);
    return r;
}

EstadoGuardadoV1 codificarEstadoV1(const TipoEstado& e, const EstadoMesa& m) noexcept {
    auto r = nuevo<EstadoGuardadoV1>(firmaV1);
    r.grupo = e.enemigos;
    r.asalto = e.asalto;
    r.seleccion = m.seleccion;
    for (std::size_t i = 0; i < m.atacantes.size(); ++i) r.atacantes[i] = m.atacantes[i];
    r.suma = sumaDe(r);
    return r;
}

std::optional<TipoEstado> leerInstantanea(std::span<const std::uint8_t> bytes) noexcept {
    if (const auto r = leer<InstantaneaGuardada>(bytes, firmaInstantanea)) return TipoEstado{r->grupo, r->asalto};
    if (const auto v1 = leerEstadoV1(bytes)) return v1->estado;
    return std::nullopt;
}

std::optional<EstadoMesa> leerMesa(std::span<const std::uint8_t> bytes) noexcept {
    const auto r = leer<MesaGuardada>(bytes, firmaMesa);
    if (!r) return std::nullopt;
    EstadoMesa m;
    m.seleccion = r->seleccion;
    m.opcionBD = r->opcionBD;
    for (std::size_t i = 0; i < m.atacantes.size(); ++i) m.atacantes[i] = r->atacantes[i];
    m.pagina = r->pagina;
    m.casillas = casillasDe(r->casillas);
    m.parapeto = r->parapeto;
    m.tirada = r->tirada;
    m.tiradaCritico = r->tiradaCritico;
    m.tipoCritico = r->tipoCritico;
    m.gravedadCritico = r->gravedadCritico;
    return m;
}

std::optional<EstadoCombate> leerEstadoV1(std::span<const std::uint8_t> bytes) noexcept {
    const auto r = leer<EstadoGuardadoV1>(bytes, firmaV1);
    if (!r) return std::nullopt;
    EstadoCombate e;
    e.estado.enemigos = r->grupo;
    e.estado.asalto = r->asalto;
    e.mesa.seleccion = r->seleccion;
    for (std::size_t i = 0; i < e.mesa.atacantes.size(); ++i) e.mesa.atacantes[i] = r->atacantes[i];
    // The first version kept no BD option; counts were only ever set with
    // the attacker buttons shown.
    bool cuentas = false;
    for (const std::int32_t a : e.mesa.atacantes) cuentas = cuentas || a != 0;
    e.mesa.opcionBD = cuentas ? 1 : 0;
    return e;
}

}  // namespace quelvard
