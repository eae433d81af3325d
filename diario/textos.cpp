/*
 * Turns journal entries into what people read: rows for the window, the choices its filters offer,
 * the summary of the fight, and the Markdown and CSV exports. The slots are rebuilt by replaying
 * each entry's changes from the start through recorrer, which hands its visitor the slots before
 * and after each entry. Rows and summary are both computed on that replay, so entries must come
 * oldest first and begin where the journal begins. The exports then work from the finished rows
 * and take their detail text apart again by its lines, so the layout filaDe gives that text and
 * the two exporters must change together.
 */
#include "diario/textos.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <map>
#include <set>

#include "diario/textos_internos.h"
#include "model/csv.h"
#include "model/enemigo.h"

namespace quelvard {

namespace {

constexpr std::string_view punto = " \xC2\xB7 ";     // " · "
constexpr std::string_view raya = "\xE2\x80\x94";    // "—"
// A slot is empty when its name equals this mark, which is also the name a new Ranura starts with.
const std::string vacio(marcaVacio);                 // ASCII: the same in UTF-8

// The moment is in milliseconds and is cut to whole seconds, so 1999 gives second 1. If the time
// can't be converted, or the text doesn't fit the buffer, the caller gets `sinHora` instead of an
// error.
std::string strftimeLocal(std::int64_t momento, const char* formato, const char* sinHora) {
    const auto t = static_cast<std::time_t>(momento / 1000);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return sinHora;
    char texto[32];
    if (std::strftime(texto, sizeof texto, formato, &tm) == 0) return sinHora;
    return texto;
}

}  // namespace

namespace detalle {

bool Ranura::enPie() const noexcept { return !mostradoMuerto(vivo, muereEn, pv); }

// A value that holds no integer counts as 0, so a change that leaves a field without a number
// replays as 0 points, no stun or not alive.
std::int64_t numero(const ValorCambio& v) noexcept {
    const auto* n = std::get_if<std::int64_t>(&v);
    return n != nullptr ? *n : 0;
}

// Replays the value each change leaves and ignores the one it had. An entry marked as undone is
// applied too: the slots must be as they stood at that moment, and the later entries carry their
// own changes. If an entry changes a field twice, the last change wins.
void aplicar(Ranuras& r, const EntradaDiario& e) {
    for (const CambioDiario& c : e.campos) {
        // Slots are indexed by their own number, 1 to numEnemigos, and element 0 is spare. A
        // change outside that range belongs to no slot and is skipped before it can index the
        // array.
        if (c.ranura < 1 || c.ranura > numEnemigos) continue;
        Ranura& s = r[static_cast<std::size_t>(c.ranura)];
        if (c.campo == "descripcion") {
            // Unlike the numbers, a name that comes without text leaves the old one in place.
            if (const auto* t = std::get_if<std::string>(&c.despues)) s.nombre = *t;
        } else if (c.campo == "pv") {
            s.pv = numero(c.despues);
        } else if (c.campo == "muereEn") {
            s.muereEn = numero(c.despues);
        } else if (c.campo == "vivo") {
            s.vivo = numero(c.despues) != 0;
        } else if (c.campo == "asaltosAturdido") {
            s.aturdido = numero(c.despues);
        }
    }
}

std::string nombreRanura(const std::string& nombre, int n) { return nombre + " (" + std::to_string(n) + ")"; }

bool esGrupo(ClaseEntrada c) noexcept { return c == ClaseEntrada::Grupo || c == ClaseEntrada::Reanudado; }


std::string tecleadoDe(const EntradaDiario& e) {
    // Group files go by their name alone: a path would carry the user's folders.
    if (esGrupo(e) || e.orden == "Guardar Grupo") return nombreArchivo(e.tecleado);
    return e.tecleado;
}

// The text stored in the entry wins; failing that, the name comes from the slots before the entry,
// so a command that renames or empties its target still shows whom it was aimed at. Without a
// valid slot number there is just the text, or a dash.
std::string enemigoDe(const EntradaDiario& e, const Ranuras& antes) {
    if (e.enemigo >= 1 && e.enemigo <= numEnemigos)
        return nombreRanura(e.enemigoTexto.empty() ? antes[static_cast<std::size_t>(e.enemigo)].nombre : e.enemigoTexto,
                            e.enemigo);
    return e.enemigoTexto.empty() ? std::string(raya) : e.enemigoTexto;
}

// Empty lines in the middle are kept, but a final line break adds none: "a\n\nb\n" gives "a", ""
// and "b". An empty text gives no lines. The Markdown export counts lines with this.
std::vector<std::string> lineas(std::string_view texto) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        r.emplace_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return r;
}

// The separator goes in once there is some text, so empty parts at the front leave no trace: ""
// and "a" give "a", while "a", "" and "b" keep both separators.
std::string unir(const std::vector<std::string>& partes, std::string_view entre) {
    std::string r;
    for (const std::string& p : partes) {
        if (!r.empty()) r += entre;
        r += p;
    }
    return r;
}

// A group presented or closed, enemy by enemy with its values.
std::vector<std::string> enemigosPresentados(const EntradaDiario& e, const Ranuras& despues) {
    std::vector<std::string> r;
    for (int n = 1; n <= numEnemigos; ++n) {
        std::vector<std::string> valores;
        bool toca = false;
        for (const CambioDiario& c : e.campos) {
            if (c.ranura != n) continue;
            // Set before the name is skipped, so a slot whose sole change is its name still gets
            // its line.
            toca = true;
            if (c.campo == "descripcion") continue;
            std::string v = textoCampoValor(c.campo, c.despues);
            valores.push_back(std::move(v));
        }
        if (!toca) continue;
        // The name after the entry, since this entry is the one that put the enemy there or took
        // it away. For a slot left empty the collected values are dropped.
        const std::string& nombre = despues[static_cast<std::size_t>(n)].nombre;
        if (nombre == vacio)
            r.push_back("Ranura " + std::to_string(n) + ": vac\xC3\xAD" "a");
        else
            r.push_back(nombreRanura(nombre, n) + ": " + unir(valores, ", "));
    }
    return r;
}

// The target is named from the slots before the entry, the other changed slots from those after
// it. `fecha` stays empty here because it depends on which row comes before; ponerFechas fills it
// once the rows are chosen.
FilaDiario filaDe(const EntradaDiario& e, const Ranuras& antes, const Ranuras& despues) {
    FilaDiario f;
    f.id = e.id;
    f.dia = fechaLocal(e.momento);
    f.hora = horaLocal(e.momento);
    f.asalto = std::to_string(e.asalto);
    f.enemigo = enemigoDe(e, antes);
    f.orden = e.orden;
    if (e.deshecha) f.orden += " (deshecha)";
    if (e.sinGuardar) f.orden += " (sin guardar)";
    f.tecleado = tecleadoDe(e);
    f.resultado = e.resultado;
    f.deshecha = e.deshecha;
    f.sinGuardar = e.sinGuardar;

    std::vector<std::string> cambios;
    std::vector<std::string> detalle;
    if (esGrupo(e)) {
        detalle = enemigosPresentados(e, despues);
        // The window's column gets this one pointer, while the enemies themselves go to the
        // detail, where the search and both exports find them.
        if (!detalle.empty()) cambios.push_back("(el detalle de cada enemigo, al elegir la fila)");
    } else {
        for (const CambioDiario& c : e.campos) {
            std::string t = textoCambio(c);
            // Another enemy's change says which one: a group may hold two of the same name.
            if (c.ranura >= 1 && c.ranura != e.enemigo)
                t = nombreRanura(despues[static_cast<std::size_t>(c.ranura)].nombre, c.ranura) + ": " + t;
            // Copied here first and moved on the next line; the other way round the column would
            // receive an emptied string.
            cambios.push_back(t);
            detalle.push_back(std::move(t));
        }
    }
    for (std::string& l : lineas(e.cambios)) {
        cambios.push_back(l);
        detalle.push_back(std::move(l));
    }
    f.cambios = unir(cambios, "\n");

    // The exporters rely on this layout: line one the time and target, line two the command, then
    // the result, then a heading with its items indented by two spaces, then the marks without
    // indent. The command is `e.orden`, not `f.orden`, which may already carry its "(deshecha)"
    // suffix.
    std::string d = f.dia + " " + f.hora + std::string(punto) + "asalto " + f.asalto + std::string(punto) + f.enemigo + "\n" +
                    e.orden + (f.tecleado.empty() ? "" : " [" + f.tecleado + "]");
    if (!e.resultado.empty()) d += "\n" + e.resultado;
    if (!detalle.empty()) d += std::string(esGrupo(e) ? "\nEnemigos:\n  " : "\nCambios:\n  ") + unir(detalle, "\n  ");
    if (e.deshecha) d += "\n(deshecha)";
    if (e.sinGuardar) d += "\n(sin guardar: la consola no pudo escribirla en el diario)";
    f.detalle = std::move(d);
    return f;
}

// The row is folded here, so the search must come folded too. With a line break between fields, a
// search of one line can't match the end of one and the start of the next.
bool coincide(const FilaDiario& f, const std::string& plegado) {
    const std::string todo = plegar(unir({f.dia, f.hora, f.asalto, f.enemigo, f.orden, f.tecleado, f.resultado,
                                          f.cambios, f.detalle},
                                         "\n"));
    return todo.find(plegado) != std::string::npos;
}

}  // namespace detalle

