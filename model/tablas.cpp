#include "model/tablas.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace quelvard {

// Texts below are Windows-1252 bytes; an escape is split from a following
// letter that would otherwise read as a hex digit.
const std::array<PaginaArma, numPaginasArma> paginasArma = {{
    {"PageArcoCompuesto", "Arco Compuesto", true},
    {"PageArcoCorto", "Arco Corto", true},
    {"PageArcoLargo", "Arco Largo", true},
    {"PageBallestaLigera", "Ballesta Ligera", true},
    {"PageBallestaPesada", "Ballesta Pesada", true},
    {"PageBaston", "Bast\xF3n / Cayado", false},
    {"PageCimitarra", "Cimitarra", false},
    {"PageDaga", "Daga", false},
    {"PageEspadaAncha", "Espada Ancha", false},
    {"PageEspadaCorta", "EspadaCorta", false},
    {"PageEspadon", "Espada a 2 manos", false},
    {"PageEstrellaManyana", "Estrella de la ma\xF1" "ana", false},
    {"PageLanzaCorta", "Garrote", false},
    {"PageHacha", "Hacha de Mano", false},
    {"PageHachaBatalla", "Hacha de Batalla", false},
    {"PageLanza", "Lanza", false},
    {"PageLanzaCaballeria", "Lanza de Caballer\xED" "a", false},
    {"PageMartilloGuerra", "Martillo de Guerra", false},
    {"PageMaza", "Maza", false},
}};

TablasCombate::TablasCombate() {
    // Every byte zero: no text to free until a provider fills the tables.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

namespace {
// A template because the ordinary and the GC critical tables are different types; both have
// `entradas` whose items hold a `texto`. Entries never filled are null, which free accepts.
template <typename Tabla>
void liberarTextos(Tabla& tabla) noexcept {
    for (auto& e : tabla.entradas) {
        std::free(e.texto);
        e.texto = nullptr;
    }
}
}  // namespace

// criticosActivos is left out on purpose: its pointers are those of criticosCorte, and freeing
// them too would be a double free.
TablasCombate::~TablasCombate() {
    liberarTextos(criticosCorte);
    liberarTextos(criticosAplastamiento);
    liberarTextos(criticosPerforacion);
    liberarTextos(criticosGCriaturas);
}

// The target must hold no texts yet, because the copies below overwrite its pointers without
// freeing them.
void cargarTablas(const ProveedorTablas& p, TablasCombate& tablas) {
    // One scratch buffer serves all 19 weapons without being cleared, so a
    // provider finds the previous weapon's table in it: it must fill it all.
    auto ataque = std::make_unique<TipoTablaAtaque>();
    auto criticos = std::make_unique<TipoTablaCritico>();
    auto criticosGC = std::make_unique<TipoTablaCriticoGC>();
    std::memset(static_cast<void*>(ataque.get()), 0, sizeof(TipoTablaAtaque));
    std::memset(static_cast<void*>(criticos.get()), 0, sizeof(TipoTablaCritico));
    std::memset(static_cast<void*>(criticosGC.get()), 0, sizeof(TipoTablaCriticoGC));

    struct Paso {
        ProcTablaAtaque procedimiento;
        int pagina;
    };
    // Pairs each procedure with its page index; every index 0..18 appears once. Match them by
    // `titulo`, not `nombrePagina`: page 12 is named "PageLanzaCorta" but titled "Garrote", so it
    // takes setTablaGarrote, and setTablaLanzaCorta goes to 15. The order of the rows is the order
    // of the calls.
    const Paso pasos[numPaginasArma] = {
        {p.setTablaMaza, 18},           {p.setTablaMartilloGuerra, 17}, {p.setTablaLanzaCorta, 15},
        {p.setTablaLanzaCaballeria, 16}, {p.setTablaHachaBatalla, 14},  {p.setTablaHacha, 13},
        {p.setTablaGarrote, 12},        {p.setTablaCimitarra, 6},       {p.setTablaCayado, 5},
        {p.setTablaDaga, 7},            {p.setTablaEspadaAncha, 8},     {p.setTablaEspadaCorta, 9},
        {p.setTablaEspadon, 10},        {p.setTablaEstrellaManyana, 11}, {p.setTablaBallestaPesada, 4},
        {p.setTablaBallestaLigera, 3},  {p.setTablaArcoCompuesto, 0},   {p.setTablaArcoCorto, 1},
        {p.setTablaArcoLargo, 2},
    };
    for (const Paso& paso : pasos) {
        paso.procedimiento(ataque.get());
        tablas.tablasArma[paso.pagina] = *ataque;
    }

    // Each critical table gets a zeroed buffer of its own kind; the copy takes
    // the texts over, and the scratch buffers are dropped without freeing them.
    p.setCriticosPerforacion(criticos.get());
    tablas.criticosPerforacion = *criticos;
    // Clears the pointers just handed over. Otherwise an entry the next provider left unset would
    // put the same text in two stored tables, and it would be freed twice.
    std::memset(static_cast<void*>(criticos.get()), 0, sizeof(TipoTablaCritico));
    p.setCriticosAplastamiento(criticos.get());
    tablas.criticosAplastamiento = *criticos;
    std::memset(static_cast<void*>(criticos.get()), 0, sizeof(TipoTablaCritico));
    p.setCriticosCorte(criticos.get());
    tablas.criticosCorte = *criticos;
    // Copies the text pointers, not the texts, so this table is usable only while criticosCorte
    // keeps its own.
    tablas.criticosActivos = tablas.criticosCorte;

    p.setCriticosGCriaturas(criticosGC.get());
    tablas.criticosGCriaturas = *criticosGC;

    tablas.tablaActiva = tablas.tablasArma[paginaArcoLargo];
}

std::unique_ptr<TablasCombate> cargarTablas(const ProveedorTablas& proveedor) {
    auto tablas = std::make_unique<TablasCombate>();
    cargarTablas(proveedor, *tablas);
    return tablas;
}

bool activarPaginaArma(TablasCombate& tablas, int pagina) noexcept {
    if (pagina < 0 || pagina >= numPaginasArma) return false;
    tablas.tablaActiva = tablas.tablasArma[pagina];
    return paginasArma[static_cast<std::size_t>(pagina)].proyectil;
}

}  // namespace quelvard
