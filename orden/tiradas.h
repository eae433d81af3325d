#pragma once
// Initiative rolls the console makes for the table: the rule the game master
// chose and a generator of its own, seeded, so a test (or a fuzz run) plays
// the same rolls again.
#include <cstdint>
#include <string_view>

namespace quelvard {

enum class ReglaIniciativa : std::int32_t {
    D10 = 0,          // 1d10: 1..10
    DosD10 = 1,       // 2d10: 2..20
    D100 = 2,         // d100: 1..100
    D100Abierta = 3,  // d100 open at the high end: 96..100 rolls again and adds, as often as it comes up
};
inline constexpr int numeroReglas = 4;
// The rule of a stored number; any other number is 1d10.
ReglaIniciativa reglaIniciativa(std::int32_t numero) noexcept;
// "1d10", "2d10", "d100", "d100 abierta" (Windows-1252: plain ASCII).
std::string_view nombreRegla(ReglaIniciativa regla) noexcept;

// splitmix64: small, fast, the same numbers on every compiler and library
// (the standard distributions are not), which a seeded test needs.
class GeneradorTiradas {
public:
    explicit GeneradorTiradas(std::uint64_t semilla) noexcept : estado_(semilla) {}
    std::uint64_t siguiente() noexcept;
    // Uniform on 0..n-1 without bias (n >= 1).
    std::uint32_t entre(std::uint32_t n) noexcept;
    // One die of `caras` faces: 1..caras.
    std::int32_t dado(std::uint32_t caras) noexcept { return static_cast<std::int32_t>(entre(caras)) + 1; }

private:
    std::uint64_t estado_;
};

// An open roll stops adding after this many rolls of 96..100 in a row (a
// chance of 20^-40): the total stays far inside 32 bits.
inline constexpr int maximoTiradasAbiertas = 40;

// The dice of `regla`, before any bonus.
std::int32_t tirarIniciativa(ReglaIniciativa regla, GeneradorTiradas& generador) noexcept;

}  // namespace quelvard
