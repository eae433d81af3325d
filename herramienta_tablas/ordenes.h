#pragma once
// quelvard-tablas: the game master's tool for the table files. Each
// sub-command is a function of its arguments and two streams, so tests run
// them without a process; main() only dispatches.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::herramienta {

// Exit codes: 0 done, 1 the files have errors (or could not be written, or
// were left as they were), 2 misuse (a missing folder to check is misuse).
constexpr int bien = 0, conErrores = 1, malUso = 2;

// Writes the 23 built-in tables and LEEME.txt into `carpeta` (created when
// missing). A file already there is left as it is, and named, unless
// `sobrescribir`; conErrores when one was left or could not be written.
int exportar(const std::string& carpeta, bool sobrescribir, std::ostream& salida, std::ostream& errores);

// Reads every table file of `carpeta` as the provider would, printing each
// error as "archivo:línea:columna: mensaje" and each warning as
// "archivo:línea:columna: aviso: mensaje" ("fila N de la hoja: " before the
// message when the spreadsheet's row is not the line), what is wrong with the
// folder and its names as "ruta:0:0: mensaje", then a summary. conErrores
// when any file would be refused or a table file would not be read; malUso
// when `carpeta` does not exist or is not a folder.
int comprobar(const std::string& carpeta, std::ostream& salida, std::ostream& errores);

// A sub-command: its name, its one-line use and what runs it (the arguments
// after the name).
struct Orden {
    std::string_view nombre;
    std::string_view uso;
    int (*ejecutar)(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores);
};
const std::vector<Orden>& ordenes();

// The whole command line (argumentos[0] is the sub-command).
int ejecutar(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores);

}  // namespace quelvard::herramienta
