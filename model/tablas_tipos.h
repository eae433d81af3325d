#pragma once
// Layouts of the combat tables. They are also the buffers that the table
// provider library fills, so every size and offset is part of its interface.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace quelvard {

constexpr int totalMinimo = -150;
constexpr int totalMaximo = 300;
constexpr int filasAtaque = totalMaximo - totalMinimo + 1;  // 451
constexpr int columnasAtaque = 20;                          // armour types 1..20
constexpr int gravedades = 5;                               // A..E
constexpr int tiradasCritico = 100;
constexpr int columnasGC = 5;                               // Normal .. Exterm.
constexpr int tiradasGC = 251;

// Critical kinds of an attack cell.
enum TipoCritico : std::uint8_t { sinCritico = 0, corte = 1, aplastamiento = 2, perforacion = 3 };

struct TipoResultadoAtaque {
    std::int32_t puntosVida;
    std::uint8_t tipoCritico;      // 0 none, 1 corte, 2 aplastamiento, 3 perforación
    std::uint8_t gravedadCritico;  // 0 none, 1..5 = A..E
    std::uint8_t hueco[2];
};
static_assert(std::is_trivially_copyable_v<TipoResultadoAtaque>);
static_assert(sizeof(TipoResultadoAtaque) == 8);
static_assert(offsetof(TipoResultadoAtaque, puntosVida) == 0);
static_assert(offsetof(TipoResultadoAtaque, tipoCritico) == 4);
static_assert(offsetof(TipoResultadoAtaque, gravedadCritico) == 5);
static_assert(offsetof(TipoResultadoAtaque, hueco) == 6);

// Index of the cell of total t (-150..300) and armour type a (1..20).
constexpr int indiceAtaque(int total, int ta) noexcept {
    return (total - totalMinimo) * columnasAtaque + (ta - 1);
}
// Index of the entry of severity g (1..5) and roll r (1..100).
constexpr int indiceCritico(int gravedad, int tirada) noexcept {
    return (gravedad - 1) * tiradasCritico + (tirada - 1);
}
// Index of the large-creature entry of column c (1..5) and roll r (1..251).
constexpr int indiceCriticoGC(int columna, int tirada) noexcept {
    return (columna - 1) * tiradasGC + (tirada - 1);
}

struct TipoTablaAtaque {
    TipoResultadoAtaque celdas[filasAtaque * columnasAtaque];

    // Out-of-range totals and armour types are brought to the nearest row and
    // column, so no value of a record can read outside the table.
    const TipoResultadoAtaque& celda(std::int64_t total, std::int64_t ta) const noexcept {
        const int t = total < totalMinimo ? totalMinimo : total > totalMaximo ? totalMaximo : static_cast<int>(total);
        const int a = ta < 1 ? 1 : ta > columnasAtaque ? columnasAtaque : static_cast<int>(ta);
        return celdas[indiceAtaque(t, a)];
    }
};
static_assert(std::is_trivially_copyable_v<TipoTablaAtaque>);
static_assert(sizeof(TipoTablaAtaque) == 72160);

// One critical entry. `texto` is a NUL-terminated Windows-1252 string that the
// provider allocates with malloc; the stored tables release it with free.
struct TipoContenidoCritico {
    char* texto;
    std::int32_t puntosVida;
    std::int32_t asaltosAturdido;
    std::int32_t asaltosSinParar;
    std::int32_t asaltosDebeParar;
    std::int32_t hemorragia;
    std::int32_t modificador;
    std::int32_t muereEn;          // -1 none, 0 instant death, n > 0 dies in n rounds
    std::int32_t efectoAdicional;
};
static_assert(std::is_trivially_copyable_v<TipoContenidoCritico>);
static_assert(offsetof(TipoContenidoCritico, texto) == 0);
static_assert(offsetof(TipoContenidoCritico, puntosVida) == sizeof(char*));
static_assert(offsetof(TipoContenidoCritico, asaltosAturdido) == sizeof(char*) + 4);
static_assert(offsetof(TipoContenidoCritico, asaltosSinParar) == sizeof(char*) + 8);
static_assert(offsetof(TipoContenidoCritico, asaltosDebeParar) == sizeof(char*) + 12);
static_assert(offsetof(TipoContenidoCritico, hemorragia) == sizeof(char*) + 16);
static_assert(offsetof(TipoContenidoCritico, modificador) == sizeof(char*) + 20);
static_assert(offsetof(TipoContenidoCritico, muereEn) == sizeof(char*) + 24);
static_assert(offsetof(TipoContenidoCritico, efectoAdicional) == sizeof(char*) + 28);
static_assert(sizeof(TipoContenidoCritico) == sizeof(char*) + 32);

struct TipoTablaCritico {
    TipoContenidoCritico entradas[gravedades * tiradasCritico];
    const TipoContenidoCritico& entrada(int gravedad, int tirada) const noexcept {
        return entradas[indiceCritico(gravedad, tirada)];
    }
};
static_assert(sizeof(TipoTablaCritico) == 500 * sizeof(TipoContenidoCritico));

struct TipoTablaCriticoGC {
    TipoContenidoCritico entradas[columnasGC * tiradasGC];
    const TipoContenidoCritico& entrada(int columna, int tirada) const noexcept {
        return entradas[indiceCriticoGC(columna, tirada)];
    }
};
static_assert(sizeof(TipoTablaCriticoGC) == 1255 * sizeof(TipoContenidoCritico));

}  // namespace quelvard
