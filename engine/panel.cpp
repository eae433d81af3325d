// Panels, selection, start-up and undo: what every command shares.
#include <string>

#include "engine/consola.h"
#include "engine/ranuras.h"
#include "model/vocabulario.h"

namespace quelvard {

using detalle::esEnemigo;

// Works one way only: pv of 1 or more leaves vivo as it was, so giving hit points back does not
// revive an enemy here.
void reglaDelPanel(TipoEnemigo& e) noexcept {
    if (e.pv < 1) e.vivo = bandera(false);
}

std::optional<std::vector<std::string>> mostrarEnemigo(TipoGrupo& grupo, int n) {
    if (!esEnemigo(n)) return std::nullopt;
    TipoEnemigo& e = grupo[n];

    std::vector<std::string> lineas;
    // Seven fixed lines plus up to five conditional ones make twelve, so the vector does not grow
    // while it is filled.
    lineas.reserve(12);
    lineas.push_back(e.descripcion.cadena());
    lineas.push_back("PV: " + std::to_string(e.pv));
    lineas.emplace_back(textoArma(e.armaActual));
    lineas.push_back("BO arma: " + std::to_string(e.bo));
    lineas.push_back("BD: " + std::to_string(e.bd) + (activa(e.escudo) ? " con escudo" : " sin escudo"));
    lineas.push_back("TA: " + std::to_string(e.ta));
    lineas.push_back("Modificadores: " + std::to_string(e.modificadores));
    if (e.asaltosAturdido > 0) lineas.push_back("Aturdido " + std::to_string(e.asaltosAturdido) + " asaltos");
    if (e.asaltosSinParar > 0) lineas.push_back("Sin parar " + std::to_string(e.asaltosSinParar) + " asaltos");
    if (e.asaltosDebeParar > 0) lineas.push_back("Debe parar " + std::to_string(e.asaltosDebeParar) + " asaltos");
    if (e.hemorragia > 0) lineas.push_back("Pierde " + std::to_string(e.hemorragia) + "PV/asalto");
    if (e.muereEn > 0) lineas.push_back("Muere en " + std::to_string(e.muereEn) + " asaltos");

    // The redraw is where an enemy with no hit points left stops being alive.
    detalle::reglaDelPanel(grupo, n);
    if (mostradoMuerto(e)) {
        lineas.clear();
        lineas.push_back(e.descripcion.cadena());
        lineas.emplace_back("Enemigo Muerto");
    }
    return lineas;
}

DetalleSeleccion detalleSeleccion(const TipoGrupo& grupo, int enemigo) {
    // A number outside 1..8 reads the slot ranuraCriticoSinEnemigo, so a selection of no enemy
    // still gets a record.
    const TipoEnemigo& e = grupo[esEnemigo(enemigo) ? enemigo : ranuraCriticoSinEnemigo];
    return {e.ultimoCritico.cadena(), e.asaltosAturdido > 0};
}

void iniciarConsola(EstadoConsola& c) {
    for (int n = 1; n <= numEnemigos; ++n) {
        marcarVacioInicio(c.grupo[n]);
        detalle::reglaDelPanel(c.grupo, n);
    }
    // Taken once the slots are marked, because this becomes the bottom snapshot that puedeDeshacer
    // keeps out of reach by asking for two.
    guardarEstado(c);
}

namespace {
TipoEstado estadoActual(const EstadoConsola& c) { return TipoEstado{c.grupo, c.asalto.getAsalto()}; }

void restaurar(EstadoConsola& c, const TipoEstado& restaurado) {
    c.asalto.setAsalto(restaurado.asalto);
    c.grupo = restaurado.enemigos;
    // The assignment brings back the snapshot's vivo flags too, so a record saved with pv 0 and
    // still alive is settled again here.
    for (int n = 1; n <= numEnemigos; ++n) detalle::reglaDelPanel(c.grupo, n);
}
}  // namespace

// Must run before a command changes the group or the round: deshacer restores exactly what was
// pushed, so a later snapshot would undo nothing.
void guardarEstado(EstadoConsola& c) {
    c.pilaDeshacer.apilar(estadoActual(c));
    c.pilaRehacer.vaciar();
}

bool deshacer(EstadoConsola& c) {
    if (c.pilaDeshacer.estaVacia()) return false;
    // Copied before restaurar overwrites the state, but pushed only once the pop has succeeded, so
    // a refused undo changes neither stack. With A and B stacked and C current, undo brings back
    // B, leaves A and puts C on the redo stack.
    const TipoEstado reemplazado = estadoActual(c);
    // A snapshot the store cannot give back is refused, never replaced by another.
    const std::optional<TipoEstado> restaurado = c.pilaDeshacer.sacar();
    if (!restaurado) return false;
    restaurar(c, *restaurado);
    c.pilaRehacer.apilar(reemplazado);
    return true;
}

bool rehacer(EstadoConsola& c) {
    if (c.pilaRehacer.estaVacia()) return false;
    const TipoEstado reemplazado = estadoActual(c);
    const std::optional<TipoEstado> restaurado = c.pilaRehacer.sacar();
    if (!restaurado) return false;
    restaurar(c, *restaurado);
    // Pushed directly: guardarEstado would also empty pilaRehacer and lose the redo steps still
    // waiting.
    c.pilaDeshacer.apilar(reemplazado);
    return true;
}

// The bottom snapshot is the start-up state, which is never restored.
bool puedeDeshacer(const EstadoConsola& c) noexcept { return c.pilaDeshacer.getTamanyo() >= 2; }
bool puedeRehacer(const EstadoConsola& c) noexcept { return !c.pilaRehacer.estaVacia(); }

}  // namespace quelvard
