/*
 * Keeps the order of a combat round: who takes part, in which sequence they act and whose turn it
 * is. sincronizarOrden builds the lines from the party and the group; changes of phase or
 * initiative edit a line and then go through rehacerOrden, which sorts and afterwards settles the
 * current line. marcar and siguiente move the turn, anotarAtaque ties a line to a size of the undo
 * stack that seguirPilas compares later, and nuevoAsaltoOrden resets the round. Lines are looked
 * up by id because sorting moves them, and enemies are bits of a slot mask read against the group
 * the caller passes.
 */
#include "orden/orden.h"

#include <algorithm>
#include <array>
#include <bit>

#include "model/vocabulario.h"

namespace quelvard {

namespace {

// A slot is free when its description is empty or is the marcaVacio text.
bool hayEnemigo(const TipoGrupo& grupo, int n) noexcept {
    const std::string_view d = grupo[n].descripcion.ver();
    return !d.empty() && d != marcaVacio;
}

// Slots count from 1, so slot 1 is bit 0 and slot 4 gives 8. `n` must be at least 1, or the shift
// count goes negative.
constexpr std::uint32_t bit(int n) noexcept { return 1U << (n - 1); }

// The result is a view into the caller's text and lives no longer than it.
std::string_view recortarBlancos(std::string_view t) noexcept {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

bool tieneIniciativa(const LineaAsalto& l) noexcept { return l.origen != OrigenIniciativa::Ninguna; }

void ponerTirada(LineaAsalto& l, ReglaIniciativa regla, GeneradorTiradas& g) {
    l.regla = regla;
    l.dado = tirarIniciativa(regla, g);
    // Added in 64 bits and clamped, so a huge bonus stops at the limit of 32 bits instead of
    // overflowing.
    l.iniciativa = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(l.dado) + l.bono, INT32_MIN, INT32_MAX));
    l.origen = OrigenIniciativa::Tirada;
}

// After a change: sorted again, the current line set.
void rehacerOrden(OrdenDelAsalto& o, const TipoGrupo& grupo) {
    // The sort comes first: fijarActual takes the first line able to act, which depends on the
    // order.
    ordenarLineas(o);
    fijarActual(o, grupo);
}

}  // namespace

std::vector<std::string> fasesPorDefecto() { return {"Conjuros", "Proyectiles", "Movimiento", "Cuerpo a cuerpo"}; }

std::vector<std::string> fasesLimpias(const std::vector<std::string>& fases) {
    std::vector<std::string> r;
    for (const std::string& f : fases) {
        // Trimmed and cut before the comparison, so two long names that share their first
        // largoFase bytes count as one phase. The comparison is exact: names that differ in case
        // both stay.
        std::string nombre(recortarBlancos(f).substr(0, largoFase));
        if (nombre.empty() || std::find(r.begin(), r.end(), nombre) != r.end()) continue;
        r.push_back(std::move(nombre));
        if (r.size() == maximoFases) break;
    }
    return r;
}

bool operator==(const LineaAsalto& a, const LineaAsalto& b) noexcept {
    // Field by field: one added to LineaAsalto takes no part in the comparison until it is named
    // here.
    return a.id == b.id && a.clase == b.clase && a.nombre == b.nombre && a.ta == b.ta && a.ranuras == b.ranuras &&
           a.separada == b.separada && a.fase == b.fase && a.origen == b.origen && a.iniciativa == b.iniciativa &&
           a.dado == b.dado && a.bono == b.bono && a.regla == b.regla && a.hecha == b.hecha &&
           a.marcaAtaque == b.marcaAtaque && a.ataqueDeshecho == b.ataqueDeshecho &&
           a.caidosSimultaneos == b.caidosSimultaneos;
}

bool operator==(const OrdenDelAsalto& a, const OrdenDelAsalto& b) noexcept {
    return a.fases == b.fases && a.lineas == b.lineas && a.actual == b.actual && a.siguienteId == b.siguienteId &&
           a.empezado == b.empezado;
}

OrdenDelAsalto ordenNuevo() {
    OrdenDelAsalto o;
    o.fases = fasesPorDefecto();
    return o;
}

// ---- Who takes part ----

