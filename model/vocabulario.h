#pragma once
// The game's words as the console shows them, in one place: weapons, critical
// kinds, severities and large-creature columns, and the states of an enemy.
// Texts are Windows-1252 bytes; the windows, the table files and the journal
// convert them (model/win1252.h). Any code outside a table gives the empty text.
#include <array>
#include <string_view>

namespace quelvard {

// ---- Weapons ----

// The name of weapon code 0..19 (records keep codes: armaPrinc, armaSec, armaActual).
std::string_view textoArma(int codigo) noexcept;
// Inverse of textoArma: the exact name (case and blanks count); others give 0.
int codigoArmaNombre(std::string_view nombre) noexcept;
// Weapon lists of the wizard and the template editor: 20 items, in their own order.
constexpr int numArmasLista = 20;
extern const std::array<std::string_view, numArmasLista> listaArmas;
int codigoArma(int indiceLista) noexcept;    // other indices give 0
int indiceComboArma(int codigo) noexcept;    // codes outside 1..19 give 0

// ---- Criticals ----

// Kinds 1 corte, 2 aplastamiento, 3 perforación (an attack cell's), 4 large
// creatures (the critical command's); severities 1..5 = A..E.
// As the attack's result says them: " de corte", " de Aplastamiento",
// " de Perforación"; " A" .. " E".
std::string_view textoTipoCritico(int tipo) noexcept;
std::string_view textoGravedadCritico(int gravedad) noexcept;
// The letter of a kind (1..3: 'S', 'K', 'P', the kind buttons' and the table
// files' letters) and of a severity (1..5: 'A'..'E'); '\0' for another number.
char letraTipoCritico(int tipo) noexcept;
char letraGravedad(int gravedad) noexcept;
// The kind by name, 1..4: "corte", "aplastamiento", "perforación", "grandes criaturas".
std::string_view nombreTipoCritico(int tipo) noexcept;
// The five columns of the large-creature table, 1..5, which take the
// severity buttons' place: "Normal", "Mágica", "Mithril", "Sagrada", "Exterm.".
std::string_view textoColumnaGC(int columna) noexcept;

// ---- States of an enemy ----

// Its health on the players' view (the thresholds: engine/estado_visible.h).
enum class Salud { Ileso, Herido, Malherido, Grave, Moribundo, Muerto };
std::string_view textoSalud(Salud salud) noexcept;
// The boxes of "Estado del Oponente", as the attack names its modifiers;
// "Aturdido", "Caído" and "Derribado" are also conditions beside the health.
inline constexpr std::string_view palabraAturdido = "Aturdido";
inline constexpr std::string_view palabraSorprendido = "Sorprendido";
inline constexpr std::string_view palabraCaido = "Ca\xED" "do";
inline constexpr std::string_view palabraDerribado = "Derribado";
inline constexpr std::string_view palabraFlanco = "Flanco";
inline constexpr std::string_view palabraEspalda = "Espalda";
// The condition of an enemy that bleeds.
inline constexpr std::string_view palabraSangrando = "Sangrando";

}  // namespace quelvard
