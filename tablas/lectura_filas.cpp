/*
 * Splits a table file into rows and checks them before a table's own reader sees them, and offers
 * that reader the helpers for cells and messages. recorrer settles the encoding and the separator,
 * tests the first row as the header and passes on the rows of the right width. Along the way it
 * keeps the start of each row, the last line and any fault that stopped it. completa and terminar
 * depend on that state, so they come after recorrer, with terminar last because it completes the
 * messages already in the shared result.
 */
#include "tablas/lectura_filas.h"

#include <algorithm>
#include <limits>

#include "model/win1252.h"

namespace quelvard::tablas::detalle {

std::string enLinea(int linea, int fila) {
    std::string t = "línea " + std::to_string(linea);
    if (fila != linea && fila > 0) t += " (fila " + std::to_string(fila) + " de la hoja)";
    return t;
}

// `valor` is set for `bien` and `grande` and left as it was for the other two results.
Numero leerNumero(std::string_view t, std::int64_t& valor) {
    // The common case first: a few digits, perhaps a minus sign, no blanks.
    if (!t.empty() && t.size() <= 10) {
        std::size_t k = t.front() == '-' ? 1 : 0;
        std::int64_t v = 0;
        const std::size_t cifras = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') v = v * 10 + (t[k++] - '0');
        // A lone "-" has no digits after the sign and falls through to the slower path, which
        // calls it noNumero. Ten characters cannot overflow int64. For "-12", `cifras` is 1, which
        // marks the minus sign, and the result is -12.
        if (k == t.size() && k > cifras) {
            valor = cifras == 1 ? -v : v;
            return Numero::bien;
        }
    }
    t = recortar(t);
    if (t.empty()) return Numero::vacio;
    bool negativo = false;
    if (t.front() == '-' || t.front() == '+') {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return Numero::noNumero;
    std::int64_t v = 0;
    bool grande = false;
    for (const char ch : t) {
        if (ch < '0' || ch > '9') return Numero::noNumero;
        // Stops adding digits once v passes 2^40, which keeps v * 10 far from overflow, but goes
        // on through the text so that a letter after a long run of digits still gives noNumero. A
        // value can be `bien` and yet exceed 32 bits.
        if (v > (std::int64_t{1} << 40)) grande = true;
        else v = v * 10 + (ch - '0');
    }
    valor = negativo ? -v : v;
    return grande ? Numero::grande : Numero::bien;
}

bool cabe32(std::int64_t v) noexcept {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

std::string entreComillas(std::string_view t) {
    // Long cells are cut in messages, on a character boundary.
    std::size_t corte = 0;
    // The limit counts bytes, and a character that begins before byte 40 is kept whole: one of
    // three bytes at offset 39 ends the cut at 42. A malformed byte counts as one, so the loop
    // advances on broken text too.
    while (corte < t.size() && corte < 40) {
        const std::size_t largo = largoUtf8(t, corte);
        corte += largo == 0 ? 1 : largo;
    }
    return "«" + std::string(t.substr(0, corte)) + (corte < t.size() ? "…»" : "»");
}

bool cabeceraIgual(std::string_view celda, std::string_view esperada) {
    celda = recortar(celda);
    // Folding ASCII case does not change the length, so different sizes settle it. Accented
    // letters are compared byte by byte.
    if (celda.size() != esperada.size()) return false;
    for (std::size_t i = 0; i < celda.size(); ++i) {
        auto minuscula = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
        if (minuscula(celda[i]) != minuscula(esperada[i])) return false;
    }
    return true;
}

int gravedadDe(char ch) noexcept { return ch >= 'A' && ch <= 'E' ? ch - 'A' + 1 : ch >= 'a' && ch <= 'e' ? ch - 'a' + 1 : 0; }
int tipoDe(char ch) noexcept {
    switch (ch) {
        case 'S': case 's': return 1;
        case 'K': case 'k': return 2;
        case 'P': case 'p': return 3;
        default: return 0;
    }
}

// The view points into the row and is good for as long as the row's text is.
std::string_view celda(const csv::Fila& fila, int columna) {
    const std::size_t k = static_cast<std::size_t>(columna - 1);
    return k < fila.campos.size() ? std::string_view(fila.campos[k].valor) : std::string_view();
}

// With a line break inside an earlier cell, a cell can start on a later line than its row. A cell
// the row lacks takes the row's line.
int lineaCelda(const csv::Fila& fila, int columna) {
    const std::size_t k = static_cast<std::size_t>(columna - 1);
    return k < fila.campos.size() ? fila.campos[k].linea : fila.linea;
}

namespace {

// Checks the header row and the number of cells of every row: `anchura`
// cells, or more when the extra ones are empty (a note beside the table makes
// a spreadsheet write empty cells on every row). True when the rows can be read.
bool tieneForma(const csv::Fila& fila, std::size_t anchura) {
    // Missing cells are a fault even though celda would read them as empty; extra ones pass if
    // they are blank and were not quoted.
    if (fila.campos.size() < anchura) return false;
    for (std::size_t k = anchura; k < fila.campos.size(); ++k)
        if (fila.campos[k].comillas || !recortar(fila.campos[k].valor).empty()) return false;
    return true;
}

// The UTF-8 byte order mark as it looks in a file opened as Windows-1252
// and saved again as UTF-8.
constexpr std::string_view marcaMalLeida = "\xC3\xAF\xC2\xBB\xC2\xBF";

}  // namespace

bool Lectura::recorrer(std::string_view contenido, const std::function<void(const csv::Fila&)>& alFila) {
    // The conversion comes first because the separator and all the rows are taken from the
    // converted text.
    contenido = comoUtf8(contenido);
    r_.separador = csv::separadorDe(contenido);
    const auto alLeida = [&](const csv::Fila& leida) {
        // Recorded for the header and for malformed rows as well, since terminar needs the start
        // of each row to place any message.
        inicios_.push_back({leida.linea, leida.numero});
        if (!vistaCabecera_) {
            vistaCabecera_ = true;
            comprobarCabecera(leida);
            return;
        }
        // Counted before the shape is checked, so a file whose rows are all malformed is not also
        // told that it has just a header.
        ++filas_;
        if (!tieneForma(leida, cabecera_.size())) {
            // Points at the first missing cell or the first extra one: for 12 columns, a row of 10
            // cells gives column 11 and a row of 14 gives 13.
            r_.error(leida.linea, static_cast<int>(std::min(leida.campos.size(), cabecera_.size())) + 1,
                     "la fila tiene " + std::to_string(leida.campos.size()) + " celdas separadas por " +
                         csv::nombreSeparador(r_.separador) + " (el separador de la fila de cabecera); deben ser " +
                         std::to_string(cabecera_.size()));
            return;
        }
        // With a wrong header the columns cannot be relied on, so rows are still checked for width
        // but not handed on.
        if (cabeceraBien_) alFila(leida);
    };
    fallo_ = csv::recorrer(contenido, alLeida, &lineaFinal_, r_.separador);
    return !fallo_;
}

bool Lectura::completa() {
    if (!vistaCabecera_) {
        r_.error(1, 0, "el archivo está vacío; debe empezar por la fila de cabecera");
        return false;
    }
    if (filas_ == 0) {
        r_.error(lineaFinal_, 0, "solo hay cabecera: faltan las filas de la tabla");
        return false;
    }
    // A bad header was reported when it was read, so there is no new message here.
    return cabeceraBien_;
}

void Lectura::terminar() {
    if (!todasIguales())
        for (auto* lista : {&r_.errores, &r_.avisos})
            for (Mensaje& m : *lista) {
                // Messages without a line concern the whole file, and those at the final line the
                // whole table, so neither gets a row. After a fault that ended the reading, the
                // final line is not used as a limit.
                if (m.linea <= 0 || (!fallo_ && m.linea >= lineaFinal_)) continue;
                // The row that starts at or before the message's line.
                auto it = std::upper_bound(inicios_.begin(), inicios_.end(), m.linea,
                                           [](int linea, const std::pair<int, int>& i) { return linea < i.first; });
                if (it == inicios_.begin()) continue;
                const int fila = std::prev(it)->second;
                if (fila != m.linea) m.fila = fila;
            }
    if (fallo_) {
        // Added after the loop, as this fault brings its own row number.
        r_.error(fallo_->linea, fallo_->columna, fallo_->texto);
        if (fallo_->fila != fallo_->linea && fallo_->fila > 0) r_.errores.back().fila = fallo_->fila;
        fallo_.reset();
    }
}

bool Lectura::todasIguales() const noexcept {
    for (const auto& [linea, fila] : inicios_)
        if (linea != fila) return false;
    return true;
}

std::string_view Lectura::comoUtf8(std::string_view contenido) {
    if (contenido.substr(0, marcaUtf8.size()) == marcaUtf8) {
        r_.codificacion = Codificacion::utf8ConMarca;
        return contenido;
    }
    // Files with a UTF-16 mark go through unchanged; their first bytes are not valid UTF-8, and
    // without this test they would be converted as Windows-1252.
    if (contenido.substr(0, 2) == "\xFF\xFE" || contenido.substr(0, 2) == "\xFE\xFF" || esUtf8(contenido))
        return contenido;
    r_.codificacion = Codificacion::windows1252;
    r_.aviso(0, 0,
             "el archivo no está en UTF-8: se ha leído como Windows-1252, la codificación en que guardan CSV "
             "las hojas de cálculo en castellano; si alguna letra con tilde no sale bien, guárdelo como CSV en "
             "UTF-8");
    // The text is kept in a member because the returned view, and what is read from it, must
    // outlive this call.
    convertido_ = utf8DesdeWin1252(contenido);
    return convertido_;
}

void Lectura::comprobarCabecera(const csv::Fila& primero) {
    const std::size_t anchura = cabecera_.size();
    for (std::size_t k = 0; k < anchura; ++k) {
        // A header that is too short reads as empty cells here, so each missing name is reported
        // by the same comparison.
        const std::string_view celda = k < primero.campos.size() ? primero.campos[k].valor : std::string_view();
        if (!cabeceraIgual(celda, cabecera_[k])) {
            std::string texto =
                "la cabecera debe decir «" + std::string(cabecera_[k]) + "» y dice " + entreComillas(celda);
            if (k == 0 && recortar(celda).substr(0, marcaMalLeida.size()) == marcaMalLeida)
                texto += ": «ï»¿» es la marca de UTF-8 del principio del archivo, que se abrió como Windows-1252 "
                         "y se guardó otra vez. Ábralo de nuevo eligiendo el juego de caracteres «Unicode "
                         "(UTF-8)», o vuelva a crear las tablas";
            r_.error(primero.linea, static_cast<int>(k) + 1, std::move(texto));
            cabeceraBien_ = false;
        }
    }
    // Just the surplus is left to check at this point, and blank extra cells are allowed as in any
    // other row.
    if (primero.campos.size() > anchura && !tieneForma(primero, anchura)) {
        r_.error(primero.linea, static_cast<int>(anchura) + 1,
                 "la cabecera tiene " + std::to_string(primero.campos.size()) + " celdas; deben ser " +
                     std::to_string(anchura));
        cabeceraBien_ = false;
    }
}

}  // namespace quelvard::tablas::detalle
