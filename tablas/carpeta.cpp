/*
 * Judges whether a table folder can be used and lists the names in it that will not be read as
 * tables. revisarCarpeta tests the path in steps, from existence to kind to permission; a failed
 * step ends with one message, or with none when the path is missing. A folder that passes is
 * walked by explorar, which recurses with the same EstadoCarpeta and the same count of names left,
 * adding to avisos. The list is sorted at the end.
 */
#include "tablas/carpeta.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "model/error_es.h"
#include "model/visible.h"
#include "tablas/formato.h"

namespace quelvard::tablas {

bool EstadoCarpeta::hayErrores() const noexcept {
    for (const AvisoCarpeta& a : avisos)
        if (a.error) return true;
    return false;
}

namespace {

// Folds ASCII letters and nothing else, whatever the locale, so the bytes of a UTF-8 character
// pass unchanged.
std::string minusculas(std::string t) {
    for (char& ch : t)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return t;
}

// Looks through the names of folder `ruta` (`relativa` within the table
// folder, `nivel` 0 for the folder itself), depth first, symbolic links not
// followed, at most `quedan` names in all.
void explorar(const std::string& ruta, const std::string& relativa, int nivel, EstadoCarpeta& e, int& quedan) {
    DIR* dir = ::opendir(ruta.c_str());
    if (dir == nullptr) {
        // A folder that cannot be listed may still have its files opened by name, hence a warning
        // and not an error. A sub-folder that cannot be opened is skipped in silence.
        if (nivel == 0)
            e.avisos.push_back({"",
                                "no se puede ver qué archivos hay en la carpeta (" + textoErrorSistema(errno) +
                                    "): las tablas se leen, pero no se buscan nombres mal escritos",
                                false, "no se ve su contenido"});
        return;
    }
    // Closes the folder on every way out, also when a string or the vector throws. It stays open
    // while sub-folders are explored, so a descent holds at most four.
    struct Cerrar {
        DIR* d;
        ~Cerrar() { ::closedir(d); }
    } cerrar{dir};
    std::vector<std::pair<std::string, bool>> nombres;  // and whether each is a folder
    while (const dirent* entrada = ::readdir(dir)) {
        const std::string nombre = entrada->d_name;
        if (nombre == "." || nombre == "..") continue;
        // The count is shared by the whole walk: 10000 names are taken and the next one stops the
        // reading. Names already gathered are still examined below.
        if (--quedan < 0) break;
        bool esCarpeta = entrada->d_type == DT_DIR;
        // Some file systems give no type here, so the entry itself is asked. AT_SYMLINK_NOFOLLOW
        // keeps a link to a folder from counting as one.
        if (entrada->d_type == DT_UNKNOWN) {
            struct stat datos {};
            esCarpeta = ::fstatat(::dirfd(dir), entrada->d_name, &datos, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(datos.st_mode);
        }
        nombres.emplace_back(nombre, esCarpeta);
    }
    for (const auto& [nombre, esCarpeta] : nombres) {
        const std::string dentro = relativa.empty() ? nombre : relativa + "/" + nombre;
        if (esCarpeta) {
            if (nivel < 3) explorar(ruta + "/" + nombre, dentro, nivel + 1, e, quedan);
            continue;
        }
        const std::string bajo = minusculas(nombre);
        const int indice = indiceTabla(bajo);
        if (nivel == 0 && indice >= 0 && bajo == nombre) continue;  // a table, as it should be
        if (indice >= 0) {
            const std::string_view propio = listaTablas[static_cast<std::size_t>(indice)].archivo;
            struct stat datos {};
            // Looks in the table folder, also when this entry lies deeper. If the rightly named
            // file exists, the stray one is a warning; if not, an error.
            const bool hayOtro = ::stat((e.ruta + "/" + std::string(propio)).c_str(), &datos) == 0;
            std::string texto = nivel == 0 ? "el nombre debe ir en minúsculas, «" + std::string(propio) +
                                                 "»: la consola no lee este archivo"
                                           : "está en una subcarpeta: la consola solo lee los archivos que están "
                                             "directamente en la carpeta de tablas";
            if (hayOtro) texto += "; lee el «" + std::string(propio) + "» de la carpeta";
            e.avisos.push_back({textoVisible(dentro), std::move(texto), !hayOtro,
                                nivel == 0 ? "nombre en mayúsculas" : "en una subcarpeta"});
        } else if (nivel == 0 && bajo.size() > 4 && bajo.substr(bajo.size() - 4) == ".csv") {
            e.avisos.push_back({textoVisible(dentro), "no es el nombre de ninguna tabla; la consola no lo lee", false,
                                "nombre de ninguna tabla"});
        }
    }
}

}  // namespace

EstadoCarpeta revisarCarpeta(const std::string& carpeta) noexcept {
    EstadoCarpeta e;
    try {
        e.ruta = carpeta;
        // The folder as a whole cannot serve: one message, and no table is read.
        const auto noSirve = [&e](EstadoCarpeta::Tipo tipo, std::string texto, const char* breve) {
            e.tipo = tipo;
            e.avisos.push_back({"", std::move(texto), true, breve});
            return e;
        };
        struct stat datos {};
        if (::stat(carpeta.c_str(), &datos) != 0) {
            // Saved at once, since later calls could change errno.
            const int error = errno;
            // A missing path leaves `ausente` and no message.
            if (error == ENOENT || error == ENOTDIR) return e;
            return noSirve(EstadoCarpeta::Tipo::ilegible,
                           "no se puede llegar a la carpeta (" + textoErrorSistema(error) +
                               "): se usan las tablas integradas",
                           "no se puede leer");
        }
        if (!S_ISDIR(datos.st_mode))
            return noSirve(EstadoCarpeta::Tipo::noCarpeta,
                           "no es una carpeta sino un archivo: las tablas propias van dentro de una carpeta con este "
                           "nombre; se usan las tablas integradas",
                           "no es una carpeta");
        // Entering needs search permission alone; whether the names can be listed is found out by
        // explorar.
        if (::access(carpeta.c_str(), X_OK) != 0)
            return noSirve(EstadoCarpeta::Tipo::ilegible,
                           "no se puede entrar en la carpeta (" + textoErrorSistema(errno) +
                               "): no se lee ninguna de sus tablas; se usan las integradas",
                           "no se puede leer");
        // Set before the walk, so running out of memory there still leaves a folder whose tables
        // are read.
        e.tipo = EstadoCarpeta::Tipo::carpeta;
        int quedan = 10000;
        explorar(carpeta, "", 0, e, quedan);
        std::sort(e.avisos.begin(), e.avisos.end(),
                  [](const AvisoCarpeta& x, const AvisoCarpeta& y) { return x.ruta < y.ruta; });
    } catch (...) {
        // No memory for the names: what was found so far.
    }
    return e;
}

}  // namespace quelvard::tablas
