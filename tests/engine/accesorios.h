#pragma once
// Small fixtures for the engine suites: a console after start-up with a few
// enemies in their slots, and tables whose cells are written one by one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/consola.h"
#include "tests/comun/muestras.h"

namespace quelvard::prueba {

inline bool mismoGrupo(const TipoGrupo& a, const TipoGrupo& b) {
    return std::memcmp(&a, &b, sizeof(TipoGrupo)) == 0;
}

using Lineas = std::vector<std::string>;

class ConsolaPrueba : public ::testing::Test {
protected:
    EstadoConsola c;

    ConsolaPrueba() { iniciarConsola(c); }

    // Puts a group in place the way opening a file does: records copied in,
    // round 1, no snapshot.
    void abrir(std::initializer_list<TipoEnemigo> enemigos) {
        int n = 1;
        for (const TipoEnemigo& e : enemigos) c.grupo[n++] = e;
        c.asalto.reiniciarAsalto();
    }
    TipoEnemigo& en(int n) { return c.grupo[n]; }
    Lineas panel(int n) { return mostrarEnemigo(c.grupo, n).value_or(Lineas{}); }
    std::int32_t instantaneas() const { return c.pilaDeshacer.getTamanyo(); }
};

// An attack table of zero cells on the heap (72 KB), written cell by cell.
inline std::unique_ptr<TipoTablaAtaque> tablaVacia() {
    auto t = std::make_unique<TipoTablaAtaque>();
    std::memset(static_cast<void*>(t.get()), 0, sizeof(TipoTablaAtaque));
    return t;
}

inline void ponerCelda(TipoTablaAtaque& t, int total, int ta, std::int32_t puntos, int tipo = 0, int gravedad = 0) {
    TipoResultadoAtaque& celda = t.celdas[indiceAtaque(total, ta)];
    celda.puntosVida = puntos;
    celda.tipoCritico = static_cast<std::uint8_t>(tipo);
    celda.gravedadCritico = static_cast<std::uint8_t>(gravedad);
}

// Every cell tells where it lies: hits = total * 100 + armour type.
inline std::unique_ptr<TipoTablaAtaque> tablaSenyalada() {
    auto t = tablaVacia();
    for (int total = totalMinimo; total <= totalMaximo; ++total)
        for (int ta = 1; ta <= columnasAtaque; ++ta) ponerCelda(*t, total, ta, total * 100 + ta);
    return t;
}

struct Efectos {
    std::int32_t puntosVida = 0, aturdido = 0, sinParar = 0, debeParar = 0, hemorragia = 0, modificador = 0;
    std::int32_t muereEn = -1, efectoAdicional = 0;
};

// Writes one critical entry; the text is strdup'ed so the tables free it.
inline void ponerEntrada(TipoContenidoCritico& d, const char* texto, const Efectos& f = {}) {
    std::free(d.texto);
    d.texto = texto != nullptr ? strdup(texto) : nullptr;
    d.puntosVida = f.puntosVida;
    d.asaltosAturdido = f.aturdido;
    d.asaltosSinParar = f.sinParar;
    d.asaltosDebeParar = f.debeParar;
    d.hemorragia = f.hemorragia;
    d.modificador = f.modificador;
    d.muereEn = f.muereEn;
    d.efectoAdicional = f.efectoAdicional;
}

}  // namespace quelvard::prueba
