#pragma once
// Separated values as RFC 4180 quotes them, over UTF-8 bytes: what the table
// files are made of. The separator is a comma, a semicolon (what spreadsheets
// in a Spanish setup write) or a tab. Kept apart from the tables so it can be
// tested and fuzzed on its own.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::archivos_tablas::csv {

struct Campo {
    std::string_view valor;  // without the quotes, doubled quotes made single
    int linea = 0;           // where the cell starts (a quoted cell may span lines)
    bool comillas = false;
};

struct Registro {
    int linea = 0;  // where the record starts
    int fila = 0;   // its row as a spreadsheet shows it: records counted from 1, empty ones too
    std::span<const Campo> campos;
};

// The cells of a whole file, kept (for tests and the fuzzer; the table
// readers go record by record).
struct Documento {
    std::vector<Registro> registros;
    std::vector<Campo> celdas;       // every cell, record after record
    std::deque<std::string> textos;  // the cells' text
};

struct Fallo {
    int linea = 0;
    int columna = 0;
    std::string texto;  // UTF-8, Spanish
    int fila = 0;       // the row (as in Registro) of the record where it happened
};

// No table needs more: a file beyond them is refused before it fills memory
// (8 MiB of commas would otherwise be millions of cells).
inline constexpr std::size_t maximoRegistros = 4096;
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

// Splits `contenido` into records of cells parted by `separador` and hands
// each to `alRegistro`, in order; its cells view `contenido` or storage that
// lives until the call returns. A leading UTF-8 byte order mark is skipped;
// lines end in CRLF, LF or CR; records whose cells are all empty are skipped
// (spreadsheets write empty rows as a line of separators), though they count
// as rows. The first fault (bytes that are not UTF-8, an unclosed quote, text
// after a closing quote, more than maximoRegistros records or maximoCampos
// cells in one) ends the reading and is returned.
// When the whole text was read, `lineaFinal` (if given) gets the number of the
// line after the last one, where messages about the file as a whole go.
std::optional<Fallo> recorrer(std::string_view contenido, const std::function<void(const Registro&)>& alRegistro,
                             int* lineaFinal = nullptr, char separador = ',');
// The same, keeping every record.
std::optional<Fallo> analizar(std::string_view contenido, Documento& documento, char separador = ',');

// Blanks (spaces and tabs) at both ends removed.
inline std::string_view recortar(std::string_view t) noexcept {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// Appends `valor` as one cell: quoted when it holds any separator, a quote, a
// line break or blanks at its ends, or when `siempre`; so it reads back as
// itself whichever separator its file uses.
void escribirCampo(std::string& salida, std::string_view valor, bool siempre = false);

}  // namespace quelvard::archivos_tablas::csv
