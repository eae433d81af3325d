#pragma once
// The combat state that the main window owns, and every command that changes
// it. Commands take plain values gathered from the controls and return what
// the window has to show. Each is named for
// what it does; the window's handler that calls it keeps the control's name
// (atacar for BotonAtacarClick, detenerHemorragia for Button2Click, ...).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/deshacer.h"
#include "model/enemigo.h"
#include "model/tablas.h"
#include "model/texto.h"
#include "model/vocabulario.h"

namespace quelvard {

struct EstadoConsola {
    TipoGrupo grupo{};             // every byte zero until the start-up markers
    Asalto asalto;                 // asaltoActual
    std::int32_t opcionBD = 0;     // 0 whole BD to the first attacker, 1 shared among attackers
    std::array<std::int32_t, numEnemigos> atacantes{};  // attacker count of slots 1..8 (index slot-1)
    CPila pilaDeshacer;
    CPila pilaRehacer;
};

// Start-up: markers in slots 1..8 (and their panels' `vivo` rule), then the
// start-up snapshot. After it neither undo nor redo is available.
void iniciarConsola(EstadoConsola& c);

// ---- Panels and selection ----
// Lines of slot n's panel; applies the redraw rule (pv < 1 clears `vivo`).
// Slots outside 1..8 give no lines and change nothing (returns nullopt).
std::optional<std::vector<TextoW1252>> mostrarEnemigo(TipoGrupo& grupo, int n);
// What follows the selection (`BotonEnemigoxClick`): `enemigo` is 0..8, 0 meaning
// the scratch slot 10.
struct DetalleSeleccion {
    TextoW1252 ultimoCritico;  // text and hint of the last-critical box
    bool aturdido;              // what the "Aturdido" box takes (fijarAturdido)
};
DetalleSeleccion detalleSeleccion(const TipoGrupo& grupo, int enemigo);

// ---- Undo (`guardarEstado` and the two menu commands) ----
void guardarEstado(EstadoConsola& c);
// "Deshacer" and "Rehacer". True when a state was restored; false, with
// nothing changed, when the stack is empty or its snapshot cannot be read
// back from the backing store.
bool deshacer(EstadoConsola& c);
bool rehacer(EstadoConsola& c);
bool puedeDeshacer(const EstadoConsola& c) noexcept;  // two or more snapshots
bool puedeRehacer(const EstadoConsola& c) noexcept;

// ---- Attack ----
// The items of "Parapeto del Enemigo", in their order.
enum class Parapeto { Ninguno = 0, MedioBlando = 1, CompletoBlando = 2, MedioDuro = 3, CompletoDuro = 4 };
// Item 0..4 of the list as its cover; any other number is none.
Parapeto parapetoDeItem(int item) noexcept;
// The item's caption: "Ninguno", "Parapeto Medio Blando", ...
VistaW1252 textoParapeto(Parapeto parapeto) noexcept;
struct OrdenAtaque {
    std::int64_t tirada = 0;  // the roll field's value
    bool aturdido = false, sorprendido = false, caido = false, derribado = false;
    bool flanco = false, espalda = false;
    Parapeto parapeto = Parapeto::Ninguno;
    int enemigo = 0;          // enemigoSeleccionado, 0..8
    int taPJ = 1;             // armour button down when enemigo is 0, 1..20
    int pagina = -1;          // weapon page shown, 0..18; others: not known (only named in the detail)
};
// How an attack's result came about, for the hint of the result and the combat
// journal: built once here so both always agree.
struct DetalleAtaque {
    std::int64_t tirada = 0;                   // as typed (before any bound)
    std::vector<std::pair<TextoW1252, std::int32_t>> modificadores;  // by name, in box order
    std::int64_t bdRestada = 0;                // the target's bdAtaque, 0 against a player character
    std::int64_t totalSinLimite = 0;           // roll + modifiers - BD, before the clamp (roll bounded to +-2^40)
    std::int32_t total = 0;                    // clamped to -150..300
    int columna = 1;                           // armour column read, 1..20
    int pagina = -1;                           // weapon page, or -1
    TipoResultadoAtaque celda{};               // the cell read
    int enemigo = 0;                           // target slot 1..8, 0 a player character
};
// One line of Spanish text that names every step of `d`.
TextoW1252 textoDetalleAtaque(const DetalleAtaque& d);
// A modifier as that line writes it, always with its sign: "+5", "+0", "-3".
TextoW1252 conSigno(std::int64_t v);
struct ResultadoAtaqueOrden {
    TextoW1252 texto;         // the new text of `ResultadoAtaque`
    std::int32_t totalAtaque; // clamped to -150..300
    int columna;              // armour type column read, 1..20
    bool critico = false;     // a critical was announced: focus to the critical field
    std::optional<Gravedad> botonGravedad;   // severity button to press, if any
    std::optional<ClaseCritico> botonTipo;   // kind button to press, if any
    DetalleAtaque detalle;    // how the result came about
};
// "Atacar". Takes the snapshot first and applies the target's redraw rule
// itself, so the window's own mostrarEnemigo afterwards only refreshes the
// panel text.
ResultadoAtaqueOrden atacar(EstadoConsola& c, const TipoTablaAtaque& tablaActiva, const OrdenAtaque& orden);

// The steps of "Atacar" that read and decide without changing anything. The
// command is made of them, and so are the odds of an attack before its roll
// (probabilidades/), so both always follow the same rule.
//
// Who is attacked: the selected enemy's armour column (clamped to 1..20) and
// BD of this attack (its bdAtaque), or the player character of armour type
// taPJ with no BD; and whether the target takes large-creature criticals.
struct ObjetivoAtaque {
    int enemigo = 0;          // 1..8, 0 a player character
    int columna = 1;          // 1..20
    std::int64_t bd = 0;      // subtracted from the roll
    bool granCriatura = false;
};
ObjetivoAtaque objetivoAtaque(const TipoGrupo& grupo, const OrdenAtaque& orden) noexcept;
// The sum of the ticked state boxes and the cover (`modificadorEstado`).
std::int32_t modificadorEstado(const OrdenAtaque& orden) noexcept;
// Roll + modifier - BD, the roll first bounded to +-2^40 so no sum overflows;
// not yet clamped to the table's rows (limitar to totalMinimo..totalMaximo).
std::int64_t sumaAtaque(std::int64_t tirada, std::int64_t modificador, std::int64_t bd) noexcept;
// Whether a cell announces a critical and which buttons it presses: severity
// 0 announces nothing, nor does A against a large creature; against one the
// critical is always "GC" on its first column ("Normal"). A button the cell
// cannot name (a byte outside the codes) stays as it was: nullopt.
struct AnuncioCritico {
    bool critico = false;
    std::optional<Gravedad> botonGravedad;
    std::optional<ClaseCritico> botonTipo;
};
AnuncioCritico anuncioCritico(const TipoResultadoAtaque& celda, bool granCriatura) noexcept;
// What the attack's hits do to the enemy's record: its PV go down by them and,
// with opcionBD 0, later attacks of the round face only its fixed BD. (The
// command then applies the wound rule and the redraw rule to the slot.)
void recibirAtaque(TipoEnemigo& e, std::int32_t puntosVida, std::int32_t opcionBD) noexcept;
// What redrawing an enemy's panel does to its record: with no hit points left
// (below 1) it stops being alive. Every command on an enemy on screen ends with it.
void reglaDelPanel(TipoEnemigo& e) noexcept;
// The BD of the attack that `atacantes` attackers (1 or more) share:
// (bd - bdFija) truncated-divided among them, plus bdFija.
std::int32_t bdRepartida(const TipoEnemigo& e, std::int32_t atacantes) noexcept;
// A click on slot's attacker button: its count +1 (boton +1, left), -1 down
// to 0 (boton -1, right) or as it is (0, another button); then a living
// enemy with attackers shares its BD of the attack among them. slot 1..8; no
// snapshot.
void cambiarAtacantes(EstadoConsola& c, int slot, int boton);

// State boxes of "Estado del Oponente" and their click rules.
struct CasillasEstado {
    bool aturdido = false, sorprendido = false, caido = false, derribado = false;
    bool flanco = false, espalda = false;
};
enum class Casilla { Aturdido, Derribado, Caido, Flanco, Espalda };
// After box `pulsada` changed (its new state already in `casillas`), the
// others follow its rule: "Aturdido", "Caído" and "Derribado" exclude each
// other when ticked, "Espalda" ticks "Flanco" with it, and unticking
// "Flanco" unticks "Espalda".
void ajustarCasillas(CasillasEstado& casillas, Casilla pulsada) noexcept;
// The console, not a click, sets the "Aturdido" box (selecting an enemy,
// typing its stun rounds): `aturdido` is ticked with the box's rule, so
// "Caído" and "Derribado" go; unticked, it leaves the others as they are.
void fijarAturdido(CasillasEstado& casillas, bool aturdido) noexcept;

// ---- Critical ----
struct OrdenCritico {
    std::int64_t tirada = 1;  // the critical field's value
    Gravedad gravedad = Gravedad::A;          // severity (or large-creature column) button down
    ClaseCritico tipo = ClaseCritico::Corte;  // kind button down
    int enemigo = 0;          // enemigoSeleccionado 0..8 (0: scratch slot 10)
};
struct ResultadoCriticoOrden {
    std::int32_t tirada;        // the value written back into the critical field
    int ranura;                 // slot that took the effects, 1..8 or 10
    TextoW1252 texto;           // `ResultadoCritico`
    TextoW1252 ultimoCritico;   // `EditUltimoCritico` text and hint
};
// "Tirar Crítico": copies the kind's table into the active one (S, K, P),
// looks the entry up and applies it to the target.
ResultadoCriticoOrden tirarCritico(EstadoConsola& c, TablasCombate& tablas, const OrdenCritico& orden);

// The steps of "Tirar Crítico" that the odds of an attack share with it.
// The highest roll of a kind's table: 251 for the large creatures', else 100.
std::int32_t tiradasDeClase(ClaseCritico tipo) noexcept;
// The roll as the command takes it: above the kind's limit the limit, below 1 one.
std::int32_t tiradaCritico(std::int64_t tirada, ClaseCritico tipo) noexcept;
// The stored table the command copies into the active one before reading it
// (S, K, P); nullptr for "GC", which is read where it is.
const TipoTablaCritico* tablaDeClase(const TablasCombate& tablas, ClaseCritico tipo) noexcept;
// The entry of kind `tipo`, severity (or column) and roll, read from the
// stored tables (what the command reads from its fresh active copy). The
// severity is brought into 1..5 and the roll into its kind's range.
const TipoContenidoCritico& entradaCritico(const TablasCombate& tablas, ClaseCritico tipo, Gravedad gravedad,
                                           std::int64_t tirada) noexcept;
// An entry's effects on the record, all but the text of `ultimoCritico`: the
// counter it starts (efectoNuevo), PV, BO, stun (if aturdible), parry rounds,
// bleeding (if it bleeds), modifiers, the death countdown (the sooner one
// stays) and the further effect.
void aplicarCritico(TipoEnemigo& e, const TipoContenidoCritico& entrada) noexcept;

// ---- Round end ("Otro Asalto"): the snapshot, the round end, and the
// attacker counts back to 0 when opcionBD is 1. The window then redraws 1..8,
// resets the attacker captions, refreshes the selection and shows the round.
void otroAsalto(EstadoConsola& c);
// The round end itself, without the snapshot and the attacker counts: what
// "Otro Asalto" does to the records and the round counter. The preview of the
// round end runs it on a copy.
void terminarAsalto(TipoGrupo& grupo, Asalto& asalto) noexcept;

// ---- Adjustments of the selected enemy (n = enemigoSeleccionado, 0..8) ----
bool enemigoSeleccionadoVivo(const TipoGrupo& grupo, int n) noexcept;
void variarHemorragia(EstadoConsola& c, int n, std::int32_t valor);
void variarAturdimiento(EstadoConsola& c, int n, std::int32_t valor);
void variarModificadores(EstadoConsola& c, int n, std::int32_t valor);
void variarPV(EstadoConsola& c, int n, std::int32_t valor);
void variarBD(EstadoConsola& c, int n, std::int32_t valor);
void variarBDFija(EstadoConsola& c, int n, std::int32_t valor);
void variarTA(EstadoConsola& c, int n, std::int32_t valor);
void variarBO(EstadoConsola& c, int n, std::int32_t valor);
// Dispatch by the exact, case-sensitive selector. Returns the state the
// "Aturdido" box must take after "aturdimiento" applied to an enemy; nullopt
// otherwise (other selectors, no enemy selected). An unknown selector does
// nothing, not even the snapshot.
std::optional<bool> aplicarValor(EstadoConsola& c, int n, std::string_view campo, std::int32_t valor);
// Direct commands, by the window's words for them.
void matar(EstadoConsola& c, int n);               // "Matar enemigo", no snapshot
void resucitar(EstadoConsola& c, int n);           // "Resucitar Enemigo", no snapshot
void detenerHemorragia(EstadoConsola& c, int n);   // "Detener hemorragia"
void quitarAturdimiento(EstadoConsola& c, int n);  // "Quitar aturdimiento"
void cambiarArma(EstadoConsola& c, int n);         // "Arma": the main weapon and the second one in turn
void alternarEscudo(EstadoConsola& c, int n);      // "Variar Escudo"

}  // namespace quelvard
