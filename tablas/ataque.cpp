// Attack tables. Each weapon is a handful of numbers; one rule turns them into
// the 451 x 20 cells of its table.
//
// Hits. Against armour type a the first hit lands at the total
//     umbral(a) = umbral + desplazamiento(a)
// and from there the weapon deals 1 hit plus `golpesPorMil` / 1000 hits for
// every further point of total, less the share `perdidaPorMil` that armour
// type 20 takes off the growth (armour types in between take a proportional
// share). Armour types 1..4 are bare skin and robes, 5..8 soft leather, 9..12
// hardened leather, 13..16 mail and 17..20 plate; `desplazamiento` gives the
// threshold added at armour types 1, 5, 10, 15 and 20 and is interpolated in
// between. Thresholds never fall and growth never rises as armour gets
// heavier, so hits grow with the total and shrink with the armour.
//
// Criticals. Severity A begins `margenCritico` points of total above the hit
// threshold of the column, and every `pasoGravedad` points more bring the next
// severity, up to E. Heavier armour moves the criticals up with the hits.
//
// Kinds. A weapon deals its own kind of critical; `cambio` names a range of
// armour types where it deals another (the spikes of a morning star sink into
// soft armour, a war hammer's beak punches through mail and plate, a dagger
// seeks the gaps of mail).
#include <cstdint>
#include <iterator>

#include "tablas/reglas.h"

