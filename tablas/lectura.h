#pragma once
// Reading the table files (tablas/formato.h): every error placed at its line
// and cell, with the warnings for what is legal but suspicious. Shared by the
// provider (libtablas.so reads the folder when its procedures are called), by
// quelvard-tablas (comprobar, simular) and by the console (which files were
// used, which refused, a reload): one reader, one set of verdicts. Table
// texts handed out are Windows-1252; messages are UTF-8.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/tablas_tipos.h"
#include "tablas/formato.h"

namespace quelvard::tablas {

// One message about a file. Line 0 is the file as a whole (it could not be
// opened, is too large...); otherwise the line where the cell starts and the
// cell's number from 1 (0 for the line as a whole). A text with a line break
// is one row of a spreadsheet but two lines of the file: `fila` then names the
// row a spreadsheet shows.
struct Mensaje {
    int linea = 0;
    int columna = 0;
    std::string texto;  // UTF-8, Spanish; what it quotes of the file with its control characters written out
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

}  // namespace quelvard::tablas
