#pragma once
// Tables made by hand for the simulator's suites, whose figures can be worked
// out on paper: cells of hits, weapon pages filled by a rule, critical tables
// whose every entry deals 1 hit; and the lines of an attack table's file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "model/tablas.h"

namespace quelvard::prueba {

// A cell of hits, with a critical when the severity is not 0.
inline TipoResultadoAtaque celda(std::int32_t pv, int gravedad = 0, TipoCritico tipo = sinCritico) {
    TipoResultadoAtaque c{};
    c.puntosVida = pv;
    c.gravedadCritico = static_cast<std::uint8_t>(gravedad);
    c.tipoCritico = gravedad == 0 ? sinCritico : tipo;
    return c;
}

// Fills one weapon page: `regla(total, ta)` gives each cell.
template <typename Regla>
void llenar(TablasCombate& t, int pagina, Regla regla) {
    for (int total = totalMinimo; total <= totalMaximo; ++total)
        for (int ta = 1; ta <= columnasAtaque; ++ta) t.tablasArma[pagina].celdas[indiceAtaque(total, ta)] = regla(total, ta);
}

inline TipoContenidoCritico entrada(std::int32_t pv) {
    TipoContenidoCritico e{};
    e.texto = static_cast<char*>(std::malloc(8));
    std::memcpy(e.texto, "Golpe.", 7);
    e.puntosVida = pv;
    e.muereEn = -1;
    return e;
}

// Tables whose every critical entry only deals 1 hit; the tests change the
// entries they need. Every page starts with no hits at all.
inline std::unique_ptr<TablasCombate> tablasVacias() {
    auto t = std::make_unique<TablasCombate>();
    for (auto* tabla : {&t->criticosCorte, &t->criticosAplastamiento, &t->criticosPerforacion})
        for (auto& e : tabla->entradas) e = entrada(1);
    for (auto& e : t->criticosGCriaturas.entradas) e = entrada(1);
    return t;
}

// An attack table file's header line, and a row of `rango` with `celda` in
// every armour type's column.
inline std::string cabeceraAtaque() {
    std::string s = "Total";
    for (int t = 1; t <= 20; ++t) s += ",TA " + std::to_string(t);
    return s + "\n";
}
inline std::string filaAtaque(const std::string& rango, const std::string& celda) {
    std::string s = rango;
    for (int t = 1; t <= 20; ++t) s += "," + celda;
    return s + "\n";
}

}  // namespace quelvard::prueba
