#include "engine/deshacer.h"

#include <cstdlib>

#include "model/enteros.h"

namespace quelvard {

CPila::~CPila() { vaciar(); }

void CPila::apilar(const TipoEstado& estado) {
    cima = new TipoNodoPila{estado, cima};
    tamanyo = sumar(tamanyo, 1);
}

TipoEstado CPila::desapilar() {
    // Every caller asks estaVacia first; popping nothing is a programming error.
    if (cima == nullptr) std::abort();
    TipoNodoPila* nodo = cima;
    const TipoEstado estado = nodo->estado;
    cima = nodo->siguiente;
    delete nodo;
    tamanyo = restar(tamanyo, 1);
    return estado;
}

void CPila::vaciar() noexcept {
    // Frees the nodes directly: the snapshots are discarded, so copying each
    // one out as desapilar does would only cost time.
    while (cima != nullptr) {
        TipoNodoPila* nodo = cima;
        cima = nodo->siguiente;
        delete nodo;
    }
    tamanyo = 0;
}

}  // namespace quelvard
