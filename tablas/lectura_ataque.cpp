// Reading an attack table: a row per range of totals, a cell per armour type.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/vocabulario.h"
#include "tablas/lectura.h"
#include "tablas/lectura_filas.h"

namespace quelvard::tablas {

using namespace detalle;

namespace {

// "96-100", "151", "-5--1". False with the reason when it is not a range of totals.
bool leerRango(std::string_view t, int& desde, int& hasta, std::string& motivo) {
    // Kept for the messages, since `t` is eaten from the front as the numbers are read.
    const std::string original(recortar(t));
    t = recortar(t);
    // Takes one signed number off the front of `t`, with the spaces after it. In "-5--1" the first
    // call takes "-5", the code below removes one hyphen as the separator, and the second call
    // reads "-1".
    auto numero = [&](std::int64_t& v) {
        std::size_t k = 0;
        if (k < t.size() && (t[k] == '-' || t[k] == '+')) ++k;
        const std::size_t cifras = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
        if (k == cifras) return false;
        std::int64_t leido = 0;
        // A number that cannot be read as 64 bits becomes one far above the table, whatever its
        // sign, so the cell is reported as out of range and not as badly written.
        if (leerNumero(t.substr(0, k), leido) != Numero::bien) leido = std::numeric_limits<std::int32_t>::max();
        v = leido;
        t.remove_prefix(k);
        t = recortar(t);
        return true;
    };
    // A single total such as "151" is the range 151 to 151. The test for an empty `t` must come
    // before t.front(), which needs at least one character.
    std::int64_t a = 0, b = 0;
    bool bien = numero(a);
    if (bien && t.empty()) {
        b = a;
    } else if (bien && t.front() == '-') {
        t.remove_prefix(1);
        t = recortar(t);
        bien = numero(b) && t.empty();
    } else {
        bien = false;
    }
    if (!bien) {
        motivo = entreComillas(original) + " no es un rango de totales: se esperaba «96-100», «151» o «-5--1»";
        return false;
    }
    // Both ends are checked against both limits because their order is not known yet. Doing this
    // before the order check also means that the range suggested there, «96-100» for "100-96", is
    // one the table accepts.
    if (a < totalMinimo || b > totalMaximo || a > totalMaximo || b < totalMinimo) {
        motivo = "el rango " + entreComillas(original) + " se sale de los totales de la tabla, " +
                 std::to_string(totalMinimo) + " a " + std::to_string(totalMaximo);
        return false;
    }
    if (a > b) {
        motivo = "el rango " + entreComillas(original) + " va de mayor a menor; escríbalo «" +
                 rango(static_cast<int>(b), static_cast<int>(a)) + "»";
        return false;
    }
    desde = static_cast<int>(a);
    hasta = static_cast<int>(b);
    return true;
}

// "", "0", "12", "12CS". False with the reason otherwise.
bool leerResultado(std::string_view t, TipoResultadoAtaque& c, std::string& motivo) {
    // An empty cell is a result too: no hits and no critical.
    c = {};
    // The common cells, an empty one or a few digits, without the general path.
    if (t.empty()) return true;
    // Nine digits at most, so `v` cannot pass 999999999 and the sum needs no overflow check; two
    // letters more make the 11 characters. In "12CS", `k` stops at 2 and the letters are t[2] and
    // t[3]. Whatever does not fit exactly falls through to the general path, which gives the
    // reasons.
    if (t.size() <= 11) {
        std::int32_t v = 0;
        std::size_t k = 0;
        while (k < t.size() && k < 9 && t[k] >= '0' && t[k] <= '9') v = v * 10 + (t[k++] - '0');
        if (k > 0 && k == t.size()) {
            c.puntosVida = v;
            return true;
        }
        if (k > 0 && k + 2 == t.size()) {
            const int gravedad = gravedadDe(t[k]);
            const int tipo = tipoDe(t[k + 1]);
            if (gravedad != 0 && tipo != 0) {
                c.puntosVida = v;
                c.gravedadCritico = static_cast<std::uint8_t>(gravedad);
                c.tipoCritico = static_cast<std::uint8_t>(tipo);
                return true;
            }
        }
    }
    // Here come cells with spaces around or inside, a sign, ten digits or more, and the faulty
    // ones. " 12 CS " ends as the same result as "12CS".
    const std::string_view original = recortar(t);
    t = original;
    if (t.empty()) return true;
    std::size_t k = 0;
    if (t[k] == '-' || t[k] == '+') ++k;
    const std::size_t inicio = k;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
    const std::string_view letras = recortar(t.substr(k));
    const auto noEs = [&] {
        motivo = entreComillas(original) + " no es un resultado: se esperaba una celda vacía, golpes («12») o golpes "
                                           "con un crítico de gravedad A a E y tipo S, K o P («12CS»)";
        return false;
    };
    if (k == inicio) return noEs();
    std::int64_t golpes = 0;
    const Numero n = leerNumero(t.substr(0, k), golpes);
    // 2147483648 is one too many for 32 bits. It gets a message of its own, because the cell is
    // well formed and only its size is wrong.
    if (n == Numero::grande || (n == Numero::bien && !cabe32(golpes))) {
        motivo = "los golpes de " + entreComillas(original) + " no caben en un entero de 32 bits";
        return false;
    }
    if (n != Numero::bien) return noEs();
    // Stored before the letters are judged, so `c` may be half filled when this returns false; the
    // caller then drops the whole row.
    c.puntosVida = static_cast<std::int32_t>(golpes);
    if (letras.empty()) return true;
    // With one letter, the message can say which half of the critical is missing: "12C" lacks the
    // kind, "12S" the severity.
    if (letras.size() == 1) {
        if (gravedadDe(letras[0]) != 0) {
            motivo = "a " + entreComillas(original) + " le falta el tipo de crítico tras la gravedad: S, K o P";
            return false;
        }
        if (tipoDe(letras[0]) != 0) {
            motivo = "a " + entreComillas(original) + " le falta la gravedad del crítico antes del tipo: A a E";
            return false;
        }
        return noEs();
    }
    if (letras.size() != 2) return noEs();
    const int gravedad = gravedadDe(letras[0]);
    const int tipo = tipoDe(letras[1]);
    if (gravedad == 0) {
        motivo = "la gravedad de " + entreComillas(original) + " debe ser una letra de A a E";
        return false;
    }
    if (tipo == 0) {
        motivo = "el tipo de crítico de " + entreComillas(original) + " debe ser S (corte), K (aplastamiento) o P "
                                                                       "(perforación)";
        return false;
    }
    c.gravedadCritico = static_cast<std::uint8_t>(gravedad);
    c.tipoCritico = static_cast<std::uint8_t>(tipo);
    return true;
}

// One row as read, before it is spread over its totals. Armour type `a` is in celdas[a - 1];
// `linea` is the line of the file and `fila` the row of the spreadsheet.
struct FilaAtaque {
    int desde, hasta, linea, fila;
    TipoResultadoAtaque celdas[columnasAtaque];
};

// Needs the rows sorted and free of gaps and overlaps, since it takes filas[i - 1] for the totals
// just below. It only adds warnings, so the table stays valid.
void avisosAtaque(const std::vector<FilaAtaque>& filas, Resultado& r) {
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilaAtaque& f = filas[i];
        // Compares neighbours: `pesada` is TA a + 1, which is cell a + 2 because the totals fill
        // cell 1. With a = 1, TA 2 is held against TA 1 and the warning points to cell 3.
        for (int a = 1; a < columnasAtaque; ++a) {
            const auto& ligera = f.celdas[a - 1];
            const auto& pesada = f.celdas[a];
            if (pesada.puntosVida > ligera.puntosVida)
                r.aviso(f.linea, a + 2,
                        "la TA " + std::to_string(a + 1) + " recibe más golpes (" + std::to_string(pesada.puntosVida) +
                            ") que la TA " + std::to_string(a) + " (" + std::to_string(ligera.puntosVida) +
                            "), que es más ligera");
        }
        if (i == 0) continue;
        const FilaAtaque& antes = filas[i - 1];
        for (int a = 1; a <= columnasAtaque; ++a) {
            const auto& ahora = f.celdas[a - 1];
            const auto& previa = antes.celdas[a - 1];
            if (ahora.puntosVida < previa.puntosVida)
                r.aviso(f.linea, a + 1,
                        "los golpes bajan al subir el total: " + std::to_string(ahora.puntosVida) + " aquí y " +
                            std::to_string(previa.puntosVida) + " en " + rango(antes.desde, antes.hasta) +
                            " (" + enLinea(antes.linea, antes.fila) + ")");
            // No critical is severity 0, so losing a critical counts as a drop. `previa` is then
            // above 0 and has a letter to show; `ahora` may be 0 and needs the word instead.
            if (ahora.gravedadCritico < previa.gravedadCritico)
                r.aviso(f.linea, a + 1,
                        std::string("la gravedad del crítico baja al subir el total: ") +
                            (ahora.gravedadCritico == 0 ? std::string("ninguna")
                                                        : std::string(1, letraGravedad(static_cast<Gravedad>(ahora.gravedadCritico)))) +
                            " aquí y " + letraGravedad(static_cast<Gravedad>(previa.gravedadCritico)) + " en " +
                            rango(antes.desde, antes.hasta) + " (" + enLinea(antes.linea, antes.fila) + ")");
        }
    }
}

void leerAtaqueEn(std::string_view contenido, TipoTablaAtaque& tabla, std::vector<RangoFila>* rangos, Lectura& lectura,
                  Resultado& r) {
    std::vector<FilaAtaque> filas;
    // Rows that do not overlap cannot outnumber the totals.
    filas.reserve(totalMaximo - totalMinimo + 1);
    const bool leido = lectura.recorrer(contenido, [&](const csv::Fila& leida) {
        FilaAtaque fila{};
        fila.linea = leida.linea;
        fila.fila = leida.numero;
        std::string motivo;
        // A bad cell does not end the row: the rest are still read, so one pass reports every
        // faulty cell. The row itself is kept only when all were good.
        bool bien = true;
        if (!leerRango(celda(leida, 1), fila.desde, fila.hasta, motivo)) {
            r.error(lineaCelda(leida, 1), 1, motivo);
            bien = false;
        }
        for (int a = 1; a <= columnasAtaque; ++a) {
            if (!leerResultado(celda(leida, a + 1), fila.celdas[a - 1], motivo)) {
                r.error(lineaCelda(leida, a + 1), a + 1, motivo);
                bien = false;
            }
        }
        if (bien) filas.push_back(fila);
    });
    if (!leido || !lectura.completa() || filas.empty()) return;
    // The file may give its rows in any order. A stable sort keeps rows with the same first total
    // in file order, so the overlap is reported at the later one.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaAtaque& x, const FilaAtaque& y) { return x.desde < y.desde; });
    // A row left out for its errors would show as a gap that is not there.
    const bool todasLasFilas = r.valido();
    // Once sorted by first total, the rows are free of overlaps if no two neighbours overlap.
    // After 40-45, a row starting at 46 fits, one at 45 overlaps, and one at 50 leaves 46-49
    // missing.
    for (std::size_t i = 1; i < filas.size(); ++i) {
        const FilaAtaque& antes = filas[i - 1];
        const FilaAtaque& f = filas[i];
        if (f.desde <= antes.hasta)
            r.error(f.linea, 1,
                    "el rango " + rango(f.desde, f.hasta) + " se solapa con el " + rango(antes.desde, antes.hasta) +
                        " de la " + enLinea(antes.linea, antes.fila));
        else if (f.desde > antes.hasta + 1 && todasLasFilas)
            r.error(f.linea, 1,
                    "faltan los totales " + rango(antes.hasta + 1, f.desde - 1) + " entre el rango " +
                        rango(f.desde, f.hasta) + " y el " + rango(antes.desde, antes.hasta) + " de la " +
                        enLinea(antes.linea, antes.fila));
    }
    // Past this point nothing fails, so `tabla` and `rangos` are not touched for a file with
    // errors.
    if (!r.valido()) return;
    avisosAtaque(filas, r);

    // Below the first row, misses; above the last, the last row.
    std::memset(static_cast<void*>(&tabla), 0, sizeof tabla);
    // `f` only moves forward, as totals and rows both ascend. With rows 50-95 and 96-100, total 96
    // moves it to the second row, and it stays there for 101 and above because there is no next
    // one.
    std::size_t f = 0;
    for (int t = filas.front().desde; t <= totalMaximo; ++t) {
        while (f + 1 < filas.size() && t > filas[f].hasta) ++f;
        for (int a = 1; a <= columnasAtaque; ++a) tabla.celdas[indiceAtaque(t, a)] = filas[f].celdas[a - 1];
    }
    // These are the ranges as written in the file: the last one is not stretched to the highest
    // total, though its cells are.
    if (rangos != nullptr) {
        rangos->clear();
        for (const FilaAtaque& fila : filas) rangos->push_back({0, fila.desde, fila.hasta, fila.fila});
    }
}

}  // namespace

// The work is in leerAtaqueEn because it returns early in several places; this way
// lectura.terminar() runs after each of them and before `r` is handed back.
Resultado leerAtaque(std::string_view contenido, TipoTablaAtaque& tabla, std::vector<RangoFila>* filas) {
    Resultado r;
    Lectura lectura(cabeceraAtaque(), r);
    leerAtaqueEn(contenido, tabla, filas, lectura, r);
    lectura.terminar();
    return r;
}

}  // namespace quelvard::tablas
