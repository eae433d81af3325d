#pragma once
// The state the combat store keeps for recovery, as bytes: one fixed-size
// record with a signature, a version and a checksum, so a torn or garbled
// record is recognised and skipped instead of being taken as a group.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "engine/consola.h"

namespace quelvard {

// What recovery rebuilds besides the two undo stacks: the group, the round,
// the selected enemy (0 none, 1..8; 9..28 armour type 1..20 of a player
// character) and the attacker counts of slots 1..8.
struct EstadoCombate {
    TipoEstado estado{};
    std::int32_t seleccion = 0;
    std::array<std::int32_t, numEnemigos> atacantes{};
};

struct RegistroEstado {
    char firma[4];              // "QVCE"
    std::uint32_t version;      // versionRegistroEstado
    TipoGrupo grupo;            // the group's bytes, as in a group file
    std::int32_t asalto;
    std::int32_t seleccion;
    std::int32_t atacantes[numEnemigos];
    std::uint32_t suma;         // CRC-32 of every byte before it
};
static_assert(std::is_trivially_copyable_v<RegistroEstado>);
static_assert(std::is_standard_layout_v<RegistroEstado>);
static_assert(offsetof(RegistroEstado, firma) == 0);
static_assert(offsetof(RegistroEstado, version) == 4);
static_assert(offsetof(RegistroEstado, grupo) == 8);
static_assert(offsetof(RegistroEstado, asalto) == 3648);
static_assert(offsetof(RegistroEstado, seleccion) == 3652);
static_assert(offsetof(RegistroEstado, atacantes) == 3656);
static_assert(offsetof(RegistroEstado, suma) == 3688);
static_assert(sizeof(RegistroEstado) == 3692);

inline constexpr std::uint32_t versionRegistroEstado = 1;

// CRC-32 (the polynomial of zip and PNG) of `datos`.
std::uint32_t crc32(std::span<const std::uint8_t> datos) noexcept;

RegistroEstado codificarEstado(const EstadoCombate& e) noexcept;
// Any bytes at all: nullopt unless they are exactly one record of this
// version whose checksum holds.
std::optional<EstadoCombate> leerEstado(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace quelvard
