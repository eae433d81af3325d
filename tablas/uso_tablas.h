#pragma once
// Which table files the console is using. The provider cannot say where each
// table came from (its procedures only fill buffers), so after cargarTablas
// the console reads the same folder with the same reader and compares.
#include <array>
#include <string>

#include "model/tablas.h"
#include "tablas/archivos_tablas.h"

namespace quelvard::archivos_tablas {

enum class Origen {
    proveedor,  // no file: the provider's own (built-in) table
    archivo,    // the file, read without errors, and the table loaded is the file's
    rechazado,  // the file has errors: the provider used its own table
    noUsado,    // the file reads well but the table loaded is not the file's (another provider)
};

struct UsoTabla {
    Origen origen = Origen::proveedor;
    std::string ruta;      // the file's path (absolute when the folder could be made so)
    Resultado resultado;   // the file's errors and warnings
};

struct InformeTablas {
    std::string carpeta;   // the folder looked at
    std::array<UsoTabla, numTablas> usos;
    bool hayRechazados() const noexcept;
};

// Reads `carpeta` (relative paths from the working folder) and compares each
// valid file with the table `cargadas` holds (attack tables by page, the
// three kinds and the large-creature table).
InformeTablas revisarTablas(const std::string& carpeta, const TablasCombate& cargadas);

}  // namespace quelvard::archivos_tablas
