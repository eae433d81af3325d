#pragma once
// The stored and active combat tables and the weapon pages. The game's words
// (weapons, critical kinds and severities) are in model/vocabulario.h. Texts
// are Windows-1252 bytes; the windows convert them.
#include <array>
#include <memory>
#include <string_view>

#include "model/tablas_tipos.h"

namespace quelvard {

using ProcTablaAtaque = void (*)(TipoTablaAtaque*);
using ProcTablaCritico = void (*)(TipoTablaCritico*);
using ProcTablaCriticoGC = void (*)(TipoTablaCriticoGC*);

// The provider as a set of procedures, so tests can put a fake in its place.
struct ProveedorTablas {
    ProcTablaAtaque setTablaArcoCompuesto, setTablaArcoCorto, setTablaArcoLargo,
        setTablaBallestaLigera, setTablaBallestaPesada, setTablaCayado, setTablaCimitarra,
        setTablaDaga, setTablaEspadaAncha, setTablaEspadaCorta, setTablaEspadon,
        setTablaEstrellaManyana, setTablaGarrote, setTablaHacha, setTablaHachaBatalla,
        setTablaLanzaCorta, setTablaLanzaCaballeria, setTablaMartilloGuerra, setTablaMaza;
    ProcTablaCritico setCriticosCorte, setCriticosAplastamiento, setCriticosPerforacion;
    ProcTablaCriticoGC setCriticosGCriaturas;
};

// Weapon pages of the page control, by index 0..18.
constexpr int numPaginasArma = 19;
constexpr int paginaArcoLargo = 2;
struct PaginaArma {
    std::string_view nombrePagina;  // e.g. "PageArcoLargo"
    std::string_view titulo;        // caption, Windows-1252
    bool proyectil;                 // the five missile pages disable the flank and back boxes
};
extern const std::array<PaginaArma, numPaginasArma> paginasArma;

// Every table of the run. Owns the critical texts of the stored tables and
// frees them when destroyed; `criticosActivos` only shares them.
// Large (about 1.6 MB): keep it on the heap.
class TablasCombate {
public:
    TablasCombate();
    ~TablasCombate();
    TablasCombate(const TablasCombate&) = delete;
    TablasCombate& operator=(const TablasCombate&) = delete;

    TipoTablaAtaque tablasArma[numPaginasArma];  // by page index
    TipoTablaAtaque tablaActiva;
    TipoTablaCritico criticosCorte;
    TipoTablaCritico criticosAplastamiento;
    TipoTablaCritico criticosPerforacion;
    TipoTablaCriticoGC criticosGCriaturas;
    TipoTablaCritico criticosActivos;
};

// Fills `tablas` from the provider, calling it in the program's fixed order
// with one shared attack buffer, and makes the Arco Largo table active.
// `tablas` must be freshly constructed (it takes ownership of the texts).
void cargarTablas(const ProveedorTablas& proveedor, TablasCombate& tablas);
std::unique_ptr<TablasCombate> cargarTablas(const ProveedorTablas& proveedor);

// What showing weapon page `pagina` does (0..18; others are ignored): copies
// its stored table into `tablaActiva`. Returns whether it is a missile page.
bool activarPaginaArma(TablasCombate& tablas, int pagina) noexcept;

}  // namespace quelvard
