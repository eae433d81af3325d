#pragma once
// A group and a party to play rounds with.
#include <string>

#include "orden/orden.h"

namespace quelvard::prueba {

// Not the shared sample enemy of muestras.h: its number is the BO, not the PV.
inline TipoEnemigo enemigoDeOrden(const char* descripcion, std::int32_t bo = 50) {
    TipoEnemigo e{};
    e.pv = e.pvMax = 40;
    e.bo = bo;
    e.ta = 5;
    e.muereEn = -1;
    e.vivo = 1;
    e.descripcion.asignar(descripcion);
    return e;
}

// Slots 1..8: the given descriptions, the rest empty markers.
inline TipoGrupo grupoDe(std::initializer_list<const char*> descripciones) {
    TipoGrupo g{};
    int n = 1;
    for (const char* d : descripciones) g[n++] = enemigoDeOrden(d);
    for (; n <= numEnemigos; ++n) g[n].descripcion.asignar(marcaVacio);
    return g;
}

inline Jugadores partidaDeTres() {
    return {{"Brena", 12, 5, 70}, {"Tork", 17, std::nullopt, 85}, {"Lis", 1, 2, std::nullopt}};
}

// The lines' names, in order.
inline std::vector<std::string> nombres(const OrdenDelAsalto& o) {
    std::vector<std::string> r;
    for (const LineaAsalto& l : o.lineas) r.push_back(nombreLinea(l));
    return r;
}

inline std::int32_t idDe(const OrdenDelAsalto& o, const std::string& nombre) {
    for (const LineaAsalto& l : o.lineas)
        if (nombreLinea(l) == nombre) return l.id;
    return 0;
}

inline std::string nombreActual(const OrdenDelAsalto& o) {
    const LineaAsalto* l = lineaActual(o);
    return l == nullptr ? std::string("nadie") : nombreLinea(*l);
}

}  // namespace quelvard::prueba
