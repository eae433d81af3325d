// "Tirar Crítico": looks the entry up and applies it to the target slot.
#include <string>

#include "engine/consola.h"
#include "engine/ranuras.h"
#include "model/enteros.h"

namespace quelvard {

using detalle::esEnemigo;

ResultadoCriticoOrden tirarCritico(EstadoConsola& c, TablasCombate& tablas, const OrdenCritico& orden) {
    int s = ranuraCriticoSinEnemigo;
    guardarEstado(c);

    const bool gc = orden.tipo == ClaseCritico::GrandesCriaturas;
    const std::int32_t limite = gc ? tiradasGC : tiradasCritico;
    const std::int32_t tirada = orden.tirada > limite ? limite : orden.tirada < 1 ? 1 : static_cast<std::int32_t>(orden.tirada);

    if (esEnemigo(orden.enemigo)) s = orden.enemigo;
    const int gravedad = limitar(numero(orden.gravedad), 1, gravedades);

    switch (orden.tipo) {
        case ClaseCritico::Corte: tablas.criticosActivos = tablas.criticosCorte; break;
        case ClaseCritico::Aplastamiento: tablas.criticosActivos = tablas.criticosAplastamiento; break;
        case ClaseCritico::Perforacion: tablas.criticosActivos = tablas.criticosPerforacion; break;
        case ClaseCritico::GrandesCriaturas: break;
    }
    const TipoContenidoCritico ent =
        gc ? tablas.criticosGCriaturas.entrada(gravedad, tirada) : tablas.criticosActivos.entrada(gravedad, tirada);

    TipoEnemigo& e = c.grupo[s];

    // Which counter this critical starts, judged before the effects land; a
    // later test that passes overrides an earlier one.
    if (ent.asaltosAturdido > 0 && e.asaltosAturdido == 0) e.efectoNuevo = 1;
    if (ent.asaltosSinParar > 0 && e.asaltosSinParar == 0) e.efectoNuevo = 2;
    if (ent.asaltosDebeParar > 0 && e.asaltosDebeParar == 0) e.efectoNuevo = 3;
    if (ent.asaltosAturdido > 0 && ent.asaltosSinParar > 0 && e.asaltosAturdido == 0 && e.asaltosSinParar == 0)
        e.efectoNuevo = 4;

    ResultadoCriticoOrden r;
    r.tirada = tirada;
    r.ranura = s;
    r.texto = ent.texto != nullptr ? std::string(ent.texto) : std::string();

    e.pv = restar(e.pv, ent.puntosVida);
    e.bo = sumar(e.bo, ent.modificador);
    if (activa(e.aturdible)) e.asaltosAturdido = sumar(e.asaltosAturdido, ent.asaltosAturdido);
    e.asaltosSinParar = sumar(e.asaltosSinParar, ent.asaltosSinParar);
    e.asaltosDebeParar = sumar(e.asaltosDebeParar, ent.asaltosDebeParar);
    if (activa(e.sufreHemorragias)) e.hemorragia = sumar(e.hemorragia, ent.hemorragia);
    e.modificadores = sumar(e.modificadores, ent.modificador);
    // Of two countdowns the sooner one stands; an entry without one (-1) leaves it.
    if (ent.muereEn >= 0 && (e.muereEn == -1 || e.muereEn > ent.muereEn)) e.muereEn = ent.muereEn;
    e.ultimoCritico.asignar(r.texto);
    e.efectoAdicional = ent.efectoAdicional;

    if (s != ranuraCriticoSinEnemigo) actualizarHeridas(c.grupo, s);
    r.ultimoCritico = e.ultimoCritico.cadena();
    detalle::reglaDelPanel(c.grupo, s);
    return r;
}

}  // namespace quelvard
