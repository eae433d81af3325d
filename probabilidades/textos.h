#pragma once
// The odds in the game master's words (Spanish, Windows-1252, as every text
// of the core): the panel shows these lines and the bar's parts, and the tool
// prints them.
#include <vector>

#include "model/texto.h"

#include "engine/consola.h"
#include "probabilidades/probabilidades.h"

namespace quelvard::probabilidades {

// A chance as a percentage with one decimal and a comma: "12,3 %"; "0 %" for
// none, "< 0,1 %" for a chance too small to show, "> 99,9 %" for one just
// short of certain, "100 %" for certain.
TextoW1252 porcentaje(double p);
// A number with one decimal and a comma: "12,3".
TextoW1252 decimal(double v);

// The chance of a critical of severity `g` (0..4, A..E) of any of the three
// kinds, and of one against large creatures of any column.
double criticosDeGravedad(const Probabilidades& r, int g);
double criticosGC(const Probabilidades& r);

// One part of the stacked bar, in the bar's order.
enum class Parte { sinEfecto, golpes, criticoA, criticoB, criticoC, criticoD, criticoE, grandesCriaturas };
constexpr int numPartes = 8;
struct Segmento {
    Parte parte;
    double probabilidad;
    TextoW1252 texto;   // "Sin efecto 12,3 %"
};

struct TextosProbabilidades {
    TextoW1252 ataque;                 // who is attacked, with what: "Orco (1), TA 6, Espada Ancha"
    TextoW1252 tirada;                 // the roll rule and the BO
    TextoW1252 modificadores;          // the state and cover, and the BD with where it came from
    std::vector<Segmento> barra;        // every part, in order (some may be 0)
    TextoW1252 barraEnTexto;           // the bar as one sentence, for screen readers
    std::vector<TextoW1252> figuras;   // the lines beside the bar
    TextoW1252 fuera;                  // the enemy out of the fight; empty against a player character
    std::vector<TextoW1252> bandas;    // "hasta 40: sin efecto", "41+: golpes (1-9 PV)", ...
};

// The texts of `r`, worked out for `p` on the console's state `c`.
TextosProbabilidades textos(const Probabilidades& r, const Planteamiento& p, const EstadoConsola& c);

// The result of a band, as its line says it: "sin efecto", "golpes (1-9 PV)",
// "crítico C de corte (12-15 PV)", "crítico contra grandes criaturas, Normal".
TextoW1252 textoBanda(const Banda& b);

}  // namespace quelvard::probabilidades
