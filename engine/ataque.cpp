// "Atacar", the attacker counts and the state boxes of the attack panel.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/consola.h"
#include "engine/ranuras.h"
#include "model/enteros.h"
#include "model/vocabulario.h"

namespace quelvard {

using detalle::esEnemigo;

namespace {

// Resolves an attack from the typed roll to the text of its result, and keeps the attacker counts
// and the tick rules of the state boxes. atacar drives the first part: it pushes the snapshot,
// fixes the target, sums roll, modifiers and BD, reads the table cell, applies the hits and then
// words any critical. The steps that only read and decide are separate functions that leave the
// state untouched. bdAtaque links the parts: cambiarAtacantes and recibirAtaque write it, and
// objetivoAtaque reads it for the next attack.
constexpr std::int32_t valorParapeto(Parapeto p) noexcept {
    switch (p) {
        case Parapeto::MedioBlando: return -20;
        case Parapeto::CompletoBlando: return -40;
        case Parapeto::MedioDuro: return -50;
        case Parapeto::CompletoDuro: return -100;
        case Parapeto::Ninguno: break;
    }
    return 0;
}

// The state boxes by name and value, in the order they stand in the window:
// the one list both the sum and the named steps of the detail are made from.
struct CasillaAtaque {
    // A pointer to member, so that one loop can test each box of any OrdenAtaque without naming
    // it.
    bool OrdenAtaque::*marcada;
    std::string_view nombre;
    std::int32_t valor;
};
constexpr CasillaAtaque casillasAtaque[] = {
    {&OrdenAtaque::aturdido, palabraAturdido, 20}, {&OrdenAtaque::sorprendido, palabraSorprendido, 20},
    {&OrdenAtaque::caido, palabraCaido, 50},       {&OrdenAtaque::derribado, palabraDerribado, 30},
    {&OrdenAtaque::flanco, palabraFlanco, 15},     {&OrdenAtaque::espalda, palabraEspalda, 20},
};

// The boxes and the cover, by name and value, in the order they stand in the window.
std::vector<std::pair<std::string, std::int32_t>> modificadores(const OrdenAtaque& o) {
    std::vector<std::pair<std::string, std::int32_t>> m;
    for (const CasillaAtaque& k : casillasAtaque)
        if (o.*k.marcada) m.emplace_back(std::string(k.nombre), k.valor);
    // The cover comes last and is left out when it is worth 0, so "Ninguno" never appears among
    // the named steps.
    if (const std::int32_t v = valorParapeto(o.parapeto); v != 0) m.emplace_back(std::string(textoParapeto(o.parapeto)), v);
    return m;
}

// Takes 64 bits so that any stored or typed number can be clamped before it is used as a column.
constexpr int columnaTA(std::int64_t ta) noexcept { return limitar(ta, 1, columnasAtaque); }

}  // namespace

ObjetivoAtaque objetivoAtaque(const TipoGrupo& grupo, const OrdenAtaque& orden) noexcept {
    ObjetivoAtaque o;
    // Any number outside the enemy slots counts as 0, the player character; bd and granCriatura
    // then keep their defaults, 0 and false.
    o.enemigo = esEnemigo(orden.enemigo) ? orden.enemigo : 0;
    if (o.enemigo == 0) {
        o.columna = columnaTA(orden.taPJ);
    } else {
        // An armour type outside 1..20 (a file may hold one) reads the nearest
        // column; the record keeps its value.
        const TipoEnemigo& e = grupo[o.enemigo];
        o.columna = columnaTA(e.ta);
        // Not bd: an earlier attack or a share among attackers may already have changed what this
        // attack faces.
        o.bd = e.bdAtaque;
        o.granCriatura = activa(e.criticosGC);
    }
    return o;
}

std::int32_t modificadorEstado(const OrdenAtaque& orden) noexcept {
    // Flank and back with half hard cover give -50 + 15 + 20 = -15.
    std::int32_t suma = valorParapeto(orden.parapeto);
    for (const CasillaAtaque& k : casillasAtaque)
        if (orden.*k.marcada) suma += k.valor;
    return suma;
}

std::int64_t sumaAtaque(std::int64_t tirada, std::int64_t modificador, std::int64_t bd) noexcept {
    // Any roll far outside the table lands on the same clamped row, so
    // bounding it first keeps the 64-bit sum from overflowing.
    constexpr std::int64_t tope = std::int64_t{1} << 40;
    const std::int64_t t = tirada < -tope ? -tope : tirada > tope ? tope : tirada;
    // A roll of 75 with modifier 35 against BD 40 gives 70.
    return t + modificador - bd;
}

AnuncioCritico anuncioCritico(const TipoResultadoAtaque& celda, bool granCriatura) noexcept {
    AnuncioCritico a;
    const int gravedad = celda.gravedadCritico;
    // Severity 1 on a large creature returns the empty announcement, with both buttons unset;
    // severity 2 goes on.
    if (gravedad == 0 || (granCriatura && gravedad == 1)) return a;
    a.critico = true;
    if (granCriatura) {
        // Large-creature criticals always start on the first column, "Normal".
        a.botonGravedad = Gravedad::A;
        a.botonTipo = ClaseCritico::GrandesCriaturas;
    } else {
        // A cell's bytes name no large-creature kind; other bytes press no button.
        a.botonGravedad = gravedadCritico(gravedad);
        a.botonTipo = celda.tipoCritico <= 3 ? claseCritico(celda.tipoCritico) : std::nullopt;
    }
    return a;
}

void recibirAtaque(TipoEnemigo& e, std::int32_t puntosVida, std::int32_t opcionBD) noexcept {
    e.pv = restar(e.pv, puntosVida);
    // The attack being resolved has read its BD already, so this touches only the ones after it.
    // terminarAsalto puts the whole bd back.
    if (opcionBD == 0) e.bdAtaque = e.bdFija;
}

std::int32_t bdRepartida(const TipoEnemigo& e, std::int32_t atacantes) noexcept {
    // Also keeps the division below from dividing by zero.
    if (atacantes == 0) return e.bdAtaque;
    // Only the part above bdFija is shared. With bd 50, bdFija 15 and 3 attackers, 35 / 3 gives
    // 11, so each faces 26; a single attacker faces the whole 50.
    const std::int64_t parte = (static_cast<std::int64_t>(e.bd) - e.bdFija) / atacantes;
    return envolver(parte + e.bdFija);
}

ResultadoAtaqueOrden atacar(EstadoConsola& c, const TipoTablaAtaque& tablaActiva,
                                      const OrdenAtaque& orden) {
    // Must come before any change to the group, so that undo returns to the state before the hits.
    guardarEstado(c);

    // Read before recibirAtaque, which may lower bdAtaque; the sum and the detail both use this
    // one reading.
    const ObjetivoAtaque objetivo = objetivoAtaque(c.grupo, orden);
    const int n = objetivo.enemigo;
    ResultadoAtaqueOrden r;
    DetalleAtaque& d = r.detalle;
    d.tirada = orden.tirada;
    d.modificadores = modificadores(orden);
    d.bdRestada = objetivo.bd;
    d.totalSinLimite = sumaAtaque(orden.tirada, modificadorEstado(orden), objetivo.bd);
    // The unclamped sum is kept for the detail; the table is read with this one, so 310 reads row
    // 300.
    const std::int32_t total = limitar(d.totalSinLimite, totalMinimo, totalMaximo);
    d.total = total;
    d.columna = objetivo.columna;
    d.pagina = orden.pagina;
    d.enemigo = n;

    const TipoResultadoAtaque celda = tablaActiva.celda(total, objetivo.columna);
    d.celda = celda;

    r.totalAtaque = total;
    r.columna = objetivo.columna;
    r.texto = std::to_string(celda.puntosVida) + " Puntos de Vida ";

    // Against a player character there is no record to change: the attack gives only its text and
    // buttons.
    if (n != 0) {
        recibirAtaque(c.grupo[n], celda.puntosVida, c.opcionBD);
        // Follows the hits because the wound rule has to see the lowered pv.
        actualizarHeridas(c.grupo, n);
    }

    const AnuncioCritico anuncio = anuncioCritico(celda, objetivo.granCriatura);
    if (anuncio.critico) {
        r.critico = true;
        r.botonGravedad = anuncio.botonGravedad;
        r.botonTipo = anuncio.botonTipo;
        // \xED is the accented i in Windows-1252. The escape stops there because the next letter,
        // t, is not a hexadecimal digit.
        r.texto += "y un cr\xEDtico";
        if (objetivo.granCriatura) {
            r.texto += " contra grandes criaturas";
        } else {
            // A severity or kind that the cell's byte does not name is left out of the text, just
            // as its button stays unset.
            if (r.botonGravedad) r.texto += textoGravedadCritico(*r.botonGravedad);
            if (r.botonTipo) r.texto += textoTipoCritico(*r.botonTipo);
        }
    }

    detalle::reglaDelPanel(c.grupo, n);
    return r;
}

VistaW1252 textoParapeto(Parapeto parapeto) noexcept {
    switch (parapeto) {
        case Parapeto::MedioBlando: return "Parapeto Medio Blando";
        case Parapeto::CompletoBlando: return "Parapeto Completo Blando";
        case Parapeto::MedioDuro: return "Parapeto Medio Duro";
        case Parapeto::CompletoDuro: return "Parapeto Completo Duro";
        case Parapeto::Ninguno: break;
    }
    return "Ninguno";
}

Parapeto parapetoDeItem(int item) noexcept {
    // The cast relies on the enumerators 1 to 4 keeping the order of the list.
    return item >= 1 && item <= 4 ? static_cast<Parapeto>(item) : Parapeto::Ninguno;
}

std::string conSigno(std::int64_t v) {
    // Built in place: gcc 12 at -O2 warns (-Wrestrict) about the copy that
    // prepending a literal to a string makes.
    std::string t = std::to_string(v);
    // Zero takes the plus sign too.
    if (v >= 0) t.insert(t.begin(), '+');
    return t;
}

std::string textoDetalleAtaque(const DetalleAtaque& d) {
    std::string t = "Tirada " + std::to_string(d.tirada);
    for (const auto& [nombre, valor] : d.modificadores) t += "; " + nombre + " " + conSigno(valor);
    // The BD is written as it enters the sum, with its sign turned: 40 reads -40 and 0 reads +0.
    t += "; BD " + conSigno(-d.bdRestada);
    t += "; total " + std::to_string(d.totalSinLimite);
    if (d.totalSinLimite != d.total) t += " (limitado a " + std::to_string(d.total) + ")";
    t += "; columna TA " + std::to_string(d.columna);
    // Also guards the index: page -1 or one past the end leaves the weapon out.
    if (d.pagina >= 0 && d.pagina < numPaginasArma) {
        t += "; arma ";
        t += paginasArma[static_cast<std::size_t>(d.pagina)].titulo;
    }
    t += "; celda: " + std::to_string(d.celda.puntosVida) + " PV";
    // Describes the cell as read, whatever anuncioCritico decides for the target.
    if (d.celda.gravedadCritico != 0) {
        t += ", cr\xEDtico";
        if (const auto g = gravedadCritico(d.celda.gravedadCritico)) t += textoGravedadCritico(*g);
        if (const auto k = claseCritico(d.celda.tipoCritico); k && d.celda.tipoCritico <= 3) t += textoTipoCritico(*k);
    }
    return t;
}

void cambiarAtacantes(EstadoConsola& c, int slot, int boton) {
    if (!esEnemigo(slot)) return;
    std::int32_t& cuenta = c.atacantes[static_cast<std::size_t>(slot - 1)];
    if (boton > 0) {
        // The count grows through sumar, and the branch below never takes it under 0.
        cuenta = sumar(cuenta, 1);
    } else if (boton < 0 && cuenta > 0) {
        --cuenta;
    }
    TipoEnemigo& e = c.grupo[slot];
    // When the count returns to 0, bdAtaque keeps its last value.
    if (activa(e.vivo) && cuenta != 0) e.bdAtaque = bdRepartida(e, cuenta);
}

namespace {

// Declared ahead because fijar and reglaCasilla call each other.
void reglaCasilla(CasillasEstado& k, Casilla pulsada) noexcept;

// A tick changed by code runs that box's own rule, as a click would.
void fijar(CasillasEstado& k, Casilla casilla, bool valor) noexcept {
    bool* b = nullptr;
    switch (casilla) {
        case Casilla::Aturdido: b = &k.aturdido; break;
        case Casilla::Derribado: b = &k.derribado; break;
        case Casilla::Caido: b = &k.caido; break;
        case Casilla::Flanco: b = &k.flanco; break;
        case Casilla::Espalda: b = &k.espalda; break;
    }
    // Stopping when the box already has the value is what ends the mutual calls.
    if (b == nullptr || *b == valor) return;
    *b = valor;
    reglaCasilla(k, casilla);
}

void reglaCasilla(CasillasEstado& k, Casilla pulsada) noexcept {
    switch (pulsada) {
        case Casilla::Aturdido:
            // Only ticking clears the others. Each cleared box runs its own rule, which does
            // nothing for an unticked one, so the chain ends there.
            if (k.aturdido) {
                fijar(k, Casilla::Derribado, false);
                fijar(k, Casilla::Caido, false);
            }
            break;
        case Casilla::Derribado:
            if (k.derribado) {
                fijar(k, Casilla::Aturdido, false);
                fijar(k, Casilla::Caido, false);
            }
            break;
        case Casilla::Caido:
            if (k.caido) {
                fijar(k, Casilla::Aturdido, false);
                fijar(k, Casilla::Derribado, false);
            }
            break;
        case Casilla::Espalda:
            // A back attack is a flank attack too.
            fijar(k, Casilla::Flanco, k.espalda);
            break;
        case Casilla::Flanco:
            // Ticking "Flanco" alone leaves "Espalda" as it is.
            if (!k.flanco) fijar(k, Casilla::Espalda, false);
            break;
    }
}

}  // namespace

void ajustarCasillas(CasillasEstado& casillas, Casilla pulsada) noexcept { reglaCasilla(casillas, pulsada); }

void fijarAturdido(CasillasEstado& casillas, bool aturdido) noexcept {
    // Written directly, not through fijar, so the rule runs even when the box already had this
    // value.
    casillas.aturdido = aturdido;
    reglaCasilla(casillas, Casilla::Aturdido);
}

}  // namespace quelvard
