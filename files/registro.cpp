#include "files/registro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quelvard {

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
    ~Descriptor() { cerrar(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const noexcept { return fd_; }
    bool valido() const noexcept { return fd_ >= 0; }
    // Returns 0 or the errno of close.
    int cerrar() noexcept {
        if (fd_ < 0) return 0;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Reads up to n bytes; returns the count, or -1 with errno set.
long long leerTodo(int fd, std::uint8_t* destino, std::size_t n) noexcept {
    std::size_t total = 0;
    while (total < n) {
        const ssize_t r = ::read(fd, destino + total, n - total);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        total += static_cast<std::size_t>(r);
    }
    return static_cast<long long>(total);
}

// Writes all n bytes; returns 0 or errno.
int escribirTodo(int fd, const std::uint8_t* datos, std::size_t n) noexcept {
    std::size_t total = 0;
    while (total < n) {
        const ssize_t r = ::write(fd, datos + total, n - total);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        total += static_cast<std::size_t>(r);
    }
    return 0;
}

// The file a save replaces: a symbolic link is followed, so the link survives.
std::filesystem::path destinoReal(const std::filesystem::path& archivo) {
    std::error_code ec;
    if (std::filesystem::is_symlink(archivo, ec)) {
        auto real = std::filesystem::canonical(archivo, ec);
        if (!ec) return real;
    }
    return archivo;
}

// A temporary file next to `destino` that did not exist before; -1 and errno on failure.
int crearTemporal(const std::filesystem::path& destino, std::filesystem::path& nombre) {
    const std::filesystem::path carpeta = destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
    std::random_device semilla;
    std::mt19937 azar(semilla());
    for (int intento = 0; intento < 100; ++intento) {
        nombre = carpeta / ("." + destino.filename().string() + ".tmp" + std::to_string(azar() % 1000000000u));
        const int fd = ::open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void sincronizarCarpeta(const std::filesystem::path& destino) noexcept {
    const std::filesystem::path carpeta = destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);  // the data itself is already safe; this only hurries the rename to disk
    ::close(fd);
}

}  // namespace

ErrorES leerRegistro(const std::filesystem::path& archivo, std::uint8_t* destino, std::size_t n) {
    Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valido()) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    std::vector<std::uint8_t> buffer(n);
    const long long leidos = leerTodo(fd.get(), buffer.data(), n);
    if (leidos < 0) return ErrorES::de(ErrorES::Tipo::leer, errno);
    if (static_cast<std::size_t>(leidos) < n) return ErrorES::de(ErrorES::Tipo::corto);
    if (n > 0) std::memcpy(destino, buffer.data(), n);
    return {};
}

ErrorES escribirRegistro(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n) {
    const std::filesystem::path destino = destinoReal(archivo);

    // The old file, if any: its tail and its permissions go into the new one.
    Descriptor viejo(::open(destino.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat estado {};
    if (viejo.valido()) {
        if (::fstat(viejo.get(), &estado) != 0) return ErrorES::de(ErrorES::Tipo::abrir, errno);
        if (S_ISDIR(estado.st_mode)) return ErrorES::de(ErrorES::Tipo::abrir, EISDIR);
        // The rename only needs the folder to be writable; a file its owner made
        // read-only is refused as a write in place would be.
        if (::access(destino.c_str(), W_OK) != 0) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    } else if (errno != ENOENT) {
        return ErrorES::de(ErrorES::Tipo::abrir, errno);
    }

    std::filesystem::path nombreTemporal;
    Descriptor temporal(crearTemporal(destino, nombreTemporal));
    if (!temporal.valido()) return ErrorES::de(ErrorES::Tipo::abrir, errno);

    auto fallo = [&](ErrorES::Tipo tipo, int codigo) {
        temporal.cerrar();
        ::unlink(nombreTemporal.c_str());
        return ErrorES::de(tipo, codigo);
    };

    if (viejo.valido()) {
        // Best effort: a file that the user may not chown keeps at least its mode bits.
        (void)::fchown(temporal.get(), estado.st_uid, estado.st_gid);
        (void)::fchmod(temporal.get(), estado.st_mode & 07777);
    }

    if (const int e = escribirTodo(temporal.get(), datos, n)) return fallo(ErrorES::Tipo::escribir, e);

    if (viejo.valido() && estado.st_size > static_cast<off_t>(n)) {
        if (::lseek(viejo.get(), static_cast<off_t>(n), SEEK_SET) < 0) return fallo(ErrorES::Tipo::leer, errno);
        std::vector<std::uint8_t> bloque(65536);
        for (;;) {
            const long long leidos = leerTodo(viejo.get(), bloque.data(), bloque.size());
            if (leidos < 0) return fallo(ErrorES::Tipo::leer, errno);
            if (leidos == 0) break;
            if (const int e = escribirTodo(temporal.get(), bloque.data(), static_cast<std::size_t>(leidos)))
                return fallo(ErrorES::Tipo::escribir, e);
        }
    }
    viejo.cerrar();

    if (::fsync(temporal.get()) != 0) return fallo(ErrorES::Tipo::escribir, errno);
    if (const int e = temporal.cerrar()) {
        ::unlink(nombreTemporal.c_str());
        return ErrorES::de(ErrorES::Tipo::escribir, e);
    }
    if (::rename(nombreTemporal.c_str(), destino.c_str()) != 0) {
        const int e = errno;
        ::unlink(nombreTemporal.c_str());
        return ErrorES::de(ErrorES::Tipo::escribir, e);
    }
    sincronizarCarpeta(destino);
    return {};
}

}  // namespace quelvard
