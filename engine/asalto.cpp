// "Otro Asalto": the end of a combat round for every slot of the group.
#include "engine/consola.h"
#include "engine/ranuras.h"
#include "model/enteros.h"

namespace quelvard {

void terminarAsalto(TipoGrupo& grupo, Asalto& asalto) noexcept {
    // All ten slots, empty, dead and hidden ones included; the order of the
    // steps matters (bleeding before the death test, the test before the countdown).
    for (int n = 1; n <= numRanuras; ++n) {
        TipoEnemigo& e = grupo[n];
        e.pv = restar(e.pv, e.hemorragia);
        // The counter a critical started this round is spared once.
        if (e.asaltosAturdido > 0 && e.efectoNuevo != 1 && e.efectoNuevo != 4) --e.asaltosAturdido;
        if (e.asaltosSinParar > 0 && e.efectoNuevo != 2 && e.efectoNuevo != 4) --e.asaltosSinParar;
        if (e.asaltosDebeParar > 0 && e.efectoNuevo != 3) --e.asaltosDebeParar;
        if (e.muereEn == 0 || e.pv <= 0) e.vivo = bandera(false);
        if (e.muereEn > 0) --e.muereEn;
        e.bdAtaque = e.bd;
        e.efectoNuevo = 0;
        detalle::reglaDelPanel(grupo, n);
    }
    asalto.siguienteAsalto();
}

void otroAsalto(EstadoConsola& c) {
    guardarEstado(c);
    terminarAsalto(c.grupo, c.asalto);
    if (c.opcionBD == 1) c.atacantes.fill(0);
}

}  // namespace quelvard