bool fueraDeCombate(const TipoEnemigo& e) noexcept { return mostradoMuerto(e) || e.muereEn > 0; }

// The slots of an enemy line that can still act, as a mask. With slots 1, 2 and 3 in the line (7)
// and slot 2 down, the result is 5. Character lines have no slots and give 0.
std::uint32_t ranurasEnCombate(const LineaAsalto& l, const TipoGrupo& grupo) noexcept {
    if (l.clase != ClaseLinea::Enemigos) return 0;
    std::uint32_t r = 0;
    for (int n = 1; n <= numEnemigos; ++n) {
        if ((l.ranuras & bit(n)) == 0) continue;
        // An enemy felled at the same instant as its own turn keeps its place until its line is
        // done; caidosPorGolpe sets that bit.
        const bool queda = !fueraDeCombate(grupo[n]) ||
                           (!l.hecha && (l.caidosSimultaneos & bit(n)) != 0);
        if (queda) r |= bit(n);
    }
    return r;
}

bool enOrden(const LineaAsalto& l, const TipoGrupo& grupo) noexcept {
    return l.clase == ClaseLinea::Jugador || ranurasEnCombate(l, grupo) != 0;
}

// The lowest slot still fighting acts for the line: mask 6 (slots 2 and 3) has one trailing zero
// bit, hence slot 2. 0 means nobody is left.
int atacanteDeLinea(const LineaAsalto& l, const TipoGrupo& grupo) noexcept {
    const std::uint32_t r = ranurasEnCombate(l, grupo);
    return r == 0 ? 0 : std::countr_zero(r) + 1;
}

std::string nombreEnemigo(const TipoGrupo& grupo, int n) {
    if (n < 1 || n > numEnemigos) return {};
    return grupo[n].descripcion.cadena() + " (" + std::to_string(n) + ")";
}

std::string nombreLinea(const LineaAsalto& l) {
    if (l.clase == ClaseLinea::Jugador) return l.nombre + " (TA " + std::to_string(l.ta) + ")";
    std::string numeros;
    // Lists the slots the line owns, fallen ones included, as in "Orco (1, 3)"; the name does not
    // shrink as enemies drop.
    for (int n = 1; n <= numEnemigos; ++n)
        if ((l.ranuras & bit(n)) != 0) numeros += (numeros.empty() ? "" : ", ") + std::to_string(n);
    return l.nombre + " (" + numeros + ")";
}

