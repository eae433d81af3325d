#pragma once
// The group creation wizard's logic: its own group, the page being entered and
// the levels typed for each PNJ number. The window gathers its controls into a
// PaginaPNJ, calls these operations and shows the page or caption they return.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/enemigo.h"

namespace quelvard {

// What one page of the wizard shows or holds. Texts are Windows-1252.
struct PaginaPNJ {
    std::string raza;            // the description field ("Raza")
    std::int32_t nivel = 0;      // EditNivel, no limits
    std::int32_t pv = 1;         // EditPV, 1..2000
    std::int32_t ta = 1;         // EditTA, 1..20
    int armaPrinc = 0;           // position in the weapon list, 0..19 (listaArmas)
    int armaSec = 0;
    std::int32_t boPrinc = 0;
    std::int32_t boSec = 0;
    std::int32_t bd = 0;
    std::int32_t bdFija = 0;
    bool escudo = false;         // BoxEscudo
    bool gc = false;             // BoxGC
    bool aturdible = true;       // BoxAturdible
    bool hemorragias = true;     // BoxHemorragias

    bool operator==(const PaginaPNJ&) const = default;
};

// The number dialog's value brought into 1..8.
int limitarNumPNJs(std::int64_t valor) noexcept;

class AsistenteGrupo {
public:
    // FormShow: page 1 of `totalPNJs` (brought into 1..8), the wizard's
    // placeholder in all ten slots of grupoNuevo, caption "PNJ\xB4s n\xFAmero 1 de N".
    // Returns page 1 to show: the placeholder's values (empty description) and
    // the level last stored for PNJ 1. `niveles` is not reset.
    PaginaPNJ iniciar(int totalPNJs);

    // "Siguiente PNJ's": stores `enPantalla` into the current slot (pv brought
    // into 1..2000, ta into 1..20, description cut to 30 characters) and moves
    // on. Returns the next page to show, or nullopt when the page just stored
    // was the last one (the screen keeps its values and caption; "Terminar" is
    // then enabled) or when everything is stored already (nothing changes).
    std::optional<PaginaPNJ> siguiente(const PaginaPNJ& enPantalla);

    // "Anterior PNJ's": drops what is on screen and returns the previous page as
    // stored (its description shown as stored, even the empty-slot marker).
    // On page 1 nothing happens and nullopt is returned.
    std::optional<PaginaPNJ> anterior();

    // "Terminar" enabled (and default) exactly when the last page is stored;
    // "Siguiente PNJ's" is enabled (and default) exactly when it is not.
    bool terminarHabilitado() const noexcept { return pnjActual > totalPNJs; }

    // The page caption, Windows-1252: "PNJ\xB4s n\xFAmero 1 de N" after iniciar,
    // "PNJ`s n\xFAmero k de N" once Siguiente or Anterior changed the page.
    std::string titulo() const { return titulo_; }

    // The group to write on "Terminar": a copy of grupoNuevo with " Nivel " and
    // the PNJ's level added to the description of slots 1..totalPNJs, cut to 30
    // characters. grupoNuevo itself is left as entered, so every save attempt
    // adds the suffix exactly once.
    TipoGrupo grupoParaGuardar() const;

    const TipoGrupo& getGrupoNuevo() const noexcept { return grupoNuevo; }
    std::int32_t getPnjActual() const noexcept { return pnjActual; }
    std::int32_t getTotalPNJs() const noexcept { return totalPNJs; }
    // Level stored for PNJ k (1..10); 0 before any and for k outside 1..10.
    std::int32_t nivel(int k) const noexcept;

private:
    PaginaPNJ cargarPagina(int k, bool ocultarMarca) const;
    void guardarPagina(int k, const PaginaPNJ& p);

    TipoGrupo grupoNuevo{};
    std::int32_t pnjActual = 1;
    std::int32_t totalPNJs = 1;
    std::array<std::int32_t, numRanuras> niveles{};  // index k-1; survives every iniciar
    std::string titulo_;
};

}  // namespace quelvard
