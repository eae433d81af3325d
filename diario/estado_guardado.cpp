/*
 * Turns the combat state into checksummed byte records and reads them back. The fixed-size records
 * are zeroed, filled and then sealed with their checksum; reading copies the bytes out and gives
 * nullopt unless size, signature, version and checksum agree. A stack's snapshot is instead XORed
 * with its whole snapshot, or with zeros, and packed as runs behind a header, and decoding applies
 * the same XOR again. The numbers written in those runs and the bits of the check boxes are part
 * of the stored format, so each writer and its reader must change together.
 */
#include "diario/estado_guardado.h"

#include <cstring>

namespace quelvard {

namespace {

constexpr char firmaInstantanea[4] = {'Q', 'V', 'C', 'I'};
constexpr char firmaMesa[4] = {'Q', 'V', 'C', 'M'};
constexpr char firmaV1[4] = {'Q', 'V', 'C', 'E'};
constexpr char firmaDiferencia[4] = {'Q', 'V', 'C', 'D'};
constexpr std::uint32_t version1 = 1;

// Call it once every other field is set: a later write to a field before `suma` makes `leer`
// refuse the record.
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

// The size test comes first because the copy below takes exactly sizeof(Guardado) bytes. Copying
// into a local also means `bytes` may start at any alignment.
template <typename Guardado>
std::optional<Guardado> leer(std::span<const std::uint8_t> bytes, const char (&firma)[4]) noexcept {
    if (bytes.size() != sizeof(Guardado)) return std::nullopt;
    Guardado r;
    std::memcpy(&r, bytes.data(), sizeof r);
    if (std::memcmp(r.firma, firma, sizeof firma) != 0 || r.version != version1 || r.suma != sumaDe(r))
        return std::nullopt;
    return r;
}

// The position in `bits` is the stored bit, so reordering this list would change the meaning of
// saved tables. With caido and flanco set the result is 4 + 16 = 20, which `casillasDe` takes
// apart again.
std::uint32_t bitsCasillas(const CasillasEstado& k) noexcept {
    const bool bits[6] = {k.aturdido, k.sorprendido, k.caido, k.derribado, k.flanco, k.espalda};
    std::uint32_t r = 0;
    for (std::uint32_t i = 0; i < 6; ++i)
        if (bits[i]) r |= 1U << i;
    return r;
}

// Bits above the sixth are dropped, so 84 (64 + 16 + 4) reads as 20 would.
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

// `anexo` takes part here although `codificarMesa` does not write it: a table that has one equals
// its re-read copy only after the annex has been put back.
bool operator==(const EstadoMesa& a, const EstadoMesa& b) noexcept {
    return a.seleccion == b.seleccion && a.opcionBD == b.opcionBD && a.atacantes == b.atacantes &&
           a.pagina == b.pagina && bitsCasillas(a.casillas) == bitsCasillas(b.casillas) && a.parapeto == b.parapeto &&
           a.tirada == b.tirada && a.tiradaCritico == b.tiradaCritico && a.tipoCritico == b.tipoCritico &&
           a.gravedadCritico == b.gravedadCritico && a.anexo == b.anexo;
}

namespace {

constexpr std::size_t bytesEstado = sizeof(TipoEstado);

void ponerNumero(std::vector<std::uint8_t>& d, std::size_t n) {
    // Seven bits a byte, the high bit saying another follows.
    while (n >= 0x80) {
        // The cast keeps the low eight bits, of which the top one is forced on. 300 goes out as
        // 0xAC (44 with the high bit) and then 0x02, since 300 = 2 * 128 + 44.
        d.push_back(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    d.push_back(static_cast<std::uint8_t>(n));
}

// Reads what `ponerNumero` wrote and leaves `i` after it. It takes three bytes at most, so the
// largest count is 2097151; a count cut short by the end of the data, or one with a fourth byte,
// gives false, with `i` and `n` then left partway.
bool tomarNumero(std::span<const std::uint8_t> c, std::size_t& i, std::size_t& n) noexcept {
    n = 0;
    for (int desplazamiento = 0; desplazamiento < 21; desplazamiento += 7) {
        if (i >= c.size()) return false;
        const std::uint8_t b = c[i++];
        n |= static_cast<std::size_t>(b & 0x7F) << desplazamiento;
        if ((b & 0x80) == 0) return true;
    }
    return false;  // no count here is anywhere near 2^21
}

// Zero bytes from `i` on, a word at a time while they last.
std::size_t ceros(const std::uint8_t* x, std::size_t i, std::size_t n) noexcept {
    const std::size_t inicio = i;
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, x + i, 8);
        // A word with any bit set may still begin with zero bytes; the byte loop below finds where
        // they end.
        if (w != 0) break;
        i += 8;
    }
    while (i < n && x[i] == 0) ++i;
    return i - inicio;
}

// The header's checksum is the starting value for that of the runs, so one number ties both
// together and neither can be swapped alone.
std::uint32_t sumaDiferencia(const DiferenciaGuardada& h, std::span<const std::uint8_t> runs) noexcept {
    return crc32(runs, crc32({reinterpret_cast<const std::uint8_t*>(&h), offsetof(DiferenciaGuardada, suma)}));
}

}  // namespace

void codificarDiferencia(const TipoEstado& e, const TipoEstado* base, std::uint32_t distancia,
                         std::vector<std::uint8_t>& destino) {
    std::uint8_t x[bytesEstado];
    std::memcpy(x, &e, bytesEstado);
    if (base != nullptr) {
        std::uint8_t b[bytesEstado];
        std::memcpy(b, base, bytesEstado);
        for (std::size_t i = 0; i < bytesEstado; ++i) x[i] ^= b[i];
    } else {
        // Zero is how a reader knows the record is whole, so whatever the caller passed is
        // dropped.
        distancia = 0;
    }
    destino.clear();
    // Room for the header, which is written last because its length and checksum depend on the
    // runs.
    destino.resize(sizeof(DiferenciaGuardada));
    std::size_t i = 0;
    while (i < bytesEstado) {
        const std::size_t z = ceros(x, i, bytesEstado);
        i += z;
        // Bytes as they are run on past a zero or two: a run of three ends them.
        std::size_t j = i;
        while (j < bytesEstado) {
            if (x[j] != 0) {
                ++j;
                continue;
            }
            const std::size_t k = ceros(x, j, bytesEstado);
            // A new run costs at least two count bytes, so splitting at one or two zeros would
            // gain nothing. The bytes 0 0 0 0 5 0 7 0 0 0 9, ending there, become 4 3 5 0 7 and
            // then 3 1 9. Zeros that reach the end also stop the run and get a final pair with no
            // bytes; a snapshot equal to its base is just one such pair.
            if (k >= 3 || j + k == bytesEstado) break;
            j += k;
        }
        ponerNumero(destino, z);
        ponerNumero(destino, j - i);
        destino.insert(destino.end(), x + i, x + j);
        i = j;
    }
    DiferenciaGuardada h;
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.firma, firmaDiferencia, sizeof firmaDiferencia);
    h.version = version1;
    h.distancia = distancia;
    h.largo = static_cast<std::uint32_t>(destino.size() - sizeof h);
    // Taken from `e` itself, not from the XORed bytes, so the reader can check the final result.
    h.sumaEstado = crc32({reinterpret_cast<const std::uint8_t*>(&e), bytesEstado});
    h.suma = sumaDiferencia(h, {destino.data() + sizeof h, destino.size() - sizeof h});
    std::memcpy(destino.data(), &h, sizeof h);
}

namespace {
std::optional<DiferenciaGuardada> cabeceraDiferencia(std::span<const std::uint8_t> bytes) noexcept {
    if (bytes.size() < sizeof(DiferenciaGuardada)) return std::nullopt;
    DiferenciaGuardada h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.firma, firmaDiferencia, sizeof firmaDiferencia) != 0 || h.version != version1) return std::nullopt;
    // The size test above keeps this subtraction from wrapping. Bytes after the runs are refused
    // just as missing ones are.
    if (static_cast<std::uint64_t>(h.largo) != bytes.size() - sizeof h) return std::nullopt;
    if (h.suma != sumaDiferencia(h, bytes.subspan(sizeof h))) return std::nullopt;
    return h;
}
}  // namespace