// Builds a fresh list and swaps it in at the end. Lines whose character left the party, or whose
// slots were emptied or renamed, disappear because nothing copies them over. To be called after
// the party or the group changes.
void sincronizarOrden(OrdenDelAsalto& o, const Jugadores& partida, const TipoGrupo& grupo) {
    std::vector<LineaAsalto> lineas;
    // Characters, in the party's order; a line already there keeps its state.
    for (const Jugador& j : partida) {
        // The name is the key: a renamed character gets a new line with a new id and loses its
        // initiative and phase.
        auto it = std::find_if(o.lineas.begin(), o.lineas.end(), [&](const LineaAsalto& l) {
            return l.clase == ClaseLinea::Jugador && l.nombre == j.nombre;
        });
        // Of two characters with the same name the first gets the line, as the lookup by name
        // could not tell them apart.
        const bool repetido = std::any_of(lineas.begin(), lineas.end(), [&](const LineaAsalto& l) {
            return l.clase == ClaseLinea::Jugador && l.nombre == j.nombre;
        });
        if (repetido) continue;
        LineaAsalto l;
        if (it != o.lineas.end()) {
            l = *it;
        } else {
            l.id = o.siguienteId++;
            l.clase = ClaseLinea::Jugador;
            l.nombre = j.nombre;
            // The party's bonus is taken when the line is created; after that the line's own bonus
            // stands, so a value set by ponerBono survives the next call. The armour type below is
            // refreshed on each call instead.
            l.bono = j.bonoIniciativa.value_or(0);
        }
        l.ta = j.ta;
        lineas.push_back(std::move(l));
    }
    // Enemies: each line keeps the slots that still hold its description.
    std::uint32_t colocadas = 0;
    for (const LineaAsalto& vieja : o.lineas) {
        if (vieja.clase != ClaseLinea::Enemigos) continue;
        LineaAsalto l = vieja;
        // The mask is rebuilt slot by slot. `colocadas` records the slots already given out, so no
        // slot ends up in two lines.
        l.ranuras = 0;
        for (int n = 1; n <= numEnemigos; ++n)
            if ((vieja.ranuras & bit(n)) != 0 && (colocadas & bit(n)) == 0 && hayEnemigo(grupo, n) &&
                grupo[n].descripcion.ver() == vieja.nombre) {
                l.ranuras |= bit(n);
                colocadas |= bit(n);
            }
        // Keeps the marks of simultaneous falls within the slots the line still owns.
        l.caidosSimultaneos &= l.ranuras;
        if (l.ranuras != 0) lineas.push_back(std::move(l));
    }
    // Slots new to the order join the first unsplit line of their description.
    for (int n = 1; n <= numEnemigos; ++n) {
        if ((colocadas & bit(n)) != 0 || !hayEnemigo(grupo, n)) continue;
        const std::string descripcion = grupo[n].descripcion.cadena();
        // Split lines take no newcomers. If slots 1, 2 and 4 hold "Orco" and no line has them yet,
        // slot 1 creates the line and the other two join it, leaving mask 11. A slot whose
        // description changed is also placed here, after losing its old line above.
        auto it = std::find_if(lineas.begin(), lineas.end(), [&](const LineaAsalto& l) {
            return l.clase == ClaseLinea::Enemigos && !l.separada && l.nombre == descripcion;
        });
        if (it == lineas.end()) {
            LineaAsalto l;
            l.id = o.siguienteId++;
            l.clase = ClaseLinea::Enemigos;
            l.nombre = descripcion;
            lineas.push_back(std::move(l));
            // push_back may move the storage, so the iterator is taken again.
            it = lineas.end() - 1;
        }
        it->ranuras |= bit(n);
        colocadas |= bit(n);
    }
    o.lineas = std::move(lineas);
    rehacerOrden(o, grupo);
}

void ordenarLineas(OrdenDelAsalto& o) {
    // Keys in turn: phase, lines with an initiative before those without, higher initiative,
    // characters before enemies, lower id. Within one phase 45, none and 60 come out as 60, 45,
    // none. The id settles what is left, so the result does not hang on the previous order.
    std::stable_sort(o.lineas.begin(), o.lineas.end(), [&](const LineaAsalto& a, const LineaAsalto& b) {
        // Without phases the stored phase numbers are ignored, not erased.
        const std::int32_t fa = o.fases.empty() ? 0 : a.fase, fb = o.fases.empty() ? 0 : b.fase;
        if (fa != fb) return fa < fb;
        if (tieneIniciativa(a) != tieneIniciativa(b)) return tieneIniciativa(a);
        if (tieneIniciativa(a) && a.iniciativa != b.iniciativa) return a.iniciativa > b.iniciativa;
        if (a.clase != b.clase) return a.clase == ClaseLinea::Jugador;
        return a.id < b.id;
    });
}

// One number per line, at the line's index in `o.lineas`: 0 for no tie, the same positive number
// for lines that share one. Initiatives 60, 45, 45, 30, 30 in one phase give 0, 1, 1, 2, 2. The
// indices hold until the lines are next sorted or changed.
std::vector<int> simultaneas(const OrdenDelAsalto& o, const TipoGrupo& grupo) {
    std::vector<int> r(o.lineas.size(), 0);
    int grupos = 0;
    for (std::size_t i = 0; i < o.lineas.size(); ++i) {
        const LineaAsalto& a = o.lineas[i];
        // Lines out of the fight tie with nobody; lines already done still count.
        if (r[i] != 0 || !tieneIniciativa(a) || !enOrden(a, grupo)) continue;
        bool alguno = false;
        for (std::size_t k = i + 1; k < o.lineas.size(); ++k) {
            const LineaAsalto& b = o.lineas[k];
            if (r[k] == 0 && tieneIniciativa(b) && enOrden(b, grupo) && b.iniciativa == a.iniciativa &&
                (o.fases.empty() || b.fase == a.fase)) {
                // The number is taken when the first partner turns up, so a lone line uses none.
                if (!alguno) ++grupos;
                alguno = true;
                r[k] = grupos;
            }
        }
        if (alguno) r[i] = grupos;
    }
    return r;
}

