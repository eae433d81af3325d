#pragma once
// What a command changed, field by field, found by comparing the state
// before and after it, and the words the journal shows for each change. One
// table lists every field of the enemy record with its words ("PV",
// "Aturdido" ... "asaltos", "BD del asalto"), so no command can change a value
// without it showing up, and no code name reaches the game master.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/deshacer.h"
#include "model/texto.h"

namespace quelvard {

// A number, or a text (UTF-8) for the description and the last critical.
using ValorCambio = std::variant<std::int64_t, std::string>;

struct CambioDiario {
    int ranura = 0;       // 1..8; 0 for the round
    std::string campo;    // the record field's name ("pv", "armaActual"), "asalto" for the round
    ValorCambio antes;
    ValorCambio despues;
    bool operator==(const CambioDiario&) const = default;
};

// Changes of slots 1..8 in slot order and field order, then the round. The
// hidden slots 9 and 10, the bookkeeping of effects new this round, the
// alignment gap and the spare bytes of counted strings never count.
std::vector<CambioDiario> cambiosCombate(const TipoEstado& antes, const TipoEstado& despues);

// The words of a field ("PV", "BD del asalto"); empty for a name the table
// does not know.
std::string_view palabrasCampo(std::string_view campo) noexcept;
// One change in words: "PV 53 → 33", "Aturdido 0 → 2 asaltos", "Muere en — → 3
// asaltos", "Arma Espada Ancha → Daga", "Escudo no → sí", "Asalto 1 → 2".
TextoUtf8 textoCambio(const CambioDiario& c);
// The value alone, as textoCambio writes it ("40", "Espada Ancha", "sí").
TextoUtf8 textoValor(std::string_view campo, const ValorCambio& v);
// A field with one value, as a group presented lists it: "PV 40", "Aturdido 2 asaltos".
TextoUtf8 textoCampoValor(std::string_view campo, const ValorCambio& v);

// A change line of the first version of the journal ("Ranura 2 (Orco): pv 12
// → 7", "Asalto 1 → 2"): true when `linea` is one, and then `cambio` holds the
// change, or nothing for one the journal no longer shows (slots 9 and 10,
// bookkeeping). False for any other line.
bool cambioDeLineaV1(std::string_view linea, std::optional<CambioDiario>& cambio);

}  // namespace quelvard
