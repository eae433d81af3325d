/*
 * Matches the order's current line with the kind of attack about to be made, and words its
 * attacker's name and the notice of a simultaneous blow.
 */
#include "orden/turno.h"

namespace quelvard {

const LineaAsalto* lineaQueAtaca(const OrdenDelAsalto& o, const TipoGrupo& grupo, int enemigoObjetivo) {
    const LineaAsalto* l = lineaActual(o);
    if (l == nullptr) return nullptr;
    // A character strikes an enemy; enemies strike a character.
    if ((l->clase == ClaseLinea::Jugador) != (enemigoObjetivo != 0)) return nullptr;
    if (l->clase == ClaseLinea::Enemigos && atacanteDeLinea(*l, grupo) == 0) return nullptr;
    return l;
}

TextoW1252 nombreAtacante(const LineaAsalto& l, const TipoGrupo& grupo) {
    if (l.clase == ClaseLinea::Jugador) return l.nombre;
    return nombreEnemigo(grupo, atacanteDeLinea(l, grupo));
}

TextoW1252 avisoGolpesSimultaneos(const TipoGrupo& grupo, int caido, const TextoW1252& quien) {
    // The n after each hex escape ends it; a letter from a to f there would be read as part of the
    // escape.
    return "Golpes simult\xE1neos: " + nombreEnemigo(grupo, caido) +
           " cae, pero a\xFAn golpea en este asalto (misma fase e iniciativa que " + quien + "): cuentan los dos golpes.";
}

}  // namespace quelvard
