#pragma once
// What the combat store keeps for recovery, as bytes: fixed-size records with
// a signature, a version and a checksum, so a torn or garbled record is
// recognised and skipped instead of being taken as a group.
//   - a snapshot (the group and the round, what undo restores);
//   - the table beside it (the BD option, the attacker counts, the selection
//     and the controls of the attack panel), which no undo touches.
// The first version of the store kept one record with the group, the round,
// the selection and the attacker counts; it is still read, for the stacks of
// a store written by that version and for its migration.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/consola.h"
#include "model/crc32.h"  // the records' checksum

namespace quelvard {

// The combat table as the game master left it; none of it is part of an undo
// snapshot. Values are those of the controls; out-of-range values read back
// from a file are brought into range by the window that shows them.
struct EstadoMesa {
    std::int32_t seleccion = 0;   // 0 none, 1..8 enemy, 9..28 armour type 1..20 of a player character
    std::int32_t opcionBD = 0;    // 0 whole BD to the first attacker, 1 shared among attackers
    std::array<std::int32_t, numEnemigos> atacantes{};  // counts of slots 1..8
    std::int32_t pagina = paginaArcoLargo;              // weapon page 0..18
    CasillasEstado casillas{};                          // "Estado del Oponente"
    std::int32_t parapeto = 0;                          // cover item 0..4
    std::int32_t tirada = 0;                            // the roll field
    std::int32_t tiradaCritico = 1;                     // the critical field
    std::int32_t tipoCritico = 1;                       // kind button down: 1 S, 2 K, 3 P, 4 GC
    std::int32_t gravedadCritico = 1;                   // severity button down: 1..5
    // What a feature beside the fight keeps with the table (the round's
    // order, orden/): its own record, opaque here, kept by the store beside
    // the table's record (AlmacenCombate); empty: none.
    std::vector<std::uint8_t> anexo;
};
bool operator==(const EstadoMesa& a, const EstadoMesa& b) noexcept;

// What recovery rebuilds besides the two undo stacks.
struct EstadoCombate {
    TipoEstado estado{};
    EstadoMesa mesa;
};

// ---- Records ----

struct InstantaneaGuardada {
    char firma[4];              // "QVCI"
    std::uint32_t version;      // 1
    TipoGrupo grupo;            // the group's bytes, as in a group file
    std::int32_t asalto;
    std::uint32_t suma;         // CRC-32 of every byte before it
};
static_assert(std::is_trivially_copyable_v<InstantaneaGuardada>);
static_assert(std::is_standard_layout_v<InstantaneaGuardada>);
static_assert(offsetof(InstantaneaGuardada, version) == 4);
static_assert(offsetof(InstantaneaGuardada, grupo) == 8);
static_assert(offsetof(InstantaneaGuardada, asalto) == 3648);
static_assert(offsetof(InstantaneaGuardada, suma) == 3652);
static_assert(sizeof(InstantaneaGuardada) == 3656);

struct MesaGuardada {
    char firma[4];              // "QVCM"
    std::uint32_t version;      // 1
    std::int32_t seleccion;
    std::int32_t opcionBD;
    std::int32_t atacantes[numEnemigos];
    std::int32_t pagina;
    std::uint32_t casillas;     // bit 0 aturdido, 1 sorprendido, 2 caído, 3 derribado, 4 flanco, 5 espalda
    std::int32_t parapeto;
    std::int32_t tirada;
    std::int32_t tiradaCritico;
    std::int32_t tipoCritico;
    std::int32_t gravedadCritico;
    std::uint32_t suma;         // CRC-32 of every byte before it
};
static_assert(std::is_trivially_copyable_v<MesaGuardada>);
static_assert(std::is_standard_layout_v<MesaGuardada>);
static_assert(offsetof(MesaGuardada, seleccion) == 8);
static_assert(offsetof(MesaGuardada, atacantes) == 16);
static_assert(offsetof(MesaGuardada, pagina) == 48);
static_assert(offsetof(MesaGuardada, casillas) == 52);
static_assert(offsetof(MesaGuardada, gravedadCritico) == 72);
static_assert(offsetof(MesaGuardada, suma) == 76);
static_assert(sizeof(MesaGuardada) == 80);

// The first version's record: the state after a command, or a stack's snapshot.
struct EstadoGuardadoV1 {
    char firma[4];              // "QVCE"
    std::uint32_t version;      // 1
    TipoGrupo grupo;
    std::int32_t asalto;
    std::int32_t seleccion;
    std::int32_t atacantes[numEnemigos];
    std::uint32_t suma;         // CRC-32 of every byte before it
};
static_assert(std::is_trivially_copyable_v<EstadoGuardadoV1>);
static_assert(std::is_standard_layout_v<EstadoGuardadoV1>);
static_assert(offsetof(EstadoGuardadoV1, firma) == 0);
static_assert(offsetof(EstadoGuardadoV1, version) == 4);
static_assert(offsetof(EstadoGuardadoV1, grupo) == 8);
static_assert(offsetof(EstadoGuardadoV1, asalto) == 3648);
static_assert(offsetof(EstadoGuardadoV1, seleccion) == 3652);
static_assert(offsetof(EstadoGuardadoV1, atacantes) == 3656);
static_assert(offsetof(EstadoGuardadoV1, suma) == 3688);
static_assert(sizeof(EstadoGuardadoV1) == 3692);

// A stack's snapshot as the store keeps it since its third version: its bytes
// (the group, then the round) XORed with those of a whole snapshot a few
// positions below it in the same stack, or with zeros when it is whole
// itself, and the result coded as runs: a count of zero bytes, a count of
// bytes as they are, those bytes, again and again to the end. An ordinary
// command changes a few fields, so its record is tens of bytes. Each one
// names its whole snapshot by the distance down to it, which a stack whose
// positions all move down together keeps; a garbled record spoils only itself
// and, when whole, the ones against it.
struct DiferenciaGuardada {     // the header; `largo` bytes of runs follow it
    char firma[4];              // "QVCD"
    std::uint32_t version;      // 1
    std::uint32_t distancia;    // positions down to the whole snapshot it is against; 0: whole
    std::uint32_t largo;        // bytes of runs after the header
    std::uint32_t sumaEstado;   // CRC-32 of the snapshot's bytes
    std::uint32_t suma;         // CRC-32 of the header before it and of the runs
};
static_assert(std::is_trivially_copyable_v<DiferenciaGuardada>);
static_assert(std::is_standard_layout_v<DiferenciaGuardada>);
static_assert(offsetof(DiferenciaGuardada, version) == 4);
static_assert(offsetof(DiferenciaGuardada, distancia) == 8);
static_assert(offsetof(DiferenciaGuardada, largo) == 12);
static_assert(offsetof(DiferenciaGuardada, sumaEstado) == 16);
static_assert(offsetof(DiferenciaGuardada, suma) == 20);
static_assert(sizeof(DiferenciaGuardada) == 24);
// The snapshot's bytes are those of TipoEstado, which has no padding.
static_assert(sizeof(TipoEstado) == sizeof(TipoGrupo) + sizeof(std::int32_t));

// Writes into `destino` (its old bytes dropped) the record of `e`: whole
// without `base`, else against `base`, the whole snapshot `distancia` (1 or
// more) positions below it.
void codificarDiferencia(const TipoEstado& e, const TipoEstado* base, std::uint32_t distancia,
                         std::vector<std::uint8_t>& destino);
// Any bytes: the distance a record names (0 whole) when they are exactly one
// record whose own checksum holds; nullopt for anything else.
std::optional<std::uint32_t> distanciaDiferencia(std::span<const std::uint8_t> bytes) noexcept;
// The snapshot of a record, `base` being the whole snapshot it names (ignored
// for a whole one); nullopt unless the record is sound, its runs fill the
// snapshot exactly and the result's checksum holds (a wrong base fails it).
std::optional<TipoEstado> leerDiferencia(std::span<const std::uint8_t> bytes, const TipoEstado* base) noexcept;

InstantaneaGuardada codificarInstantanea(const TipoEstado& e) noexcept;
MesaGuardada codificarMesa(const EstadoMesa& m) noexcept;
// The first version's record (tests and the seeds of the fuzz target write it).
EstadoGuardadoV1 codificarEstadoV1(const TipoEstado& e, const EstadoMesa& m) noexcept;

// Any bytes at all: nullopt unless they are exactly one record whose checksum
// holds. A snapshot is read from either a snapshot record or a first-version
// record; the table from a table record.
std::optional<TipoEstado> leerInstantanea(std::span<const std::uint8_t> bytes) noexcept;
std::optional<EstadoMesa> leerMesa(std::span<const std::uint8_t> bytes) noexcept;
// A first-version record whole: its snapshot, and of the table what it kept
// (the selection and the attacker counts).
std::optional<EstadoCombate> leerEstadoV1(std::span<const std::uint8_t> bytes) noexcept;

template <typename Guardado>
std::span<const std::uint8_t> bytesDe(const Guardado& r) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(&r), sizeof r};
}

}  // namespace quelvard
