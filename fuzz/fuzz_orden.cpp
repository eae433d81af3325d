// The party's file and the order's record kept beside the fight (the first
// byte chooses): read or refused without harm; what is read writes back to
// the same thing, and an order read plays on: every command of the order on
// every line, on a group the input also fills, with its rules kept.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/comun.h"
#include "orden/orden.h"

using namespace quelvard;

namespace {

void jugadores(const std::uint8_t* datos, std::size_t tam) {
    const auto leida = leerJugadores({datos, tam});
    if (!leida) return;
    COMPROBAR(leida->size() <= maximoJugadores);
    for (const Jugador& j : *leida) {
        COMPROBAR(!j.nombre.empty() && j.nombre.size() <= largoNombreJugador);
        COMPROBAR(j.ta >= 1 && j.ta <= 20);
    }
    // Written and read again: the same party.
    const TipoArchivoJugadores r = codificarJugadores(*leida);
    const auto otra = leerJugadores({reinterpret_cast<const std::uint8_t*>(&r), sizeof r});
    COMPROBAR(otra && *otra == *leida);
    // And through the file, the safe way.
    const auto archivo = fuzz::carpetaTemporal() / nombreArchivoJugadores;
    fuzz::escribirArchivo(archivo, datos, tam);
    Jugadores desdeArchivo;
    if (!leerArchivoJugadores(archivo, desdeArchivo)) COMPROBAR(desdeArchivo == *leida);
}

// The invariants every order keeps, whatever was done to it.
void comprobarOrden(const OrdenDelAsalto& o, const TipoGrupo& g) {
    COMPROBAR(o.fases.size() <= maximoFases);
    std::vector<std::int32_t> ids;
    for (const LineaAsalto& l : o.lineas) {
        COMPROBAR(l.id > 0 && l.id < o.siguienteId);
        ids.push_back(l.id);
        COMPROBAR(l.fase >= 0 && (o.fases.empty() || l.fase < static_cast<std::int32_t>(o.fases.size())));
        COMPROBAR((l.ranuras & ~0xFFU) == 0);
        COMPROBAR((l.caidosSimultaneos & ~l.ranuras) == 0);
    }
    std::sort(ids.begin(), ids.end());
    COMPROBAR(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    if (o.actual != 0) COMPROBAR(buscarLinea(o, o.actual) != nullptr);
    COMPROBAR(simultaneas(o, g).size() == o.lineas.size());
    const auto bytes = codificarOrden(o);
    const auto otra = leerOrden(bytes);
    COMPROBAR(otra && *otra == o);
}

void orden(const std::uint8_t* datos, std::size_t tam) {
    auto leido = leerOrden({datos, tam});
    if (!leido) return;
    OrdenDelAsalto& o = *leido;
    TipoGrupo g{};
    for (int n = 1; n <= numRanuras; ++n) g[n].descripcion.asignar(marcaVacio);
    // Slots named after the lines' enemies, alive or not by the input's bytes.
    for (const LineaAsalto& l : o.lineas)
        for (int n = 1; n <= numEnemigos; ++n)
            if ((l.ranuras & (1U << (n - 1))) != 0) {
                g[n].descripcion.asignar(l.nombre);
                g[n].pv = (datos[(static_cast<std::size_t>(n) * 7) % tam] & 1) != 0 ? 10 : 0;
                g[n].vivo = 1;
                g[n].muereEn = -1;
            }
    comprobarOrden(o, g);
    Jugadores partida;
    for (const LineaAsalto& l : o.lineas)
        if (l.clase == ClaseLinea::Jugador) partida.push_back({l.nombre, l.ta, {}, {}});
    sincronizarOrden(o, partida, g);
    comprobarOrden(o, g);
    GeneradorTiradas gen(tam);
    const std::vector<LineaAsalto> lineas = o.lineas;
    std::int32_t tam2 = 1;
    for (const LineaAsalto& l : lineas) {
        declarar(o, l.id, 1, g);
        teclearIniciativa(o, l.id, static_cast<std::int32_t>(tam % 20), g);
        tirarLinea(o, l.id, reglaIniciativa(static_cast<std::int32_t>(l.id % 4)), gen, g);
        ponerBono(o, l.id, INT32_MAX, g);
        marcar(o, l.id, true, g);
        marcar(o, l.id, false, g);
        anotarAtaque(o, l.id, ++tam2, g, g);
        seguirPilas(o, MovimientoPila::Deshacer, tam2 - 1, g);
        seguirPilas(o, MovimientoPila::Rehacer, tam2, g);
        separarLinea(o, l.id, g);
        comprobarOrden(o, g);
    }
    for (const LineaAsalto& l : std::vector<LineaAsalto>(o.lineas)) unirLineas(o, l.id, g);
    for (std::size_t i = 0; i < o.lineas.size() + 2; ++i) siguiente(o, g);
    COMPROBAR(o.actual == 0 || !buscarLinea(o, o.actual)->hecha);
    cambiarFases(o, {}, g);
    nuevoAsaltoOrden(o, iniciativaSiguiente(static_cast<std::int32_t>(tam % 3)), ReglaIniciativa::D100Abierta, gen, g);
    for (const LineaAsalto& l : o.lineas) COMPROBAR(!l.hecha);
    comprobarOrden(o, g);
    (void)ordenVisible(o, g, true);
    (void)boLineaActual(o, g, partida);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    if (tam < 1) return 0;
    if ((datos[0] & 1) == 0)
        jugadores(datos + 1, tam - 1);
    else if (tam > 1)
        orden(datos + 1, tam - 1);
    return 0;
}
