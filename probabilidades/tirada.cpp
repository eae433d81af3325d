#include "probabilidades/tirada.h"

#include <vector>

namespace quelvard::probabilidades {

namespace {

// Beyond this value an open roll needs some 400 rolls of 96-100 in a row, a
// chance of less than 0.05^400: nothing a double can hold. Up to it the chances
// are worked out; above it they are 0 (and the roll is below it for certain).
constexpr std::int64_t techo = 40000;
constexpr double cara = 1.0 / 100;

// The roll open at the high end, Y: a d100 whose 96-100 rolls again and adds.
// Its chances, worked out up to the highest value asked for:
// P(Y = y) = 1/100 for y in 1..95, plus 1/100 of P(Y = y - d) for each d in 96..100.
class Abierta {
public:
    double p(std::int64_t y) {
        if (y < 1 || y > techo) return 0;
        hasta(y);
        return p_[static_cast<std::size_t>(y)];
    }
    // P(Y <= y).
    double F(std::int64_t y) {
        if (y < 1) return 0;
        if (y > techo) return 1;
        hasta(y);
        const double f = F_[static_cast<std::size_t>(y)];
        return f > 1 ? 1 : f;
    }

private:
    void hasta(std::int64_t y) {
        while (static_cast<std::int64_t>(p_.size()) <= y) {
            const auto n = static_cast<std::int64_t>(p_.size());
            double v = n <= 95 ? cara : 0;
            for (std::int64_t d = 96; d <= 100; ++d)
                if (n - d >= 1) v += cara * p_[static_cast<std::size_t>(n - d)];
            p_.push_back(v);
            F_.push_back(F_.back() + v);
        }
    }
    std::vector<double> p_{0.0};
    std::vector<double> F_{0.0};
};

// The roll X of a rule: its chance at x and its distribution function.
class Tirada {
public:
    explicit Tirada(ReglaTirada regla) : regla_(regla) {}

    double p(std::int64_t x) {
        switch (regla_) {
            case ReglaTirada::Cerrada: return x >= 1 && x <= 100 ? cara : 0;
            case ReglaTirada::AbiertaArriba: return y_.p(x);
            case ReglaTirada::AbiertaAmbas: {
                double v = x >= 6 && x <= 95 ? cara : 0;
                for (std::int64_t r = 96; r <= 100; ++r) v += cara * y_.p(x - r);
                for (std::int64_t r = 1; r <= 5; ++r) v += cara * y_.p(r - x);
                return v;
            }
        }
        return 0;
    }
    // P(X <= x).
    double F(std::int64_t x) {
        switch (regla_) {
            case ReglaTirada::Cerrada: return x < 0 ? 0 : x > 100 ? 1 : static_cast<double>(x) * cara;
            case ReglaTirada::AbiertaArriba: return y_.F(x);
            case ReglaTirada::AbiertaAmbas: {
                const std::int64_t directas = x < 6 ? 0 : x > 95 ? 90 : x - 5;
                double v = static_cast<double>(directas) * cara;
                for (std::int64_t r = 96; r <= 100; ++r) v += cara * y_.F(x - r);
                // r - Y <= x when Y >= r - x.
                for (std::int64_t r = 1; r <= 5; ++r) v += cara * (1 - y_.F(r - x - 1));
                return v > 1 ? 1 : v;
            }
        }
        return 0;
    }

private:
    ReglaTirada regla_;
    Abierta y_;
};

}  // namespace

ReglaTirada reglaDeNumero(int numero) noexcept {
    return numero == 1 ? ReglaTirada::AbiertaAmbas : numero == 2 ? ReglaTirada::Cerrada : ReglaTirada::AbiertaArriba;
}

VistaW1252 textoRegla(ReglaTirada regla) noexcept {
    switch (regla) {
        case ReglaTirada::AbiertaArriba: return "d100 abierta arriba (96-100: otra vez y se suma)";
        case ReglaTirada::AbiertaAmbas: return "d100 abierta arriba y abajo (01-05: otra vez y se resta)";
        case ReglaTirada::Cerrada: return "d100 cerrada (1-100)";
    }
    return {};
}

VistaW1252 nombreCortoRegla(ReglaTirada regla) noexcept {
    switch (regla) {
        case ReglaTirada::AbiertaArriba: return "Abierta arriba";
        case ReglaTirada::AbiertaAmbas: return "Abierta arriba y abajo";
        case ReglaTirada::Cerrada: return "Cerrada";
    }
    return {};
}

std::string_view palabraRegla(ReglaTirada regla) noexcept {
    switch (regla) {
        case ReglaTirada::AbiertaArriba: return "abierta";
        case ReglaTirada::AbiertaAmbas: return "ambas";
        case ReglaTirada::Cerrada: return "cerrada";
    }
    return {};
}

Reparto repartoTotales(ReglaTirada regla, std::int64_t desplazamiento) {
    Tirada x(regla);
    Reparto q{};
    // Every roll that lands at or below the first row reads it, and at or above the last row that one.
    q.front() = x.F(totalMinimo - desplazamiento);
    for (int t = totalMinimo + 1; t < totalMaximo; ++t) q[static_cast<std::size_t>(t - totalMinimo)] = x.p(t - desplazamiento);
    const double arriba = 1 - x.F(totalMaximo - 1 - desplazamiento);
    q.back() = arriba < 0 ? 0 : arriba;
    return q;
}

double probabilidadTirada(ReglaTirada regla, std::int64_t valor) {
    Tirada x(regla);
    return x.p(valor);
}

}  // namespace quelvard::probabilidades