// The pointer leads into `o.lineas`. After a sort, insertion or erasure it may show another line
// or none, so the functions below finish writing through it before they call rehacerOrden.
LineaAsalto* buscarLinea(OrdenDelAsalto& o, std::int32_t id) noexcept {
    for (LineaAsalto& l : o.lineas)
        if (l.id == id) return &l;
    return nullptr;
}

const LineaAsalto* buscarLinea(const OrdenDelAsalto& o, std::int32_t id) noexcept {
    for (const LineaAsalto& l : o.lineas)
        if (l.id == id) return &l;
    return nullptr;
}

const LineaAsalto* lineaActual(const OrdenDelAsalto& o) noexcept {
    // 0 stands for no current line.
    return o.actual == 0 ? nullptr : buscarLinea(o, o.actual);
}

// ---- Changes ----

bool declarar(OrdenDelAsalto& o, std::int32_t id, std::int32_t fase, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    // False means nothing changed: unknown id, no phases, a phase out of range, or the phase the
    // line already has.
    if (l == nullptr || o.fases.empty() || fase < 0 || fase >= static_cast<std::int32_t>(o.fases.size()) ||
        l->fase == fase)
        return false;
    l->fase = fase;
    rehacerOrden(o, grupo);
    return true;
}

bool teclearIniciativa(OrdenDelAsalto& o, std::int32_t id, std::int32_t valor, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    // Typing the number a roll had given still counts as a change, because the origin differs.
    if (l == nullptr || (l->origen == OrigenIniciativa::Tecleada && l->iniciativa == valor)) return false;
    l->origen = OrigenIniciativa::Tecleada;
    l->iniciativa = valor;
    // No die stands behind a typed total, and the bonus is not added to it.
    l->dado = 0;
    rehacerOrden(o, grupo);
    return true;
}

bool borrarIniciativa(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    if (l == nullptr || l->origen == OrigenIniciativa::Ninguna) return false;
    l->origen = OrigenIniciativa::Ninguna;
    // The bonus stays on the line, and a later roll adds it again.
    l->iniciativa = l->dado = 0;
    rehacerOrden(o, grupo);
    return true;
}

bool ponerBono(OrdenDelAsalto& o, std::int32_t id, std::int32_t bono, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    if (l == nullptr || l->bono == bono) return false;
    // With a die of 60, going from bonus 10 to 25 turns 70 into 85: the total is worked out anew
    // from the die, so an earlier clamp leaves no trace.
    l->bono = bono;
    // A roll of the console carries the bonus; a typed total is the table's own.
    if (l->origen == OrigenIniciativa::Tirada)
        l->iniciativa = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(l->dado) + bono, INT32_MIN, INT32_MAX));
    rehacerOrden(o, grupo);
    return true;
}

bool tirarLinea(OrdenDelAsalto& o, std::int32_t id, ReglaIniciativa regla, GeneradorTiradas& g,
                const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    if (l == nullptr) return false;
    // Replaces whatever initiative the line had, a typed one too.
    ponerTirada(*l, regla, g);
    rehacerOrden(o, grupo);
    return true;
}

int tirarEnemigos(OrdenDelAsalto& o, ReglaIniciativa regla, GeneradorTiradas& g, const TipoGrupo& grupo) {
    // Rolled in the order they stand, so the same seed gives the same rolls.
    std::vector<std::int32_t> ids;
    for (const LineaAsalto& l : o.lineas)
        if (l.clase == ClaseLinea::Enemigos && enOrden(l, grupo)) ids.push_back(l.id);
    // Ids instead of pointers, and the sort waits until the last roll. Lines out of the fight draw
    // no dice; typed totals are overwritten.
    for (const std::int32_t id : ids) ponerTirada(*buscarLinea(o, id), regla, g);
    if (!ids.empty()) rehacerOrden(o, grupo);
    return static_cast<int>(ids.size());
}

