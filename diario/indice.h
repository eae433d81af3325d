#pragma once
// The combat journal as its window follows it, for a fight of any length:
// what the filters, the summary and the dates need of each entry, a few tens
// of bytes an entry, brought up to date by each new entry alone (an undo or a
// redo by the entries it marks). A row is built from its entry, read back
// from the journal when it is shown, and the slots as they were then, replayed
// from the nearest of the points kept every `paso` entries. What it gives is
// exactly what filasFiltradas, enemigosDiario, asaltosDiario and
// resumenCombate give for the whole journal. Qt-free; texts UTF-8.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "diario/textos.h"

namespace quelvard {

class IndiceDiario {
public:
    // Entries with `desde` < id <= `hasta`, oldest first, as the journal gives
    // them (DiarioCombate::entradas); `textos` false may leave the texts out.
    using Lector = std::function<std::vector<EntradaDiario>(std::int64_t desde, std::int64_t hasta, bool textos)>;
    static constexpr std::size_t paso = 64;

    IndiceDiario();
    ~IndiceDiario();
    IndiceDiario(const IndiceDiario&) = delete;
    IndiceDiario& operator=(const IndiceDiario&) = delete;
    // Forgets everything, then takes the whole journal through `leer`.
    void cargar(const Lector& leer);
    // The journal's next entry (its changes and marks matter, its texts do not).
    void anyadir(const EntradaDiario& e);
    // After an undo's or a redo's own entry was added: the entries it took
    // back or brought again (e.tomadas) are marked or unmarked. Their
    // positions, in order.
    std::vector<std::size_t> marcar(const EntradaDiario& e);

    std::size_t tamanyo() const noexcept { return marcas_.size(); }
    // Whether the entry at `posicion` passes the filter's enemy and round (its text aside).
    bool pasa(std::size_t posicion, const FiltroDiario& filtro) const;
    // Positions of the entries that pass, in order.
    std::vector<std::uint32_t> posiciones(const FiltroDiario& filtro) const;
    // Whether two entries are of the same day (a row shows the date where it changes).
    bool mismoDia(std::size_t a, std::size_t b) const;

    // As enemigosDiario, asaltosDiario and resumenCombate of the whole journal.
    std::vector<std::pair<int, std::string>> enemigos() const;
    std::vector<std::int32_t> asaltos() const;
    std::vector<ResumenEnemigo> resumen() const;

    // The rows of the entries at `posiciones` (ascending), read through
    // `leer`, dated as filasFiltradas dates them when the row before the
    // first is that of `anterior` (npos: none). Fewer rows when the journal no
    // longer gives some entry (it changed meanwhile: load it again).
    static constexpr std::size_t ninguna = static_cast<std::size_t>(-1);
    std::vector<FilaDiario> filas(const std::vector<std::uint32_t>& posiciones, std::size_t anterior,
                                  const Lector& leer) const;
    // Of `candidatas` (ascending), those whose row holds `busqueda`, case and
    // accents aside; every row is built, in blocks.
    std::vector<std::uint32_t> buscar(const std::vector<std::uint32_t>& candidatas, const std::string& busqueda,
                                      const Lector& leer) const;

private:
    // What each entry leaves in the summary, when it stands.
    struct Aporte {
        std::uint8_t ranura;
        bool cae;
        std::int64_t danyo;
        std::int64_t aturdido;
    };
    struct Marca {
        std::int64_t id;
        std::int64_t dia;        // the local date as yyyymmdd (any year)
        std::int32_t asalto;
        std::uint32_t nombres;   // the slots' names after it (versiones_)
        std::int32_t grupo;      // the summary's group it counted in
        std::uint32_t aportes;   // its first in aportes_
        std::uint16_t cuantos;   // how many
        std::uint16_t ranuras;   // bit n: aimed at slot n or changing it
        std::int8_t enemigo;
        ClaseEntrada clase;
        bool deshecha;
        bool critico;            // a critical rolled on slot `enemigo`
        bool creo;               // it made a summary row
    };
    struct Caida {
        std::int64_t momento;
        std::string orden;
    };
    struct FilaResumen {
        ResumenEnemigo resumen;
        std::set<std::uint32_t> caidas;  // the standing entries in which it fell
    };
    using Nombres = std::array<std::string, numEnemigos + 1>;

    std::size_t posicionDe(std::int64_t id) const;
    bool asegurar(std::int32_t grupo, int ranura, const std::string& nombre);
    void aplicarResumen(std::size_t posicion);
    void sumar(std::size_t posicion, std::int64_t signo);
    void recontar();
    bool tieneFilas(const Marca& m) const;

    std::vector<Marca> marcas_;
    std::vector<Aporte> aportes_;
    std::map<std::uint32_t, Caida> caidas_;
    std::vector<Nombres> versiones_;
    // The slots now, and before every `paso`-th entry.
    struct Puntos;
    std::unique_ptr<Puntos> puntos_;
    Nombres ultimo_;
    std::map<std::int32_t, std::int64_t> asaltos_;
    std::vector<FilaResumen> resumen_;
    std::map<std::pair<std::int32_t, int>, std::size_t> indiceResumen_;
    std::int32_t grupo_ = 0;
    std::size_t guardadas_ = 0;  // entries with an id: the ones without come last
};

}  // namespace quelvard
