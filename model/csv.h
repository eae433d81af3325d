#pragma once
// Separated values as RFC 4180 quotes them, over UTF-8 bytes: the table files
// read and written, the journal's export and the simulator's figures. The
// separator is a comma, a semicolon (what spreadsheets in a Spanish setup
// write) or a tab. The one reader and the one writer of the program.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::csv {

struct Campo {
    std::string_view valor;  // without the quotes, doubled quotes made single
    int linea = 0;           // where the cell starts (a quoted cell may span lines)
    bool comillas = false;
};

// One row of cells, which may span lines (a quoted cell may hold line breaks).
struct Fila {
    int linea = 0;   // where the row starts
    int numero = 0;  // its number as a spreadsheet shows it: rows counted from 1, empty ones too
    std::span<const Campo> campos;
};

// The cells of a whole file, kept (for tests and the fuzzer; the table
// readers go row by row).
struct Documento {
    std::vector<Fila> filas;
    std::vector<Campo> celdas;       // every cell, row after row
    std::deque<std::string> textos;  // the cells' text
};

struct Fallo {
    int linea = 0;
    int columna = 0;
    std::string texto;  // UTF-8, Spanish
    int fila = 0;       // the number (as in Fila) of the row where it happened
};

// No table needs more: a file beyond them is refused before it fills memory
// (8 MiB of commas would otherwise be millions of cells).
inline constexpr std::size_t maximoFilas = 4096;
inline constexpr std::size_t maximoCampos = 64;

// The separators a file may use; the first is the one this program writes.
inline constexpr std::string_view separadores = ",;\t";
// The separator of `contenido`, taken from its header row (the first line
// that holds anything but separators and blanks): the one of `separadores`
// found most often outside quotes there, the earlier in that list on a tie,
// and a comma when there is none.
char separadorDe(std::string_view contenido) noexcept;
// How people call a separator in a message: «,» «;» or «tabulador».
std::string nombreSeparador(char separador);

// Splits `contenido` into rows of cells parted by `separador` and hands each
// to `alFila`, in order; its cells view `contenido` or storage that lives
// until the call returns. A leading UTF-8 byte order mark is skipped; lines
// end in CRLF, LF or CR; rows whose cells are all empty are skipped
// (spreadsheets write empty rows as a line of separators), though they count.
// The first fault (bytes that are not UTF-8, an unclosed quote, text after a
// closing quote, more than maximoFilas rows or maximoCampos cells in one)
// ends the reading and is returned.
// When the whole text was read, `lineaFinal` (if given) gets the number of the
// line after the last one, where messages about the file as a whole go.
std::optional<Fallo> recorrer(std::string_view contenido, const std::function<void(const Fila&)>& alFila,
                             int* lineaFinal = nullptr, char separador = ',');
// The same, keeping every row.
std::optional<Fallo> analizar(std::string_view contenido, Documento& documento, char separador = ',');

// Blanks (spaces and tabs) at both ends removed.
inline std::string_view recortar(std::string_view t) noexcept {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// ---- Writing ----

// When a cell goes in quotes.
enum class Comillas {
    precisas,  // it holds the separator, a quote or a line break: what reading it back needs
    // Also when it holds any of `separadores` or blanks at its ends, or begins
    // with a byte order mark: it reads back as itself whichever separator its
    // file turns out to use, and whatever a spreadsheet trims (the table files).
    paraCualquierSeparador,
    siempre,
};

// Appends `valor` as one cell of a file parted by `separador`; a quote
// inside quotes is doubled.
void escribirCelda(std::string& salida, std::string_view valor, char separador,
                   Comillas comillas = Comillas::precisas);

// Appends one row: the cells of `celdas` (any range of texts) parted by
// `separador`, each quoted by `comillas`, then `finLinea`.
template <typename Celdas>
void escribirFila(std::string& salida, const Celdas& celdas, char separador, std::string_view finLinea,
                  Comillas comillas = Comillas::precisas) {
    bool primera = true;
    for (const auto& celda : celdas) {
        if (!primera) salida.push_back(separador);
        primera = false;
        escribirCelda(salida, celda, separador, comillas);
    }
    salida.append(finLinea);
}

}  // namespace quelvard::csv
