#pragma once
// Arithmetic on values that may come from a file: any 32-bit value is possible,
// so sums are computed wide and stored back as the records store them, with
// two's-complement wrap-around, never as signed overflow.
#include <cstdint>

namespace quelvard {

constexpr std::int32_t envolver(std::int64_t valor) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(valor)));
}

constexpr std::int32_t sumar(std::int32_t a, std::int64_t b) noexcept {
    return envolver(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t restar(std::int32_t a, std::int64_t b) noexcept {
    return envolver(static_cast<std::int64_t>(a) - b);
}

constexpr std::int32_t limitar(std::int64_t valor, std::int32_t minimo, std::int32_t maximo) noexcept {
    return valor < minimo ? minimo : valor > maximo ? maximo : static_cast<std::int32_t>(valor);
}

}  // namespace quelvard
