// Hand adjustments of the selected enemy: the eight typed values and the
// six direct commands.
#include "engine/consola.h"
#include "engine/ranuras.h"
#include "model/enteros.h"

namespace quelvard {

using detalle::esEnemigo;

// Sets single values or small groups of values on one enemy record, picked by its slot n. The
// typed values and the direct commands run through ajustar, which fixes the order: optional
// snapshot, target check, change, panel rule. Each caller supplies only the change, as a lambda on
// the record. aplicarValor maps a selector string to the matching variar function.
bool enemigoSeleccionadoVivo(const TipoGrupo& grupo, int n) noexcept {
    return esEnemigo(n) && activa(grupo[n].vivo);
}

namespace {

// The frame every adjustment shares: the snapshot (when the command takes
// one) comes before the target is even looked at, so a command given with no
// enemy selected still pushes it.
template <typename Cambio>
void ajustar(EstadoConsola& c, int n, bool conInstantanea, Cambio cambio) {
    if (conInstantanea) guardarEstado(c);
    if (!esEnemigo(n)) return;
    cambio(c.grupo[n]);
    // Runs after the change because it judges the new pv: a typed 0 clears vivo here.
    detalle::reglaDelPanel(c.grupo, n);
}

}  // namespace

void variarHemorragia(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) { e.hemorragia = valor; });
}

void variarAturdimiento(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) { e.asaltosAturdido = valor; });
}

void variarModificadores(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) {
        // Swaps the old modifier inside bo for the new one, so modificadores must still hold the
        // old value here. With bo 60, modificadores -10 and valor -25, bo becomes 60 + 10 - 25 =
        // 45. The sum is made in 64 bits so that it cannot overflow midway.
        e.bo = envolver(static_cast<std::int64_t>(e.bo) - e.modificadores + valor);
        e.modificadores = valor;
    });
}

void variarPV(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) {
        e.pv = valor;
        // The maximum only ever rises here: 80 typed over a pvMax of 60 lifts it to 80, while 40
        // leaves it at 60.
        if (valor > e.pvMax) e.pvMax = valor;
        // Take the wound steps back, then let the rule apply those due now.
        if (e.nivelHeridas >= 1 && e.nivelHeridas <= 3) {
            // At level 2, modificadores -20 goes back to 0.
            e.modificadores = sumar(e.modificadores, 10 * e.nivelHeridas);
            e.nivelHeridas = 0;
        }
        actualizarHeridas(c.grupo, n);
    });
}

void variarBD(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) {
        e.bd = valor;
        // objetivoAtaque reads bdAtaque, so without this the typed value would count only after
        // terminarAsalto copies bd over.
        e.bdAtaque = valor;
    });
}

void variarBDFija(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) {
        // Keeps bd from ending below the fixed part: with bd 30, typing 45 lifts bd to 45, typing
        // 20 leaves it.
        if (valor > e.bd) e.bd = valor;
        e.bdFija = valor;
    });
}

void variarTA(EstadoConsola& c, int n, std::int32_t valor) {
    // 0 is stored as 1, and 25 as 20.
    ajustar(c, n, true, [&](TipoEnemigo& e) { e.ta = limitar(valor, 1, columnasAtaque); });
}

void variarBO(EstadoConsola& c, int n, std::int32_t valor) {
    ajustar(c, n, true, [&](TipoEnemigo& e) {
        // Stores the value under the weapon in hand, where cambiarArma finds it when it returns to
        // that weapon.
        if (e.armaActual == e.armaPrinc)
            e.boPrinc = valor;
        else
            e.boSec = valor;
        e.bo = valor;
    });
}

std::optional<bool> aplicarValor(EstadoConsola& c, int n, std::string_view campo, std::int32_t valor) {
    if (campo == "hemorragia") {
        variarHemorragia(c, n, valor);
    } else if (campo == "aturdimiento") {
        variarAturdimiento(c, n, valor);
        // The box follows only when the change was made.
        if (esEnemigo(n)) return valor > 0;
    } else if (campo == "modificadores") {
        variarModificadores(c, n, valor);
    } else if (campo == "PV") {
        variarPV(c, n, valor);
    } else if (campo == "BD") {
        variarBD(c, n, valor);
    } else if (campo == "BDFija") {
        variarBDFija(c, n, valor);
    } else if (campo == "TA") {
        variarTA(c, n, valor);
    } else if (campo == "BO") {
        variarBO(c, n, valor);
    }
    return std::nullopt;
}

void matar(EstadoConsola& c, int n) {
    ajustar(c, n, false, [](TipoEnemigo& e) { e.vivo = bandera(false); });
}

void resucitar(EstadoConsola& c, int n) {
    ajustar(c, n, false, [](TipoEnemigo& e) {
        // A countdown left at 0 would kill the enemy again at the next round end.
        e.muereEn = -1;
        e.vivo = bandera(true);
        // With pv below 1 the panel rule would clear vivo again at once.
        if (e.pv < 1) e.pv = 1;
    });
}

void detenerHemorragia(EstadoConsola& c, int n) {
    ajustar(c, n, true, [](TipoEnemigo& e) { e.hemorragia = 0; });
}

void quitarAturdimiento(EstadoConsola& c, int n) {
    ajustar(c, n, true, [](TipoEnemigo& e) { e.asaltosAturdido = 0; });
}

void cambiarArma(EstadoConsola& c, int n) {
    ajustar(c, n, true, [](TipoEnemigo& e) {
        if (e.armaActual == e.armaPrinc) {
            e.armaActual = e.armaSec;
            // Rebuilt from the weapon's stored value: boSec 40 with modificadores -10 gives 30.
            e.bo = sumar(e.boSec, e.modificadores);
        } else {
            e.armaActual = e.armaPrinc;
            e.bo = sumar(e.boPrinc, e.modificadores);
        }
    });
}

void alternarEscudo(EstadoConsola& c, int n) {
    ajustar(c, n, true, [](TipoEnemigo& e) { e.escudo = bandera(!activa(e.escudo)); });
}

}  // namespace quelvard
