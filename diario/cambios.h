#pragma once
// What a command changed in the group, field by field, found by comparing
// the records before and after it: every field of the record is listed once
// here, so no command can change a value without it showing up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/enemigo.h"

namespace quelvard {

// Windows-1252 bytes as UTF-8 (the store and the exported journal are UTF-8).
std::string utf8DesdeWin1252(std::string_view texto);

struct Cambio {
    int ranura;          // 1..10
    std::string campo;   // the record field's name
    std::string antes;   // UTF-8
    std::string despues; // UTF-8
};

// Changes of slots 1..10 in slot order and field order; the alignment gap and
// the spare bytes of counted strings are not values and never count.
std::vector<Cambio> cambiosGrupo(const TipoGrupo& antes, const TipoGrupo& despues);
// "Ranura 2 (Orco): pv 12 → 7", UTF-8. `descripcion` is the record's after the change.
std::string textoCambio(const Cambio& c, const TipoGrupo& despues);

}  // namespace quelvard
