#pragma once
// quelvard-tablas: the game master's tool for the table files. Each
// sub-command is a function of its arguments and two streams, so tests run
// them without a process; main() only dispatches.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::herramienta {

// Exit codes: 0 done, 1 the files have errors (or could not be written), 2 misuse.
constexpr int bien = 0, conErrores = 1, malUso = 2;

// Writes the 23 built-in tables and LEEME.txt into `carpeta` (created when
// missing; files of the same names are replaced).
int exportar(const std::string& carpeta, std::ostream& salida, std::ostream& errores);

// Reads every table file of `carpeta` as the provider would, printing each
// error as "archivo:línea:columna: mensaje" and each warning as
// "archivo:línea:columna: aviso: mensaje", then a summary. conErrores when
// any file would be refused.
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
