#pragma once
// "quelvard-tablas simular": its command line, read into what the simulation
// plays (simulacion/simulacion.h), and the whole sub-command.
#include <iosfwd>
#include <string>
#include <vector>

#include "model/tablas.h"
#include "simulacion/simulacion.h"

namespace quelvard::herramienta {

// What the words after "simular" ask for.
struct OpcionesSimular {
    simulacion::Opciones juego;  // what is played
    bool csv = false;            // "--csv": the figures as CSV for a spreadsheet, not as a table to read
};

// Reads the command-line words after "simular" into `opciones`, over what it
// holds (an option not given keeps its value). On failure returns false and
// a Spanish message (UTF-8) in `error`; "--ayuda" sets `ayuda`, which is
// cleared otherwise.
bool leerOpcionesSimular(const std::vector<std::string>& args, OpcionesSimular& opciones, bool& ayuda,
                         std::string& error);
// The help text, UTF-8.
std::string ayudaSimular();

// The sub-command on `tablas` (left as they are: the commands play on a
// working copy): parses `args`, plays and prints. Returns the exit status: 0,
// 1 when the output could not be written, or 2 for a wrong option (its
// message and the help on `err`, nothing on `out`).
int simular(const std::vector<std::string>& args, const TablasCombate& tablas, std::ostream& out, std::ostream& err);

}  // namespace quelvard::herramienta
