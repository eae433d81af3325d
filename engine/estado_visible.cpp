// The words of the players' view.
#include "engine/estado_visible.h"

#include <cstdint>

namespace quelvard {

// Turns an enemy record into the words shown to the players, without giving any hit points.
// estadoVisible tests for an empty slot, then for death, and either one returns early, so
// conditions are listed only for the living. Health comes from the death countdown if one is
// running, otherwise from saludPorPV.
std::string_view textoSalud(Salud salud) noexcept {
    switch (salud) {
        case Salud::Ileso: return "Ileso";
        case Salud::Herido: return "Herido";
        case Salud::Malherido: return "Malherido";
        case Salud::Grave: return "Grave";
        case Salud::Moribundo: return "Moribundo";
        case Salud::Muerto: return "Muerto";
    }
    return {};
}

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
    // vivo alone is not enough: a critical can set muereEn to 0 while vivo is cleared only at the
    // round end.
    if (!activa(e.vivo) || e.muereEn == 0 || e.pv < 1) {
        v.salud = Salud::Muerto;
        return v;
    }
    v.salud = e.muereEn > 0 ? Salud::Moribundo : saludPorPV(e);
    if (e.asaltosAturdido > 0) v.condiciones.emplace_back("Aturdido");
    if (e.hemorragia > 0) v.condiciones.emplace_back("Sangrando");
    if (postura.caido)
        v.condiciones.emplace_back("Ca\xED" "do");
    else if (postura.derribado)
        v.condiciones.emplace_back("Derribado");
    return v;
}

}  // namespace quelvard
