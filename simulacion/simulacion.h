#pragma once
// How a table set plays: many attacks with every weapon against every armour
// group, and many fights against one sample enemy, all through the console's
// own commands (atacar, tirarCritico, otroAsalto), so the figures are what
// the game master would see at the table.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/dados.h"
#include "model/enemigo.h"
#include "model/tablas.h"

namespace quelvard::simulacion {

// Armour groups of the attack figures: 1-4, 5-8, 9-12, 13-16, 17-20.
constexpr int gruposArmadura = 5;
constexpr int armadurasPorGrupo = 4;

struct Opciones {
    std::uint64_t semilla = 1;
    std::int64_t ataques = 20000;  // per weapon and armour group
    std::int64_t combates = 2000;  // per weapon; 0 leaves the fights out
    std::int32_t bo = 75;          // attacker's bonus, added to every roll
    std::int32_t bd = 20;          // defender's BD, subtracted by the attack itself
    std::int32_t pv = 40;          // the sample enemy's hit points
    std::int32_t taDesde = 9;      // the sample enemy's armour type: each fight draws
    std::int32_t taHasta = 12;     // one from taDesde..taHasta (1..20)
    std::int32_t aturdidoFuera = 6;     // this many rounds of stun count as out of the fight
    std::int32_t asaltosMaximos = 100;  // a fight still going after these rounds is cut short
    std::vector<int> paginas;      // weapon pages 0..18 to play; empty: all of them
};

struct CifrasGrupo {
    std::int64_t ataques = 0;
    std::int64_t impactos = 0;  // attacks dealing at least one hit
    std::int64_t criticos = 0;  // attacks announcing a critical
    std::array<std::int64_t, 5> porGravedad{};  // criticals of severity A..E
    std::int64_t puntosVida = 0;                // hits dealt, all attacks together
};

// How a fight ended.
enum class Final { muere, sinPV, aturdido, sinAcabar };

// Whether the enemy is out of the fight, and how, as the fights count it
// after each command: dead or dying (a death countdown, or no longer alive),
// no hit points left, or stunned for `aturdidoFuera` rounds or more (the
// critical tables' "queda inconsciente"); nullopt while it fights on.
// Here, not in the library: the odds ask it a thousand times a command, and
// an optional handed back from another library costs more than the test.
inline std::optional<Final> fueraDeCombate(const TipoEnemigo& e, std::int32_t aturdidoFuera) noexcept {
    if (e.muereEn >= 0) return Final::muere;
    if (e.pv <= 0) return Final::sinPV;  // the redraw has already cleared `vivo`
    if (!activa(e.vivo)) return Final::muere;
    if (e.asaltosAturdido >= aturdidoFuera) return Final::aturdido;
    return std::nullopt;
}

// The sample enemy of the fights: `pv` hit points (all of them), BD `bd`
// (all of it for the next attack), no fixed BD, armour `ta`, alive, stunnable
// and bleeding, no large-creature criticals.
TipoEnemigo enemigoDePrueba(std::int32_t pv, std::int32_t bd, std::int32_t ta);

struct CifrasCombates {
    std::vector<std::int32_t> asaltos;  // rounds each fight lasted, sorted; cut fights count asaltosMaximos + 1
    std::array<std::int64_t, 4> finales{};  // by Final
    std::int32_t mediana = 0;           // nearest rank: the ceil(n/2)-th of the sorted rounds
    std::int32_t percentil90 = 0;       // the ceil(0.9 n)-th
};

struct CifrasArma {
    int pagina = 0;
    std::array<CifrasGrupo, gruposArmadura> grupos;
    CifrasCombates combates;
};

// Plays everything the options ask for, on a working copy of `tablas` (the
// commands change its active tables; the copy shares the texts and never
// frees them). Deterministic: the same tables, options and seed give the same
// figures.
std::vector<CifrasArma> simularTablas(const TablasCombate& tablas, const Opciones& opciones);

// The figures as a readable Spanish table, or as CSV (UTF-8 both).
void escribirTabla(std::ostream& out, const std::vector<CifrasArma>& cifras, const Opciones& opciones);
void escribirCsv(std::ostream& out, const std::vector<CifrasArma>& cifras, const Opciones& opciones);

// The caption of weapon page `pagina` (0..numPaginasArma-1) as the terminal
// and the spreadsheet show it, in UTF-8.
std::string tituloArma(int pagina);

// One d100 roll open at the high end: 96-100 rolls again and adds, as often as
// it comes up. `azar(n)` draws 0..n-1. Exposed for the tests.
template <typename Azar>
std::int64_t tiradaAbierta(Azar&& azar) {
    // Twenty 96+ in a row is 1 in 10^26.
    return d100Abierta(azar, 20);
}

}  // namespace quelvard::simulacion