namespace {

using namespace detalle;

// Must run after filtering, so that the first row kept has its date even if the entry that opened
// that day was left out. Days 16, 16, 17 put a date on the first and third rows. The pointer into
// the vector holds because no row is added or removed meanwhile.
void ponerFechas(std::vector<FilaDiario>& filas) {
    const std::string* anterior = nullptr;
    for (FilaDiario& f : filas) {
        if (anterior == nullptr || *anterior != f.dia) f.fecha = f.dia;
        anterior = &f.dia;
    }
}

// An entry with several slots, such as a group, passes for each slot it changes, not just for its
// target.
bool tocaEnemigo(const EntradaDiario& e, int n) {
    if (e.enemigo == n) return true;
    return std::any_of(e.campos.begin(), e.campos.end(), [n](const CambioDiario& c) { return c.ranura == n; });
}

// Walks the entries with one running state, copied before each entry is applied. Callers filter
// inside the visitor and not beforehand: leaving an entry out of the walk would leave later names
// and points wrong. The slots passed are references that change with the next entry, so a visitor
// must copy what it keeps.
template <typename Visitar>
void recorrer(const std::vector<EntradaDiario>& entradas, Visitar&& visitar) {
    Ranuras estado;
    for (const EntradaDiario& e : entradas) {
        const Ranuras antes = estado;
        aplicar(estado, e);
        visitar(e, antes, estado);
    }
}

// Plain text for Markdown: the characters it would read as marks are escaped.
std::string md(std::string_view t) {
    // Working byte by byte doesn't harm UTF-8, because the marks are ASCII and the bytes of longer
    // characters are all above that range.
    std::string r;
    r.reserve(t.size());
    for (const char c : t) {
        if (std::string_view("\\`*_~[]<>|#").find(c) != std::string_view::npos) r += '\\';
        r += c;
    }
    return r;
}

// Empty text is returned as it is; wrapping it would print four bare tildes.
std::string tachar(const std::string& t, bool deshecha) { return deshecha && !t.empty() ? "~~" + t + "~~" : t; }

// The whole text must be read as a number: "-12" is one, "12 PV" and an empty text are not, nor is
// "+5", since from_chars takes no plus sign. filaCsv uses this to leave negative numbers without
// an apostrophe.
bool esEntero(std::string_view t) {
    std::int64_t v = 0;
    const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    return error == std::errc() && fin == t.data() + t.size();
}

// One row of the exported CSV, ";" between cells as a Spanish spreadsheet
// reads it; a text a spreadsheet would take for a formula starts with an
// apostrophe.
std::string filaCsv(std::vector<std::string> celdas) {
    for (std::string& v : celdas)
        if (!v.empty() && std::string_view("=+-@\t\r").find(v.front()) != std::string_view::npos && !esEntero(v))
            v.insert(v.begin(), '\'');
    std::string fila;
    csv::escribirFila(fila, celdas, ';', "\r\n");
    return fila;
}

}  // namespace

