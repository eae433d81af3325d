/*
 * Turns an initiative rule into a total: tirarIniciativa picks the dice, each die is drawn through
 * `entre`, and `entre` takes its numbers from `siguiente`. The generator's state moves on with
 * each draw, so repeating a series of rolls takes the same seed and the same order of calls. Rule
 * numbers outside the enum fall back to 1d10.
 */
#include "orden/tiradas.h"

#include "model/dados.h"

namespace quelvard {

ReglaIniciativa reglaIniciativa(std::int32_t numero) noexcept {
    return numero >= 0 && numero < numeroReglas ? static_cast<ReglaIniciativa>(numero) : ReglaIniciativa::D10;
}

std::string_view nombreRegla(ReglaIniciativa regla) noexcept {
    switch (regla) {
        case ReglaIniciativa::D10: return "1d10";
        case ReglaIniciativa::DosD10: return "2d10";
        case ReglaIniciativa::D100: return "d100";
        case ReglaIniciativa::D100Abierta: return "d100 abierta";
    }
    return "1d10";
}

std::uint64_t GeneradorTiradas::siguiente() noexcept {
    std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// With n = 10, UINT64_MAX leaves a remainder of 5, so the six highest draws are redrawn. For n of
// 0 or 1 nothing is drawn and the state stays put.
std::uint32_t GeneradorTiradas::entre(std::uint32_t n) noexcept {
    if (n <= 1) return 0;
    // Draws past the last whole multiple of n are thrown away, so every value
    // is equally likely.
    const std::uint64_t limite = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x = siguiente();
    while (x >= limite) x = siguiente();
    return static_cast<std::uint32_t>(x % n);
}

std::int32_t tirarIniciativa(ReglaIniciativa regla, GeneradorTiradas& generador) noexcept {
    switch (regla) {
        case ReglaIniciativa::D10: return generador.dado(10);
        case ReglaIniciativa::DosD10: return generador.dado(10) + generador.dado(10);
        case ReglaIniciativa::D100: return generador.dado(100);
        case ReglaIniciativa::D100Abierta:
            // At most 40 dice of 100: far inside 32 bits.
            return static_cast<std::int32_t>(
                d100Abierta([&](std::uint32_t n) { return generador.entre(n); }, maximoTiradasAbiertas));
    }
    return generador.dado(10);
}

}  // namespace quelvard
