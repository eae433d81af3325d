#pragma once
// The combat tables as CSV files that a game master can write in a
// spreadsheet: the 23 files, their names and header rows, and how a file
// names severities and ranges. What the reader (tablas/lectura.h) and the
// writer (tablas/escritura.h) share, so they cannot disagree.
//
// Files are CSV as spreadsheets write them (model/csv.h), with a header row:
// separated by commas, semicolons or tabs (whichever the header row uses), in
// UTF-8 (a leading byte order mark is skipped) or, when they are not valid
// UTF-8, in Windows-1252. Texts here are UTF-8.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::tablas {

// The folder the provider reads, relative to the working folder.
inline constexpr std::string_view carpetaTablas = "tablas";
// Larger files are refused before they are read (an exported table is well under 1 MiB).
inline constexpr std::size_t tamanyoMaximo = 8u * 1024u * 1024u;
// Characters of a critical text (what an enemy record keeps).
inline constexpr std::size_t maximoTexto = 250;
// The UTF-8 byte order mark that exported files begin with: a spreadsheet
// that would take the file for Windows-1252 then shows it at once.
inline constexpr std::string_view marcaUtf8 = "\xEF\xBB\xBF";

enum class Clase { ataque, critico, criticoGC };

struct DescripcionTabla {
    std::string_view archivo;        // "ataque-maza.csv"
    std::string_view procedimiento;  // "setTablaMaza"
    std::string_view titulo;         // UTF-8, for people: "Maza", "Críticos de corte"
    Clase clase;
};
constexpr int numTablas = 23;
constexpr int numTablasAtaque = 19;
// In the order of the provider's procedure list: the 19 attack tables (whose
// index is also their weapon page's), then corte, aplastamiento,
// perforación and large creatures.
extern const std::array<DescripcionTabla, numTablas> listaTablas;
constexpr int tablaCorte = 19, tablaAplastamiento = 20, tablaPerforacion = 21, tablaGC = 22;
// Index of the table kept in the file called `archivo`, or -1.
int indiceTabla(std::string_view archivo) noexcept;

// The header row of an attack table ("Total", "TA 1" .. "TA 20") and of a
// critical table ("Gravedad", or "Columna" for large creatures, "Desde" ...
// "Efecto adicional").
std::vector<std::string_view> cabeceraAtaque();
std::vector<std::string_view> cabeceraCriticos(Clase clase);

// Severities and rolls of a critical table: 5 by 100, or the large-creature
// table's 5 columns by 251.
struct FormaCriticos {
    int gravedades;
    int tiradas;
};
FormaCriticos forma(Clase clase) noexcept;

// How a file names severity `g` (1..5): "A".."E", or the large-creature
// column "Normal", "Mágica", "Mithril", "Sagrada", "Exterm." (model/vocabulario.h).
std::string nombreGravedad(int g, Clase clase);
// "96-100", or "151" for a range of one.
std::string rango(int desde, int hasta);

}  // namespace quelvard::tablas
