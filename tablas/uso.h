#pragma once
// Which table files the console is using, and loading them again while it
// runs. The provider cannot say where each table came from (its procedures
// only fill buffers), so after cargarTablas the console reads the same folder
// with the same reader and compares; "Recargar tablas" reads the folder
// itself and fills the stored tables without calling the provider again.
#include <array>
#include <string>
#include <vector>

#include "model/tablas.h"
#include "model/vocabulario.h"
#include "tablas/carpeta.h"
#include "tablas/lectura.h"

namespace quelvard::tablas {

enum class Origen {
    proveedor,  // no file: the provider's own (built-in) table
    archivo,    // the file, read without errors, and the table loaded is the file's
    rechazado,  // the file has errors: the provider used its own table
    noUsado,    // the file reads well but the table loaded is not the file's (another provider)
};

struct UsoTabla {
    Origen origen = Origen::proveedor;
    std::string ruta;              // the file's path (absolute when the folder could be made so)
    Resultado resultado;           // the file's errors and warnings
    std::vector<RangoFila> filas;  // where each part of the table is in the file, when origen is archivo
};

struct InformeTablas {
    std::string carpeta;   // the folder looked at
    EstadoCarpeta estadoCarpeta;
    std::array<UsoTabla, numTablas> usos;
    bool hayRechazados() const noexcept;
    // Refused files and errors of the folder itself: what the start-up tells.
    bool hayQueAvisar() const noexcept { return hayRechazados() || estadoCarpeta.hayErrores(); }
};

// Reads `carpeta` (relative paths from the working folder) and compares each
// valid file with the table `cargadas` holds (attack tables by page, the
// three kinds and the large-creature table).
InformeTablas revisarTablas(const std::string& carpeta, const TablasCombate& cargadas);

// "Recargar tablas": reads `carpeta` and fills the stored tables of `tablas`
// again, each from its file where it reads without errors and with the
// built-in table elsewhere; the provider is not called. The texts of the
// stored critical tables are freed and replaced; `criticosActivos`, which
// shares them, is copied again from the stored table of the kind button
// down (`tipo` S, K or P, as the critical command copies it; GC, which
// copies none, gets corte as at start-up), so no text of the old tables stays
// anywhere. `tablaActiva` is left: the caller shows the weapon page again.
// One table at a time is read and put in place, with no more memory than
// start-up takes; should memory run out, returns false: every table is then
// whole, the new one or the one before, and `recarga` is left as it was.
struct Recarga {
    InformeTablas informe;
    std::array<bool, numTablas> cambiadas{};  // the table's contents differ from before
};
bool recargarTablas(const std::string& carpeta, TablasCombate& tablas, ClaseCritico tipo, Recarga& recarga) noexcept;

// What the journal says of a reload (one line per kind): the files now
// used, those refused, and which tables changed.
std::vector<TextoUtf8> resumenRecarga(const Recarga& recarga);

// Where a result came from, for the hint of the result: the file,
// the spreadsheet row that holds it with its range, and the column, as in
// "ataque-daga.csv, fila 17 (96-100), TA 1"; "tabla integrada" when the
// table is not a file's. `pagina` 0..18, `total` -150..300, `ta` 1..20.
TextoUtf8 origenAtaque(const InformeTablas& informe, int pagina, int total, int ta);
// The same for a critical: `gravedad` is the column for GC; `tirada` 1..100
// (1..251), as in "criticos-corte.csv, fila 12 (C, 41-45)".
TextoUtf8 origenCritico(const InformeTablas& informe, ClaseCritico tipo, Gravedad gravedad, int tirada);

}  // namespace quelvard::tablas
