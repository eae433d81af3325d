#include "files/bloque_fijo.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

std::filesystem::path carpetaDe(const std::filesystem::path& destino) {
    return destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
}

std::string prefijoTemporal(const std::filesystem::path& destino) {
    // Built in place: gcc 12 in Release warns (-Wrestrict) about the copy
    // that prepending a literal to a string makes.
    std::string prefijo(1, '.');
    prefijo += destino.filename().string();
    prefijo += ".temporal-";
    return prefijo;
}

// A temporary file next to `destino` that did not exist before; -1 and errno on failure.
int crearTemporal(const std::filesystem::path& destino, std::filesystem::path& nombre) {
    std::random_device semilla;
    std::mt19937 azar(semilla());
    for (int intento = 0; intento < 100; ++intento) {
        nombre = rutaTemporal(destino, static_cast<long>(::getpid()), azar() % 1000000000u);
        const int fd = ::open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A save killed between creating its temporary file and renaming it leaves the
// file behind; the next save of the same file takes it away. Only the files of
// processes that are gone (or of this one, whose saves have all ended) go.
void quitarTemporalesViejos(const std::filesystem::path& destino) noexcept {
    DIR* carpeta = ::opendir(carpetaDe(destino).c_str());
    if (carpeta == nullptr) return;
    const std::string prefijo = prefijoTemporal(destino);
    const long propio = static_cast<long>(::getpid());
    while (const dirent* entrada = ::readdir(carpeta)) {
        const char* nombre = entrada->d_name;
        if (std::strncmp(nombre, prefijo.c_str(), prefijo.size()) != 0) continue;
        const char* cifras = nombre + prefijo.size();
        char* fin = nullptr;
        errno = 0;
        const long pid = std::strtol(cifras, &fin, 10);
        if (errno != 0 || fin == cifras || *fin != '-' || pid <= 0) continue;
        const bool muerto = pid == propio || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (!muerto) continue;
        struct stat estado {};
        if (::fstatat(::dirfd(carpeta), nombre, &estado, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(estado.st_mode))
            continue;
        (void)::unlinkat(::dirfd(carpeta), nombre, 0);
    }
    ::closedir(carpeta);
}

void sincronizarCarpeta(const std::filesystem::path& destino) noexcept {
    const int fd = ::open(carpetaDe(destino).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);  // the data itself is already safe; this only hurries the rename to disk
    ::close(fd);
}

ErrorES siNoEsRegular(const struct stat& estado) {
    if (S_ISREG(estado.st_mode)) return {};
    return ErrorES::de(ErrorES::Tipo::noRegular, S_ISDIR(estado.st_mode) ? EISDIR : 0, claseNoRegular(estado));
}

// The block over the file's first bytes, the rest of the file left where it
// is: the file keeps its identity, links, owner and permissions.
ErrorES escribirEnSitio(const std::filesystem::path& destino, const std::uint8_t* datos, std::size_t n,
                        bool conservarResto) {
    Descriptor fd(::open(destino.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valido()) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    if (ErrorES e = siNoEsRegular(estado)) return e;
    if (const int e = escribirTodo(fd.get(), datos, n)) return ErrorES::de(ErrorES::Tipo::escribir, e);
    if (!conservarResto && ::ftruncate(fd.get(), static_cast<off_t>(n)) != 0)
        return ErrorES::de(ErrorES::Tipo::escribir, errno);
    if (::fsync(fd.get()) != 0) return ErrorES::de(ErrorES::Tipo::escribir, errno);
    if (const int e = fd.cerrar()) return ErrorES::de(ErrorES::Tipo::escribir, e);
    return {};
}

}  // namespace

std::filesystem::path rutaTemporal(const std::filesystem::path& destino, long pid, unsigned long numero) {
    return carpetaDe(destino) / (prefijoTemporal(destino) + std::to_string(pid) + "-" + std::to_string(numero));
}

std::string claseNoRegular(const struct stat& estado) {
    if (S_ISREG(estado.st_mode)) return {};
    if (S_ISDIR(estado.st_mode)) return "carpeta";
    if (S_ISFIFO(estado.st_mode)) return "fifo";
    if (S_ISCHR(estado.st_mode) || S_ISBLK(estado.st_mode)) return "dispositivo";
    return "otro";
}

ErrorES leerBloqueFijo(const std::filesystem::path& archivo, std::uint8_t* destino, std::size_t n) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valido()) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    if (ErrorES e = siNoEsRegular(estado)) return e;
    std::vector<std::uint8_t> buffer(n);
    const long long leidos = leerTodo(fd.get(), buffer.data(), n);
    if (leidos < 0) return ErrorES::de(ErrorES::Tipo::leer, errno);
    if (static_cast<std::size_t>(leidos) < n) return ErrorES::de(ErrorES::Tipo::corto);
    if (n > 0) std::memcpy(destino, buffer.data(), n);
    return {};
}

namespace {

ErrorES escribirSeguro(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n,
                       bool conservarResto) {
    const std::filesystem::path destino = destinoReal(archivo);

    // The old file, if any: its tail, owner and permissions go into the new one.
    Descriptor viejo(::open(destino.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat estado {};
    if (viejo.valido()) {
        if (::fstat(viejo.get(), &estado) != 0) return ErrorES::de(ErrorES::Tipo::abrir, errno);
        if (ErrorES e = siNoEsRegular(estado)) return e;
        // The rename only needs the folder to be writable; a file its owner made
        // read-only is refused as a write in place would be.
        if (::access(destino.c_str(), W_OK) != 0) return ErrorES::de(ErrorES::Tipo::abrir, errno);
    } else if (errno == EACCES) {
        // A file that may be written but not read: its tail cannot be copied,
        // and in place it simply stays.
        const int e = errno;
        if (::stat(destino.c_str(), &estado) == 0 && S_ISREG(estado.st_mode) && ::access(destino.c_str(), W_OK) == 0)
            return escribirEnSitio(destino, datos, n, conservarResto);
        return ErrorES::de(ErrorES::Tipo::abrir, e);
    } else if (errno != ENOENT) {
        return ErrorES::de(ErrorES::Tipo::abrir, errno);
    }

    quitarTemporalesViejos(destino);

    // A new file would leave the other names with the old block.
    if (viejo.valido() && estado.st_nlink > 1) return escribirEnSitio(destino, datos, n, conservarResto);

    std::filesystem::path nombreTemporal;
    Descriptor temporal(crearTemporal(destino, nombreTemporal));
    if (!temporal.valido()) {
        const int e = errno;
        // A folder that takes no new file, holding a file the user may write.
        if (viejo.valido() && (e == EACCES || e == EPERM || e == EROFS)) {
            viejo.cerrar();
            return escribirEnSitio(destino, datos, n, conservarResto);
        }
        return ErrorES::de(ErrorES::Tipo::abrir, e);
    }

    auto fallo = [&](ErrorES::Tipo tipo, int codigo) {
        temporal.cerrar();
        ::unlink(nombreTemporal.c_str());
        return ErrorES::de(tipo, codigo);
    };

    if (viejo.valido()) {
        // Only the owner (or root) may give a file away: when the new file
        // cannot have the old one's owner and group, the old file is kept.
        (void)::fchown(temporal.get(), estado.st_uid, estado.st_gid);
        struct stat nuevo {};
        if (::fstat(temporal.get(), &nuevo) != 0) return fallo(ErrorES::Tipo::abrir, errno);
        if (nuevo.st_uid != estado.st_uid || nuevo.st_gid != estado.st_gid) {
            temporal.cerrar();
            ::unlink(nombreTemporal.c_str());
            viejo.cerrar();
            return escribirEnSitio(destino, datos, n, conservarResto);
        }
        (void)::fchmod(temporal.get(), estado.st_mode & 07777);
    }

    if (const int e = escribirTodo(temporal.get(), datos, n)) return fallo(ErrorES::Tipo::escribir, e);

    if (conservarResto && viejo.valido() && estado.st_size > static_cast<off_t>(n)) {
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

}  // namespace

ErrorES escribirBloqueFijo(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n) {
    return escribirSeguro(archivo, datos, n, true);
}

ErrorES escribirArchivo(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n) {
    return escribirSeguro(archivo, datos, n, false);
}

}  // namespace quelvard
