#include "diario/carpeta_diario.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <new>
#include <thread>

#include "model/error_es.h"

namespace quelvard {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view prefijo = "combate-";
constexpr std::string_view extension = ".db";
// SQLite's companions of a store, beside it.
constexpr const char* companeros[] = {"-wal", "-shm"};

// Appends to the full name, as SQLite does for its companions: "x.db" gives "x.db-wal".
fs::path conSufijo(const fs::path& archivo, std::string_view sufijo) { return fs::path(archivo.string() + std::string(sufijo)); }

// Errors are ignored, since a companion is often absent. The callers close their own connection to
// the store first.
void quitar(const fs::path& archivo) {
    std::error_code ec;
    fs::remove(archivo, ec);
    for (const char* c : companeros) fs::remove(conSufijo(archivo, c), ec);
}

// The size test comes first so that the subtraction below cannot wrap around. Companions and
// stores set aside do not end in ".db", so they are not taken for stores.
bool esAlmacen(const std::string& nombre) {
    return nombre.size() > prefijo.size() + extension.size() && nombre.compare(0, prefijo.size(), prefijo) == 0 &&
           nombre.compare(nombre.size() - extension.size(), extension.size(), extension) == 0;
}

// Renames a store and its companions to "<name>.danada" (or ".danada-2", ...);
// the new name, or an empty path when the store could not be moved.
fs::path renombrarAparte(const fs::path& archivo) {
    fs::path destino = conSufijo(archivo, ".danada");
    std::error_code ec;
    // A free name is looked for because a rename on POSIX silently replaces an existing file.
    for (int n = 2; fs::exists(destino, ec); ++n) destino = conSufijo(archivo, ".danada-" + std::to_string(n));
    fs::rename(archivo, destino, ec);
    if (ec) return {};
    // The companions take the new base name too, so that SQLite still finds them beside the
    // renamed store.
    for (const char* c : companeros)
        if (fs::exists(conSufijo(archivo, c), ec)) fs::rename(conSufijo(archivo, c), conSufijo(destino, c), ec);
    return destino;
}

// What comes of a console without a store, said after every reason it has none.
constexpr const char* sinGuardar = ". El combate no se guarda: si la consola se cierra de golpe, se perder\xC3\xA1.";

// Why nothing can be made in `carpeta`, in the system's words (in Spanish);
// empty when a file can be made there.
std::string motivoCarpeta(const fs::path& carpeta) {
    const fs::path prueba = carpeta / (".prueba-" + std::to_string(::getpid()));
    const int fd = ::open(prueba.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return textoErrorSistema(errno);
    ::close(fd);
    ::unlink(prueba.c_str());
    return {};
}

std::int64_t ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CarpetaDiario::CarpetaDiario(fs::path carpeta, Cerrojos& cerrojos, OpcionesAlmacen opciones)
    : carpeta_(std::move(carpeta)), cerrojos_(cerrojos), opciones_(opciones) {}

CarpetaDiario::~CarpetaDiario() { esperar(); }

std::vector<std::string> CarpetaDiario::tomarAvisos() {
    esperar();
    const std::lock_guard<std::mutex> l(mutexAvisos_);
    // In the folder's order, whichever thread said them, then the rest as said.
    std::stable_sort(avisos_.begin(), avisos_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> r;
    for (auto& [orden, texto] : avisos_) r.push_back(std::move(texto));
    avisos_.clear();
    return r;
}

std::vector<std::string> CarpetaDiario::avisosPendientes() const {
    const std::lock_guard<std::mutex> l(mutexAvisos_);
    std::vector<std::string> r;
    for (const auto& [orden, texto] : avisos_) r.push_back(texto);
    return r;
}

void CarpetaDiario::avisar(std::string aviso, std::size_t orden) {
    const std::lock_guard<std::mutex> l(mutexAvisos_);
    avisos_.emplace_back(orden, std::move(aviso));
}

void CarpetaDiario::esperar() const {
    if (tarea_.valid()) tarea_.get();
    sueltos_.clear();
}

fs::path CarpetaDiario::nombreNuevo(std::int64_t momento) const {
    // Names carry the start time, so their order is the fights' order.
    const auto t = static_cast<std::time_t>(momento / 1000);
    std::tm tm{};
    char hora[32] = "00000000-000000";
    // If the time cannot be converted the zeros stay, and the name is still well formed.
    if (localtime_r(&t, &tm) != nullptr) std::strftime(hora, sizeof hora, "%Y%m%d-%H%M%S", &tm);
    char milisegundos[8];
    // The double remainder keeps the result in 0..999 for times before 1970 as well: -1 gives 999.
    std::snprintf(milisegundos, sizeof milisegundos, "%03d", static_cast<int>(((momento % 1000) + 1000) % 1000));
    // The process number keeps apart two consoles that start in the same millisecond; the counter
    // below settles what still collides.
    const std::string base = std::string(prefijo) + hora + "-" + milisegundos + "-" + std::to_string(::getpid());
    fs::path archivo = carpeta_ / (base + std::string(extension));
    std::error_code ec;
    for (int n = 2; fs::exists(archivo, ec); ++n) archivo = carpeta_ / (base + "-" + std::to_string(n) + std::string(extension));
    return archivo;
}

void CarpetaDiario::apartar(const fs::path& archivo, const std::string& problema, std::size_t orden) {
    const fs::path destino = renombrarAparte(archivo);
    avisar("El diario de combate \"" + archivo.filename().string() + "\" no se puede leer (" + problema + "). " +
                      (!destino.empty() ? "Se ha apartado como \"" + destino.filename().string() + "\"."
                                        : std::string("No se ha podido apartar.")) +
                      " La consola empieza un diario nuevo.",
           orden);
}

bool CarpetaDiario::iniciar(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento) {
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    if (!fs::is_directory(carpeta_)) {
        const std::string motivo = ec ? textoErrorSistema(ec.value()) : std::string("hay otra cosa con su nombre");
        avisar("No se puede crear la carpeta del diario de combate \"" + carpeta_.string() + "\": " + motivo +
                          sinGuardar);
        return false;
    }
    std::vector<fs::path> nombres;
    for (fs::directory_iterator it(carpeta_, ec), fin; !ec && it != fin; it.increment(ec))
        if (esAlmacen(it->path().filename().string()) && it->is_regular_file(ec)) nombres.push_back(it->path());
    std::sort(nombres.begin(), nombres.end(), [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });

    std::vector<fs::path> terminados;
    std::vector<Candidato> sinTerminar;
    for (std::size_t orden = 0; orden < nombres.size(); ++orden) {
        const fs::path& archivo = nombres[orden];
        std::unique_ptr<Cerrojo> cerrojo = cerrojos_.tomar(archivo);
        if (!cerrojo) continue;  // a running console's
        const InfoAlmacen info = AlmacenCombate::inspeccionar(archivo, opciones_.vfs);
        if (info.error.tipo == ErrorAlmacen::versionNueva) {
            avisar("El diario de combate \"" + archivo.filename().string() +
                       "\" es de una versi\xC3\xB3n m\xC3\xA1s nueva de la consola: se deja como est\xC3\xA1.",
                   orden);
            continue;
        }
        if (info.error) {
            apartar(archivo,
                    info.error.tipo == ErrorAlmacen::danada ? "est\xC3\xA1 da\xC3\xB1" "ado: " + info.error.detalle
                                                            : motivoError(info.error),
                    orden);
            continue;
        }
        if (info.version == 0) {
            // Made by a console that died before its first record: nothing in it.
            quitar(archivo);
            continue;
        }
        if (info.terminado) {
            terminados.push_back(archivo);
            continue;
        }
        sinTerminar.push_back({archivo, std::move(cerrojo), orden});
    }
    podar(terminados);
    // The unfinished fights are checked whole and brought back on a thread of
    // their own while the windows come up (the quick check reads the whole
    // file): whatever asks for what it finds waits for it. The newest one that
    // can be brought back is the one offered; older ones are kept as ended,
    // but named with it and offered in turn after a "No": none goes in silence.
    if (!sinTerminar.empty())
        tarea_ = std::async(std::launch::async, [this, candidatos = std::move(sinTerminar)]() mutable {
            for (Candidato& k : candidatos) {
                if (pendiente_) {
                    if (auto otro = resumenDe(k.archivo)) otros_.push_back(std::move(*otro));
                    AlmacenCombate::terminarArchivo(k.archivo, opciones_.vfs);
                } else {
                    tomarPendiente(k.archivo, k.cerrojo, nullptr, k.orden);
                }
                // The locks it did not keep go on the thread that took them.
                if (k.cerrojo) sueltos_.push_back(std::move(k.cerrojo));
            }
        });

    archivo_ = nombreNuevo(momento);
    cerrojo_ = cerrojos_.tomar(archivo_);
    if (!cerrojo_) {
        std::string motivo = motivoCarpeta(carpeta_);
        if (motivo.empty()) motivo = "otra consola lo tiene reservado";
        avisar("No se puede reservar el diario de combate \"" + archivo_.string() + "\": " + motivo + sinGuardar);
        return false;
    }
    ErrorAlmacen error;
    std::unique_ptr<AlmacenCombate> a = AlmacenCombate::abrir(archivo_, error, opciones_);
    if (!a) {
        // The system's reason, where SQLite only says it could not open it.
        const std::string sistema = motivoCarpeta(carpeta_);
        avisar("No se puede crear el diario de combate \"" + archivo_.string() + "\": " +
                          (sistema.empty() ? motivoError(error) : sistema + " (" + error.detalle + ")") + sinGuardar);
        quitar(archivo_);
        cerrojo_.reset();
        return false;
    }
    diario_ = std::make_unique<DiarioCombate>(std::move(a), this);
    diario_->vincular(c, instantaneasEnMemoria);
    diario_->comenzar(c, mesa, momento);
    return true;
}

bool CarpetaDiario::tomarPendiente(const fs::path& archivo, std::unique_ptr<Cerrojo>& cerrojo,
                                   void (*antes)(AlmacenCombate&), std::size_t orden) {
    OpcionesAlmacen abrir = opciones_;
    abrir.sincronizarEnSegundoPlano = false;
    abrir.crear = false;
    ErrorAlmacen error;
    std::unique_ptr<AlmacenCombate> a = AlmacenCombate::abrir(archivo, error, abrir);
    if (!a) {
        apartar(archivo, error.tipo == ErrorAlmacen::danada ? "est\xC3\xA1 da\xC3\xB1" "ado: " + error.detalle
                                                            : motivoError(error), orden);
        return false;
    }
    // A fight that did not end is checked whole before it is offered (a
    // tenth of a second for 20 000 commands): a damaged file could give
    // back stacks that are not the fight's.
    if (!a->intacta()) {
        a.reset();
        apartar(archivo, "est\xC3\xA1 da\xC3\xB1" "ado: SQLite encuentra errores en \xC3\xA9l", orden);
        return false;
    }
    std::optional<Recuperacion> r;
    try {
        // Recovery holds only the newest snapshots, as a running console does.
        r = a->recuperar(instantaneasEnMemoria);
    } catch (const std::bad_alloc&) {
        avisar("No hay memoria para recuperar el combate de \"" + archivo.filename().string() +
                          "\"; se conserva sin abrir.",
               orden);
        return false;
    }
    if (!r) {
        a.reset();
        apartar(archivo, "no se puede recuperar el combate: su estado guardado est\xC3\xA1 da\xC3\xB1" "ado", orden);
        return false;
    }
    if (!r->algoOcurrio) {
        // A fight in which nothing happened has nothing to bring back.
        a.reset();
        quitar(archivo);
        return false;
    }
    if (antes != nullptr) antes(*a);
    pendiente_ = std::move(r);
    archivoPendiente_ = archivo;
    almacenPendiente_ = std::move(a);
    cerrojoPendiente_ = std::move(cerrojo);
    return true;
}

std::optional<CarpetaDiario::OtroSinTerminar> CarpetaDiario::resumenDe(const fs::path& archivo) const {
    OpcionesAlmacen abrir = opciones_;
    abrir.sincronizarEnSegundoPlano = false;
    abrir.crear = false;
    ErrorAlmacen error;
    std::unique_ptr<AlmacenCombate> a = AlmacenCombate::abrir(archivo, error, abrir);
    if (!a) return std::nullopt;
    std::optional<Recuperacion> r;
    try {
        r = a->recuperar(1);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!r || !r->algoOcurrio) return std::nullopt;
    return OtroSinTerminar{archivo, r->estado.estado, r->ultimoMomento};
}

bool CarpetaDiario::ofrecerSiguiente() {
    esperar();
    while (!pendiente_ && !otros_.empty()) {
        const OtroSinTerminar otro = otros_.front();
        otros_.erase(otros_.begin());
        std::unique_ptr<Cerrojo> cerrojo = cerrojos_.tomar(otro.archivo);
        if (!cerrojo) continue;  // another console took it meanwhile
        // Unfinished again while it is offered: a console that dies now offers it at its next start.
        tomarPendiente(otro.archivo, cerrojo, [](AlmacenCombate& a) { a.quitarTerminado(); });
    }
    return pendiente_.has_value();
}

// Expects the finished stores newest first, so those from index combatesConservados on are the
// oldest. One whose lock cannot be taken is left alone.
void CarpetaDiario::podar(const std::vector<fs::path>& terminados) {
    for (std::size_t i = combatesConservados; i < terminados.size(); ++i) {
        const std::unique_ptr<Cerrojo> cerrojo = cerrojos_.tomar(terminados[i]);
        if (cerrojo) quitar(terminados[i]);
    }
    if (terminados.size() < static_cast<std::size_t>(combatesConservados)) return;
    // Stores set aside before the oldest fight kept are no use to anyone now.
    const std::string limite = terminados[combatesConservados - 1].filename().string();
    std::error_code ec;
    // Collected first and removed afterwards, so the folder does not change while it is being
    // listed.
    std::vector<fs::path> viejos;
    for (fs::directory_iterator it(carpeta_, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        // ".danada" is searched for anywhere in the name, which also catches the companions of a
        // store set aside. Comparing names compares start times, as the time follows the prefix.
        if (nombre.compare(0, prefijo.size(), prefijo) == 0 && nombre.find(".danada") != std::string::npos &&
            nombre < limite)
            viejos.push_back(it->path());
    }
    for (const fs::path& v : viejos) fs::remove(v, ec);
}

std::optional<Recuperacion> CarpetaDiario::adoptarPendiente(EstadoConsola& c) {
    esperar();
    if (!pendiente_) return std::nullopt;
    std::optional<Recuperacion> r = std::move(pendiente_);
    pendiente_.reset();
    // The fresh store held only the start: the fight goes on in its own.
    if (diario_) diario_->desvincular();
    diario_.reset();
    quitar(archivo_);
    cerrojo_.reset();

    almacenPendiente_.reset();
    ErrorAlmacen error;
    std::unique_ptr<AlmacenCombate> a = AlmacenCombate::abrir(archivoPendiente_, error, opciones_);
    archivo_ = std::exchange(archivoPendiente_, {});
    cerrojo_ = std::move(cerrojoPendiente_);
    if (!a) {
        avisar("No se puede seguir el diario de combate \"" + archivo_.filename().string() +
                          "\": " + motivoError(error));
        // Without the store the snapshots below those in memory are out of
        // reach: the stacks start at the oldest one there is.
        for (PilaGuardada* p : {&r->deshacer, &r->rehacer}) p->tamanyo = static_cast<std::int32_t>(p->estados.size());
        restaurarConsola(*r, c);
        return r;
    }
    diario_ = std::make_unique<DiarioCombate>(std::move(a), this);
    diario_->vincular(c, instantaneasEnMemoria);
    restaurarConsola(*r, c);
    return r;
}

void CarpetaDiario::descartarPendiente() {
    esperar();
    if (almacenPendiente_) almacenPendiente_->marcarTerminado();
    almacenPendiente_.reset();
    cerrojoPendiente_.reset();
    archivoPendiente_.clear();
    pendiente_.reset();
}

// Only the first call acts. A pending fight that was not adopted by now is discarded.
void CarpetaDiario::terminar() {
    if (terminado_) return;
    terminado_ = true;
    descartarPendiente();
    if (diario_) diario_->terminar();
}

ErrorAlmacen CarpetaDiario::almacenPerdido() {
    if (cerrojo_ && !cerrojo_->sigue())
        return {ErrorAlmacen::perdido, 0, "el cerrojo del diario de combate se ha borrado o lo tiene otra consola"};
    return {};
}

std::unique_ptr<AlmacenCombate> CarpetaDiario::almacenNuevo(ErrorAlmacen& error) {
    // The folder may have gone with the store's files.
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    archivoNuevo_ = nombreNuevo(ahoraMs());
    cerrojoNuevo_ = cerrojos_.tomar(archivoNuevo_);
    if (!cerrojoNuevo_) {
        error = {ErrorAlmacen::abrir, 0, "no se puede reservar"};
        return nullptr;
    }
    std::unique_ptr<AlmacenCombate> a = AlmacenCombate::abrir(archivoNuevo_, error, opciones_);
    if (!a) {
        quitar(archivoNuevo_);
        cerrojoNuevo_.reset();
    }
    return a;
}

// Gives up the prepared store and leaves the current one untouched.
void CarpetaDiario::descartar(std::unique_ptr<AlmacenCombate> nuevo) {
    nuevo.reset();
    quitar(archivoNuevo_);
    cerrojoNuevo_.reset();
    archivoNuevo_.clear();
}

void CarpetaDiario::retirar(std::unique_ptr<AlmacenCombate> viejo) {
    const fs::path anterior = archivo_;
    const ErrorAlmacen error = viejo ? viejo->marcarTerminado() : ErrorAlmacen{};
    viejo.reset();
    if (error) {
        // Left unfinished, it would be offered again at the next start.
        const fs::path destino = renombrarAparte(anterior);
        avisar("El diario de combate anterior \"" + anterior.filename().string() + "\" no se ha podido cerrar (" +
                          motivoError(error) + ")" +
                          (destino.empty() ? std::string(".") : "; se ha apartado como \"" + destino.filename().string() + "\"."));
    }
    archivo_ = std::exchange(archivoNuevo_, {});
    cerrojo_ = std::move(cerrojoNuevo_);
}

}  // namespace quelvard
