#pragma once
// The combat journal between the console and its store: what each command
// changed is found by comparing the state recorded after the previous command
// with the state now, and how the undo stacks moved by their sizes; so the
// window only names the command, what was typed and what it showed.
//
// A write that fails stops the recording at that command: from then on the
// console's undo stacks are whole in memory and no longer read anything back
// from the store, and the records the store missed wait in memory, in order.
// Meanwhile the journal goes on in a copy in memory, with the same rules.
// reintentar() writes them when the store takes writes again; a store that
// cannot go on is replaced by a new one that starts from the console as it
// is, stacks and all, and with the whole journal. Recovery from the store therefore never shows a state
// the fight did not have: the store always holds a whole prefix of the fight.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diario/almacen.h"
#include "model/texto.h"
#include "engine/consola.h"

namespace quelvard {

// The state recovery keeps of a console and its table.
EstadoCombate estadoCombate(const EstadoConsola& c, const EstadoMesa& mesa);
// The state of a console just started (nothing happened yet).
TipoEstado estadoInicialConsola();

// One undo stack's snapshots as the store keeps them (0 undo, 1 redo).
class RespaldoAlmacen : public RespaldoPila {
public:
    RespaldoAlmacen(AlmacenCombate* almacen, int pila) : almacen_(almacen), pila_(pila) {}
    void setAlmacen(AlmacenCombate* almacen) noexcept { almacen_ = almacen; }
    std::optional<TipoEstado> leer(std::int32_t posicion) override {
        return almacen_ != nullptr ? almacen_->leerPila(pila_, posicion) : std::nullopt;
    }

private:
    AlmacenCombate* almacen_;
    int pila_;
};

// Where a journal gets a new store when its own cannot go on (the folder of
// stores, which names, locks and retires them).
class ProveedorAlmacen {
public:
    virtual std::unique_ptr<AlmacenCombate> almacenNuevo(ErrorAlmacen& error) = 0;
    // A new store that could not take the console: it goes, file and all.
    virtual void descartar(std::unique_ptr<AlmacenCombate> nuevo) = 0;
    // The old store, now replaced: kept as an ended fight.
    virtual void retirar(std::unique_ptr<AlmacenCombate> viejo) = 0;
    // Whether the store in use is still this console's alone (its lock held):
    // the reason, as an error of type perdido, when it is not.
    virtual ErrorAlmacen almacenPerdido() { return {}; }

protected:
    ~ProveedorAlmacen() = default;
};

class DiarioCombate {
public:
    // What a record, a retry or a check means for the game master.
    enum class Aviso { ninguno, dejaDeGuardar, vuelveAGuardar };

    explicit DiarioCombate(std::unique_ptr<AlmacenCombate> almacen, ProveedorAlmacen* proveedor = nullptr);
    ~DiarioCombate();
    DiarioCombate(const DiarioCombate&) = delete;
    DiarioCombate& operator=(const DiarioCombate&) = delete;

    // A fresh store: records the console as it is (its start-up snapshot
    // included) as the first entry.
    Aviso comenzar(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento);
    // A console just rebuilt from this store: the next entry compares with it.
    void continuar(const EstadoConsola& c, const EstadoMesa& mesa);
    // From now on `c`'s stacks keep only their newest `enMemoria` snapshots in
    // memory and read older ones back from the store (while it works).
    void vincular(EstadoConsola& c, std::int32_t enMemoria);
    // The stacks of the linked console no longer read from this journal's store.
    void desvincular();

    // Fills in the round, the target's description, the changes and the id,
    // and records `e` (or holds it, while the store fails).
    Aviso anotar(EstadoConsola& c, const EstadoMesa& mesa, EntradaDiario& e);
    // The table changed without a command.
    Aviso guardarMesa(EstadoConsola& c, const EstadoMesa& mesa);
    // Whether the store's background work failed since, or its file was
    // removed or replaced, or its lock lost (a check for a timer). A store so
    // lost is never written again: the next try starts a new one.
    Aviso revisar(EstadoConsola& c);
    // While the store fails: writes what it missed when it takes writes
    // again, or starts a new store from `c` when the old one cannot go on.
    Aviso reintentar(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento);

