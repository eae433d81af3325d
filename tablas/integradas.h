#pragma once
// Inside of the table provider: the rules that generate every table. Nothing
// here is exported from libtablas.so; only the 23 procedures of proveedor.cpp are.
#include "model/tablas_tipos.h"

namespace quelvard::tablas {

// The weapons, in the order of their procedures.
enum class Arma {
    arcoCompuesto, arcoCorto, arcoLargo, ballestaLigera, ballestaPesada, cayado, cimitarra, daga,
    espadaAncha, espadaCorta, espadon, estrellaManyana, garrote, hacha, hachaBatalla, lanzaCorta,
    lanzaCaballeria, martilloGuerra, maza,
};

// Writes every cell of the weapon's attack table, the unused gap bytes as zero.
void generarTablaAtaque(Arma arma, TipoTablaAtaque& tabla) noexcept;

// Write every entry of a critical table. Each text is a fresh malloc'd
// Windows-1252 string that passes into the caller's keeping (null only if
// malloc fails). Entries already in the buffer are overwritten, not freed.
void generarCriticos(TipoCritico tipo, TipoTablaCritico& tabla) noexcept;
void generarCriticosGC(TipoTablaCriticoGC& tabla) noexcept;

}  // namespace quelvard::tablas
