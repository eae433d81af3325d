/*
 * Writes attack tables and critical tables as separated text, folding neighbouring rows with equal
 * content into one row that covers a range. Both writers put the header first, then repeat one
 * step: take a starting row, extend it while the next is equal, write it once and go on after it.
 * The attack writer also reports whether each cell it met could be expressed; the critical writer
 * has no such result.
 */
#include "tablas/escritura.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "model/csv.h"
#include "model/vocabulario.h"
#include "model/win1252.h"

namespace quelvard::tablas {

namespace {

// "12", "12CS": a cell as the reader takes it.
std::string textoResultado(const TipoResultadoAtaque& c) {
    // The letters are added for a nonzero severity, and `escribirAtaque` calls this after checking
    // that severity is 1 to 5 and type 1 to 3.
    std::string s = std::to_string(c.puntosVida);
    if (c.gravedadCritico != 0) {
        s.push_back(letraGravedad(static_cast<Gravedad>(c.gravedadCritico)));
        s.push_back(letraTipoCritico(static_cast<ClaseCritico>(c.tipoCritico)));
    }
    return s;
}

}  // namespace

bool escribirAtaque(const TipoTablaAtaque& tabla, std::string& salida, char separador) {
    bool completo = true;
    csv::escribirFila(salida, cabeceraAtaque(), separador, "\r\n");

    // Points at the first column of total `t`; the loops then index from 0, so they rely on a
    // row's cells lying next to each other.
    auto fila = [&](int t) { return &tabla.celdas[indiceAtaque(t, 1)]; };
    auto iguales = [](const TipoResultadoAtaque& x, const TipoResultadoAtaque& y) {
        return x.puntosVida == y.puntosVida && x.tipoCritico == y.tipoCritico && x.gravedadCritico == y.gravedadCritico;
    };
    auto filasIguales = [&](int t, int u) {
        for (int a = 0; a < columnasAtaque; ++a)
            if (!iguales(fila(t)[a], fila(u)[a])) return false;
        return true;
    };
    const TipoResultadoAtaque vacia{};
    // The misses below the first row need no row of their own.
    int primera = totalMinimo;
    // Stops short of `totalMaximo`, so a table with nothing but empty rows still gets one row
    // after the header.
    while (primera < totalMaximo) {
        bool vaciaFila = true;
        for (int a = 0; a < columnasAtaque; ++a) vaciaFila = vaciaFila && iguales(fila(primera)[a], vacia);
        if (!vaciaFila) break;
        ++primera;
    }
    std::array<std::string, columnasAtaque + 1> celdas;
    for (int desde = primera; desde <= totalMaximo;) {
        // If a total and the next three are equal, `hasta` ends three above `desde` and the four
        // share one row. Checking the cells of `desde` is then enough for the whole range.
        int hasta = desde;
        while (hasta < totalMaximo && filasIguales(desde, hasta + 1)) ++hasta;
        celdas[0] = rango(desde, hasta);
        for (int a = 0; a < columnasAtaque; ++a) {
            const TipoResultadoAtaque& c = fila(desde)[a];
            std::string& texto = celdas[static_cast<std::size_t>(a) + 1];
            // The strings are reused from row to row; without this, a cell left empty would repeat
            // the text of the row before.
            texto.clear();
            // Severity 0 with type 2 fits neither case: the cell stays blank, the result turns
            // false and writing goes on. No hits and no critical is also blank but valid, while no
            // hits with a critical is written as 0 plus its two letters.
            const bool sinCritico = c.gravedadCritico == 0 && c.tipoCritico == 0;
            const bool conCritico = c.gravedadCritico >= 1 && c.gravedadCritico <= 5 && c.tipoCritico >= 1 &&
                                    c.tipoCritico <= 3;
            // A cell the format cannot hold is left empty.
            if (!sinCritico && !conCritico) completo = false;
            else if (!sinCritico || c.puntosVida != 0) texto = textoResultado(c);
        }
        csv::escribirFila(salida, celdas, separador, "\r\n");
        desde = hasta + 1;
    }
    return completo;
}

// `entradas` must hold gravedades × tiradas entries, all rolls of one severity before the next.
// With 20 rolls, severity 3 would start at entry 40.
void escribirCriticos(const TipoContenidoCritico* entradas, Clase clase, std::string& salida, char separador) {
    const FormaCriticos f = forma(clase);
    csv::escribirFila(salida, cabeceraCriticos(clase), separador, "\r\n");
    // A null text is treated as empty, so it can share a range with "". Comparison is by content,
    // not by pointer.
    auto texto = [](const TipoContenidoCritico& e) { return std::string_view(e.texto != nullptr ? e.texto : ""); };
    // Compares each value that is written below. A field added to the output must be added here
    // too, or rows that differ in it would be merged and the difference lost.
    auto iguales = [&](const TipoContenidoCritico& x, const TipoContenidoCritico& y) {
        return texto(x) == texto(y) && x.puntosVida == y.puntosVida && x.asaltosAturdido == y.asaltosAturdido &&
               x.asaltosSinParar == y.asaltosSinParar && x.asaltosDebeParar == y.asaltosDebeParar &&
               x.hemorragia == y.hemorragia && x.modificador == y.modificador && x.muereEn == y.muereEn &&
               x.efectoAdicional == y.efectoAdicional;
    };
    for (int g = 1; g <= f.gravedades; ++g) {
        const TipoContenidoCritico* columna = entradas + (g - 1) * f.tiradas;
        for (int desde = 1; desde <= f.tiradas;) {
            // Rolls count from 1 and the array from 0, so `columna[hasta]` is the roll after
            // `hasta`. The bound is tested first and keeps that read within this severity.
            int hasta = desde;
            while (hasta < f.tiradas && iguales(columna[desde - 1], columna[hasta])) ++hasta;
            const TipoContenidoCritico& e = columna[desde - 1];
            csv::escribirCelda(salida, nombreGravedad(g, clase), separador, csv::Comillas::paraCualquierSeparador);
            // Both limits are written even when they are equal: a lone roll 7 gives 7 and 7.
            for (const int limite : {desde, hasta}) {
                salida.push_back(separador);
                salida.append(std::to_string(limite));
            }
            salida.push_back(separador);
            csv::escribirCelda(salida, utf8DesdeWin1252(texto(e)), separador, csv::Comillas::siempre);
            for (const std::int32_t v : {e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                                         e.hemorragia, e.modificador, e.muereEn, e.efectoAdicional}) {
                salida.push_back(separador);
                salida.append(std::to_string(v));
            }
            salida.append("\r\n");
            desde = hasta + 1;
        }
    }
}

}  // namespace quelvard::tablas
