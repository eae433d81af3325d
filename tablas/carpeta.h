#pragma once
// The table folder itself, beyond its 23 files (tablas/formato.h): whether
// it is a folder that can be read, and the names in it the reader does not
// take (a table's name in another case, a table in a sub-folder, another
// ".csv"). Messages are UTF-8.
#include <string>
#include <vector>

namespace quelvard::tablas {

// What the folder itself says, beyond the 23 files: a `tablas` that is no
// folder, a folder that cannot be read, names the reader does not take.
struct AvisoCarpeta {
    // Within the folder ("ATAQUE-DAGA.CSV", "viejas/ataque-daga.csv"), to be
    // shown: a name's control characters and bytes that are no UTF-8 written
    // out (model/visible.h); empty: the folder.
    std::string ruta;
    std::string texto;   // UTF-8, Spanish, one line
    bool error = false;  // a table meant for the console is not read (otherwise a warning)
    std::string breve;   // the same in a few words, for a list of names ("nombre en mayúsculas")
};
struct EstadoCarpeta {
    enum class Tipo {
        ausente,    // no such folder: every table built in, silently
        carpeta,    // a folder whose files can be opened
        noCarpeta,  // something else by that name (a file): no table is read
        ilegible,   // a folder that cannot be entered, or a path that cannot be followed: no table is read
    };
    std::string ruta;                  // the folder looked at
    Tipo tipo = Tipo::ausente;
    std::vector<AvisoCarpeta> avisos;  // sorted by ruta, the folder's own first
    // Whether the 23 files are to be read at all.
    bool seLee() const noexcept { return tipo == Tipo::carpeta; }
    bool hayErrores() const noexcept;
};
// Looks at `carpeta` and its names: a name that is a table's but for its case
// ("ATAQUE-DAGA.CSV") or that lies in a sub-folder (up to three levels down,
// symbolic links not followed) is an error, since the table the game master
// meant is not read; any other ".csv" a warning. Never throws.
EstadoCarpeta revisarCarpeta(const std::string& carpeta) noexcept;

}  // namespace quelvard::tablas
