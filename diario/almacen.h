#pragma once
// The combat store: one SQLite database per running console with the combat
// journal and everything recovery needs to rebuild the fight after a crash:
// the state and the table after the last command and both undo stacks. The
// table's annex (EstadoMesa::anexo) is one row of `combate`, rewritten in a
// command's transaction only when it changed. Each
// record is one transaction, written or not at all; a second connection on
// its own thread syncs the write-ahead log and cuts it back whenever the
// console is still, so the window's thread seldom waits for the disk; only
// after a long run of commands without a pause does the recording thread cut
// the log back itself. Every failure, of a record or
// of that thread, comes back to the caller: none passes in silence.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "diario/base_datos.h"
#include "model/texto.h"
#include "diario/cambios.h"
#include "diario/estado_guardado.h"

namespace quelvard {

enum class ClaseEntrada : std::int32_t {
    Orden = 0,      // a command of the combat screen
    Deshacer = 1,
    Rehacer = 2,
    Inicio = 3,     // the console's start: no command
    Grupo = 4,      // a group presented or closed: the slots replaced whole
    Nota = 5,       // something done beside the fight (the BD option, the tables): no undo takes it back
    Reanudado = 6,  // a store started again from a whole console after the old one failed
};

// One line of the journal. Texts are UTF-8.
struct EntradaDiario {
    std::int64_t id = 0;            // given by the store, 1, 2, ... in order
    std::int64_t momento = 0;       // milliseconds since 1970-01-01 UTC
    std::int32_t asalto = 0;        // the round after the command
    std::int32_t enemigo = 0;       // target slot 1..8, 0 none or a player character
    TextoUtf8 enemigoTexto;         // the target's description, or what else was aimed at
    TextoUtf8 orden;                // the command as the menu or button names it
    TextoUtf8 tecleado;             // what was typed for it, if anything
    TextoUtf8 resultado;            // what the window showed, one or more lines
    TextoUtf8 cambios;              // free lines, one a line, shown with the changes (a note's detail)
    std::vector<CambioDiario> campos;  // what the command changed (the journal finds them)
    ClaseEntrada clase = ClaseEntrada::Orden;
    bool deshecha = false;          // taken back by an undo still in force
    bool sinGuardar = false;        // held in memory only: the store was failing when it was made
    // An undo's or a redo's: the ids of the entries it took back or brought
    // again (set when it is recorded; not kept, the marks say it).
    std::vector<std::int64_t> tomadas;
};

struct ErrorAlmacen {
    // perdido: the file is no longer the store's (removed, or another in its place); `detalle` says which.
    enum Tipo { ninguno, abrir, danada, versionNueva, escribir, leer, perdido } tipo = ninguno;
    int codigo = 0;        // SQLite's result code (0 when the failure is none of SQLite's)
    TextoUtf8 detalle;     // SQLite's message
    explicit operator bool() const noexcept { return tipo != ninguno; }
};
// Why the store could not do its work, as a Spanish phrase for the game
// master: "el disco está lleno (database or disk is full)".
TextoUtf8 motivoError(const ErrorAlmacen& error);
// A failure that may pass by itself: a full disk, a file another connection holds.
bool pasajero(const ErrorAlmacen& error) noexcept;

// A stack as the store holds it: its size and its newest snapshots.
struct PilaGuardada {
    std::int32_t tamanyo = 0;          // snapshots in the stack
    std::vector<TipoEstado> estados;   // the newest of them, bottom first (the top tamanyo - size .. tamanyo - 1)
    std::vector<std::int64_t> marcas;  // journal id each of those belongs to (same length)
};

struct Recuperacion {
    EstadoCombate estado;              // after the last command kept
    bool mesaLeida = true;             // false: the table could not be read and is the start-up one
    PilaGuardada deshacer, rehacer;
    std::int32_t perdidas = 0;         // snapshots below a damaged one, left out: the history stops there
    std::int64_t ultimoMomento = 0;    // of the last journal entry
    std::int64_t ordenes = 0;          // entries that are not the start (from the range of their ids)
    bool algoOcurrio = false;          // the state or a snapshot differs from a console just started
};

struct OpcionesAlmacen {
    bool sincronizarEnSegundoPlano = true;
    bool crear = true;                 // false: only a file that exists is opened
    const char* vfs = nullptr;         // a registered VFS (tests); nullptr: SQLite's default
};

// What a look at a file tells without changing it.
struct InfoAlmacen {
    int version = 0;          // the file's schema version; 0 a new, empty database
    bool terminado = false;   // marked ended
    ErrorAlmacen error;       // not a database, damaged, or not ours
};

class AlmacenCombate {
public:
    static constexpr int versionEsquema = 3;
    // A stack's snapshot is stored as its difference from a whole one at most
    // this many positions below it (estado_guardado.h): reading one back reads
    // at most two records, whatever the fight's length.
    static constexpr std::int32_t intervaloBase = 32;
    // Frames of write-ahead log past which the recording thread copies it into
    // the database and truncates it (about 2 MB with SQLite's 4 KB pages):
    // reached only by commands that come without a pause.
    static constexpr int framesLimite = 512;
    // Milliseconds without a command after which the background thread may
    // copy the log into the database: a game master's commands come further
    // apart, commands given without a pause leave it to the log's limit.
    static constexpr int pausaCopia = 40;

