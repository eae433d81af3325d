// The words of the players' view.
#include "engine/estado_visible.h"

#include <cstdint>

namespace quelvard {

namespace {

Salud saludPorPV(const TipoEnemigo& e) noexcept {
    // Hit points above the maximum count as unhurt too.
    if (e.pv >= e.pvMax) return Salud::Ileso;
    // Here 1 <= pv < pvMax, so pvMax > 1. pv * 100 < k * pvMax is the wound
    // rule's ratio below k without its division, computed wide.
    const std::int64_t pv = e.pv, maximo = e.pvMax;
    // The limits are strict and tested from the lowest up: with a maximum of 40, pv 9 gives 900 <
    // 1000, Moribundo, while pv 10 gives 1000 and falls to Grave.
    if (pv * 100 < 25 * maximo) return Salud::Moribundo;
    if (pv * 100 < 50 * maximo) return Salud::Grave;
    if (pv * 100 < 75 * maximo) return Salud::Malherido;
    return Salud::Herido;
}

}  // namespace

EstadoVisible estadoVisible(const TipoEnemigo& e, Postura postura) {
    EstadoVisible v;
    if (e.descripcion == marcaVacio) return v;
    v.vacio = false;
    v.descripcion = e.descripcion.cadena();
    if (mostradoMuerto(e)) {
        v.salud = Salud::Muerto;
        return v;
    }
    v.salud = e.muereEn > 0 ? Salud::Moribundo : saludPorPV(e);
    if (e.asaltosAturdido > 0) v.condiciones.push_back(palabraAturdido);
    if (e.hemorragia > 0) v.condiciones.push_back(palabraSangrando);
    if (postura.caido)
        v.condiciones.push_back(palabraCaido);
    else if (postura.derribado)
        v.condiciones.push_back(palabraDerribado);
    return v;
}

}  // namespace quelvard