// A text without a slash is returned whole, and one that ends in a slash gives an empty name.
std::string nombreArchivo(std::string_view ruta) {
    const std::size_t barra = ruta.find_last_of('/');
    return std::string(barra == std::string_view::npos ? ruta : ruta.substr(barra + 1));
}

std::string horaLocal(std::int64_t momento) { return strftimeLocal(momento, "%H:%M:%S", "--:--:--"); }
std::string fechaLocal(std::int64_t momento) { return strftimeLocal(momento, "%d/%m/%Y", "--/--/----"); }

// No slots are replayed here, so the target's name comes from the entry's own text. Any class but
// Rehacer reads as an undo, and an empty list gives an empty text without the opening word.
std::string textoTomadas(ClaseEntrada clase, const std::vector<EntradaDiario>& tomadas) {
    std::vector<std::string> partes;
    for (const EntradaDiario& e : tomadas) {
        std::string t = e.orden;
        const std::string tecleado = tecleadoDe(e);
        if (!tecleado.empty()) t += " [" + tecleado + "]";
        if (e.enemigo >= 1 && e.enemigo <= numEnemigos)
            t += " a " + nombreRanura(e.enemigoTexto, e.enemigo);
        else if (!e.enemigoTexto.empty())
            t += " a " + e.enemigoTexto;
        partes.push_back(std::move(t));
    }
    if (partes.empty()) return {};
    return (clase == ClaseEntrada::Rehacer ? "Rehace: " : "Deshace: ") + unir(partes, "; ");
}

