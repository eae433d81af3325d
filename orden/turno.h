#pragma once
// Whose blow it is: which line of the round's order makes the attack the game
// master is about to play, the name it is played under, and the warning for
// enemies that fall to a blow but still strike theirs at the same instant.
// Texts are Windows-1252, as the rest of the order's.
#include "orden/orden.h"

namespace quelvard {

// The order's current line when the attack on `enemigoObjetivo` (a slot
// 1..8; 0 for an attack on a character) is its kind of attack: a character on
// an enemy, enemies on a character, and then only while one of that line's
// enemies is still in the fight. Otherwise (or with nobody left to act), null.
const LineaAsalto* lineaQueAtaca(const OrdenDelAsalto& o, const TipoGrupo& grupo, int enemigoObjetivo);

// Who strikes for line `l`: the character's name, or the enemy of the line
// that attacks ("Orco Nivel 2 (2)"); empty for enemies with none in the fight.
TextoW1252 nombreAtacante(const LineaAsalto& l, const TipoGrupo& grupo);

// What the journal and the status bar say of enemy `caido`, taken out by the
// blow of `quien` but striking its own at the same phase and initiative.
TextoW1252 avisoGolpesSimultaneos(const TipoGrupo& grupo, int caido, const TextoW1252& quien);

}  // namespace quelvard
