#pragma once
// "quelvard-tablas probabilidades": the odds of an attack before its roll,
// worked out exactly (probabilidades/), for the weapons and armour types
// asked for, as a table to read or CSV.
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/consola.h"
#include "model/tablas.h"
#include "probabilidades/probabilidades.h"
#include "probabilidades/textos.h"

namespace quelvard::herramienta {

struct OpcionesProbabilidades {
    std::vector<int> paginas;        // weapon pages 0..18; empty: all of them
    std::int32_t taDesde = 9;        // one row per armour type taDesde..taHasta
    std::int32_t taHasta = 12;
    std::int32_t bo = 75;            // the attacker's BO
    std::int32_t bd = 20;            // the enemy's BD for this attack (none against a player character)
    std::int32_t pv = 40;            // the enemy's hit points
    bool personaje = false;          // a player character is attacked: no BD, nobody to put out of the fight
    bool granCriatura = false;       // the enemy takes large-creature criticals
    Gravedad columnaGC = Gravedad::A;  // the column those are rolled on
    std::int32_t aturdidoFuera = 6;  // rounds of stun that put it out of the fight, as in simular
    CasillasEstado casillas;         // "Estado del Oponente", as the window's rules leave it
    Parapeto parapeto = Parapeto::Ninguno;
    probabilidades::ReglaTirada regla = probabilidades::ReglaTirada::AbiertaArriba;
    bool csv = false;
};

// Reads the words after "probabilidades" into `opciones`, over what it holds.
// On failure returns false and a Spanish message (UTF-8) in `error`;
// "--ayuda" sets `ayuda`, which is cleared otherwise.
bool leerOpcionesProbabilidades(const std::vector<std::string>& args, OpcionesProbabilidades& opciones, bool& ayuda,
                                std::string& error);
std::string ayudaProbabilidades();

// One row of the output: a weapon against an armour type.
struct FilaProbabilidades {
    int pagina;
    std::int32_t ta;
    probabilidades::Planteamiento planteamiento;
    probabilidades::Probabilidades cifras;
    probabilidades::TextosProbabilidades textos;
};
// Every row the options ask for, in order of weapon, then armour type.
std::vector<FilaProbabilidades> calcularFilas(const TablasCombate& tablas, const OpcionesProbabilidades& opciones);

// The rows as a table to read and the bands of each, or as CSV (UTF-8 both).
void escribirTablaProbabilidades(std::ostream& out, const std::vector<FilaProbabilidades>& filas,
                                 const OpcionesProbabilidades& opciones);
void escribirCsvProbabilidades(std::ostream& out, const std::vector<FilaProbabilidades>& filas);

// The sub-command on `tablas`: 0, 1 when the output could not be written, or
// 2 for a wrong option (its message and the help on `err`, nothing on `out`).
int mostrarProbabilidades(const std::vector<std::string>& args, const TablasCombate& tablas, std::ostream& out,
                          std::ostream& err);

}  // namespace quelvard::herramienta