void cambiarFases(OrdenDelAsalto& o, const std::vector<std::string>& fases, const TipoGrupo& grupo) {
    const std::vector<std::string> nuevas = fasesLimpias(fases);
    // Lines follow their phase by name, not by number. From the default phases to {"Movimiento",
    // "Conjuros"}, a line in phase 2 moves to 0 and one in phase 0 to 1; one in "Proyectiles",
    // which is gone, falls to 0.
    for (LineaAsalto& l : o.lineas) {
        std::int32_t fase = 0;
        if (l.fase >= 0 && l.fase < static_cast<std::int32_t>(o.fases.size())) {
            const auto it = std::find(nuevas.begin(), nuevas.end(), o.fases[static_cast<std::size_t>(l.fase)]);
            if (it != nuevas.end()) fase = static_cast<std::int32_t>(it - nuevas.begin());
        }
        l.fase = fase;
    }
    // Replaced after the loop, which still needs the old names.
    o.fases = nuevas;
    rehacerOrden(o, grupo);
}

// ---- Who acts ----

void fijarActual(OrdenDelAsalto& o, const TipoGrupo& grupo) {
    // Once the round is under way the current line stays until "Siguiente",
    // even when its attack has made it done; before that it is the first to
    // act, whatever came in.
    const LineaAsalto* actual = lineaActual(o);
    if (o.empezado && actual != nullptr && enOrden(*actual, grupo)) return;
    // The search starts at the top of the order, unlike siguiente, which goes on from the current
    // line. It stays 0 when nobody is left to act.
    o.actual = 0;
    for (const LineaAsalto& l : o.lineas)
        if (!l.hecha && enOrden(l, grupo)) {
            o.actual = l.id;
            return;
        }
}

bool marcar(OrdenDelAsalto& o, std::int32_t id, bool hecha, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    // A line that its own attack already made done returns false here, so marking it does not pass
    // the turn; siguiente does.
    if (l == nullptr || l->hecha == hecha) return false;
    l->hecha = hecha;
    if (hecha) {
        o.empezado = true;
        if (o.actual == id) {
            // The next one still to act after it.
            siguiente(o, grupo);
            return true;
        }
    }
    // No sort is needed, as being done is not one of the sort keys.
    fijarActual(o, grupo);
    return true;
}

// Ends the current line's turn and passes it on. Returns the new current id, or 0 when everyone
// has acted.
std::int32_t siguiente(OrdenDelAsalto& o, const TipoGrupo& grupo) {
    o.empezado = true;
    std::size_t desde = 0;
    for (std::size_t i = 0; i < o.lineas.size(); ++i)
        if (o.lineas[i].id == o.actual) {
            o.lineas[i].hecha = true;
            desde = i + 1;
        }
    o.actual = 0;
    for (std::size_t k = 0; k < o.lineas.size(); ++k) {
        // Wraps around, so a line reopened earlier in the order still gets its turn. With four
        // lines and the current one at index 2, the search visits 3, 0, 1, 2. An empty order does
        // not enter the loop, which keeps the modulo off zero.
        const LineaAsalto& l = o.lineas[(desde + k) % o.lineas.size()];
        if (!l.hecha && enOrden(l, grupo)) {
            o.actual = l.id;
            break;
        }
    }
    return o.actual;
}

bool separarLinea(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    // Fallen slots count towards the two that a split needs.
    if (l == nullptr || l->clase != ClaseLinea::Enemigos || std::popcount(l->ranuras) < 2) return false;
    // A copy, because the line itself is erased below.
    const LineaAsalto base = *l;
    std::vector<LineaAsalto> nuevas;
    bool primera = true;
    for (int n = 1; n <= numEnemigos; ++n) {
        if ((base.ranuras & bit(n)) == 0) continue;
        LineaAsalto s = base;
        // The first part keeps the old id, so if the line was current the turn stays with that
        // part. Mask 11 under id 5 gives slot 1 with id 5 and slots 2 and 4 with new ids.
        if (!primera) s.id = o.siguienteId++;
        primera = false;
        s.ranuras = bit(n);
        s.caidosSimultaneos = base.caidosSimultaneos & bit(n);
        // Keeps sincronizarOrden from adding new slots to the parts. Everything else, such as
        // initiative, phase and done state, is copied from the whole line.
        s.separada = true;
        nuevas.push_back(std::move(s));
    }
    const auto it = std::find_if(o.lineas.begin(), o.lineas.end(), [&](const LineaAsalto& x) { return x.id == id; });
    const auto pos = it - o.lineas.begin();
    o.lineas.erase(it);
    o.lineas.insert(o.lineas.begin() + pos, nuevas.begin(), nuevas.end());
    rehacerOrden(o, grupo);
    return true;
}

