/*
 * Packs the party into one fixed record and unpacks it again, and moves that record to and from
 * disk. Writing goes through codificarJugadores; reading fetches the block first and hands it to
 * leerJugadores, which checks signature and version before any slot is read. The optional numbers
 * travel as a flag bit plus a value, so a stored 0 and "not given" stay distinct. Limits on armour
 * type are applied on reading, through jugadorLimpio, not on writing.
 */
#include "orden/jugadores.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/bloque_fijo.h"

namespace quelvard {

namespace {
constexpr char firmaJugadores[4] = {'Q', 'V', 'J', 'G'};
constexpr std::int32_t versionJugadores = 1;
constexpr std::uint8_t conBono = 1;
constexpr std::uint8_t conBO = 2;
}  // namespace

bool operator==(const Jugador& a, const Jugador& b) noexcept {
    return a.nombre == b.nombre && a.ta == b.ta && a.bonoIniciativa == b.bonoIniciativa && a.bo == b.bo;
}

TextoW1252 nombreConTA(const Jugador& j) { return j.nombre + " (TA " + std::to_string(j.ta) + ")"; }

std::vector<std::size_t> jugadoresConTA(const Jugadores& partida, std::int32_t ta) {
    std::vector<std::size_t> r;
    for (std::size_t i = 0; i < partida.size(); ++i)
        if (partida[i].ta == ta) r.push_back(i);
    return r;
}

Jugador jugadorLimpio(Jugador j) {
    if (j.nombre.size() > largoNombreJugador) j.nombre.resize(largoNombreJugador);
    // An armour type of 25 becomes 20 and one of 0 becomes 1.
    j.ta = std::clamp(j.ta, 1, 20);
    return j;
}

TipoArchivoJugadores codificarJugadores(const Jugadores& partida) noexcept {
    TipoArchivoJugadores r;
    // The flags below are or-ed in and so need to start at zero; slots past the end of the party
    // keep their zeros.
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.firma, firmaJugadores, sizeof r.firma);
    r.version = versionJugadores;
    // A thirteenth character is left out without notice.
    const std::size_t n = std::min(partida.size(), maximoJugadores);
    for (std::size_t i = 0; i < n; ++i) {
        const Jugador& j = partida[i];
        TipoJugadorGuardado& g = r.jugadores[i];
        g.nombre.asignar(j.nombre);
        g.ta = j.ta;
        if (j.bonoIniciativa) {
            g.banderas |= conBono;
            g.bonoIniciativa = *j.bonoIniciativa;
        }
        if (j.bo) {
            g.banderas |= conBO;
            g.bo = *j.bo;
        }
    }
    return r;
}

std::optional<Jugadores> leerJugadores(std::span<const std::uint8_t> bytes) {
    TipoArchivoJugadores r;
    if (bytes.size() < sizeof r) return std::nullopt;
    std::memcpy(&r, bytes.data(), sizeof r);
    if (std::memcmp(r.firma, firmaJugadores, sizeof r.firma) != 0 || r.version != versionJugadores) return std::nullopt;
    Jugadores partida;
    for (const TipoJugadorGuardado& g : r.jugadores) {
        // A character stored without a name is therefore lost on reading back.
        if (g.nombre.ver().empty()) continue;
        Jugador j;
        j.nombre = g.nombre.cadena();
        j.ta = g.ta;
        if ((g.banderas & conBono) != 0) j.bonoIniciativa = g.bonoIniciativa;
        if ((g.banderas & conBO) != 0) j.bo = g.bo;
        partida.push_back(jugadorLimpio(std::move(j)));
    }
    return partida;
}

ErrorES leerArchivoJugadores(const std::filesystem::path& archivo, Jugadores& partida) {
    std::error_code ec;
    // When the existence check itself fails, `ec` is set and the read below goes ahead, so its
    // error reaches the caller instead of an empty party.
    if (!std::filesystem::exists(archivo, ec) && !ec) {
        partida.clear();
        return {};
    }
    std::array<std::uint8_t, sizeof(TipoArchivoJugadores)> imagen{};
    if (ErrorES e = leerBloqueFijo(archivo, imagen.data(), imagen.size())) return e;
    auto leida = leerJugadores(imagen);
    if (!leida) return ErrorES::de(ErrorES::Tipo::leer, 0, "no es un archivo de jugadores");
    // Assigned after both checks have passed: on an error `partida` keeps what it held.
    partida = std::move(*leida);
    return {};
}

ErrorES escribirArchivoJugadores(const std::filesystem::path& archivo, const Jugadores& partida) {
    const TipoArchivoJugadores r = codificarJugadores(partida);
    return escribirArchivo(archivo, reinterpret_cast<const std::uint8_t*>(&r), sizeof r);
}

}  // namespace quelvard
