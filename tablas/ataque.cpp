// Attack tables. Each weapon is a handful of numbers; one rule turns them into
// the 451 x 20 cells of its table.
//
// The numbers are set for the totals of an ordinary fight: a d100 roll open at
// the high end plus an offensive bonus minus a defensive bonus puts most totals
// between 30 and 180, and only the open end goes beyond 151. Within that range
// most attacks on bare skin hit, about a third of them bring a critical and a
// good share of those are serious; plate turns about half the attacks and most
// of the criticals.
//
// Hits. Against armour type a the first hit lands at the total
//     umbral(a) = umbral + desplazamiento(a)
// and deals `golpesIniciales` hits; every further point of total adds
// `golpesPorMil` / 1000 hits, less the share `perdidaPorMil` that armour type
// 20 takes off the growth (armour types in between take a proportional share).
// Armour types 1..4 are bare skin and robes, 5..8 soft leather, 9..12
// hardened leather, 13..16 mail and 17..20 plate; `desplazamiento` gives the
// threshold added at armour types 1, 5, 10, 15 and 20 and is interpolated in
// between. Thresholds never fall and growth never rises as armour gets
// heavier, so hits grow with the total and shrink with the armour.
//
// Criticals. Severity A begins at the total `critico` against armour type 1;
// armour moves it up by `criticoPorCien` % of what it moves the first hit, so
// heavy armour turns criticals into plain hits rather than keeping them all
// for the rare high totals. Every `pasoGravedad` points more bring B, C and D;
// E needs `pasoE` points beyond D, so it stays the blow of a fine roll.
//
// Kinds. A weapon deals its own kind of critical; `cambio` names a range of
// armour types where it deals another (the spikes of a morning star sink into
// soft armour, a war hammer's beak punches through mail and plate, a dagger
// seeks the gaps of mail).
#include <cstdint>
#include <iterator>

#include "tablas/integradas.h"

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
    int golpesIniciales;    // hits of that first hit
    int golpesPorMil;       // growth of hits per 1000 points of total, armour type 1
    int desplazamiento[5];  // threshold added at armour types 1, 5, 10, 15, 20
    int perdidaPorMil;      // share of the growth lost against armour type 20
    int critico;            // total where severity A begins, armour type 1
    int criticoPorCien;     // how much of the threshold's displacement the criticals follow
    int pasoGravedad;       // total from A to B, from B to C and from C to D
    int pasoE;              // total from D to E
    TipoCritico tipo;
    CambioTipo cambio;
};

