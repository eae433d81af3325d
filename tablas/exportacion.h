#pragma once
// The built-in tables written as files for the game master to edit: what
// `quelvard-tablas exportar` and the console's "Crear tablas editables" do.
#include <string>
#include <vector>

namespace quelvard::tablas {

struct Exportacion {
    std::string carpeta;                // where
    bool carpetaCreada = false;         // it did not exist before
    std::vector<std::string> escritos;  // file names written (new ones, or replaced on purpose)
    std::vector<std::string> iguales;   // already there with exactly what would be written: left
    std::vector<std::string> dejados;   // already there and different: left as they were
    std::vector<std::string> errores;   // "name: reason" (UTF-8, Spanish); a name alone "" for the folder
    // Every file is now as exported.
    bool completa() const noexcept { return dejados.empty() && errores.empty(); }
};

// The whole file of table `indice` (0..22) as exported: the UTF-8 byte order
// mark, then the CSV of the built-in table. Empty for another index.
std::string archivoIntegrado(int indice);

// Writes the 23 built-in tables and LEEME.txt into `carpeta`, creating it
// (with its parents) when missing. A file already there is replaced only
// with `sobrescribir`; never is a file half-written: each is written whole
// beside its name first and then takes it, and without `sobrescribir` a file
// that appears meanwhile still wins. Never throws.
Exportacion exportarTablas(const std::string& carpeta, bool sobrescribir) noexcept;

// The Spanish explanation of the format that goes beside the exported files
// as LEEME.txt (UTF-8).
std::string leeme();

}  // namespace quelvard::tablas
