/*
 * Turns the built-in combat tables into CSV texts and puts them in a folder without disturbing
 * files that differ, unless told to. exportarTablas makes sure the folder exists, then takes one
 * table after another: archivoIntegrado generates it in memory and returns its text, queHay reads
 * what the folder has under that name, and escribirArchivo writes the text when the name is free
 * or may be replaced. Each name ends in one list of the returned Exportacion, so a failure on one
 * file does not stop the next; trouble with the folder itself does.
 */
#include "tablas/exportacion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "model/error_es.h"
#include "tablas/escritura.h"
#include "tablas/formato.h"
#include "tablas/integradas.h"

namespace quelvard::tablas {

namespace {

namespace fs = std::filesystem;

// A built-in critical table, its malloc'd texts freed with it.
template <typename Tabla>
struct Criticos {
    std::unique_ptr<Tabla> tabla = std::make_unique<Tabla>();
    // The generator overwrites entries without freeing them, and the destructor frees each
    // `texto`. Clearing them first means the destructor meets null, which free ignores, and not a
    // stray pointer.
    Criticos() { std::fill(std::begin(tabla->entradas), std::end(tabla->entradas), TipoContenidoCritico{}); }
    ~Criticos() {
        for (auto& e : tabla->entradas) std::free(e.texto);
    }
    // A copy would free the same texts twice. Deleting these also leaves the type without a move.
    Criticos(const Criticos&) = delete;
    Criticos& operator=(const Criticos&) = delete;
};

// What is in `ruta` now: nothing, a plain file with `contenido`, or something else.
enum class Hay { nada, archivo, otraCosa };
Hay queHay(const std::string& ruta, std::string& contenido, int& error) {
    // O_NONBLOCK keeps a pipe under this name from blocking the open until a writer comes.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        // Only a missing name counts as free. A file that may not be read becomes otraCosa, so it
        // is reported and kept even with `sobrescribir`.
        return error == ENOENT ? Hay::nada : Hay::otraCosa;
    }
    struct stat datos {};
    Hay hay = Hay::otraCosa;
    // Set beforehand for whatever opens but is not a plain file; with Hay::archivo the caller does
    // not look at it.
    error = EISDIR;
    if (::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode)) {
        hay = Hay::archivo;
        contenido.clear();
        char bloque[65536];
        for (;;) {
            const ssize_t leidos = ::read(fd, bloque, sizeof bloque);
            if (leidos < 0 && errno == EINTR) continue;
            if (leidos <= 0) break;
            contenido.append(bloque, static_cast<std::size_t>(leidos));
            if (contenido.size() > tamanyoMaximo) break;  // no table is this long: it differs
        }
    }
    ::close(fd);
    return hay;
}

// write may take fewer bytes than asked: if it takes 5 of 12, the next turn offers the 7 from
// offset 5. Returns 0 or the errno.
int escribirTodo(int fd, const std::string& texto) {
    std::size_t hecho = 0;
    while (hecho < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        hecho += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes `texto` as `ruta` whole or not at all: errno, or 0; EEXIST when
// `ruta` appeared while it was written and may not be replaced.
int escribirArchivo(const std::string& ruta, const std::string& texto, bool sobrescribir) {
    // Hidden, beside it: ".ataque-daga.csv.temporal-1234".
    const fs::path destino(ruta);
    // The temporary file must be in the destination's own folder, because rename and link do not
    // cross file systems.
    std::string oculto(1, '.');
    oculto.append(destino.filename().string()).append(".temporal-").append(std::to_string(::getpid()));
    const std::string temporal = (destino.parent_path() / oculto).string();
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = escribirTodo(fd, texto);
    // close can report a write that failed late, so it counts as a failure too, but an earlier
    // error is kept.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) {
        // rename replaces an existing file in one step; link fails with EEXIST instead. Choosing
        // between them lets the kernel decide, with no gap between checking the name and taking
        // it.
        if (sobrescribir) {
            if (::rename(temporal.c_str(), ruta.c_str()) != 0) error = errno;
        } else if (::link(temporal.c_str(), ruta.c_str()) != 0) {
            error = errno;
            if (error == EPERM || error == ENOTSUP || error == ENOSYS || error == EMLINK) {
                // A file system without hard links: the name is taken directly.
                ::unlink(temporal.c_str());
                const int directo = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (directo < 0) return errno;
                error = escribirTodo(directo, texto);
                if (::close(directo) != 0 && error == 0) error = errno;
                // Reached only when the open above created the file, so this removes our own
                // partial text and not a file someone else put there.
                if (error != 0) ::unlink(ruta.c_str());
                return error;
            }
        }
    }
    ::unlink(temporal.c_str());
    return error;
}

}  // namespace