// In the order of enum Arma. Read a row as: starts hitting at `umbral` with
// `golpesIniciales` hits, deals up to golpesIniciales + (300 - umbral) *
// golpesPorMil / 1000 on bare skin, and armour costs it `desplazamiento`
// points of total and `perdidaPorMil` of its growth.
// The two-handed sword and the battle axe hit hardest, the dagger least; the
// crossbows shrug armour off, the short bow and the staff feel it most.
constexpr DatosArma datosArmas[] = {
    // Arco Compuesto: a strong bow that keeps its bite against leather.
    {76, 7, 170, {0, 6, 14, 24, 34}, 220, 122, 55, 9, 38, perforacion, {}},
    // Arco Corto: light arrows, stopped by any serious armour.
    {80, 6, 140, {0, 8, 17, 27, 38}, 300, 126, 50, 9, 42, perforacion, {}},
    // Arco Largo: the heaviest arrows a bow can throw.
    {75, 8, 180, {0, 7, 16, 26, 36}, 280, 121, 55, 9, 36, perforacion, {}},
    // Ballesta Ligera: modest hits, but armour hardly matters.
    {78, 6, 175, {0, 4, 10, 18, 27}, 120, 123, 75, 9, 38, perforacion, {}},
    // Ballesta Pesada: the bolt that goes through plate.
    {80, 8, 190, {0, 3, 8, 14, 22}, 80, 124, 80, 9, 36, perforacion, {}},
    // Bastón / Cayado: a defensive weapon; armour soaks most of it.
    {80, 6, 125, {0, 8, 17, 27, 38}, 300, 126, 50, 9, 42, aplastamiento, {}},
    // Cimitarra: deadly on bare skin, poor against plate.
    {74, 8, 190, {0, 8, 19, 31, 44}, 350, 120, 50, 9, 36, corte, {}},
    // Daga: the weakest; its point looks for the gaps in mail and plate.
    {81, 6, 115, {0, 8, 17, 27, 36}, 350, 126, 50, 9, 42, corte, {13, 20, perforacion}},
    // Espada Ancha: the all-round sword.
    {76, 8, 195, {0, 7, 16, 27, 38}, 300, 122, 52, 9, 36, corte, {}},
    // Espada Corta: quick, and thrusts at plate rather than cutting.
    {78, 6, 160, {0, 7, 16, 27, 38}, 300, 124, 52, 9, 38, corte, {17, 20, perforacion}},
    // Espada a 2 manos: the hardest-hitting blade.
    {72, 10, 210, {0, 6, 14, 24, 34}, 250, 119, 60, 8, 32, corte, {}},
    // Estrella de la mañana: crushes, and its spikes pierce soft armour.
    {76, 9, 190, {0, 5, 12, 20, 29}, 180, 122, 65, 9, 36, aplastamiento, {1, 8, perforacion}},
    // Garrote: a plain club.
    {80, 6, 140, {0, 7, 15, 26, 37}, 250, 126, 52, 9, 40, aplastamiento, {}},
    // Hacha de Mano: a light axe.
    {78, 7, 175, {0, 7, 16, 26, 37}, 280, 124, 52, 9, 38, corte, {}},
    // Hacha de Batalla: as hard as the great sword; dents plate instead of cutting it.
    {73, 10, 215, {0, 5, 13, 22, 32}, 200, 119, 65, 8, 32, corte, {17, 20, aplastamiento}},
    // Lanza: a spear thrust.
    {76, 7, 180, {0, 6, 14, 23, 33}, 220, 122, 55, 9, 36, perforacion, {}},
    // Lanza de Caballería: needs a good total, then hits hard; its impact crushes plate.
    {80, 9, 200, {0, 4, 10, 17, 26}, 150, 120, 75, 8, 32, perforacion, {17, 20, aplastamiento}},
    // Martillo de Guerra: blunt against most armour; its beak punches mail and plate.
    {77, 7, 190, {0, 4, 10, 17, 24}, 150, 123, 70, 9, 36, aplastamiento, {13, 20, perforacion}},
    // Maza: the steady crushing weapon.
    {78, 7, 180, {0, 5, 12, 20, 29}, 180, 124, 55, 9, 38, aplastamiento, {}},
};
static_assert(std::size(datosArmas) == static_cast<std::size_t>(Arma::maza) + 1);

// The rules above hold only if heavier armour never lowers a threshold, and
// criticals begin above the first hit even against plate.
constexpr bool datosCoherentes() {
    for (const DatosArma& d : datosArmas) {
        if (d.desplazamiento[0] != 0 || d.umbral < 45 || d.golpesIniciales < 1) return false;
        for (int i = 1; i < 5; ++i)
            if (d.desplazamiento[i] < d.desplazamiento[i - 1]) return false;
        if (d.perdidaPorMil < 0 || d.perdidaPorMil > 1000) return false;
        if (d.criticoPorCien < 0 || d.criticoPorCien > 100) return false;
        if ((d.critico - d.umbral) * 100 <= d.desplazamiento[4] * (100 - d.criticoPorCien)) return false;
        if (d.pasoGravedad <= 0 || d.pasoE <= 0) return false;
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
    const int desplazado = desplazamiento(d, ta);
    const int umbral = d.umbral + desplazado;
    if (total < umbral) return c;
    const std::int64_t crecimiento =
        static_cast<std::int64_t>(d.golpesPorMil) * (1000 - d.perdidaPorMil * (ta - 1) / 19) / 1000;
    c.puntosVida = static_cast<std::int32_t>(d.golpesIniciales + (total - umbral) * crecimiento / 1000);
    const int margen = total - (d.critico + desplazado * d.criticoPorCien / 100);
    if (margen >= 0) {
        const int hastaD = 1 + margen / d.pasoGravedad;
        const int gravedad = margen >= 3 * d.pasoGravedad + d.pasoE ? 5 : hastaD > 4 ? 4 : hastaD;
        c.gravedadCritico = static_cast<std::uint8_t>(gravedad);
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
