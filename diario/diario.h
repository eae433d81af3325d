#pragma once
// The combat journal between the console and its store: what each command
// changed is found by comparing the state recorded after the previous command
// with the state now, and how the undo stacks moved by their sizes; so the
// window only names the command, what was typed and what it showed.
#include <cstdint>
#include <string>
#include <vector>

#include "diario/almacen.h"
#include "engine/consola.h"

namespace quelvard {

// The state recovery keeps of a console.
EstadoCombate estadoCombate(const EstadoConsola& c, std::int32_t seleccion);

class DiarioCombate {
public:
    explicit DiarioCombate(AlmacenCombate& almacen) : almacen_(almacen) {}

    // A fresh store: records the console as it is (its start-up snapshot
    // included) as the first entry.
    bool comenzar(const EstadoConsola& c, std::int32_t seleccion, std::int64_t momento);
    // A console just rebuilt from this store: the next entry compares with it.
    void continuar(const EstadoConsola& c, std::int32_t seleccion);

    // Fills in the round, the target's description, the changes and the id,
    // and records `e`. False when the store could not write it.
    bool anotar(const EstadoConsola& c, std::int32_t seleccion, EntradaDiario& e);

    AlmacenCombate& almacen() noexcept { return almacen_; }

private:
    AlmacenCombate& almacen_;
    EstadoCombate ultimo_{};
};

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

// Puts a recovered fight into `c`: group, round, attacker counts and both
// stacks (the snapshots below the ones recovered into memory are read back
// through the stacks' backing store). Returns the selection recorded with it.
std::int32_t restaurarConsola(const Recuperacion& r, EstadoConsola& c);

// ---- Journal texts (UTF-8) ----
EntradaDiario entradaAtaque(const OrdenAtaque& orden, const ResultadoAtaqueOrden& r);
EntradaDiario entradaCritico(const OrdenCritico& orden, const ResultadoCriticoOrden& r);
// `campo` is the prompt's selector ("PV", "BD", "hemorragia", ...).
EntradaDiario entradaAjuste(std::string_view campo, std::int32_t valor, int enemigo);
// "Deshacer" and "Rehacer": entries of their own kind, which the store reads
// to mark and unmark the entries they take back and bring again.
EntradaDiario entradaDeshacer();
EntradaDiario entradaRehacer();
// Any other command, named as its menu entry or button names it.
EntradaDiario entradaOrden(std::string orden, int enemigo, std::string tecleado = {}, std::string resultado = {});

// "HH:MM:SS" in local time of `momento` (milliseconds since 1970 UTC).
std::string horaLocal(std::int64_t momento);
// One entry on one line, as the journal window shows it.
std::string lineaEntrada(const EntradaDiario& e);
// The journal as a Markdown document (UTF-8), readable as plain text.
std::string diarioMarkdown(const std::vector<EntradaDiario>& entradas, std::int64_t momentoExportado);

}  // namespace quelvard
