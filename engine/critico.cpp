// "Tirar Crítico": looks the entry up and applies it to the target slot.
#include <string>

#include "engine/consola.h"
#include "engine/ranuras.h"
#include "model/enteros.h"

namespace quelvard {

using detalle::esEnemigo;

// Brings a critical's roll and severity into the range of its table, reads the entry and lands its
// effects on a record. tirarCritico is the command: snapshot, target slot, table copy, entry,
// effects, wound rule, panel rule. entradaCritico finds the same entry in the stored tables
// without touching the active one, and aplicarCritico works on a single record, so both can be
// used without the command.
std::int32_t tiradasDeClase(ClaseCritico tipo) noexcept {
    return tipo == ClaseCritico::GrandesCriaturas ? tiradasGC : tiradasCritico;
}

std::int32_t tiradaCritico(std::int64_t tirada, ClaseCritico tipo) noexcept {
    // A roll of 300 becomes 100 for a cut but 251 for a large creature; -5 becomes 1 for either.
    return limitar(tirada, 1, tiradasDeClase(tipo));
}

const TipoTablaCritico* tablaDeClase(const TablasCombate& tablas, ClaseCritico tipo) noexcept {
    switch (tipo) {
        case ClaseCritico::Corte: return &tablas.criticosCorte;
        case ClaseCritico::Aplastamiento: return &tablas.criticosAplastamiento;
        case ClaseCritico::Perforacion: return &tablas.criticosPerforacion;
        case ClaseCritico::GrandesCriaturas: break;
    }
    return nullptr;
}

const TipoContenidoCritico& entradaCritico(const TablasCombate& tablas, ClaseCritico tipo, Gravedad gravedad,
                                           std::int64_t tirada) noexcept {
    const int g = limitar(numero(gravedad), 1, gravedades);
    const std::int32_t r = tiradaCritico(tirada, tipo);
    const TipoTablaCritico* tabla = tablaDeClase(tablas, tipo);
    return tabla != nullptr ? tabla->entrada(g, r) : tablas.criticosGCriaturas.entrada(g, r);
}

void aplicarCritico(TipoEnemigo& e, const TipoContenidoCritico& ent) noexcept {
    // Which counter this critical starts, judged before the effects land; a
    // later test that passes overrides an earlier one.
    if (ent.asaltosAturdido > 0 && e.asaltosAturdido == 0) e.efectoNuevo = 1;
    if (ent.asaltosSinParar > 0 && e.asaltosSinParar == 0) e.efectoNuevo = 2;
    if (ent.asaltosDebeParar > 0 && e.asaltosDebeParar == 0) e.efectoNuevo = 3;
    // With both counters at 0, an entry that stuns and bars parrying sets 1, then 2, and ends at
    // 4, so terminarAsalto spares both counters that round.
    if (ent.asaltosAturdido > 0 && ent.asaltosSinParar > 0 && e.asaltosAturdido == 0 && e.asaltosSinParar == 0)
        e.efectoNuevo = 4;

    e.pv = restar(e.pv, ent.puntosVida);
    e.bo = sumar(e.bo, ent.modificador);
    if (activa(e.aturdible)) e.asaltosAturdido = sumar(e.asaltosAturdido, ent.asaltosAturdido);
    e.asaltosSinParar = sumar(e.asaltosSinParar, ent.asaltosSinParar);
    e.asaltosDebeParar = sumar(e.asaltosDebeParar, ent.asaltosDebeParar);
    if (activa(e.sufreHemorragias)) e.hemorragia = sumar(e.hemorragia, ent.hemorragia);
    // The same amount went into bo above. The two must move together, because variarModificadores
    // takes modificadores out of bo again.
    e.modificadores = sumar(e.modificadores, ent.modificador);
    // Of two countdowns the sooner one stands; an entry without one (-1) leaves it.
    if (ent.muereEn >= 0 && (e.muereEn == -1 || e.muereEn > ent.muereEn)) e.muereEn = ent.muereEn;
    // Replaces the earlier effect, even when this entry brings a blank one.
    e.efectoAdicional = ent.efectoAdicional;
}

ResultadoCriticoOrden tirarCritico(EstadoConsola& c, TablasCombate& tablas, const OrdenCritico& orden) {
    // With no enemy selected the effects land on the scratch slot.
    int s = ranuraCriticoSinEnemigo;
    guardarEstado(c);

    const std::int32_t tirada = tiradaCritico(orden.tirada, orden.tipo);
    if (esEnemigo(orden.enemigo)) s = orden.enemigo;
    const int gravedad = limitar(numero(orden.gravedad), 1, gravedades);

    // The kind's table is copied into the active one before every roll, and read there.
    if (const TipoTablaCritico* tabla = tablaDeClase(tablas, orden.tipo)) tablas.criticosActivos = *tabla;
    // Taken by value, so the entry does not depend on the active table afterwards.
    const TipoContenidoCritico ent = orden.tipo == ClaseCritico::GrandesCriaturas
                                         ? tablas.criticosGCriaturas.entrada(gravedad, tirada)
                                         : tablas.criticosActivos.entrada(gravedad, tirada);

    TipoEnemigo& e = c.grupo[s];
    ResultadoCriticoOrden r;
    r.tirada = tirada;
    r.ranura = s;
    // Building a std::string from a null pointer is undefined, so an entry without text gives an
    // empty one.
    r.texto = ent.texto != nullptr ? std::string(ent.texto) : std::string();

    aplicarCritico(e, ent);
    e.ultimoCritico.asignar(r.texto);

    // The scratch slot takes the effects but no wound steps.
    if (s != ranuraCriticoSinEnemigo) actualizarHeridas(c.grupo, s);
    // Read back from the record, so the window shows what the slot really holds.
    r.ultimoCritico = e.ultimoCritico.cadena();
    // Comes last, once hits and wounds are in.
    detalle::reglaDelPanel(c.grupo, s);
    return r;
}

}  // namespace quelvard