    // Opens or creates the database `archivo` (its folder must exist),
    // migrating an older one. A newer one, a file that is not a database, one
    // damaged beyond opening or holding anything but our tables gives nullptr
    // and the reason in `error`.
    static std::unique_ptr<AlmacenCombate> abrir(const std::filesystem::path& archivo, ErrorAlmacen& error,
                                                 const OpcionesAlmacen& opciones = {});
    // The version and the end mark of `archivo`, read without migrating or writing.
    static InfoAlmacen inspeccionar(const std::filesystem::path& archivo, const char* vfs = nullptr);
    // Marks an older fight ended without migrating it.
    static ErrorAlmacen terminarArchivo(const std::filesystem::path& archivo, const char* vfs = nullptr);

    ~AlmacenCombate();
    AlmacenCombate(const AlmacenCombate&) = delete;
    AlmacenCombate& operator=(const AlmacenCombate&) = delete;

    // Records `entrada` (its id is set here; an undo's or redo's result names
    // the entries it takes back or brings again) with the state and the table
    // after the command and the undo stacks' new sizes, in one transaction.
    // Each stack is cut to its new size; a stack that grew takes its `cimas`
    // entry (0 undo, 1 redo: the snapshot the command pushed) on top. An undo
    // marks the entries it takes back, a redo unmarks them. On failure the
    // store stays exactly as it was and the error says why.
    ErrorAlmacen registrar(EntradaDiario& entrada, const EstadoCombate& despues, const TipoEstado* const cimas[2],
                           std::int32_t tamDeshacer, std::int32_t tamRehacer);
    // An empty store takes a whole console at once: `entrada`, the state and
    // both stacks, which must be whole in memory. With `anterior` (a shadow,
    // see sombra) its journal comes first, ids and undo marks as they were,
    // and each snapshot keeps the mark the shadow gives its position.
    ErrorAlmacen registrarTodo(EntradaDiario& entrada, const EstadoCombate& despues, const CPila& deshacer,
                               const CPila& rehacer, AlmacenCombate* anterior = nullptr);
    // A store in memory that holds this one's journal and the marks of its
    // stacks (not their snapshots: the console's stacks are whole in memory
    // when it is needed), for the journal to go on with the same rules while
    // this store takes no writes: an undo there marks and names what it takes
    // back. `cortadas` snapshots at the bottom of each stack were lost when
    // the console took its stacks in: the positions above them move down.
    // nullptr, and the reason, when this store cannot be read.
    std::unique_ptr<AlmacenCombate> sombra(const std::int32_t cortadas[2], ErrorAlmacen& error);
    // The table changed without a command (a box ticked, a page shown).
    ErrorAlmacen guardarMesa(const EstadoMesa& mesa);

    // Sizes of the stacks as recorded.
    std::int32_t tamDeshacer() const noexcept { return tam_[0]; }
    std::int32_t tamRehacer() const noexcept { return tam_[1]; }
    // Snapshot at `posicion` (0 the bottom) of the undo (0) or redo (1) stack;
    // nullopt when it is missing, garbled or cannot be read.
    std::optional<TipoEstado> leerPila(int pila, std::int32_t posicion);

