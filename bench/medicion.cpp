/*
 * Runs Google Benchmark through a reporter that also keeps one time per benchmark, then sets those
 * times against each other as Markdown table rows. The map that ejecutar returns, keyed by
 * benchmark name and in microseconds, is what imprimirFilas looks both sides of a row up in. Rows
 * measured another way go straight to imprimirFila, and the resident-size readers parse
 * /proc/self/status on their own. The header has to be printed before the first row for the output
 * to read as a table.
 */
#include "bench/medicion.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace quelvard::banco {

namespace {

// The console output as usual, and the medians kept for the table.
class Recolector : public benchmark::ConsoleReporter {
public:
    explicit Recolector(std::map<std::string, double>& tiempos) : ConsoleReporter(OO_Tabular), tiempos_(tiempos) {}
    void ReportRuns(const std::vector<Run>& informes) override {
        ConsoleReporter::ReportRuns(informes);
        for (const Run& r : informes) {
            if (r.error_occurred) continue;
            // With repetitions the library also reports mean and deviations, so only the median is
            // taken; a benchmark run once has no aggregates, and its single run stands in.
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool unica = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!mediana && !unica) continue;
            // Built from function and argument only, as in "BM_Atacar/0", because rows look times
            // up by this exact text.
            const std::string nombre =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            // The adjusted time is in the benchmark's own unit: 2.5 at kMillisecond is divided by
            // 1000 to give 0.0025 s, then becomes 2500 µs.
            tiempos_[nombre] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
        }
    }

private:
    std::map<std::string, double>& tiempos_;
};

std::string fijo(double v, int decimales) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*f", decimales, v);
    return texto;
}

}  // namespace

std::map<std::string, double> ejecutar(int argc, char** argv) {
    std::map<std::string, double> tiempos;
    // Defaults first, so flags given on the command line win.
    std::vector<char*> argumentos = {argv[0]};
    static char repetir[] = "--benchmark_repetitions=5";
    static char soloAgregados[] = "--benchmark_report_aggregates_only=true";
    static char tiempoMinimo[] = "--benchmark_min_time=0.1";
    // Repetitions of all benchmarks shuffled together, so a floor and the
    // figure set against it see the same moments of a shared machine.
    static char mezclar[] = "--benchmark_enable_random_interleaving=true";
    // Initialize removes the flags it recognises by shifting pointers, which here happens in this
    // vector and leaves the caller's array as it was.
    argumentos.insert(argumentos.end(), {repetir, soloAgregados, tiempoMinimo, mezclar});
    for (int i = 1; i < argc; ++i) argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    // The closing null pointer is not an argument, hence the minus one.
    argc = static_cast<int>(argumentos.size()) - 1;
    argv = argumentos.data();
    benchmark::Initialize(&argc, argv);
    Recolector recolector(tiempos);
    benchmark::RunSpecifiedBenchmarks(&recolector);
    benchmark::Shutdown();
    return tiempos;
}

// The unit is chosen before rounding: 0.25 gives "250 ns", 12345 gives "12.3 ms".
std::string micros(double us) {
    if (us < 1) return fijo(us * 1000, 0) + " ns";
    if (us < 100) return fijo(us, 2) + " µs";
    if (us < 10000) return fijo(us, 0) + " µs";
    return fijo(us / 1000, 1) + " ms";
}

void imprimirCabecera() {
    std::printf("| Medida | Valor | Suelo | Valor del suelo | Proporción | Objetivo | Cumple |\n");
    std::printf("|---|---:|---|---:|---:|---|---|\n");
}

void imprimirFila(const std::string& medida, const std::string& valor, const std::string& suelo,
                  const std::string& valorSuelo, double proporcion, const std::string& objetivo, bool cumple) {
    // A proportion of 0 or less, or an empty target, prints a dash; without a target `cumple` is
    // ignored.
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", medida.c_str(), valor.c_str(), suelo.c_str(),
                valorSuelo.c_str(), proporcion > 0 ? (fijo(proporcion, 2) + "×").c_str() : "—",
                objetivo.empty() ? "—" : objetivo.c_str(),
                objetivo.empty() ? "—" : cumple ? "sí" : "**no**");
    std::fflush(stdout);
}

void imprimirFilas(const std::map<std::string, double>& tiempos, const std::vector<Relacion>& filas) {
    for (const Relacion& f : filas) {
        const auto banco = tiempos.find(f.banco);
        const auto suelo = tiempos.find(f.suelo);
        if (banco == tiempos.end() || suelo == tiempos.end()) continue;  // filtered out
        const double proporcion = banco->second / suelo->second;
        std::string objetivo;
        bool cumple = true;
        if (f.maximaProporcion > 0) {
            objetivo = "≤ " + fijo(f.maximaProporcion, 1) + "×";
            cumple = cumple && proporcion <= f.maximaProporcion;
        }
        // Both targets must hold, the ratio inclusive and the time strict: 2 and 3e6 read "≤ 2.0×,
        // < 3000.0 ms".
        if (f.maximoMicros > 0) {
            objetivo += (objetivo.empty() ? "< " : ", < ") + micros(f.maximoMicros);
            cumple = cumple && banco->second < f.maximoMicros;
        }
        imprimirFila(f.medida, micros(banco->second), f.descripcionSuelo, micros(suelo->second), proporcion,
                     objetivo, cumple);
    }
}

namespace {
// A "Campo:   n kB" line of /proc/self/status, in bytes; -1 when missing.
long long estadoDelProceso(std::string_view campo) {
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea)) {
        // Matches only at the start of the line; `campo` carries its colon, so the number follows
        // directly.
        if (linea.rfind(campo, 0) == 0) {
            std::istringstream valores(linea.substr(campo.size()));
            long long kib = 0;
            valores >> kib;
            return kib * 1024;
        }
    }
    return -1;
}
}  // namespace

long long memoriaResidente() { return estadoDelProceso("VmRSS:"); }

long long picoResidente() { return estadoDelProceso("VmHWM:"); }

}  // namespace quelvard::banco
