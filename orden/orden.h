#pragma once
// The round as the table plays it: who takes part (the party and the open
// group's enemies, like enemies together in one line), what each declared,
// its initiative, the order they act in and who has acted. The window only
// shows an OrdenDelAsalto and gathers what the game master changes; every
// rule is here. Texts are Windows-1252 (TextoW1252), as the group's
// descriptions are.
//
// Nothing here is part of an undo snapshot: undo restores the group, and the
// order follows it (an enemy brought back to life is in the order again, an
// undone attack puts its actor back to pending, seguirPilas).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/enemigo.h"
#include "model/tablas.h"
#include "orden/jugadores.h"
#include "orden/tiradas.h"

namespace quelvard {

inline constexpr std::size_t maximoFases = 12;
inline constexpr std::size_t largoFase = 30;
inline constexpr std::size_t maximoLineas = maximoJugadores + numEnemigos;

// The phases of a percentile, table-driven game's round, in the order they
// are played: "Conjuros", "Proyectiles", "Movimiento", "Cuerpo a cuerpo".
std::vector<TextoW1252> fasesPorDefecto();
// A list the game master typed, made fit: blanks trimmed, empty and repeated
// names dropped, each cut to largoFase bytes, at most maximoFases.
std::vector<TextoW1252> fasesLimpias(const std::vector<TextoW1252>& fases);

enum class ClaseLinea : std::int32_t { Jugador = 0, Enemigos = 1 };
enum class OrigenIniciativa : std::int32_t { Ninguna = 0, Tecleada = 1, Tirada = 2 };

struct LineaAsalto {
    std::int32_t id = 0;                 // the line's name for the window; never reused in an order
    ClaseLinea clase = ClaseLinea::Jugador;
    TextoW1252 nombre;                   // the character's name, or the enemies' description
    std::int32_t ta = 1;                 // a character's armour type
    std::uint32_t ranuras = 0;           // enemies: bit n-1 for slot n
    bool separada = false;               // split off: like enemies that come later do not join it
    std::int32_t fase = 0;               // declared phase, an index of `fases` (0 without phases)
    OrigenIniciativa origen = OrigenIniciativa::Ninguna;
    std::int32_t iniciativa = 0;         // the total: as typed, or dado + bono
    std::int32_t dado = 0;               // the console's roll, before the bonus
    std::int32_t bono = 0;               // initiative bonus (a character's from the party)
    ReglaIniciativa regla = ReglaIniciativa::D10;  // the rule of the console's roll
    bool hecha = false;                  // has acted this round
    std::int32_t marcaAtaque = 0;        // undo snapshots right after its attack this round, 0 none
    bool ataqueDeshecho = false;         // that attack is undone now (a redo makes it count again)
    std::uint32_t caidosSimultaneos = 0; // slots taken down by a blow at its own initiative: they still strike
};

struct OrdenDelAsalto {
    std::vector<TextoW1252> fases;       // empty: no phases, one initiative order
    std::vector<LineaAsalto> lineas;     // in the round's order
    std::int32_t actual = 0;             // id of the current line; 0 none (nobody, or everyone has acted)
    std::int32_t siguienteId = 1;
    bool empezado = false;               // someone has acted this round
};
bool operator==(const LineaAsalto& a, const LineaAsalto& b) noexcept;
bool operator==(const OrdenDelAsalto& a, const OrdenDelAsalto& b) noexcept;

// An order with the default phases and nobody in it.
OrdenDelAsalto ordenNuevo();

// ---- Who takes part ----
// An enemy that dies or falls leaves the order: shown dead, or dying (a death countdown).
bool fueraDeCombate(const TipoEnemigo& e) noexcept;
// The line's slots still in the fight (with those felled by a simultaneous blow
// while the line has not struck), and whether the line is in the order now:
// a character always, enemies while one of their slots is.
std::uint32_t ranurasEnCombate(const LineaAsalto& l, const TipoGrupo& grupo) noexcept;
bool enOrden(const LineaAsalto& l, const TipoGrupo& grupo) noexcept;
// The enemy of the line that attacks: the first of its slots in the fight, 0 none.
int atacanteDeLinea(const LineaAsalto& l, const TipoGrupo& grupo) noexcept;
// "Orco Nivel 2 (3)": an enemy's description with its slot.
TextoW1252 nombreEnemigo(const TipoGrupo& grupo, int n);
// A line's name: "Brena (TA 12)", "Orco Nivel 2 (3)" alone, "Orco Nivel 2 (3, 4, 5)" for a group.
TextoW1252 nombreLinea(const LineaAsalto& l);

// Brings the lines up to the party and the group: a character per member of
// the party (by name), the enemies of slots 1..8 in the line of their
// description (a new one, or the first line of that description that was not
// split); slots whose description changed or that were emptied leave their
// lines, lines left with no slot go. A line keeps its declaration, initiative
// and mark. Then the order is sorted and the current line set (see actual).
void sincronizarOrden(OrdenDelAsalto& o, const Jugadores& partida, const TipoGrupo& grupo);

// By phase (in the list's order), then by initiative, highest first; lines
// without initiative last in their phase; then as they came (characters first).
void ordenarLineas(OrdenDelAsalto& o);
// For each line (same index), 0 or the number of its group of simultaneous
// lines (1, 2, ...): two or more lines in the order with an initiative, in one
// phase, at the same initiative.
std::vector<int> simultaneas(const OrdenDelAsalto& o, const TipoGrupo& grupo);

LineaAsalto* buscarLinea(OrdenDelAsalto& o, std::int32_t id) noexcept;
const LineaAsalto* buscarLinea(const OrdenDelAsalto& o, std::int32_t id) noexcept;
const LineaAsalto* lineaActual(const OrdenDelAsalto& o) noexcept;

// ---- What the game master changes (each sorts again; false: no such line
// or nothing changed) ----
bool declarar(OrdenDelAsalto& o, std::int32_t id, std::int32_t fase, const TipoGrupo& grupo);
bool teclearIniciativa(OrdenDelAsalto& o, std::int32_t id, std::int32_t valor, const TipoGrupo& grupo);
bool borrarIniciativa(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& grupo);
bool ponerBono(OrdenDelAsalto& o, std::int32_t id, std::int32_t bono, const TipoGrupo& grupo);
// The console rolls for the line: `regla`'s dice plus the line's bonus.
bool tirarLinea(OrdenDelAsalto& o, std::int32_t id, ReglaIniciativa regla, GeneradorTiradas& g,
                const TipoGrupo& grupo);
// Every enemy line in the order (what "Tirar por los enemigos" does); how many were rolled.
int tirarEnemigos(OrdenDelAsalto& o, ReglaIniciativa regla, GeneradorTiradas& g, const TipoGrupo& grupo);
// A new list of phases: declarations follow their phase by name, those whose
// phase went take the first one.
void cambiarFases(OrdenDelAsalto& o, const std::vector<TextoW1252>& fases, const TipoGrupo& grupo);

// Marks a line done or pending by hand. The current line marked done gives
// way to the next one still to act.
bool marcar(OrdenDelAsalto& o, std::int32_t id, bool hecha, const TipoGrupo& grupo);
// "Siguiente": the current line done, and the next one still to act after it
// (from the top again when none is left below) current; 0 when everyone has
// acted. Returns the new current id.
std::int32_t siguiente(OrdenDelAsalto& o, const TipoGrupo& grupo);
// Before anyone has acted, the current line is the first one still to act;
// later it stays until "Siguiente" unless it left the order (then the first
// one still to act). Called by every change above.
void fijarActual(OrdenDelAsalto& o, const TipoGrupo& grupo);

// A group line split in one line per enemy (each with the line's
// declaration and initiative), or every line of that description merged back
// into the first. False when there is nothing to split or merge.
bool separarLinea(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& grupo);
bool unirLineas(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& grupo);

// ---- Attacks ----
// An attack made by line `id` (the current line when the console offered it):
// the line has acted; `tamDeshacer` is the undo stack's size after the attack.
// Enemies the attack took out of the fight (in `antes`, not in `despues`)
// whose line stands at the attacker's phase and initiative and has not acted
// stay to strike their simultaneous blow: their slots are returned.
std::vector<int> anotarAtaque(OrdenDelAsalto& o, std::int32_t id, std::int32_t tamDeshacer, const TipoGrupo& antes,
                              const TipoGrupo& despues);
// What the undo stacks just did.
enum class MovimientoPila { Orden, Deshacer, Rehacer };
// After an undo, a redo, or a command that emptied the redo stack
// (`tamDeshacer` the undo stack's size now): an attack whose snapshot was
// undone puts its line back to pending (the current line again when it comes
// before the current one); redone, the line has acted again; after a command
// the undone attacks are forgotten.
void seguirPilas(OrdenDelAsalto& o, MovimientoPila movimiento, std::int32_t tamDeshacer, const TipoGrupo& grupo);

// ---- The next round ----
enum class IniciativaSiguiente : std::int32_t {
    Mantener = 0,     // every initiative kept
    Borrar = 1,       // every initiative cleared
    TirarDeNuevo = 2, // enemies rolled again; the characters' cleared (the table rolls them)
};
IniciativaSiguiente iniciativaSiguiente(std::int32_t numero) noexcept;
// "Otro Asalto": declarations carried over, initiatives as `regla` says,
// every line pending, the first to act current.
void nuevoAsaltoOrden(OrdenDelAsalto& o, IniciativaSiguiente siguienteRegla, ReglaIniciativa tirada,
                      GeneradorTiradas& g, const TipoGrupo& grupo);

// The same check for a later part of the same blow (its critical): the
// enemies it took out that stand at the attacker's initiative and still strike.
std::vector<int> caidosPorGolpe(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& antes, const TipoGrupo& despues);

// ---- For the other windows ----
// What the players see of the order: names and whose turn it is; the
// initiatives only when the game master shows them.
struct LineaVisible {
    TextoW1252 nombre;                // a character's name, or the enemies' line ("Orco Nivel 2 (1, 2, 3)")
    TextoW1252 fase;                  // the declared phase ("" without phases)
    std::optional<std::int32_t> iniciativa;
    bool turno = false;               // the current line
    bool hecha = false;
    bool simultanea = false;
    bool operator==(const LineaVisible&) const = default;
};
std::vector<LineaVisible> ordenVisible(const OrdenDelAsalto& o, const TipoGrupo& grupo, bool conIniciativas);
// The BO of the current line's attacker: the attacking enemy's BO with its
// weapon, or the character's BO from the party (none when not given).
std::optional<std::int32_t> boLineaActual(const OrdenDelAsalto& o, const TipoGrupo& grupo, const Jugadores& partida);
// The weapon page (0..18) that holds weapon code `codigo`'s table; none for a
// weapon without a page.
std::optional<int> paginaDeArma(int codigo) noexcept;
// The initiative in words: "—" none, "12 (tecleada)", "14 (1d10: 9 + 5)".
TextoW1252 textoIniciativa(const LineaAsalto& l);
// The phase's name, or "" without phases.
TextoW1252 nombreFase(const OrdenDelAsalto& o, const LineaAsalto& l);

// ---- Kept beside the fight for recovery: a record of the order, as bytes ----
// A header, the phases, the lines, a CRC-32 of every byte before it; all
// little-endian, texts as counted strings (orden_guardado.cpp lays it out).
std::vector<std::uint8_t> codificarOrden(const OrdenDelAsalto& o);
// Any bytes: nullopt unless they are exactly one such record whose checksum
// holds; every number read is brought into range.
std::optional<OrdenDelAsalto> leerOrden(std::span<const std::uint8_t> bytes);

}  // namespace quelvard
