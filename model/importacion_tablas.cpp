/*
 * Gathers the linked provider procedures into one table of pointers, built on the first call and
 * shared afterwards.
 */
#include "model/importacion_tablas.h"

#include "model/tablas.h"

namespace quelvard {

const ProveedorTablas& proveedorReal() noexcept {
    // Initialisers are positional: the macro's order must match the members of ProveedorTablas,
    // because swapped attack procedures would still compile.
    static const ProveedorTablas proveedor = {
#define QUELVARD_REFERENCIA(nombre) &::nombre,
        QUELVARD_PROCEDIMIENTOS_ATAQUE(QUELVARD_REFERENCIA)
#undef QUELVARD_REFERENCIA
        &::setCriticosCorte, &::setCriticosAplastamiento, &::setCriticosPerforacion,
        &::setCriticosGCriaturas,
    };
    return proveedor;
}

}  // namespace quelvard
