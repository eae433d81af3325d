// The messages of a reading, and a table file read whole from its folder.
#include "tablas/lectura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "model/error_es.h"
#include "model/visible.h"

namespace quelvard::tablas {

// Messages quote the file's cells, which may hold any character: every one
// is recorded with its control characters written out (model/visible.h), so
// neither a terminal nor a window nor the journal gets them raw.
void Resultado::error(int linea, int columna, std::string texto) {
    errores.push_back({linea, columna, textoVisible(texto)});
}

void Resultado::aviso(int linea, int columna, std::string texto) {
    avisos.push_back({linea, columna, textoVisible(texto)});
}

std::string lugarMensaje(const Mensaje& m) {
    if (m.linea <= 0) return {};
    std::string lugar = "línea " + std::to_string(m.linea);
    if (m.fila > 0) lugar += " (fila " + std::to_string(m.fila) + " de la hoja)";
    if (m.columna > 0) lugar += ", celda " + std::to_string(m.columna);
    return lugar;
}

std::string textoMensaje(const Mensaje& m) {
    const std::string lugar = lugarMensaje(m);
    return lugar.empty() ? m.texto : lugar + ": " + m.texto;
}

namespace {

// Reads the whole file at `ruta` into `contenido`.
enum class Apertura { leido, ausente, fallo };
Apertura leerArchivo(const std::string& ruta, std::string& contenido, Resultado& r) {
    // O_NONBLOCK: a pipe in place of a table must not hang the start-up.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return Apertura::ausente;
        r.error(0, 0,
                e == EACCES || e == EPERM ? std::string("no se puede abrir: no hay permiso para leerlo")
                                          : "no se puede abrir: " + textoErrorSistema(e));
        return Apertura::fallo;
    }
    struct Cerrar {
        int fd;
        ~Cerrar() { ::close(fd); }
    } cerrar{fd};
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) {
        r.error(0, 0, "no se puede leer: " + textoErrorSistema(errno));
        return Apertura::fallo;
    }
    if (S_ISDIR(datos.st_mode)) {
        r.error(0, 0, "es una carpeta, no un archivo");
        return Apertura::fallo;
    }
    if (!S_ISREG(datos.st_mode)) {
        r.error(0, 0, "no es un archivo normal");
        return Apertura::fallo;
    }
    const auto demasiado = [&](long long bytes) {
        r.error(0, 0,
                "el archivo ocupa " + std::to_string(bytes) + " bytes; una tabla no puede pasar de " +
                    std::to_string(tamanyoMaximo / (1024 * 1024)) + " MiB");
        return Apertura::fallo;
    };
    if (datos.st_size < 0 || static_cast<unsigned long long>(datos.st_size) > tamanyoMaximo)
        return demasiado(static_cast<long long>(datos.st_size));
    // Straight into the string, one byte more than measured to see whether it
    // has grown since; growing past the limit is caught on the way.
    std::size_t tam = 0;
    contenido.resize(static_cast<std::size_t>(datos.st_size) + 1);
    for (;;) {
        if (tam == contenido.size()) {
            if (contenido.size() > tamanyoMaximo) return demasiado(static_cast<long long>(contenido.size()));
            contenido.resize(std::min(contenido.size() * 2, tamanyoMaximo + 1));
        }
        const ssize_t leidos = ::read(fd, contenido.data() + tam, contenido.size() - tam);
        if (leidos < 0) {
            if (errno == EINTR) continue;
            r.error(0, 0, "no se puede leer: " + textoErrorSistema(errno));
            return Apertura::fallo;
        }
        if (leidos == 0) break;
        tam += static_cast<std::size_t>(leidos);
    }
    if (tam > tamanyoMaximo) return demasiado(static_cast<long long>(tam));
    contenido.resize(tam);
    return Apertura::leido;
}

}  // namespace

TablaLeida leerTabla(const std::string& carpeta, int indice) noexcept {
    TablaLeida leida;
    if (indice < 0 || indice >= numTablas) return leida;
    const DescripcionTabla& d = listaTablas[static_cast<std::size_t>(indice)];
    // A reading cut short leaves nothing of what it had read: only why.
    const auto fallida = [](const char* motivo) {
        TablaLeida f;
        f.ausente = false;
        f.resultado.errores.push_back({0, 0, motivo});
        return f;
    };
    try {
        std::string contenido;
        const Apertura a = leerArchivo(carpeta + "/" + std::string(d.archivo), contenido, leida.resultado);
        if (a == Apertura::ausente) return leida;
        leida.ausente = false;
        if (a == Apertura::fallo) return leida;
        if (d.clase == Clase::ataque) {
            auto tabla = std::make_unique_for_overwrite<TipoTablaAtaque>();  // leerAtaque writes it all
            leida.resultado = leerAtaque(contenido, *tabla, &leida.filas);
            if (leida.resultado.valido()) leida.ataque = std::move(tabla);
        } else {
            leida.resultado = leerCriticos(contenido, d.clase, leida.criticos, &leida.filas);
        }
    } catch (const std::bad_alloc&) {
        return fallida("no hay memoria para leerlo");
    } catch (...) {
        return fallida("no se ha podido leer");
    }
    return leida;
}

}  // namespace quelvard::tablas
