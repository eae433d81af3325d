#include "engine/deshacer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "model/enteros.h"

namespace quelvard {

CPila::~CPila() { vaciar(); }

void CPila::apilar(const TipoEstado& estado) {
    TipoNodoPila* nodo = nullptr;
    if (respaldo_ == nullptr) {
        nodo = new TipoNodoPila{estado, cima, nullptr};
    } else {
        nodo = new (std::nothrow) TipoNodoPila{estado, cima, nullptr};
        if (nodo == nullptr) {
            // Out of memory: the nodes held go too, so the ones in memory stay
            // the newest; the backing store has every position.
            soltarMemoria();
            tamanyo = sumar(tamanyo, 1);
            return;
        }
    }
    if (cima != nullptr) cima->anterior = nodo;
    cima = nodo;
    if (fondo == nullptr) fondo = nodo;
    ++nodos;
    tamanyo = sumar(tamanyo, 1);
    if (respaldo_ != nullptr)
        while (nodos > limite_) soltarFondo();
}

TipoEstado CPila::desapilar() {
    // Every caller asks estaVacia first; popping nothing is a programming error.
    if (tamanyo <= 0) std::abort();
    if (cima == nullptr) {
        // Below what memory holds: read it back. A snapshot the store cannot
        // give back is skipped for the next one down.
        while (tamanyo > 0) {
            tamanyo = restar(tamanyo, 1);
            if (respaldo_ == nullptr) break;
            if (auto e = respaldo_->leer(tamanyo)) return *e;
        }
        return TipoEstado{};
    }
    TipoNodoPila* nodo = cima;
    const TipoEstado estado = nodo->estado;
    cima = nodo->siguiente;
    if (cima != nullptr) cima->anterior = nullptr;
    else fondo = nullptr;
    delete nodo;
    --nodos;
    tamanyo = restar(tamanyo, 1);
    return estado;
}

std::optional<TipoEstado> CPila::sacar() {
    if (tamanyo <= 0) return std::nullopt;
    if (cima != nullptr) return desapilar();
    if (respaldo_ == nullptr) return std::nullopt;
    auto e = respaldo_->leer(tamanyo - 1);
    if (e) tamanyo = restar(tamanyo, 1);
    return e;
}

std::int32_t CPila::traerTodo() {
    if (respaldo_ == nullptr) return 0;
    for (std::int32_t posicion = tamanyo - nodos - 1; posicion >= 0; --posicion) {
        const auto e = respaldo_->leer(posicion);
        auto* nodo = e ? new (std::nothrow) TipoNodoPila{*e, nullptr, fondo} : nullptr;
        if (nodo == nullptr) {
            respaldo_ = nullptr;
            tamanyo = nodos;
            return posicion + 1;
        }
        if (fondo != nullptr) fondo->siguiente = nodo;
        else cima = nodo;
        fondo = nodo;
        ++nodos;
    }
    respaldo_ = nullptr;
    return 0;
}

void CPila::soltarFondo() noexcept {
    TipoNodoPila* nodo = fondo;
    if (nodo == nullptr) return;
    fondo = nodo->anterior;
    if (fondo != nullptr) fondo->siguiente = nullptr;
    else cima = nullptr;
    delete nodo;
    --nodos;
}

void CPila::soltarMemoria() noexcept {
    // Frees the nodes directly: copying each one out as desapilar does would only cost time.
    while (cima != nullptr) {
        TipoNodoPila* nodo = cima;
        cima = nodo->siguiente;
        delete nodo;
    }
    fondo = nullptr;
    nodos = 0;
}

void CPila::vaciar() noexcept {
    soltarMemoria();
    tamanyo = 0;
}

void CPila::restaurar(std::int32_t total, std::span<const TipoEstado> cimas) {
    vaciar();
    const auto enMemoria =
        static_cast<std::int32_t>(std::min<std::size_t>(cimas.size(), static_cast<std::size_t>(INT32_MAX)));
    tamanyo = total > enMemoria ? total - enMemoria : 0;
    for (const TipoEstado& e : cimas) apilar(e);
}

void CPila::setRespaldo(RespaldoPila* respaldo, std::int32_t enMemoria) noexcept {
    respaldo_ = respaldo;
    limite_ = enMemoria < 1 ? 1 : enMemoria;
    if (respaldo_ != nullptr)
        while (nodos > limite_) soltarFondo();
}

}  // namespace quelvard