bool unirLineas(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& grupo) {
    LineaAsalto* l = buscarLinea(o, id);
    if (l == nullptr || l->clase != ClaseLinea::Enemigos) return false;
    const std::string nombre = l->nombre;
    // Into the line of that description that came first.
    LineaAsalto* destino = nullptr;
    // Lines are matched by description, so an unsplit line of the same name is drawn in too. The
    // lowest id wins, and its initiative, phase, bonus and attack mark stand for the joined line.
    for (LineaAsalto& x : o.lineas)
        if (x.clase == ClaseLinea::Enemigos && x.nombre == nombre && (destino == nullptr || x.id < destino->id))
            destino = &x;
    // Saved because the erasure below shifts the lines and `destino` may then point at another
    // one.
    const std::int32_t idDestino = destino->id;
    int unidas = 0;
    std::uint32_t ranuras = 0, caidos = 0;
    bool hecha = true;
    for (const LineaAsalto& x : o.lineas)
        if (x.clase == ClaseLinea::Enemigos && x.nombre == nombre) {
            ++unidas;
            ranuras |= x.ranuras;
            caidos |= x.caidosSimultaneos;
            hecha = hecha && x.hecha;
        }
    // Up to here nothing has been written, so a line with no partner is left as it was.
    if (unidas < 2) return false;
    destino->ranuras = ranuras;
    destino->caidosSimultaneos = caidos;
    destino->separada = false;
    // The line has acted when all its parts had.
    destino->hecha = hecha;
    std::erase_if(o.lineas, [&](const LineaAsalto& x) {
        return x.clase == ClaseLinea::Enemigos && x.nombre == nombre && x.id != idDestino;
    });
    // If the current line was one of those removed, its id is no longer found and fijarActual
    // picks the first line still to act.
    rehacerOrden(o, grupo);
    return true;
}

// ---- Attacks ----

std::vector<int> caidosPorGolpe(OrdenDelAsalto& o, std::int32_t id, const TipoGrupo& antes, const TipoGrupo& despues) {
    std::vector<int> caidos;
    // Ties are taken from the group before the blow: afterwards a line whose last enemy fell would
    // be out of the order and show no tie.
    const std::vector<int> empates = simultaneas(o, antes);
    int empate = 0;
    for (std::size_t i = 0; i < o.lineas.size(); ++i)
        if (o.lineas[i].id == id) empate = empates[i];
    if (empate == 0) return caidos;
    for (std::size_t i = 0; i < o.lineas.size(); ++i) {
        LineaAsalto& otra = o.lineas[i];
        // If a character and "Orco (1, 2)" both stand at 45 and the character's blow fells slot 2,
        // that slot is marked and may still act. Had the orcs already acted, or stood at another
        // initiative, it would be out at once.
        if (otra.id == id || empates[i] != empate || otra.hecha || otra.clase != ClaseLinea::Enemigos) continue;
        for (int n = 1; n <= numEnemigos; ++n)
            if ((otra.ranuras & bit(n)) != 0 && !fueraDeCombate(antes[n]) && fueraDeCombate(despues[n])) {
                otra.caidosSimultaneos |= bit(n);
                caidos.push_back(n);
            }
    }
    return caidos;
}

std::vector<int> anotarAtaque(OrdenDelAsalto& o, std::int32_t id, std::int32_t tamDeshacer, const TipoGrupo& antes,
                              const TipoGrupo& despues) {
    if (buscarLinea(o, id) == nullptr) return {};
    // The other lines are marked first, so that fijarActual below already sees who may still act.
    std::vector<int> caidos = caidosPorGolpe(o, id, antes, despues);
    LineaAsalto* l = buscarLinea(o, id);
    l->hecha = true;
    // seguirPilas compares this mark with later stack sizes; 0 there means no attack to follow. A
    // second attack by the line replaces the mark of the first.
    l->marcaAtaque = tamDeshacer;
    l->ataqueDeshecho = false;
    o.empezado = true;
    // The current line stays where it is until "Siguiente": the game master
    // may still roll the critical of the attack.
    if (o.actual != id) fijarActual(o, despues);
    return caidos;
}