// With the default filter nothing is left out, so row i belongs to entry i; diarioCsv depends on
// that.
std::vector<FilaDiario> filasDiario(const std::vector<EntradaDiario>& entradas) {
    return filasFiltradas(entradas, {});
}

std::vector<FilaDiario> filasFiltradas(const std::vector<EntradaDiario>& entradas, const FiltroDiario& filtro) {
    std::vector<FilaDiario> r;
    // Folded once for all rows. An empty search skips the comparison entirely.
    const std::string buscado = plegar(filtro.busqueda);
    recorrer(entradas, [&](const EntradaDiario& e, const Ranuras& antes, const Ranuras& despues) {
        if (filtro.enemigo != 0 && !tocaEnemigo(e, filtro.enemigo)) return;
        // Tests first whether a round was given, so asking for round 0 differs from asking for
        // none. These two tests come before filaDe to spare building rows that won't be kept.
        if (filtro.asalto && e.asalto != *filtro.asalto) return;
        FilaDiario f = filaDe(e, antes, despues);
        if (!buscado.empty() && !coincide(f, buscado)) return;
        r.push_back(std::move(f));
    });
    ponerFechas(r);
    return r;
}

std::vector<std::pair<int, std::string>> enemigosDiario(const std::vector<EntradaDiario>& entradas) {
    std::array<std::string, numEnemigos + 1> ultimo;
    recorrer(entradas, [&](const EntradaDiario&, const Ranuras&, const Ranuras& despues) {
        for (int n = 1; n <= numEnemigos; ++n) {
            const std::string& nombre = despues[static_cast<std::size_t>(n)].nombre;
            // An emptied slot keeps the last name it had, so its past entries can still be chosen
            // in the filter. Slots that never held an enemy are left out of the result.
            if (nombre != vacio) ultimo[static_cast<std::size_t>(n)] = nombre;
        }
    });
    std::vector<std::pair<int, std::string>> r;
    for (int n = 1; n <= numEnemigos; ++n)
        if (!ultimo[static_cast<std::size_t>(n)].empty()) r.emplace_back(n, ultimo[static_cast<std::size_t>(n)]);
    return r;
}

// The set both sorts and removes repeats: rounds 3, 1, 3 give 1, 3.
std::vector<std::int32_t> asaltosDiario(const std::vector<EntradaDiario>& entradas) {
    std::set<std::int32_t> r;
    for (const EntradaDiario& e : entradas) r.insert(e.asalto);
    return {r.begin(), r.end()};
}

std::string plegar(std::string_view texto) {
    // Latin-1 letters after 0xC3 in UTF-8, from U+00C0: their plain lower-case letter.
    static constexpr std::string_view llanas =
        "aaaaaaaceeeeiiii" "dnooooo*ouuuuyts"   // U+00C0..U+00DF
        "aaaaaaaceeeeiiii" "dnooooo/ouuuuyty";  // U+00E0..U+00FF
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto b = static_cast<unsigned char>(texto[i]);
        // Two bytes become one letter, with the second byte less 0x80 as the index, so the table
        // must keep its 64 characters. In "Crítico" the í is C3 AD: 0xAD - 0x80 is 45, which holds
        // 'i'. Other characters beyond ASCII pass through byte by byte, the same in the search and
        // in the row, so they still match.
        if (b == 0xC3 && i + 1 < texto.size()) {
            const auto s = static_cast<unsigned char>(texto[i + 1]);
            if (s >= 0x80 && s <= 0xBF) {
                r += llanas[s - 0x80];
                ++i;
                continue;
            }
        }
        r += b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : static_cast<char>(b);
    }
    return r;
}