namespace quelvard::tablas {
namespace {

constexpr int anclas[5] = {1, 5, 10, 15, 20};

struct CambioTipo {
    int taDesde = 0;  // 0: the weapon has a single kind
    int taHasta = 0;
    TipoCritico tipo = sinCritico;
};

struct DatosArma {
    int umbral;             // total of the first hit against armour type 1
    int golpesPorMil;       // growth of hits per 1000 points of total, armour type 1
    int desplazamiento[5];  // threshold added at armour types 1, 5, 10, 15, 20
    int perdidaPorMil;      // share of the growth lost against armour type 20
    int margenCritico;      // total above the hit threshold where severity A begins
    int pasoGravedad;       // total between one severity and the next
    TipoCritico tipo;
    CambioTipo cambio;
};

// In the order of enum Arma. Read a row as: starts hitting at `umbral`, deals
// up to 1 + (300 - umbral) * golpesPorMil / 1000 hits on bare skin, and armour
// costs it `desplazamiento` points of total and `perdidaPorMil` of its growth.
// The two-handed sword and the battle axe hit hardest, the dagger least; the
// crossbows shrug armour off, the short bow and the staff feel it most.
constexpr DatosArma datosArmas[] = {
    // Arco Compuesto: a strong bow that keeps its bite against leather.
    {52, 110, {0, 7, 16, 27, 38}, 220, 48, 44, perforacion, {}},
    // Arco Corto: light arrows, stopped by any serious armour.
    {58, 95, {0, 10, 22, 36, 52}, 300, 50, 46, perforacion, {}},
    // Arco Largo: the heaviest arrows a bow can throw.
    {50, 120, {0, 8, 18, 30, 42}, 240, 46, 44, perforacion, {}},
    // Ballesta Ligera: modest hits, but armour hardly matters.
    {56, 105, {0, 4, 9, 15, 22}, 120, 48, 45, perforacion, {}},
    // Ballesta Pesada: the bolt that goes through plate.
    {60, 125, {0, 3, 7, 12, 16}, 80, 45, 44, perforacion, {}},
    // Bastón / Cayado: a defensive weapon; armour soaks most of it.
    {58, 90, {0, 10, 22, 36, 52}, 300, 55, 46, aplastamiento, {}},
    // Cimitarra: deadly on bare skin, poor against plate.
    {48, 125, {0, 10, 24, 40, 58}, 350, 45, 44, corte, {}},
    // Daga: the weakest; its point looks for the gaps in mail and plate.
    {62, 80, {0, 12, 26, 42, 60}, 350, 55, 44, corte, {13, 20, perforacion}},
    // Espada Ancha: the all-round sword.
    {50, 130, {0, 10, 22, 36, 52}, 300, 48, 44, corte, {}},
    // Espada Corta: quick, and thrusts at plate rather than cutting.
    {55, 105, {0, 10, 22, 36, 50}, 300, 50, 46, corte, {17, 20, perforacion}},
    // Espada a 2 manos: the hardest-hitting blade.
    {45, 150, {0, 8, 18, 30, 45}, 250, 45, 42, corte, {}},
    // Estrella de la mañana: crushes, and its spikes pierce soft armour.
    {50, 135, {0, 6, 14, 24, 34}, 180, 46, 43, aplastamiento, {1, 8, perforacion}},
    // Garrote: a plain club.
    {60, 95, {0, 8, 18, 30, 44}, 250, 55, 46, aplastamiento, {}},
    // Hacha de Mano: a light axe.
    {55, 115, {0, 8, 20, 32, 46}, 280, 50, 46, corte, {}},
    // Hacha de Batalla: as hard as the great sword; dents plate instead of cutting it.
    {48, 155, {0, 6, 15, 26, 38}, 200, 45, 42, corte, {17, 20, aplastamiento}},
    // Lanza: a spear thrust.
    {52, 115, {0, 8, 18, 28, 40}, 220, 48, 44, perforacion, {}},
    // Lanza de Caballería: needs a good total, then hits hard; its impact crushes plate.
    {60, 140, {0, 5, 12, 20, 30}, 150, 40, 40, perforacion, {17, 20, aplastamiento}},
    // Martillo de Guerra: blunt against most armour; its beak punches mail and plate.
    {52, 125, {0, 5, 12, 20, 28}, 150, 48, 44, aplastamiento, {13, 20, perforacion}},
    // Maza: the steady crushing weapon.
    {55, 115, {0, 6, 14, 24, 34}, 180, 50, 45, aplastamiento, {}},
};
static_assert(std::size(datosArmas) == static_cast<std::size_t>(Arma::maza) + 1);

// The rules above hold only if heavier armour never lowers a threshold.
constexpr bool datosCoherentes() {
    for (const DatosArma& d : datosArmas) {
        if (d.desplazamiento[0] != 0 || d.umbral < 40) return false;
        for (int i = 1; i < 5; ++i)
            if (d.desplazamiento[i] < d.desplazamiento[i - 1]) return false;
        if (d.perdidaPorMil < 0 || d.perdidaPorMil > 1000) return false;
        if (d.margenCritico <= 0 || d.pasoGravedad <= 0) return false;
        if (d.tipo == sinCritico) return false;
    }
    return true;
}
static_assert(datosCoherentes());

constexpr int desplazamiento(const DatosArma& d, int ta) {
    int i = 0;
    while (i < 3 && ta > anclas[i + 1]) ++i;
    const int tramo = anclas[i + 1] - anclas[i];
    return d.desplazamiento[i] + (d.desplazamiento[i + 1] - d.desplazamiento[i]) * (ta - anclas[i]) / tramo;
}

constexpr TipoCritico tipoCritico(const DatosArma& d, int ta) {
    if (d.cambio.taDesde != 0 && ta >= d.cambio.taDesde && ta <= d.cambio.taHasta) return d.cambio.tipo;
    return d.tipo;
}

TipoResultadoAtaque celda(const DatosArma& d, int total, int ta) {
    TipoResultadoAtaque c{};
    const int umbral = d.umbral + desplazamiento(d, ta);
    if (total < umbral) return c;
    const std::int64_t crecimiento =
        static_cast<std::int64_t>(d.golpesPorMil) * (1000 - d.perdidaPorMil * (ta - 1) / 19) / 1000;
    c.puntosVida = static_cast<std::int32_t>(1 + (total - umbral) * crecimiento / 1000);
    const int margen = total - umbral - d.margenCritico;
    if (margen >= 0) {
        const int gravedad = 1 + margen / d.pasoGravedad;
        c.gravedadCritico = static_cast<std::uint8_t>(gravedad > gravedades ? gravedades : gravedad);
        c.tipoCritico = tipoCritico(d, ta);
    }
    return c;
}

}  // namespace

void generarTablaAtaque(Arma arma, TipoTablaAtaque& tabla) noexcept {
    const DatosArma& d = datosArmas[static_cast<int>(arma)];
    for (int total = totalMinimo; total <= totalMaximo; ++total)
        for (int ta = 1; ta <= columnasAtaque; ++ta) tabla.celdas[indiceAtaque(total, ta)] = celda(d, total, ta);
}

}  // namespace quelvard::tablas
