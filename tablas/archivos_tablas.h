#pragma once
// The combat tables as CSV files that a game master can write in a
// spreadsheet: their names, reading them with every error placed at its line
// and cell, the warnings for what is legal but suspicious, and writing them.
//
// Shared by the provider (libtablas.so reads the folder when its procedures
// are called), by quelvard-tablas (exportar, comprobar) and by the console
// (which files were used, which refused): one reader, one set of verdicts.
//
// Files are UTF-8 (a leading byte order mark is skipped), comma-separated,
// quoted as RFC 4180, with a header row. Texts handed out here are
// Windows-1252 for table texts and UTF-8 for messages.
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
// Errors kept per file; the others are only counted.
inline constexpr std::size_t maximoErrores = 50;
inline constexpr std::size_t maximoAvisos = 50;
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

// One message about a file. Line 0 is the file as a whole (it could not be
// opened, is too large...); otherwise the line where the cell starts and the
// cell's number from 1 (0 for the line as a whole).
struct Mensaje {
    int linea = 0;
    int columna = 0;
    std::string texto;  // UTF-8, Spanish
};

struct Resultado {
    std::vector<Mensaje> errores;   // the first maximoErrores
    std::size_t erroresOmitidos = 0;
    std::vector<Mensaje> avisos;    // the first maximoAvisos
    std::size_t avisosOmitidos = 0;
    bool valido() const noexcept { return errores.empty() && erroresOmitidos == 0; }
    void error(int linea, int columna, std::string texto);
    void aviso(int linea, int columna, std::string texto);
};

// A critical entry as read; the text in Windows-1252, at most maximoTexto bytes.
struct EntradaLeida {
    std::string texto;
    std::int32_t puntosVida = 0, asaltosAturdido = 0, asaltosSinParar = 0, asaltosDebeParar = 0, hemorragia = 0,
                 modificador = 0, muereEn = -1, efectoAdicional = 0;
    bool operator==(const EntradaLeida&) const = default;
};

// Reads an attack table. On success every cell of `tabla` is written (gap
// bytes zero); on failure `tabla` holds no meaning.
Resultado leerAtaque(std::string_view contenido, TipoTablaAtaque& tabla);
// Reads a critical table (critico: 500 entries, criticoGC: 1255). On success
// `entradas` holds every entry in the buffer's order.
Resultado leerCriticos(std::string_view contenido, Clase clase, std::vector<EntradaLeida>& entradas);

// A table file as the provider and the console see it.
struct TablaLeida {
    bool ausente = true;   // no such file: the built-in table, silently
    Resultado resultado;   // when present
    std::unique_ptr<TipoTablaAtaque> ataque;  // attack table, when valid
    std::vector<EntradaLeida> criticos;       // critical table, when valid
    bool usable() const noexcept { return !ausente && resultado.valido(); }
};
// Reads table `indice` (0..22) from `carpeta`. Missing file or folder:
// ausente. A folder, a device or a file larger than tamanyoMaximo in its
// place is an error. Never throws.
TablaLeida leerTabla(const std::string& carpeta, int indice) noexcept;

// Writes the tables in the files' format. A cell the format cannot hold (a
// critical kind without severity or out of range) makes escribirAtaque
// return false; the text is written with those cells empty.
bool escribirAtaque(const TipoTablaAtaque& tabla, std::string& salida);
void escribirCriticos(const TipoContenidoCritico* entradas, Clase clase, std::string& salida);
// The Spanish explanation of the format that goes beside the exported files (UTF-8).
std::string leeme();

// Windows-1252 <-> UTF-8. The five bytes without a character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
std::string utf8DesdeWin1252(std::string_view texto);

}  // namespace quelvard::archivos_tablas