// Keeps the done state of the lines in step with undo and redo. An attack marked 5 is undone when
// the stack shrinks to 4 (5 > 4), which reopens its line, and is done again when a redo brings the
// stack back to 5.
void seguirPilas(OrdenDelAsalto& o, MovimientoPila movimiento, std::int32_t tamDeshacer, const TipoGrupo& grupo) {
    bool cambio = false;
    for (LineaAsalto& l : o.lineas) {
        if (l.marcaAtaque == 0) continue;
        switch (movimiento) {
            case MovimientoPila::Orden:
                // Nothing left to redo: an undone attack is gone for good.
                if (l.ataqueDeshecho) {
                    l.marcaAtaque = 0;
                    l.ataqueDeshecho = false;
                }
                break;
            case MovimientoPila::Deshacer:
                if (!l.ataqueDeshecho && l.marcaAtaque > tamDeshacer) {
                    l.ataqueDeshecho = true;
                    l.hecha = false;
                    cambio = true;
                }
                break;
            case MovimientoPila::Rehacer:
                if (l.ataqueDeshecho && l.marcaAtaque <= tamDeshacer) {
                    l.ataqueDeshecho = false;
                    l.hecha = true;
                    cambio = true;
                }
                break;
        }
    }
    // Forgetting undone attacks does not touch the turn, so a plain new order returns here.
    if (!cambio) return;
    // The current line: the first one still to act up to the current one.
    std::int32_t primera = 0;
    for (const LineaAsalto& l : o.lineas) {
        if (l.id == o.actual) break;
        if (!l.hecha && enOrden(l, grupo)) {
            primera = l.id;
            break;
        }
    }
    // A reopened line ahead of the current one takes the turn back; one further down waits for its
    // place.
    if (primera != 0) o.actual = primera;
    const LineaAsalto* actual = lineaActual(o);
    if (actual == nullptr || actual->hecha || !enOrden(*actual, grupo)) {
        // Cleared before the call: in a started round fijarActual would keep a current line that
        // is done, and here the turn has to move on.
        o.actual = 0;
        fijarActual(o, grupo);
    }
}

// ---- The next round ----

IniciativaSiguiente iniciativaSiguiente(std::int32_t numero) noexcept {
    // A number outside 0..2 keeps the initiatives, so the cast receives no other value.
    return numero >= 0 && numero <= 2 ? static_cast<IniciativaSiguiente>(numero) : IniciativaSiguiente::Mantener;
}

void nuevoAsaltoOrden(OrdenDelAsalto& o, IniciativaSiguiente siguienteRegla, ReglaIniciativa tirada,
                      GeneradorTiradas& g, const TipoGrupo& grupo) {
    // Phase and bonus carry over into the new round; what belonged to the last one (done, attack
    // marks, simultaneous falls) is wiped.
    for (LineaAsalto& l : o.lineas) {
        l.hecha = false;
        l.marcaAtaque = 0;
        l.ataqueDeshecho = false;
        l.caidosSimultaneos = 0;
        switch (siguienteRegla) {
            case IniciativaSiguiente::Mantener: break;
            case IniciativaSiguiente::Borrar:
            case IniciativaSiguiente::TirarDeNuevo:
                // With TirarDeNuevo characters are cleared as well but not rolled for, so they
                // start the round without an initiative.
                l.origen = OrigenIniciativa::Ninguna;
                l.iniciativa = l.dado = 0;
                break;
        }
    }
    // Reset before the order is rebuilt, so that fijarActual chooses the first line to act afresh.
    o.empezado = false;
    o.actual = 0;
    // Sorted before the rolls: enemies roll in the order they stand, which
    // fixes what a seed gives. Rolling sorts again when anyone rolled.
    ordenarLineas(o);
    // tirarEnemigos sorts by itself when it rolled for someone; a second pass is needed when it
    // did not run or found no enemy line in the fight.
    if (siguienteRegla != IniciativaSiguiente::TirarDeNuevo || tirarEnemigos(o, tirada, g, grupo) == 0)
        rehacerOrden(o, grupo);
}

