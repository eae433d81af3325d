#pragma once
// What went wrong in reading or writing a data file, as a value. The window
// that knows the context turns it into the Spanish error box.
#include <string>

namespace quelvard {

struct ErrorES {
    enum class Tipo {
        ninguno,
        abrir,       // the file cannot be opened (nor created, where that is tried)
        leer,        // a read failed
        corto,       // the file holds fewer bytes than one record
        escribir,    // a write, flush or rename failed
        noEntero,    // a value line of the standard races file is no integer; `detalle` holds it
        sinSeccion,  // the standard races file has no such section; `detalle` holds the header
        tablaLlena,  // all 25 template slots are in use
        noRegular,   // a folder, pipe, device or socket where a plain file belongs; `detalle`
                     // holds what it is: "carpeta", "fifo", "dispositivo" or "otro"
        demasiadoGrande,  // a text file beyond what is read of it; `detalle` holds the limit in bytes
    };
    Tipo tipo = Tipo::ninguno;
    int codigoSistema = 0;   // errno of the failed call, 0 when none
    std::string detalle;     // Windows-1252

    explicit operator bool() const noexcept { return tipo != Tipo::ninguno; }
    static ErrorES de(Tipo t, int codigo = 0, std::string d = {}) { return {t, codigo, std::move(d)}; }
};

// What a system error number means, in Spanish and in UTF-8 ("no hay permiso",
// "hay un bucle de enlaces simbólicos"), whatever the process's locale: the C
// library's own texts are English in a bare setup. An unknown number gives
// "error del sistema N".
std::string textoErrorSistema(int codigo);

}  // namespace quelvard
