#pragma once
// Private to the reader (tablas/lectura.h): going through a table file row by
// row, and the pieces of a cell every kind of table reads the same way.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/csv.h"
#include "tablas/lectura.h"

namespace quelvard::tablas::detalle {

using csv::recortar;

// "línea 12", or "línea 12 (fila 10 de la hoja)" when a text with a line
// break above it parts the file's lines from the spreadsheet's rows.
std::string enLinea(int linea, int fila);

enum class Numero { bien, vacio, noNumero, grande };
// A whole number in blanks, with an optional sign; `valor` within int64 for
// any digits (a long run of them is only "grande").
Numero leerNumero(std::string_view t, std::int64_t& valor);
bool cabe32(std::int64_t v) noexcept;
// «text» for a message; long cells are cut, on a character boundary.
std::string entreComillas(std::string_view t);
// Compares a header cell with what it must say: blanks at the ends and the
// case of ASCII letters do not count.
bool cabeceraIgual(std::string_view celda, std::string_view esperada);
// The severity (1..5) and the kind (1..3) of a cell's letters, in either
// case (letraGravedad, letraTipoCritico); 0 for another letter.
int gravedadDe(char ch) noexcept;
int tipoDe(char ch) noexcept;

// Cell `columna` (from 1) of a row, empty beyond its last; and the line it starts on.
std::string_view celda(const csv::Fila& fila, int columna);
int lineaCelda(const csv::Fila& fila, int columna);

// Reads a file row by row: takes the encoding and the separator, checks
// the header row and the shape of every row, hands the rows that can be read
// to `alFila`, and at the end gives every message the spreadsheet's row.
class Lectura {
public:
    Lectura(std::vector<std::string_view> cabecera, Resultado& r) : cabecera_(std::move(cabecera)), r_(r) {}

    // False when the file could not be split into rows (the fault is reported).
    bool recorrer(std::string_view contenido, const std::function<void(const csv::Fila&)>& alFila);
    // After recorrer: false (and reported) when there was no header, or no row.
    bool completa();
    // The line after the last one, where messages about the whole table go.
    int lineaFinal() const noexcept { return lineaFinal_; }
    // Last: each message within a row gets that row's number where it is
    // not the message's line; the fault that ended the reading, if any, comes
    // after the messages of the rows read before it.
    void terminar();

private:
    bool todasIguales() const noexcept;
    // The file as the UTF-8 the reader works on: its own bytes when they are
    // UTF-8, or read as Windows-1252 (what spreadsheets in a Spanish setup
    // save) when they are not, with a warning that says so. A file with the
    // byte order mark of UTF-8 claims UTF-8 and is never read otherwise.
    std::string_view comoUtf8(std::string_view contenido);
    void comprobarCabecera(const csv::Fila& primero);

    std::vector<std::string_view> cabecera_;
    Resultado& r_;
    std::string convertido_;
    std::optional<csv::Fallo> fallo_;
    std::vector<std::pair<int, int>> inicios_;  // line and number of every row
    bool vistaCabecera_ = false;
    bool cabeceraBien_ = true;
    int filas_ = 0;
    int lineaFinal_ = 1;
};

}  // namespace quelvard::tablas::detalle