std::vector<ResumenEnemigo> resumenCombate(const std::vector<EntradaDiario>& entradas) {
    std::vector<ResumenEnemigo> r;
    // Each group presented brings its own enemies, even in the same slots.
    std::map<std::pair<int, int>, std::size_t> indice;
    // 0 means that no group has been presented yet; until then nothing is counted.
    int grupo = 0;
    // Finds or creates the row of slot n in the current group, or gives null for an empty slot.
    // The pointer goes into `r`, so it is good just until the next call, which may make the vector
    // grow. The name is fixed when the row is created, and a later renaming doesn't alter it.
    auto enemigo = [&](int n, const Ranuras& s) -> ResumenEnemigo* {
        const std::string& nombre = s[static_cast<std::size_t>(n)].nombre;
        if (grupo == 0 || nombre == vacio) return nullptr;
        // The index stored is the place the new row is about to take, so the push must follow with
        // nothing added in between.
        auto [it, nuevo] = indice.try_emplace({grupo, n}, r.size());
        if (nuevo) {
            ResumenEnemigo k;
            k.ranura = n;
            k.nombre = nombre;
            r.push_back(std::move(k));
        }
        return &r[it->second];
    };
    recorrer(entradas, [&](const EntradaDiario& e, const Ranuras& antes, const Ranuras& despues) {
        if (esGrupo(e)) {
            // An undone group doesn't open a new number, so the commands after it go on counting
            // in the group before.
            if (e.deshecha) return;
            ++grupo;
            // Called for its effect: it creates the rows in slot order, so enemies that are never
            // touched appear as well. Slots left empty create none.
            for (int n = 1; n <= numEnemigos; ++n) enemigo(n, despues);
            return;
        }
        // Only what the fight did counts: undone commands, undo and redo, notes do not.
        if (e.clase != ClaseEntrada::Orden || e.deshecha) return;
        // The entries skipped above were still applied by recorrer, so `antes` already includes
        // what an undo put back. An enemy that came into an empty slot during the fight gets its
        // row here.
        for (int n = 1; n <= numEnemigos; ++n) {
            const Ranura& a = antes[static_cast<std::size_t>(n)];
            const Ranura& d = despues[static_cast<std::size_t>(n)];
            ResumenEnemigo* k = enemigo(n, despues);
            if (k == nullptr) continue;
            // Just the drops add up: from 60 to 45 counts 15, and a later rise to 50 takes nothing
            // away. Stun works the other way round: from 2 to 5 counts 3, and its running down
            // counts nothing.
            if (d.pv < a.pv) k->danyo += a.pv - d.pv;
            if (d.aturdido > a.aturdido) k->asaltosAturdido += d.aturdido - a.aturdido;
            // The first fall is the one kept, even if the enemy gets up and falls again. Comparing
            // both sides of the entry leaves out an enemy that was already down.
            if (!k->cayo && a.enPie() && !d.enPie()) {
                k->cayo = true;
                k->asaltoCaida = e.asalto;
                k->momentoCaida = e.momento;
                k->ordenCaida = e.orden;
            }
        }
        // Counted by target and command name, apart from the changes, so a critical that altered
        // nothing still counts.
        if (e.orden == ordenCritico && e.enemigo >= 1 && e.enemigo <= numEnemigos)
            if (ResumenEnemigo* k = enemigo(e.enemigo, despues)) ++k->criticos;
    });
    return r;
}

// The cells must stay in the order of columnasResumen, as both exports print them under those
// headings.
std::array<std::string, 5> filaResumen(const ResumenEnemigo& r) {
    return {nombreRanura(r.nombre, r.ranura), std::to_string(r.danyo) + " PV", std::to_string(r.criticos),
            std::to_string(r.asaltosAturdido),
            r.cayo ? "asalto " + std::to_string(r.asaltoCaida) + ", " + horaLocal(r.momentoCaida) + " (" + r.ordenCaida + ")"
                   : std::string("no")};
}

