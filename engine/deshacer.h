#pragma once
// Undo and redo: snapshots of the whole group and the round counter.
#include <cstdint>
#include <optional>
#include <span>

#include "model/enemigo.h"

namespace quelvard {

struct TipoEstado {
    TipoGrupo enemigos;
    std::int32_t asalto;
};

// Where a stack can read back the snapshots it no longer keeps in memory
// (the combat store, which records every snapshot after each command).
class RespaldoPila {
public:
    // Snapshot at `posicion`, 0 being the bottom; nullopt when it cannot be read.
    virtual std::optional<TipoEstado> leer(std::int32_t posicion) = 0;

protected:
    ~RespaldoPila() = default;
};

// Last-in-first-out stack of snapshots; owns its nodes. Unbounded in memory,
// unless given a backing store: then only the newest snapshots stay in
// memory and older ones are read back from it when they are popped.
class CPila {
public:
    CPila() = default;
    ~CPila();
    CPila(const CPila&) = delete;
    CPila& operator=(const CPila&) = delete;

    void apilar(const TipoEstado& estado);  // pushes a copy
    TipoEstado desapilar();                  // precondition: !estaVacia()
    // Pops the newest snapshot; nullopt, and the stack left as it was, when
    // it lies below what memory holds and the backing store cannot give it
    // back (undo then refuses instead of restoring something else).
    std::optional<TipoEstado> sacar();
    bool estaVacia() const noexcept { return tamanyo == 0; }
    // The newest snapshot when memory holds it, else nullptr.
    const TipoEstado* verCima() const noexcept { return cima != nullptr ? &cima->estado : nullptr; }
    std::int32_t getTamanyo() const noexcept { return tamanyo; }
    void vaciar() noexcept;
    // The stack of a recovered fight: `total` snapshots, of which the newest
    // `cimas` (bottom first) come into memory; the ones below them must be in
    // the backing store at their positions.
    void restaurar(std::int32_t total, std::span<const TipoEstado> cimas);

    // With `respaldo` (not owned; nullptr: none) at most `enMemoria` (1 or
    // more) snapshots stay in memory. Every snapshot below them must be in the
    // backing store at its position. A push that finds no memory then keeps
    // nothing in memory instead of failing: the store has it after the command.
    void setRespaldo(RespaldoPila* respaldo, std::int32_t enMemoria) noexcept;
    std::int32_t enMemoria() const noexcept { return nodos; }
    // Reads every snapshot below memory back from the backing store and lets
    // go of it: from now on the whole stack is in memory. A snapshot that
    // cannot be read, or finds no memory, ends the history there: it and the
    // ones below it are dropped. Returns how many were dropped.
    std::int32_t traerTodo();
    // Visits the snapshots memory holds, bottom first.
    template <typename Visitar>
    void recorrer(Visitar&& visitar) const {
        for (const TipoNodoPila* n = fondo; n != nullptr; n = n->anterior) visitar(n->estado);
    }

private:
    struct TipoNodoPila {
        TipoEstado estado;
        TipoNodoPila* siguiente;  // the node below
        TipoNodoPila* anterior;   // the node above
    };
    void soltarFondo() noexcept;
    void soltarMemoria() noexcept;

    TipoNodoPila* cima = nullptr;
    TipoNodoPila* fondo = nullptr;  // the oldest node held in memory
    std::int32_t tamanyo = 0;
    std::int32_t nodos = 0;         // nodes in memory: the top `nodos` positions
    RespaldoPila* respaldo_ = nullptr;
    std::int32_t limite_ = 0;
};

}  // namespace quelvard
