#pragma once
// The combat store: one SQLite database per running console with the combat
// journal and everything recovery needs to rebuild the fight after a crash:
// the state after the last command and both undo stacks. Each record is one
// transaction; a second connection on its own thread syncs the write-ahead
// log about once a second, so the window's thread never waits for the disk.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "diario/estado_guardado.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quelvard {

enum class ClaseEntrada : std::int32_t { Orden = 0, Deshacer = 1, Rehacer = 2, Inicio = 3 };

// One line of the journal. Texts are UTF-8.
struct EntradaDiario {
    std::int64_t id = 0;           // given by the store, 1, 2, ... in order
    std::int64_t momento = 0;      // milliseconds since 1970-01-01 UTC
    std::int32_t asalto = 0;       // the round after the command
    std::int32_t enemigo = 0;      // target slot 1..8, 0 none or a player character
    std::string enemigoTexto;      // the target's description, or what else was aimed at
    std::string orden;             // the command as the menu or button names it
    std::string tecleado;          // what was typed for it, if anything
    std::string resultado;         // what the window showed, one or more lines
    std::string cambios;           // one changed field a line, "Ranura n (...): campo a → b"
    ClaseEntrada clase = ClaseEntrada::Orden;
    bool deshecha = false;         // taken back by an undo still in force
};

struct ErrorAlmacen {
    enum Tipo { ninguno, abrir, danada, versionNueva, escribir } tipo = ninguno;
    std::string detalle;  // SQLite's message, UTF-8
    explicit operator bool() const noexcept { return tipo != ninguno; }
};

// A stack as the store holds it: its size and its newest snapshots.
struct PilaGuardada {
    std::int32_t tamanyo = 0;          // snapshots in the stack
    std::vector<TipoEstado> estados;   // the newest of them, bottom first (the top tamanyo - size .. tamanyo - 1)
    std::vector<std::int64_t> marcas;  // journal id each of those belongs to (same length)
};

struct Recuperacion {
    EstadoCombate estado;              // after the last command kept
    PilaGuardada deshacer, rehacer;
    std::int64_t ultimoMomento = 0;    // of the last journal entry
    std::int64_t ordenes = 0;          // entries that are commands (not the start-up); skipped records left out
};

class AlmacenCombate {
public:
    // Opens or creates the database `archivo` (its folder must exist). The
    // database of a newer version, a file that is not a database or one
    // damaged beyond opening gives nullptr and the reason in `error`.
    static std::unique_ptr<AlmacenCombate> abrir(const std::filesystem::path& archivo, ErrorAlmacen& error,
                                                 bool sincronizarEnSegundoPlano = true);
    ~AlmacenCombate();
    AlmacenCombate(const AlmacenCombate&) = delete;
    AlmacenCombate& operator=(const AlmacenCombate&) = delete;

    // Records `entrada` (its id is set here) with the state after the command
    // and the undo stacks' new sizes, in one transaction. Each stack is cut
    // to its new size; a stack that grew takes its `cimas` entry (0 undo,
    // 1 redo: the snapshot the command pushed) on top. An undo marks the
    // entries it takes back, a redo unmarks them. False when the write
    // failed (the store then stays as it was).
    bool registrar(EntradaDiario& entrada, const EstadoCombate& despues, const TipoEstado* const cimas[2],
                   std::int32_t tamDeshacer, std::int32_t tamRehacer);

    // Sizes of the stacks as recorded.
    std::int32_t tamDeshacer() const noexcept { return tam_[0]; }
    std::int32_t tamRehacer() const noexcept { return tam_[1]; }
    // Snapshot at `posicion` (0 the bottom) of the undo (0) or redo (1) stack.
    std::optional<TipoEstado> leerPila(int pila, std::int32_t posicion);

    // The fight as recorded, with at most `enMemoria` of the newest snapshots
    // of each stack in memory (the rest through leerPila); nullopt when no
    // state can be read back.
    std::optional<Recuperacion> recuperar(std::size_t enMemoria = std::numeric_limits<std::size_t>::max());
    // Entries with id > `desde`, oldest first (the journal window).
    std::vector<EntradaDiario> leerDiario(std::int64_t desde = 0);
    std::int64_t ultimaEntrada() const noexcept { return ultimaEntrada_; }

    // SQLite's quick check of the whole file (slow on a long fight): true when it finds nothing wrong.
    bool intacta();

    bool terminado();
    void marcarTerminado();
    // Forces the write-ahead log to disk now (the clean end does).
    void sincronizar();

    const std::filesystem::path& archivo() const noexcept { return archivo_; }

private:
    AlmacenCombate() = default;
    bool ejecutar(const char* sql);
    sqlite3_stmt* preparar(const char* sql);
    bool registrarEnTransaccion(EntradaDiario& entrada, const EstadoCombate& despues, const TipoEstado* const cimas[2],
                                const std::int32_t nuevo[2]);
    // What recovery found out of place in the stacks: garbled rows, rows to
    // move down to close a gap (key, new key), and whether damage stopped the
    // reading after the last key read of each stack.
    struct Huecos {
        std::vector<std::int64_t> borrar;
        std::vector<std::pair<std::int64_t, std::int64_t>> mover;
        std::int64_t ultima[2] = {-1, -1};
        bool sinLeer = false;
    };
    bool cerrarHuecos(const Huecos& h);
    void recorrerDiario(std::int64_t desde, const std::function<void(EntradaDiario&&)>& cada);
    void hiloSincronizador();

    std::filesystem::path archivo_;
    sqlite3* db_ = nullptr;
    std::int32_t tam_[2] = {0, 0};
    std::int64_t ultimaEntrada_ = 0;

    // Statements reused by every record.
    sqlite3_stmt* insertarEntrada_ = nullptr;
    sqlite3_stmt* insertarPila_ = nullptr;
    sqlite3_stmt* cortarPila_ = nullptr;
    sqlite3_stmt* marcaPila_ = nullptr;
    sqlite3_stmt* marcarDeshechas_ = nullptr;
    sqlite3_stmt* primeraDeshecha_ = nullptr;
    sqlite3_stmt* desmarcar_ = nullptr;
    sqlite3_stmt* ponerActual_ = nullptr;
    sqlite3_stmt* leerPila_ = nullptr;

    std::thread hilo_;
    std::mutex mutex_;
    std::condition_variable aviso_;
    bool parar_ = false;
    std::atomic<bool> pendiente_{false};
};

}  // namespace quelvard