// ---- For the other windows ----

std::optional<std::int32_t> boLineaActual(const OrdenDelAsalto& o, const TipoGrupo& grupo, const Jugadores& partida) {
    const LineaAsalto* l = lineaActual(o);
    if (l == nullptr) return std::nullopt;
    if (l->clase == ClaseLinea::Enemigos) {
        // An enemy line answers with the bonus of its lowest slot still fighting, the same one
        // that acts for it.
        const int n = atacanteDeLinea(*l, grupo);
        if (n == 0) return std::nullopt;
        return grupo[n].bo;
    }
    // A character's bonus is read from the party, not from the line, so it is current without a
    // new sincronizarOrden; it may be absent.
    for (const Jugador& j : partida)
        if (j.nombre == l->nombre) return j.bo;
    return std::nullopt;
}

std::optional<int> paginaDeArma(int codigo) noexcept {
    // By weapon code (textoArma): the page of the same weapon, -1 none (the
    // bastard and long swords have no table of their own; no code holds the
    // morning star or the cavalry lance).
    constexpr std::array<int, 20> paginas = {-1, -1, -1, 9, 10, 12, 15, 17, 0, 1, 2, 3, 4, 5, 7, 13, 18, 14, 6, 8};
    // Page 0 is a real page (code 8), so a negative entry is what marks "none". Code 3 gives page
    // 9; code 0 and code 20 give nothing.
    if (codigo < 0 || codigo >= static_cast<int>(paginas.size()) || paginas[static_cast<std::size_t>(codigo)] < 0)
        return std::nullopt;
    return paginas[static_cast<std::size_t>(codigo)];
}

std::string textoIniciativa(const LineaAsalto& l) {
    switch (l.origen) {
        case OrigenIniciativa::Ninguna: return "\x97";
        case OrigenIniciativa::Tecleada: return std::to_string(l.iniciativa) + " (tecleada)";
        case OrigenIniciativa::Tirada: {
            std::string t = std::to_string(l.iniciativa) + " (" + std::string(nombreRegla(l.regla)) + ": " +
                            std::to_string(l.dado);
            // The sign is written apart from the size: a die of 60 with bonus -5 reads "60 - 5"
            // after a total of 55. Negated in 64 bits, since the lowest 32-bit number has no
            // positive twin.
            if (l.bono != 0) t += (l.bono > 0 ? " + " : " - ") + std::to_string(l.bono > 0 ? std::int64_t{l.bono} : -std::int64_t{l.bono});
            return t + ")";
        }
    }
    return "\x97";
}

std::vector<LineaVisible> ordenVisible(const OrdenDelAsalto& o, const TipoGrupo& grupo, bool conIniciativas) {
    std::vector<LineaVisible> r;
    // Worked out over the full order, hence read by the line's index there and not by the position
    // in the result, which skips lines out of the fight.
    const std::vector<int> empates = simultaneas(o, grupo);
    for (std::size_t i = 0; i < o.lineas.size(); ++i) {
        const LineaAsalto& l = o.lineas[i];
        if (!enOrden(l, grupo)) continue;
        LineaVisible v;
        // Characters appear by bare name, without the armour type that nombreLinea would add.
        v.nombre = l.clase == ClaseLinea::Jugador ? l.nombre : nombreLinea(l);
        v.fase = nombreFase(o, l);
        if (conIniciativas && l.origen != OrigenIniciativa::Ninguna) v.iniciativa = l.iniciativa;
        v.turno = l.id == o.actual;
        v.hecha = l.hecha;
        v.simultanea = empates[i] != 0;
        r.push_back(std::move(v));
    }
    return r;
}

std::string nombreFase(const OrdenDelAsalto& o, const LineaAsalto& l) {
    // A phase number that matches no phase gives an empty name, as does an order without phases.
    if (o.fases.empty() || l.fase < 0 || l.fase >= static_cast<std::int32_t>(o.fases.size())) return {};
    return o.fases[static_cast<std::size_t>(l.fase)];
}

}  // namespace quelvard
