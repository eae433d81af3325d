#pragma once
// The odds of the next attack before its roll, worked out exactly from the
// tables in use: for the attack as it stands (target, weapon page, state
// boxes, cover, the BD of this attack and the attacker's BO) and a roll rule,
// the chance of every result the console can show, and for an enemy the
// chance that this attack and its critical put it out of the fight.
//
// Every step is the console's own: the target, modifier, sum and clamp of
// "Atacar" (objetivoAtaque, modificadorEstado, sumaAtaque), its cell and its
// announcement of a critical (anuncioCritico), the hits on the record
// (recibirAtaque), the entry of "Tirar Crítico" from the stored table it
// copies (entradaCritico) with its effects (aplicarCritico), and what the
// fights of `simular` count as out of the fight (simulacion::fueraDeCombate).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/consola.h"
#include "model/tablas.h"
#include "model/vocabulario.h"
#include "probabilidades/tirada.h"

namespace quelvard::probabilidades {

// The attack before its roll, as the main window (or the tool) gathers it.
struct Planteamiento {
    OrdenAtaque orden;  // boxes, cover, target and page; its roll is not read
    std::int32_t bo = 0;  // the attacker's BO, which the typed total adds to the roll
    ReglaTirada regla = ReglaTirada::AbiertaArriba;
    // The buttons down before the attack: a cell that names no severity or no
    // kind leaves that button as it is, and the critical is rolled on it.
    Gravedad gravedadPulsada = Gravedad::A;
    ClaseCritico tipoPulsado = ClaseCritico::Corte;
    // The large-creature column the critical will be rolled on: "Normal" as
    // the attack presses it, or the one the game master presses for a weapon
    // of another kind.
    Gravedad columnaGC = Gravedad::A;
    std::int32_t aturdidoFuera = 6;  // rounds of stun that count as out, as in `simular`
};

// What a result looks like on the console.
enum class Desenlace { sinEfecto, golpes, critico };

// A run of table totals with one kind of result: from the typed total
// `desde` (roll + BO, what goes into "Ataque"), up to the next band.
struct Banda {
    std::optional<std::int64_t> desde;  // nullopt: the first band, which takes every lower total too
    std::int32_t totalTabla = 0;        // the first table row of the band, -150..300
    Desenlace desenlace = Desenlace::sinEfecto;
    ClaseCritico clase = ClaseCritico::Corte;  // of a critical
    Gravedad gravedad = Gravedad::A;           // of a critical (the column against a large creature)
    std::int32_t pvMin = 0, pvMax = 0;         // hits of its cells
    bool operator==(const Banda&) const = default;
};

// How the BD of this attack came about: what the game master reads beside it.
enum class OrigenBD {
    personaje,   // a player character: no BD is subtracted
    toda,        // the whole BD (the first attack of the round, or no attackers assigned)
    fija,        // only the fixed BD: the enemy was attacked this round (BD option 0)
    repartida,   // the BD shared among the attackers assigned (BD option 1)
    otra,        // set by hand or kept from before
};

// Whether the enemy is out after this attack and its critical, as `simular`
// counts it, split by how; the four parts add up to `fuera`.
struct Fuera {
    double fuera = 0;      // any of the three below
    double muerto = 0;     // shown dead at once: no hit points left, instant death, no longer alive
    double muriendo = 0;   // a death countdown started, not yet dead
    double aturdido = 0;   // only out by stun (aturdidoFuera rounds or more)
    bool operator==(const Fuera&) const = default;
};

struct Probabilidades {
    ObjetivoAtaque objetivo;
    OrigenBD origenBD = OrigenBD::personaje;
    std::int32_t atacantes = 0;        // the attackers sharing the BD (OrigenBD::repartida)
    std::int32_t modificador = 0;      // state boxes and cover
    std::int64_t desplazamiento = 0;   // BO + modificador - BD: total = roll + this, clamped
    Reparto totales{};                 // chance of each clamped total

    double sinEfecto = 0;   // no hits, no critical
    double golpes = 0;      // hits without a critical
    double critico = 0;     // a critical announced
    double impacta = 0;     // at least one hit (with or without a critical), as `simular` counts hits
    // Criticals by kind (index numero(clase) - 1) and severity (numero - 1);
    // against a large creature, kind GC by column.
    std::array<std::array<double, gravedades>, 4> criticos{};
    double pvMedios = 0;    // hits of the attack, on average

    // For an enemy target only: the critical rolled with a d100 (d251 on the
    // large creatures' table) on the tables in use.
    bool conEnemigo = false;
    bool yaFuera = false;   // out of the fight before this attack
    Fuera resultado;

    std::vector<Banda> bandas;  // in order of total
};

// Whether two results hold the same figures, every one of them, to the bit.
bool mismasCifras(const Probabilidades& a, const Probabilidades& b) noexcept;

// The figures for `p` against the console's state `c` (its group, BD option
// and attacker counts), with the attack table `tabla` (the active one, or a
// weapon's) and the critical tables of `tablas`. Nothing is changed.
Probabilidades calcular(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                        const Planteamiento& p);

// What working the figures out leaves behind for the next time, so that a
// change that leaves the critical tables and the target's record as they
// were (another weapon page, another BO, a box ticked, undo back to a record
// seen a moment ago) does not play the criticals through again: the effects
// of each critical table over its rolls, the chances of the roll for a few
// sums, and what each result of the attack leaves of the last records
// attacked. The critical tables are compared with what was read of them at
// every call, so an edited or reloaded table is read again. Its size is
// bounded (a few hundred kilobytes at most).
class Memoria {
public:
    Memoria();
    ~Memoria();
    Memoria(const Memoria&) = delete;
    Memoria& operator=(const Memoria&) = delete;
    struct Datos;

private:
    friend Probabilidades calcular(const TablasCombate&, const TipoTablaAtaque&, const EstadoConsola&,
                                   const Planteamiento&, Memoria&);
    std::unique_ptr<Datos> d_;
};

// The same figures, to the last bit, taking what `memoria` kept from earlier
// calls and keeping what this one works out. One Memoria per thread.
Probabilidades calcular(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                        const Planteamiento& p, Memoria& memoria);

// The kind and severity (or column) of a critical announced by `celda`, as
// the buttons will stand when it is rolled; nullopt when it announces none.
struct CriticoAnunciado {
    ClaseCritico clase;
    Gravedad gravedad;
};
std::optional<CriticoAnunciado> criticoDeCelda(const TipoResultadoAtaque& celda, bool granCriatura,
                                               const Planteamiento& p) noexcept;

}  // namespace quelvard::probabilidades
