#pragma once
// Buffers for calling the provider's procedures directly, as the program does:
// they arrive full of a byte pattern, so any cell or entry a procedure forgets
// shows up as the pattern.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/importacion_tablas.h"
#include "model/tablas.h"

namespace quelvard::prueba {

constexpr unsigned char patron = 0xA5;

template <typename T>
std::unique_ptr<T> conPatron(unsigned char byte = patron) {
    auto p = std::make_unique_for_overwrite<T>();
    std::memset(static_cast<void*>(p.get()), byte, sizeof(T));
    return p;
}

inline bool esPatron(const void* puntero) {
    std::uintptr_t valor;
    std::memset(&valor, patron, sizeof valor);
    return reinterpret_cast<std::uintptr_t>(puntero) == valor;
}

// A critical table filled by one procedure; it frees the texts it was given.
template <typename Tabla>
class Criticos {
public:
    explicit Criticos(void (*procedimiento)(Tabla*)) : tabla_(conPatron<Tabla>()) { procedimiento(tabla_.get()); }
    ~Criticos() {
        for (auto& e : tabla_->entradas)
            if (!esPatron(e.texto)) std::free(e.texto);  // a forgotten entry fails its test, not the run
    }
    Criticos(const Criticos&) = delete;
    Criticos& operator=(const Criticos&) = delete;
    const Tabla& operator*() const { return *tabla_; }
    const Tabla* operator->() const { return tabla_.get(); }

private:
    std::unique_ptr<Tabla> tabla_;
};

struct ProcedimientoCritico {
    const char* nombre;
    ProcTablaCritico procedimiento;
    TipoCritico tipo;
};
inline const ProcedimientoCritico procedimientosCritico[] = {
    {"Corte", &setCriticosCorte, corte},
    {"Aplastamiento", &setCriticosAplastamiento, aplastamiento},
    {"Perforacion", &setCriticosPerforacion, perforacion},
};

}  // namespace quelvard::prueba