std::string archivoIntegrado(int indice) {
    if (indice < 0 || indice >= numTablas) return {};
    const DescripcionTabla& d = listaTablas[static_cast<std::size_t>(indice)];
    std::string texto(marcaUtf8);
    if (d.clase == Clase::ataque) {
        auto tabla = std::make_unique<TipoTablaAtaque>();
        // The cast holds because the attack tables come first in listaTablas, in the order of
        // Arma: index 7 is the daga in both.
        quelvard::tablas::generarTablaAtaque(static_cast<quelvard::tablas::Arma>(indice), *tabla);
        escribirAtaque(*tabla, texto);  // the built-in tables hold only cells the format takes
    } else if (d.clase == Clase::critico) {
        Criticos<TipoTablaCritico> c;
        quelvard::tablas::generarCriticos(indice == tablaCorte           ? corte
                                          : indice == tablaAplastamiento ? aplastamiento
                                                                         : perforacion,
                                          *c.tabla);
        escribirCriticos(c.tabla->entradas, d.clase, texto);
    } else {
        Criticos<TipoTablaCriticoGC> c;
        quelvard::tablas::generarCriticosGC(*c.tabla);
        escribirCriticos(c.tabla->entradas, d.clase, texto);
    }
    return texto;
}

Exportacion exportarTablas(const std::string& carpeta, bool sobrescribir) noexcept {
    Exportacion x;
    try {
        x.carpeta = carpeta;
        std::error_code ec;
        const bool existia = fs::exists(carpeta, ec);
        if (!existia) {
            fs::create_directories(carpeta, ec);
            if (ec) {
                x.errores.push_back(": no se puede crear la carpeta: " + textoErrorSistema(ec.value()));
                return x;
            }
            x.carpetaCreada = true;
        } else if (!fs::is_directory(carpeta, ec)) {
            x.errores.push_back(": no es una carpeta, sino un archivo");
            return x;
        }
        // Handles one file and puts its name in exactly one list. The comparison comes first, so
        // an identical file is not rewritten even with `sobrescribir`.
        const auto uno = [&](const std::string& nombre, const std::string& texto) {
            const std::string ruta = (fs::path(carpeta) / nombre).string();
            std::string hay;
            int error = 0;
            switch (queHay(ruta, hay, error)) {
                case Hay::archivo:
                    if (hay == texto) {
                        x.iguales.push_back(nombre);
                        return;
                    }
                    if (!sobrescribir) {
                        x.dejados.push_back(nombre);
                        return;
                    }
                    break;
                case Hay::otraCosa:
                    x.errores.push_back(nombre + ": no se puede escribir: " + textoErrorSistema(error));
                    return;
                case Hay::nada: break;
            }
            error = escribirArchivo(ruta, texto, sobrescribir);
            // The name was free when queHay looked and taken by the time of writing: it counts as
            // left alone, not as an error.
            if (error == EEXIST)
                x.dejados.push_back(nombre);
            else if (error != 0)
                x.errores.push_back(nombre + ": no se puede escribir: " + textoErrorSistema(error));
            else
                x.escritos.push_back(nombre);
        };
        for (int i = 0; i < numTablas; ++i)
            uno(std::string(listaTablas[static_cast<std::size_t>(i)].archivo), archivoIntegrado(i));
        uno("LEEME.txt", leeme());
    } catch (...) {
        x.errores.push_back(": no hay memoria para escribir las tablas");
    }
    return x;
}

}  // namespace quelvard::tablas