    // The fight as recorded, with at most `enMemoria` of the newest snapshots
    // of each stack in memory (the rest through leerPila). Only those are read
    // and checked, so recovery costs what it brings back, not the fight's
    // length; an older one that cannot be read is found when an undo reaches
    // it, and refused then. A damaged snapshot among those read cuts the
    // history there: the ones below it are removed from the store.
    // nullopt when no state can be read back, or the stacks cannot be read.
    std::optional<Recuperacion> recuperar(std::size_t enMemoria = std::numeric_limits<std::size_t>::max());
    // Entries with `desde` < id <= `hasta`, oldest first, with their changes.
    // `textos` false leaves out what the journal's index does not need (the
    // target's text, what was typed, the result, the free lines).
    std::vector<EntradaDiario> leerDiario(std::int64_t desde = 0,
                                          std::int64_t hasta = std::numeric_limits<std::int64_t>::max(),
                                          bool textos = true);
    std::int64_t ultimaEntrada() const noexcept { return ultimaEntrada_; }

    // SQLite's quick check of the whole file (slow on a long fight): true when it finds nothing wrong.
    bool intacta();
    bool terminado();
    ErrorAlmacen marcarTerminado();
    // Unfinished again (a fight kept as ended that is offered after all).
    ErrorAlmacen quitarTerminado();
    // Checkpoints now on the calling thread, down to an empty log: what the
    // clean end does, and how a failing store tells it works again.
    ErrorAlmacen sincronizar();
    // What the background thread could not do (none: nothing went wrong since
    // the last sincronizar that worked).
    ErrorAlmacen falloSegundoPlano() const;

    const std::filesystem::path& archivo() const noexcept { return archivo_; }
    // Whether the files this store writes are still those at its path: a
    // store whose file was removed or replaced goes on writing where no one
    // will ever read. The reason when they are not (an error of type perdido).
    ErrorAlmacen archivoPerdido();
    // The store's own connection, for tests that make it fail (a page limit).
    bd::Conexion& conexion() noexcept { return db_; }

private:
    AlmacenCombate() = default;
    void prepararSentencias();
    void registrarEn(EntradaDiario& e, const EstadoCombate& despues, const TipoEstado* const cimas[2],
                     const std::int32_t nuevo[2]);
    void insertarEntrada(EntradaDiario& e);
    void ponerActual(std::int64_t entrada, const EstadoCombate& despues);
    void insertarEnPila(int pila, std::int64_t posicion, std::int64_t marca, const TipoEstado& estado);
    // The snapshot of the record `blob` at `posicion` of `pila`, reading the
    // whole one it is against when it is a difference.
    std::optional<TipoEstado> decodificar(int pila, std::int64_t posicion, std::span<const std::uint8_t> blob);
    std::optional<std::vector<std::uint8_t>> blobPila(int pila, std::int64_t posicion);
    void olvidarDesde(int pila, std::int64_t posicion) noexcept;
    std::vector<EntradaDiario> tomadas(bd::Sentencia& consulta, std::int64_t valor);
    void hiloSincronizador();
    void acotarLog();
    void anotarFallo(ErrorAlmacen error);
    static int alEscribirLog(void* almacen, struct sqlite3* db, const char* base, int frames);

    std::filesystem::path archivo_;
    std::string vfs_;
    bd::Conexion db_;
    std::int32_t tam_[2] = {0, 0};
    std::int64_t ultimaEntrada_ = 0;
    // The files as opened (device and inode; 0: not known yet).
    std::uint64_t archivoId_[2] = {0, 0}, logId_[2] = {0, 0};

    // A whole snapshot of a stack and its position (-1: none).
    struct Base {
        std::int64_t posicion = -1;
        TipoEstado estado{};
    };
    Base base_[2];   // what each stack's next differences are written against
    Base leida_[2];  // the whole snapshot last read back from each stack (an undo walks down one block)
    std::vector<std::uint8_t> registro_;  // every record is coded here

    // Statements reused by every record.
    bd::Sentencia insertarEntrada_, insertarCambio_, insertarPila_, cortarPila_, marcaPila_, tomarDeshechas_,
        tomarRehechas_, marcarDeshecha_, primeraDeshecha_, desmarcar_, ponerActual_, leerPila_, ponerMesa_, ponerAnexo_,
        leerAnexo_;
    // The table's annex as last committed (combate 'anexo'), written again only when it changes.
    std::vector<std::uint8_t> anexo_;
    void ponerAnexo(const std::vector<std::uint8_t>& anexo);

    std::thread hilo_;
    mutable std::mutex mutex_;
    std::condition_variable aviso_;
    bool parar_ = false;
    ErrorAlmacen fallo_;                       // guarded by mutex_
    std::atomic<bool> pendiente_{false};       // commits not yet checkpointed
    std::atomic<bool> grande_{false};          // the log has grown past framesLimite
    std::atomic<std::int64_t> ultimaAnotacion_{0};  // steady clock, milliseconds
};

}  // namespace quelvard
