#pragma once
// Runs the registered benchmarks and prints each figure against its floor as
// rows of one Markdown table, so the numbers of a run can go straight into
// the README.
#include <map>
#include <string>
#include <vector>

namespace quelvard::banco {

// Runs what argv selects (Google Benchmark's own flags; by default every
// benchmark 5 times, at least 0.1 s each, the repetitions of all of them
// shuffled together) with the usual console output and
// returns the median real time of each benchmark in microseconds, by name.
std::map<std::string, double> ejecutar(int argc, char** argv);

// One row: a measured benchmark against its floor.
struct Relacion {
    std::string medida;          // what the row says, Spanish
    std::string banco;           // benchmark name
    std::string suelo;           // floor benchmark name
    std::string descripcionSuelo;
    double maximaProporcion = 0; // target on the ratio; 0: none
    double maximoMicros = 0;     // target on the time itself; 0: none
};

void imprimirCabecera();
void imprimirFilas(const std::map<std::string, double>& tiempos, const std::vector<Relacion>& filas);
// A row whose numbers were measured some other way (memory, start-up).
void imprimirFila(const std::string& medida, const std::string& valor, const std::string& suelo,
                  const std::string& valorSuelo, double proporcion, const std::string& objetivo, bool cumple);
// A time given in microseconds, written with a fitting unit.
std::string micros(double us);

// Resident size of this process (VmRSS of /proc/self/status), in bytes.
long long memoriaResidente();
// Its peak since the start or since "5" was written to /proc/self/clear_refs (VmHWM).
long long picoResidente();

}  // namespace quelvard::banco
