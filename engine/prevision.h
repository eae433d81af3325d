#pragma once
// What "Otro Asalto" is about to do, worked out by running the round end on a
// copy of the group, so the preview and the button cannot disagree.
#include <cstdint>
#include <string>
#include <vector>

#include "model/enemigo.h"
#include "model/texto.h"

namespace quelvard {

// The values of one record that the round end moves and the game master
// follows, before or after it.
struct ValoresAsalto {
    std::int32_t pv = 0;
    std::int32_t aturdido = 0;   // asaltosAturdido
    std::int32_t sinParar = 0;   // asaltosSinParar
    std::int32_t debeParar = 0;  // asaltosDebeParar
    std::int32_t muereEn = -1;
    bool muerto = false;         // shown dead on its panel

    bool operator==(const ValoresAsalto&) const = default;
};
ValoresAsalto valoresAsalto(const TipoEnemigo& e) noexcept;

struct PrevisionEnemigo {
    int ranura = 0;                // 1..8
    TextoW1252 descripcion;
    std::int32_t hemorragia = 0;   // hit points it loses (negative: gains)
    ValoresAsalto antes, despues;
};

struct PrevisionAsalto {
    std::int32_t asalto = 0;           // the round that ends
    std::int32_t asaltoSiguiente = 0;  // the round counter afterwards
    // Slots 1..8 holding an enemy that is not already shown dead and whose
    // values the round end changes, or keeps only because a critical started
    // the counter this round; in slot order.
    std::vector<PrevisionEnemigo> enemigos;
};

PrevisionAsalto preverFinDeAsalto(const TipoGrupo& grupo, const Asalto& asalto);

// The preview in words: a heading, then one line per enemy of the preview
// (or one line saying that nothing changes).
std::vector<TextoW1252> textoPrevision(const PrevisionAsalto& prevision);
// The same in a few words, for a status bar of one line: the round, how many
// enemies change and which die ("Al terminar el asalto 3 (empieza el 4):
// cambian 3 enemigos; muere el enemigo 2."); with `conPista`, where the
// whole text is read.
TextoW1252 resumenPrevision(const PrevisionAsalto& prevision, bool conPista);

}  // namespace quelvard