// Tells a caller which base to fetch before `leerDiferencia`. The runs are covered by the checksum
// here but not decoded.
std::optional<std::uint32_t> distanciaDiferencia(std::span<const std::uint8_t> bytes) noexcept {
    const auto h = cabeceraDiferencia(bytes);
    if (!h) return std::nullopt;
    return h->distancia;
}

std::optional<TipoEstado> leerDiferencia(std::span<const std::uint8_t> bytes, const TipoEstado* base) noexcept {
    const auto h = cabeceraDiferencia(bytes);
    if (!h || (h->distancia != 0 && base == nullptr)) return std::nullopt;
    std::uint8_t x[bytesEstado];
    // The runs are XORed over this start, so bytes they skip stay as in the base, or zero in a
    // whole record.
    if (h->distancia != 0)
        std::memcpy(x, base, bytesEstado);
    else
        std::memset(x, 0, bytesEstado);
    const std::span<const std::uint8_t> runs = bytes.subspan(sizeof(DiferenciaGuardada));
    std::size_t i = 0, pos = 0;
    while (pos < bytesEstado) {
        std::size_t z = 0, l = 0;
        if (!tomarNumero(runs, i, z) || !tomarNumero(runs, i, l)) return std::nullopt;
        // The order matters: `z` is checked before it is subtracted in the test of `l`, so nothing
        // wraps. A pair of zeros would advance nothing, and the encoder does not produce one.
        if ((z == 0 && l == 0) || z > bytesEstado - pos || l > bytesEstado - pos - z || l > runs.size() - i)
            return std::nullopt;
        pos += z;
        for (std::size_t k = 0; k < l; ++k) x[pos + k] ^= runs[i + k];
        pos += l;
        i += l;
    }
    if (i != runs.size()) return std::nullopt;
    if (crc32({x, bytesEstado}) != h->sumaEstado) return std::nullopt;
    TipoEstado e;
    std::memcpy(&e, x, bytesEstado);
    return e;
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

// Only the selection and attacker counts of the table fit this layout; its other controls are
// lost.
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
    // The signatures differ, so bytes accepted as one layout cannot pass as the other. The table
    // part of the old record is dropped here.
    if (const auto v1 = leerEstadoV1(bytes)) return v1->estado;
    return std::nullopt;
}

// Values come back as stored, with no range check, and `anexo` stays empty for the caller to fill.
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
