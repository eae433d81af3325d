// Placeholder provider: every cell and entry empty. Replaced by the real tables.
#include <cstdlib>
#include <cstring>

#include "model/importacion_tablas.h"

#define EXPORTAR __attribute__((visibility("default")))

namespace {
void vaciar(quelvard::TipoTablaAtaque* t) { std::memset(static_cast<void*>(t), 0, sizeof(*t)); }
template <typename T>
void textos(T* t) {
    for (auto& e : t->entradas) {
        e = {};
        e.texto = static_cast<char*>(std::calloc(1, 1));
        e.muereEn = -1;
    }
}
}  // namespace

extern "C" {
#define DEFINIR(nombre) EXPORTAR void nombre(quelvard::TipoTablaAtaque* t) { vaciar(t); }
QUELVARD_PROCEDIMIENTOS_ATAQUE(DEFINIR)
#undef DEFINIR
EXPORTAR void setCriticosCorte(quelvard::TipoTablaCritico* t) { textos(t); }
EXPORTAR void setCriticosAplastamiento(quelvard::TipoTablaCritico* t) { textos(t); }
EXPORTAR void setCriticosPerforacion(quelvard::TipoTablaCritico* t) { textos(t); }
EXPORTAR void setCriticosGCriaturas(quelvard::TipoTablaCriticoGC* t) { textos(t); }
}
