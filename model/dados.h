#pragma once
// The d100 roll open at the high end, one rule for every roller of the core:
// the round's initiative and the simulator's attacks.
#include <cstdint>

namespace quelvard {

// 96-100 rolls again and adds, as often as it comes up, but for at most
// `maximoTiradas` dice: the bound only keeps the loop finite, and each roller
// keeps its own. `azar(n)` draws 0..n-1.
template <typename Azar>
std::int64_t d100Abierta(Azar&& azar, int maximoTiradas) {
    std::int64_t total = 0;
    for (int vez = 0; vez < maximoTiradas; ++vez) {
        const std::int64_t d = 1 + static_cast<std::int64_t>(azar(100));
        total += d;
        if (d < 96) break;
    }
    return total;
}

}  // namespace quelvard
