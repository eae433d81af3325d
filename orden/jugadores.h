#pragma once
// The party: the player characters the game master keeps from one fight and
// one run to the next, and their small file in the user's data folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "model/cadena.h"
#include "model/error_es.h"
#include "model/texto.h"

namespace quelvard {

inline constexpr std::size_t maximoJugadores = 12;
inline constexpr std::size_t largoNombreJugador = 30;

struct Jugador {
    TextoW1252 nombre;                           // at most largoNombreJugador bytes
    std::int32_t ta = 1;                         // armour type 1..20
    std::optional<std::int32_t> bonoIniciativa;  // added to a roll of the console
    std::optional<std::int32_t> bo;              // offered to the odds of its attacks
};
using Jugadores = std::vector<Jugador>;
bool operator==(const Jugador& a, const Jugador& b) noexcept;

// `j` as the party keeps it: the name cut to largoNombreJugador bytes, the
// armour type brought into 1..20.
Jugador jugadorLimpio(Jugador j);
// A name as the journal and the attack's hint give it: "Brena (TA 12)".
TextoW1252 nombreConTA(const Jugador& j);
// The characters of armour type `ta`, by their index in `partida`.
std::vector<std::size_t> jugadoresConTA(const Jugadores& partida, std::int32_t ta);

// ---- The file, "jugadores.qvj": one fixed record, little-endian ----

struct TipoJugadorGuardado {
    CadenaContada<largoNombreJugador> nombre;  // a slot with an empty name holds nobody
    std::uint8_t banderas;                      // bit 0 bonoIniciativa given, bit 1 bo given
    std::int32_t ta;
    std::int32_t bonoIniciativa;
    std::int32_t bo;
};
static_assert(std::is_trivially_copyable_v<TipoJugadorGuardado>);
static_assert(std::is_standard_layout_v<TipoJugadorGuardado>);
static_assert(offsetof(TipoJugadorGuardado, nombre) == 0);
static_assert(offsetof(TipoJugadorGuardado, banderas) == 31);
static_assert(offsetof(TipoJugadorGuardado, ta) == 32);
static_assert(offsetof(TipoJugadorGuardado, bonoIniciativa) == 36);
static_assert(offsetof(TipoJugadorGuardado, bo) == 40);
static_assert(sizeof(TipoJugadorGuardado) == 44);

struct TipoArchivoJugadores {
    char firma[4];         // "QVJG"
    std::int32_t version;  // 1
    TipoJugadorGuardado jugadores[maximoJugadores];
};
static_assert(std::is_trivially_copyable_v<TipoArchivoJugadores>);
static_assert(offsetof(TipoArchivoJugadores, version) == 4);
static_assert(offsetof(TipoArchivoJugadores, jugadores) == 8);
static_assert(sizeof(TipoArchivoJugadores) == 536);

inline constexpr const char* nombreArchivoJugadores = "jugadores.qvj";

// The record of `partida` (the first maximoJugadores characters; names cut to
// their field; every byte no field covers zero).
TipoArchivoJugadores codificarJugadores(const Jugadores& partida) noexcept;
// Any bytes: nullopt unless they start with the record (signature and
// version); bytes after it are ignored. Empty names are skipped, armour types
// brought into 1..20.
std::optional<Jugadores> leerJugadores(std::span<const std::uint8_t> bytes);

// The file itself. A missing file is an empty party, not an error; a file
// that is not the record gives ErrorES corto (too short) or leer (not ours).
ErrorES leerArchivoJugadores(const std::filesystem::path& archivo, Jugadores& partida);
// Written whole the safe way (a temporary file renamed over the old one).
ErrorES escribirArchivoJugadores(const std::filesystem::path& archivo, const Jugadores& partida);

}  // namespace quelvard
