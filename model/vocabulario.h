#pragma once
// The game's words as the console shows them, in one place: weapons, critical
// kinds, severities and large-creature columns, and the states of an enemy,
// as Windows-1252 bytes that the windows, the table files and the journal
// convert (model/win1252.h). A value outside a list gives the empty text.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/texto.h"

namespace quelvard {

// ---- Weapons ----

// The name of weapon code 0..19 (records keep codes: armaPrinc, armaSec, armaActual).
VistaW1252 textoArma(int codigo) noexcept;
// Inverse of textoArma: the exact name (case and blanks count); others give 0.
int codigoArmaNombre(VistaW1252 nombre) noexcept;
// Weapon lists of the wizard and the template editor: 20 items, in their own order.
constexpr int numArmasLista = 20;
extern const std::array<VistaW1252, numArmasLista> listaArmas;
int codigoArma(int indiceLista) noexcept;    // other indices give 0
int indiceComboArma(int codigo) noexcept;    // codes outside 1..19 give 0

// ---- Criticals ----

// The four kinds of critical: corte, aplastamiento and perforación (the kinds
// an attack cell names, buttons "S", "K", "P") and the large creatures' table
// (button "GC", which only the critical command knows).
enum class ClaseCritico : int { Corte = 1, Aplastamiento = 2, Perforacion = 3, GrandesCriaturas = 4 };
// Severities A..E; against large creatures the same five buttons are the
// columns "Normal" .. "Exterm." in that order.
enum class Gravedad : int { A = 1, B = 2, C = 3, D = 4, E = 5 };
// A record's byte (a cell's tipoCritico, 1..3 there; 4 only from the
// critical command) or a table file's number as a kind or severity; nullopt
// for any other value.
std::optional<ClaseCritico> claseCritico(int codigo) noexcept;
std::optional<Gravedad> gravedadCritico(int codigo) noexcept;
constexpr int numero(ClaseCritico clase) noexcept { return static_cast<int>(clase); }
constexpr int numero(Gravedad gravedad) noexcept { return static_cast<int>(gravedad); }

// As the attack's result says them: " de corte", " de Aplastamiento",
// " de Perforación" (nothing for the large creatures'); " A" .. " E".
VistaW1252 textoTipoCritico(ClaseCritico clase) noexcept;
VistaW1252 textoGravedadCritico(Gravedad gravedad) noexcept;
// The letter of a kind ('S', 'K', 'P', the kind buttons' and the table files'
// letters; '\0' for the large creatures') and of a severity ('A'..'E').
char letraTipoCritico(ClaseCritico clase) noexcept;
char letraGravedad(Gravedad gravedad) noexcept;
// The kind by name: "corte", "aplastamiento", "perforación", "grandes criaturas".
VistaW1252 nombreTipoCritico(ClaseCritico clase) noexcept;
// The five columns of the large-creature table, which take the severity
// buttons' place: "Normal", "Mágica", "Mithril", "Sagrada", "Exterm.".
VistaW1252 textoColumnaGC(Gravedad columna) noexcept;

// ---- States of an enemy ----

// Its health on the players' view (the thresholds: engine/estado_visible.h).
enum class Salud { Ileso, Herido, Malherido, Grave, Moribundo, Muerto };
VistaW1252 textoSalud(Salud salud) noexcept;
// The boxes of "Estado del Oponente", as the attack names its modifiers;
// "Aturdido", "Caído" and "Derribado" are also conditions beside the health.
inline constexpr VistaW1252 palabraAturdido = "Aturdido";
inline constexpr VistaW1252 palabraSorprendido = "Sorprendido";
inline constexpr VistaW1252 palabraCaido = "Ca\xED" "do";
inline constexpr VistaW1252 palabraDerribado = "Derribado";
inline constexpr VistaW1252 palabraFlanco = "Flanco";
inline constexpr VistaW1252 palabraEspalda = "Espalda";
// The condition of an enemy that bleeds.
inline constexpr VistaW1252 palabraSangrando = "Sangrando";

}  // namespace quelvard
