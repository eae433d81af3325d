#pragma once
// What the journal's words and its index share inside diario/: the slots as
// the journal follows them, replayed from the changes, and one row built from
// an entry and the slots before and after it.
#include <array>
#include <cstdint>
#include <string>

#include "diario/textos.h"
#include "model/enemigo.h"

namespace quelvard::detalle {

struct Ranura {
    std::string nombre{marcaVacio};
    std::int64_t pv = 0, muereEn = 0, aturdido = 0;
    bool vivo = false;
    // Standing as its panel shows it.
    bool enPie() const noexcept;
};
using Ranuras = std::array<Ranura, numEnemigos + 1>;

// The slots after `e`, from those before it.
void aplicar(Ranuras& r, const EntradaDiario& e);
// "Goblin (1)".
std::string nombreRanura(const std::string& nombre, int n);
// A group presented or closed, or a new store's first entry, which lists every enemy.
bool esGrupo(ClaseEntrada c) noexcept;
inline bool esGrupo(const EntradaDiario& e) noexcept { return esGrupo(e.clase); }
// The row of `e` (its date always in `dia`, never in `fecha`).
FilaDiario filaDe(const EntradaDiario& e, const Ranuras& antes, const Ranuras& despues);
// Whether the search `plegado` (already through plegar) is in the row: in its
// nine searched fields, one after another with a line break between them.
bool coincide(const FilaDiario& f, const std::string& plegado);

}  // namespace quelvard::detalle
