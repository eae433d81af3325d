#pragma once
// Undo and redo: snapshots of the whole group and the round counter.
#include <cstdint>

#include "model/enemigo.h"

namespace quelvard {

struct TipoEstado {
    TipoGrupo enemigos;
    std::int32_t asalto;
};

// Unbounded last-in-first-out stack of snapshots; owns its nodes.
class CPila {
public:
    CPila() = default;
    ~CPila();
    CPila(const CPila&) = delete;
    CPila& operator=(const CPila&) = delete;

    void apilar(const TipoEstado& estado);  // pushes a copy
    TipoEstado desapilar();                  // precondition: !estaVacia()
    bool estaVacia() const noexcept { return cima == nullptr; }
    std::int32_t getTamanyo() const noexcept { return tamanyo; }
    void vaciar() noexcept;

private:
    struct TipoNodoPila {
        TipoEstado estado;
        TipoNodoPila* siguiente;
    };
    TipoNodoPila* cima = nullptr;
    std::int32_t tamanyo = 0;
};

}  // namespace quelvard
