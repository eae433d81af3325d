#pragma once
// The combat tables as CSV files that a game master can write in a
// spreadsheet: their names, reading them with every error placed at its line
// and cell, the warnings for what is legal but suspicious, and writing them.
//
// Shared by the provider (libtablas.so reads the folder when its procedures
// are called), by quelvard-tablas (exportar, comprobar) and by the console
// (which files were used, which refused): one reader, one set of verdicts.
//
// Files are CSV as spreadsheets write them, quoted as RFC 4180, with a header
// row: separated by commas, semicolons or tabs (whichever the header row
// uses), in UTF-8 (a leading byte order mark is skipped) or, when they are not
// valid UTF-8, in Windows-1252. Texts handed out here are Windows-1252 for
// table texts and UTF-8 for messages.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/tablas_tipos.h"

namespace quelvard::archivos_tablas {

// The folder the provider reads, relative to the working folder.
inline constexpr std::string_view carpetaTablas = "tablas";
// Larger files are refused before they are read (an exported table is well under 1 MiB).
inline constexpr std::size_t tamanyoMaximo = 8u * 1024u * 1024u;
// Characters of a critical text (what an enemy record keeps).
inline constexpr std::size_t maximoTexto = 250;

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
extern const std::array<DescripcionTabla, numTablas> tablas;
constexpr int tablaCorte = 19, tablaAplastamiento = 20, tablaPerforacion = 21, tablaGC = 22;
// Index of the table kept in the file called `archivo`, or -1.
int indiceTabla(std::string_view archivo) noexcept;
// How a file names severity `g` (1..5): "A".."E", or the large-creature
// column "Normal", "Mágica", "Mithril", "Sagrada", "Exterm." (UTF-8).
std::string nombreGravedad(int g, Clase clase);
// "96-100", or "151" for a range of one.
std::string rango(int desde, int hasta);

// One message about a file. Line 0 is the file as a whole (it could not be
// opened, is too large...); otherwise the line where the cell starts and the
// cell's number from 1 (0 for the line as a whole). A text with a line break
// is one row of a spreadsheet but two lines of the file: `fila` then names the
// row a spreadsheet shows.
struct Mensaje {
    int linea = 0;
    int columna = 0;
    std::string texto;  // UTF-8, Spanish
    int fila = 0;       // the spreadsheet's row when it differs from `linea`; 0 otherwise
};
// Where the message points, for people: "línea 12 (fila 10 de la hoja),
// celda 3"; empty for the file as a whole.
std::string lugarMensaje(const Mensaje& m);
// The place, ": " and the text; only the text for the file as a whole.
std::string textoMensaje(const Mensaje& m);

enum class Codificacion { utf8, utf8ConMarca, windows1252 };

// Every error and every warning of one file (their number is bounded by the
// file's cells), and how the file was read.
struct Resultado {
    std::vector<Mensaje> errores;
    std::vector<Mensaje> avisos;
    char separador = ',';                            // taken from the header row
    Codificacion codificacion = Codificacion::utf8;  // windows1252: the file was not UTF-8
    bool valido() const noexcept { return errores.empty(); }
    void error(int linea, int columna, std::string texto);
    void aviso(int linea, int columna, std::string texto);
};

// Where a part of a table came from in its file: the row (as a spreadsheet
// counts it, the header being row 1) that gives the totals desde..hasta of an
// attack table, or the rolls desde..hasta of one severity of a critical table.
struct RangoFila {
    int gravedad = 0;  // 0 in attack tables; the severity 1..5 (or large-creature column)
    int desde = 0, hasta = 0;
    int fila = 0;
    bool operator==(const RangoFila&) const = default;
};

// A critical entry as read; the text in Windows-1252, at most maximoTexto bytes.
struct EntradaLeida {
    std::string texto;
    std::int32_t puntosVida = 0, asaltosAturdido = 0, asaltosSinParar = 0, asaltosDebeParar = 0, hemorragia = 0,
                 modificador = 0, muereEn = -1, efectoAdicional = 0;
    bool operator==(const EntradaLeida&) const = default;
};

// Reads an attack table. On success every cell of `tabla` is written (gap
// bytes zero) and `filas` (if given) gets the rows, by their first total;
// on failure `tabla` holds no meaning.
Resultado leerAtaque(std::string_view contenido, TipoTablaAtaque& tabla, std::vector<RangoFila>* filas = nullptr);
// Reads a critical table (critico: 500 entries, criticoGC: 1255). On success
// `entradas` holds every entry in the buffer's order and `filas` (if given)
// the rows, by severity and first roll.
Resultado leerCriticos(std::string_view contenido, Clase clase, std::vector<EntradaLeida>& entradas,
                       std::vector<RangoFila>* filas = nullptr);

// A table file as the provider and the console see it.
struct TablaLeida {
    bool ausente = true;   // no such file: the built-in table, silently
    Resultado resultado;   // when present
    std::unique_ptr<TipoTablaAtaque> ataque;  // attack table, when valid
    std::vector<EntradaLeida> criticos;       // critical table, when valid
    std::vector<RangoFila> filas;             // when valid
    bool usable() const noexcept { return !ausente && resultado.valido(); }
};
// Reads table `indice` (0..22) from `carpeta`. Missing file or folder:
// ausente. A folder, a device or a file larger than tamanyoMaximo in its
// place is an error. Never throws.
TablaLeida leerTabla(const std::string& carpeta, int indice) noexcept;

// What the folder itself says, beyond the 23 files: a `tablas` that is no
// folder, a folder that cannot be read, names the reader does not take.
struct AvisoCarpeta {
    std::string ruta;    // within the folder ("ATAQUE-DAGA.CSV", "viejas/ataque-daga.csv"); empty: the folder
    std::string texto;   // UTF-8, Spanish, one line
    bool error = false;  // a table meant for the console is not read (otherwise a warning)
    std::string breve;   // the same in a few words, for a list of names ("nombre en mayúsculas")
};
struct EstadoCarpeta {
    enum class Tipo {
        ausente,    // no such folder: every table built in, silently
        carpeta,    // a folder whose files can be opened
        noCarpeta,  // something else by that name (a file): no table is read
        ilegible,   // a folder that cannot be entered, or a path that cannot be followed: no table is read
    };
    std::string ruta;                  // the folder looked at
    Tipo tipo = Tipo::ausente;
    std::vector<AvisoCarpeta> avisos;  // sorted by ruta, the folder's own first
    // Whether the 23 files are to be read at all.
    bool seLee() const noexcept { return tipo == Tipo::carpeta; }
    bool hayErrores() const noexcept;
};
// Looks at `carpeta` and its names: a name that is a table's but for its case
// ("ATAQUE-DAGA.CSV") or that lies in a sub-folder (up to three levels down,
// symbolic links not followed) is an error, since the table the game master
// meant is not read; any other ".csv" a warning. Never throws.
EstadoCarpeta revisarCarpeta(const std::string& carpeta) noexcept;

// Writes the tables in the files' format, UTF-8 without a byte order mark,
// parted by `separador` (one of csv::separadores, model/csv.h). A cell the format cannot
// hold (a critical kind without severity or out of range) makes
// escribirAtaque return false; the text is written with those cells empty.
bool escribirAtaque(const TipoTablaAtaque& tabla, std::string& salida, char separador = ',');
void escribirCriticos(const TipoContenidoCritico* entradas, Clase clase, std::string& salida, char separador = ',');
// The UTF-8 byte order mark that exported files begin with: a spreadsheet
// that would take the file for Windows-1252 then shows it at once.
inline constexpr std::string_view marcaUtf8 = "\xEF\xBB\xBF";
// The Spanish explanation of the format that goes beside the exported files (UTF-8).
std::string leeme();

}  // namespace quelvard::archivos_tablas
