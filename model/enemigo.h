#pragma once
// The enemy record, the open group and the round counter. The record's bytes
// are the group file's bytes: every offset below is part of the file format.
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "model/cadena.h"

namespace quelvard {

// Flags are whole bytes: a file may hold any value, and any non-zero byte is true.
using Bandera = std::uint8_t;
constexpr bool activa(Bandera b) noexcept { return b != 0; }
constexpr Bandera bandera(bool b) noexcept { return b ? 1 : 0; }

// Enemy slots shown on screen and walked by every per-enemy loop.
constexpr int numEnemigos = 8;
// Records in a group: slot 9 is hidden, slot 10 absorbs criticals rolled with no enemy selected.
constexpr int numRanuras = 10;
constexpr int ranuraCriticoSinEnemigo = 10;

// Marks a slot that holds no enemy (Windows-1252, 15 characters).
inline constexpr std::string_view marcaVacio = "No disponible o";

struct TipoEnemigo {
    std::int32_t pv;
    std::int32_t pvMax;
    std::int32_t bo;
    std::int32_t asaltosAturdido;
    std::int32_t asaltosSinParar;
    std::int32_t asaltosDebeParar;
    std::int32_t ta;
    std::int32_t hemorragia;
    std::int32_t modificadores;
    std::int32_t muereEn;          // -1 not dying, 0 dead, n > 0 dies in n rounds
    std::int32_t efectoAdicional;
    std::int32_t boPrinc;
    std::int32_t boSec;
    std::int32_t nivelHeridas;     // wound-penalty steps taken, 0..3
    std::int32_t bd;
    std::int32_t bdFija;
    std::int32_t bdAtaque;
    std::uint8_t armaPrinc;
    std::uint8_t armaSec;
    std::uint8_t armaActual;
    Bandera vivo;
    Bandera escudo;
    CadenaContada<30> descripcion;
    CadenaContada<250> ultimoCritico;
    Bandera aturdible;
    Bandera sufreHemorragias;
    Bandera criticosGC;
    std::uint8_t hueco[2];         // alignment gap of the file layout; ignored on reading
    std::int32_t efectoNuevo;      // 0 none, 1 stun, 2 no-parry, 3 must-parry, 4 stun and no-parry
};

static_assert(std::is_trivially_copyable_v<TipoEnemigo>);
static_assert(std::is_standard_layout_v<TipoEnemigo>);
static_assert(sizeof(TipoEnemigo) == 364);
static_assert(offsetof(TipoEnemigo, pv) == 0);
static_assert(offsetof(TipoEnemigo, pvMax) == 4);
static_assert(offsetof(TipoEnemigo, bo) == 8);
static_assert(offsetof(TipoEnemigo, asaltosAturdido) == 12);
static_assert(offsetof(TipoEnemigo, asaltosSinParar) == 16);
static_assert(offsetof(TipoEnemigo, asaltosDebeParar) == 20);
static_assert(offsetof(TipoEnemigo, ta) == 24);
static_assert(offsetof(TipoEnemigo, hemorragia) == 28);
static_assert(offsetof(TipoEnemigo, modificadores) == 32);
static_assert(offsetof(TipoEnemigo, muereEn) == 36);
static_assert(offsetof(TipoEnemigo, efectoAdicional) == 40);
static_assert(offsetof(TipoEnemigo, boPrinc) == 44);
static_assert(offsetof(TipoEnemigo, boSec) == 48);
static_assert(offsetof(TipoEnemigo, nivelHeridas) == 52);
static_assert(offsetof(TipoEnemigo, bd) == 56);
static_assert(offsetof(TipoEnemigo, bdFija) == 60);
static_assert(offsetof(TipoEnemigo, bdAtaque) == 64);
static_assert(offsetof(TipoEnemigo, armaPrinc) == 68);
static_assert(offsetof(TipoEnemigo, armaSec) == 69);
static_assert(offsetof(TipoEnemigo, armaActual) == 70);
static_assert(offsetof(TipoEnemigo, vivo) == 71);
static_assert(offsetof(TipoEnemigo, escudo) == 72);
static_assert(offsetof(TipoEnemigo, descripcion) == 73);
static_assert(offsetof(TipoEnemigo, ultimoCritico) == 104);
static_assert(offsetof(TipoEnemigo, aturdible) == 355);
static_assert(offsetof(TipoEnemigo, sufreHemorragias) == 356);
static_assert(offsetof(TipoEnemigo, criticosGC) == 357);
static_assert(offsetof(TipoEnemigo, hueco) == 358);
static_assert(offsetof(TipoEnemigo, efectoNuevo) == 360);

// Ten records reached by slot number 1..10; slot n starts at byte (n-1)*364.
struct TipoGrupo {
    TipoEnemigo ranuras[numRanuras];

    // n must lie in 1..10: callers pass slot numbers, never values from a
    // file. A wrong slot is a programming error and stops the program rather
    // than touching memory outside the group.
    TipoEnemigo& operator[](int n) noexcept {
        if (n < 1 || n > numRanuras) std::abort();
        return ranuras[n - 1];
    }
    const TipoEnemigo& operator[](int n) const noexcept {
        if (n < 1 || n > numRanuras) std::abort();
        return ranuras[n - 1];
    }
};

static_assert(std::is_trivially_copyable_v<TipoGrupo>);
static_assert(sizeof(TipoGrupo) == 3640);
static_assert(offsetof(TipoGrupo, ranuras) == 0);

// The current combat round: 0 until a group is presented, then 1, 2, ...
class Asalto {
public:
    std::int32_t getAsalto() const noexcept { return asaltoActual; }
    void siguienteAsalto() noexcept;  // no upper limit: wraps like a 32-bit counter
    void reiniciarAsalto() noexcept { asaltoActual = 1; }
    void setAsalto(std::int32_t valor) noexcept { asaltoActual = valor; }  // undo and redo

private:
    std::int32_t asaltoActual = 0;
};

// Shown dead on its panel, and so in every view of the fight: not alive, its
// death countdown at 0, or no hit points left (the panel's redraw clears
// `vivo` then). The journal, which rebuilds these values from its changes
// (any 64-bit number a damaged store may hold), asks with the three values.
constexpr bool mostradoMuerto(bool vivo, std::int64_t muereEn, std::int64_t pv) noexcept {
    return !vivo || muereEn == 0 || pv < 1;
}
constexpr bool mostradoMuerto(const TipoEnemigo& e) noexcept { return mostradoMuerto(activa(e.vivo), e.muereEn, e.pv); }

// Wound penalties of slot n (0 = no enemy, else 1..10): -10 on `modificadores`
// for each of the 75 %, 50 % and 25 % thresholds crossed, once each. Never
// divides by zero and never overflows, whatever the record holds.
void actualizarHeridas(TipoGrupo& grupo, int n) noexcept;

// The first slot on screen (1..8) that holds an enemy, not the empty-slot
// marker; 0 when none does.
int primerEnemigo(const TipoGrupo& grupo) noexcept;

// Placeholder records of the three writers of empty slots.
void marcarVacioInicio(TipoEnemigo& e) noexcept;    // start-up: marker and efectoNuevo only
void marcarVacioCierre(TipoEnemigo& e) noexcept;    // "Cerrar Grupo"
void marcarVacioAsistente(TipoEnemigo& e) noexcept; // the wizard's start

}  // namespace quelvard