    bool guardando() const noexcept { return guardando_; }
    // Why the recording stopped, in Spanish ("el disco está lleno (...)").
    const TextoUtf8& motivo() const noexcept { return motivo_; }
    // Snapshots of the history that were lost when it stopped (unreadable).
    std::int32_t historialPerdido() const noexcept { return perdidas_; }
    // Records held in memory, waiting for the store.
    std::size_t pendientes() const noexcept { return pendientes_.size(); }
    // The journal: what the store holds, then what waits in memory.
    std::vector<EntradaDiario> entradas();
    // Its entries with `desde` < id <= `hasta` (what waits without an id
    // comes only with the last ones); `textos` as AlmacenCombate::leerDiario.
    std::vector<EntradaDiario> entradas(std::int64_t desde, std::int64_t hasta, bool textos = true);
    // The clean end: the fight is marked ended and written to the disk.
    ErrorAlmacen terminar();

    AlmacenCombate* almacen() noexcept { return almacen_.get(); }

private:
    struct Pendiente {
        EntradaDiario entrada;
        EstadoCombate despues;
        std::optional<TipoEstado> cimas[2];
        std::int32_t tam[2];
        std::int64_t idSombra;  // its id in the shadow (0 without one)
    };
    void dejarDeGuardar(EstadoConsola& c, const ErrorAlmacen& error);
    ErrorAlmacen ponerseAlDia(const EstadoMesa& mesa);
    Aviso empezarOtro(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento);
    void enlazar();

    std::unique_ptr<AlmacenCombate> almacen_;
    ProveedorAlmacen* proveedor_;
    RespaldoAlmacen respaldos_[2];
    EstadoConsola* vinculada_ = nullptr;
    std::int32_t enMemoria_ = 0;
    EstadoCombate ultimo_{};
    bool guardando_ = true;
    TextoUtf8 motivo_;
    std::int32_t perdidas_ = 0;
    bool perdido_ = false;  // the store's file is not where it was: it takes no more records
    std::vector<Pendiente> pendientes_;
    // While the store fails, the journal goes on here, in memory, so that an
    // undo marks and names what it takes back, the summary counts only what
    // stands, and a new store can start with the whole journal. Without one
    // (the store could not be read) the entries only wait in pendientes_.
    std::unique_ptr<AlmacenCombate> sombra_;
};

// Puts a recovered fight into `c`: group, round, attacker counts and both
// stacks (the snapshots below the ones recovered into memory are read back
// through the stacks' backing store). The table is the window's to apply.
void restaurarConsola(const Recuperacion& r, EstadoConsola& c);

// ---- Journal entries (UTF-8) ----
// Any command, named as its menu entry or button names it.
EntradaDiario entradaOrden(TextoUtf8 orden, int enemigo, TextoUtf8 tecleado = {}, TextoUtf8 resultado = {});
// Something done beside the fight, which no undo takes back (a reload of the
// tables, the BD option): a title and free lines of what it changed.
EntradaDiario entradaNota(TextoUtf8 titulo, std::vector<TextoUtf8> lineas = {});
EntradaDiario entradaAtaque(const OrdenAtaque& orden, const ResultadoAtaqueOrden& r);
EntradaDiario entradaCritico(const OrdenCritico& orden, const ResultadoCriticoOrden& r);
// `campo` is the prompt's selector ("PV", "BD", "hemorragia", ...).
EntradaDiario entradaAjuste(std::string_view campo, std::int32_t valor, int enemigo);
// A group put into the slots ("Abrir Grupo" with its file, "Generar Grupo"),
// or "Cerrar Grupo": one line that names the group and its enemies.
EntradaDiario entradaGrupo(TextoUtf8 orden, std::string_view archivo, const TipoGrupo& grupo);
// "Deshacer" and "Rehacer": entries of their own kind, which the store reads
// to mark and unmark the entries they take back and bring again.
EntradaDiario entradaDeshacer();
EntradaDiario entradaRehacer();

}  // namespace quelvard
