#pragma once
// The roll the console assumes before an attack, as a distribution: a d100,
// open at the high end as `quelvard-tablas simular` plays it, open at both
// ends, or closed; and what it gives once the attack's sum is clamped to the
// table's rows. Exact in double precision: an open roll has no highest value,
// but every total beyond the table's last row reads that row, so its whole
// tail is summed into it (and likewise below the first row).
#include <array>
#include <cstdint>
#include <string_view>

#include "model/tablas_tipos.h"
#include "model/texto.h"

namespace quelvard::probabilidades {

enum class ReglaTirada {
    AbiertaArriba = 0,  // 96-100: roll again and add, as often as it comes up
    AbiertaAmbas = 1,   // also 01-05: roll again (open at the high end) and subtract
    Cerrada = 2,        // 1-100, nothing rolled again
};
constexpr int numReglasTirada = 3;
// 0..2 as its rule; any other number is the open-ended one.
ReglaTirada reglaDeNumero(int numero) noexcept;
// "d100 abierta arriba (96-100: otra vez y se suma)" and the others, Windows-1252.
VistaW1252 textoRegla(ReglaTirada regla) noexcept;
// As a list to choose from names it: "Abierta arriba", "Abierta arriba y abajo", "Cerrada".
VistaW1252 nombreCortoRegla(ReglaTirada regla) noexcept;
// The word a command line uses: "abierta", "ambas", "cerrada".
std::string_view palabraRegla(ReglaTirada regla) noexcept;

// The chance of each clamped total: index t - totalMinimo for t in -150..300.
using Reparto = std::array<double, filasAtaque>;

// The totals of roll + `desplazamiento` (the BO, the state and cover
// modifiers and minus the BD), clamped to -150..300 as "Atacar" clamps them.
// The chances add up to 1.
Reparto repartoTotales(ReglaTirada regla, std::int64_t desplazamiento);

// The chance that the roll itself (before any bonus) is exactly `valor`.
// For the tests and for anyone who wants to see the rule.
double probabilidadTirada(ReglaTirada regla, std::int64_t valor);

}  // namespace quelvard::probabilidades