std::string diarioMarkdown(const std::vector<EntradaDiario>& entradas, std::int64_t momentoExportado) {
    std::string t = "# Diario de combate\n\nExportado el " + fechaLocal(momentoExportado) + " a las " +
                    horaLocal(momentoExportado) + ". " + std::to_string(entradas.size()) +
                    " entradas; las deshechas van tachadas enteras.\n\n## Resumen del combate\n\n";
    const std::vector<ResumenEnemigo> resumen = resumenCombate(entradas);
    if (resumen.empty()) {
        t += "No se present\xC3\xB3 ning\xC3\xBAn grupo.\n";
    } else {
        std::vector<std::string> cabecera(columnasResumen.begin(), columnasResumen.end());
        // The row of dashes is written by hand for five columns; it must match the size of
        // columnasResumen.
        t += "| " + unir(cabecera, " | ") + " |\n|---|---|---|---|---|\n";
        for (const ResumenEnemigo& r : resumen) {
            std::vector<std::string> celdas;
            // Escaping matters here beyond looks: a "|" inside a name would split the cell.
            for (const std::string& c : filaResumen(r)) celdas.push_back(md(c));
            t += "| " + unir(celdas, " | ") + " |\n";
        }
    }
    t += "\n## Entradas\n";
    for (const FilaDiario& f : filasDiario(entradas)) {
        if (!f.fecha.empty()) t += "\n### " + f.fecha + "\n\n";
        std::string titulo = md(f.hora) + std::string(punto) + "asalto " + f.asalto + std::string(punto) + md(f.enemigo) +
                             std::string(punto) + md(f.orden);
        if (!f.tecleado.empty()) titulo += " \\[" + md(f.tecleado) + "\\]";
        t += "- " + tachar(titulo, f.deshecha) + "\n";
        std::vector<std::string> debajo = lineas(f.resultado);
        // The detail's lines after its first two (time, command) and the result.
        std::vector<std::string> detalle = lineas(f.detalle);
        // The result is already in `debajo`, so it is skipped in the detail: with two lines of
        // result this is 4, and reading starts at the heading or at the marks.
        const std::size_t saltar = 2 + debajo.size();
        for (std::size_t i = saltar; i < detalle.size(); ++i) {
            std::string l = detalle[i];
            // A result that ends in a line break has one line more in the
            // detail than on its own: the empty line it leaves is no bullet.
            if (l.empty() || l == "Cambios:" || l == "Enemigos:" || l == "(deshecha)") continue;
            // Removes the indent filaDe gave the item, as the bullet brings its own. The
            // "(deshecha)" mark was dropped above because the strike shows it, while the line for
            // an unsaved entry stays as a bullet.
            if (l.rfind("  ", 0) == 0) l.erase(0, 2);
            debajo.push_back(std::move(l));
        }
        for (const std::string& l : debajo) t += "  - " + tachar(md(l), f.deshecha) + "\n";
    }
    return t;
}

std::string diarioCsv(const std::vector<EntradaDiario>& entradas, std::int64_t momentoExportado) {
    std::string t = "\xEF\xBB\xBF";
    t += filaCsv({"Diario de combate", "Exportado el " + fechaLocal(momentoExportado) + " a las " + horaLocal(momentoExportado)});
    t += "\r\n";
    t += filaCsv({"Resumen del combate"});
    t += filaCsv(std::vector<std::string>(columnasResumen.begin(), columnasResumen.end()));
    for (const ResumenEnemigo& r : resumenCombate(entradas)) {
        const auto f = filaResumen(r);
        t += filaCsv({f.begin(), f.end()});
    }
    t += "\r\n";
    t += filaCsv({"Fecha", "Hora", "Asalto", "Enemigo", "Orden", "Tecleado", "Resultado", "Cambios", "Estado"});
    const std::vector<FilaDiario> filas = filasDiario(entradas);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilaDiario& f = filas[i];
        std::vector<std::string> detalle = lineas(f.detalle);
        // The changes in full (a group's enemies one a line), not the pointer the window shows.
        std::vector<std::string> cambios;
        bool enCambios = false;
        for (const std::string& l : detalle) {
            if (l == "Cambios:" || l == "Enemigos:") {
                enCambios = true;
                continue;
            }
            // Indented lines count once the heading has been seen. The closing marks have no
            // indent, so they stay out of this cell.
            if (enCambios && l.rfind("  ", 0) == 0) cambios.push_back(l.substr(2));
        }
        // An entry both undone and unsaved is given as undone.
        const std::string estado = f.deshecha ? "deshecha" : f.sinGuardar ? "sin guardar" : "";
        // The command comes from the entry because the row's copy may carry a suffix that has its
        // own column here. `dia` is used instead of `fecha` so that each line keeps its date when
        // the sheet is sorted.
        t += filaCsv({f.dia, f.hora, f.asalto, f.enemigo, entradas[i].orden, f.tecleado, f.resultado, unir(cambios, "\n"),
                      estado});
    }
    return t;
}

}  // namespace quelvard
