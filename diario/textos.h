#pragma once
// The combat journal in the game master's words: the columns the journal
// window shows, its filters, the summary of the fight and the exported files.
// Everything here is built from the entries alone, so the window only shows
// what it is given. Texts are UTF-8.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diario/almacen.h"
#include "model/texto.h"

namespace quelvard {

// Command names the journal reads back (the summary counts criticals by it).
inline constexpr std::string_view ordenCritico = "Tirar Cr\xC3\xADtico";

// The last part of a path: group files are named by their file name only.
TextoUtf8 nombreArchivo(std::string_view ruta);
// Local time of `momento` (milliseconds since 1970 UTC): "21:03:05", "16/12/2026".
TextoUtf8 horaLocal(std::int64_t momento);
TextoUtf8 fechaLocal(std::int64_t momento);

// What an undo or a redo took back or brought again, for its result:
// "Deshace: Atacar [75] a Goblin (1); Matar enemigo a Goblin (1)".
TextoUtf8 textoTomadas(ClaseEntrada clase, const std::vector<EntradaDiario>& tomadas);

// One row of the journal: Hora, Asalto, Enemigo, Orden, Tecleado, Resultado, Cambios.
struct FilaDiario {
    std::int64_t id = 0;
    TextoUtf8 dia;        // "16/12/2026", always
    TextoUtf8 fecha;      // the day again where it changes from the row before, else empty
    TextoUtf8 hora;
    TextoUtf8 asalto;
    TextoUtf8 enemigo;    // "Goblin (1)", "PJ con TA 17", "—"
    TextoUtf8 orden;
    TextoUtf8 tecleado;
    TextoUtf8 resultado;  // one or more lines
    TextoUtf8 cambios;    // one change a line; a group presented or closed points to its detail
    TextoUtf8 detalle;    // the whole entry, a group's enemies one a line with their values
    bool deshecha = false;
    bool sinGuardar = false;
};

// Rows of `entradas` in order. Changes name the enemy they belong to (as it
// was named then) when it is not the entry's target; the date is set where
// it changes from the row before.
std::vector<FilaDiario> filasDiario(const std::vector<EntradaDiario>& entradas);

struct FiltroDiario {
    int enemigo = 0;                     // 1..8: entries aimed at that slot or changing it; 0 every entry
    std::optional<std::int32_t> asalto;  // entries of that round
    TextoUtf8 busqueda;                // a text any column holds, case and accents aside
};
// Rows of the entries the filter keeps (dates set among them).
std::vector<FilaDiario> filasFiltradas(const std::vector<EntradaDiario>& entradas, const FiltroDiario& filtro);
// What the filters can choose: each slot with the last name it had, each round.
std::vector<std::pair<int, TextoUtf8>> enemigosDiario(const std::vector<EntradaDiario>& entradas);
std::vector<std::int32_t> asaltosDiario(const std::vector<EntradaDiario>& entradas);
// Lower case without accents, for searching ("Crítico" and "critico" meet).
TextoUtf8 plegar(std::string_view texto);

// ---- "Resumen del combate" ----
struct ResumenEnemigo {
    int ranura = 0;
    TextoUtf8 nombre;
    std::int64_t danyo = 0;             // PV lost to commands not undone (attacks, criticals, bleeding, by hand)
    int criticos = 0;                   // criticals rolled on it
    std::int64_t asaltosAturdido = 0;   // rounds of stun it was given
    bool cayo = false;                  // when it first fell: dead on its panel
    std::int32_t asaltoCaida = 0;
    std::int64_t momentoCaida = 0;
    TextoUtf8 ordenCaida;
};
// Every enemy of every group presented, in order.
std::vector<ResumenEnemigo> resumenCombate(const std::vector<EntradaDiario>& entradas);
// Its columns: Enemigo, Daño recibido, Críticos recibidos, Asaltos aturdido, Cayó.
inline constexpr std::array<std::string_view, 5> columnasResumen = {
    "Enemigo", "Da\xC3\xB1o recibido", "Cr\xC3\xADticos recibidos", "Asaltos aturdido", "Cay\xC3\xB3"};
std::array<TextoUtf8, 5> filaResumen(const ResumenEnemigo& r);

// ---- Exports ----
// The journal as Markdown (UTF-8): the summary first, then every entry with
// its result and changes; an undone entry struck whole.
TextoUtf8 diarioMarkdown(const std::vector<EntradaDiario>& entradas, std::int64_t momentoExportado);
// The same as CSV for a spreadsheet: UTF-8 with a byte order mark, ";" between
// cells; the summary first, an empty line, then one entry a row.
TextoUtf8 diarioCsv(const std::vector<EntradaDiario>& entradas, std::int64_t momentoExportado);

}  // namespace quelvard
