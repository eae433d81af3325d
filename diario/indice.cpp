/*
 * Keeps a small mark for each diary entry, so that filters and the per-enemy summary are answered
 * without reading the entries again. `cargar` feeds the stored entries in order to `anyadir`,
 * which replays them over the slots and records what changed; `marcar` then flips the undone state
 * of earlier entries and corrects the summary. Full rows are not kept: `filas` reads the needed
 * entries again through the reader and replays them from the nearest saved set of slots, and
 * `buscar` works on those rows. A position is an entry's index in `marcas_`, and entries with an
 * id must come first, in ascending id order.
 */
#include "diario/indice.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "diario/textos_internos.h"

namespace quelvard {

using detalle::esGrupo;
using detalle::Ranuras;

namespace {

const std::string vacio(marcaVacio);
constexpr std::int64_t sinLimite = std::numeric_limits<std::int64_t>::max();

// Wide: any stored moment has a year, and a year of hundreds of millions
// times 10000 does not fit in an int. 0 (no date) is no real day's number.
std::int64_t diaLocal(std::int64_t momento) {
    // The moment is in milliseconds, time_t in seconds.
    const auto t = static_cast<std::time_t>(momento / 1000);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    // Year, month and day side by side: tm_year 124, tm_mon 2 and tm_mday 5 give 20240305.
    // `mismoDia` compares these numbers for equality.
    return (std::int64_t{tm.tm_year} + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

}  // namespace

// `ahora` holds the slots after the last entry added, from which the next one is replayed; `antes`
// is where `filas` starts, so it need not replay from the beginning.
struct IndiceDiario::Puntos {
    Ranuras ahora;
    std::vector<Ranuras> antes;  // the slots before entry k * paso
};

// Version 0 has every slot empty. `anyadir` compares against the last version, so there must be at
// least one.
IndiceDiario::IndiceDiario() : puntos_(std::make_unique<Puntos>()) {
    versiones_.emplace_back();
    versiones_.back().fill(vacio);
}

// Defined here because the unique_ptr needs the complete `Puntos` to destroy it.
IndiceDiario::~IndiceDiario() = default;

void IndiceDiario::cargar(const Lector& leer) {
    marcas_.clear();
    aportes_.clear();
    caidas_.clear();
    // Leaves version 0, the all-empty one, in place.
    versiones_.resize(1);
    ultimo_ = {};
    asaltos_.clear();
    resumen_.clear();
    indiceResumen_.clear();
    grupo_ = 0;
    guardadas_ = 0;
    *puntos_ = {};
    // In blocks of ids, so no more than a block waits in memory at once;
    // past the last block, what is left (and what waits without an id).
    constexpr std::int64_t bloque = 4096;
    for (std::int64_t desde = 0;; desde += bloque) {
        const std::vector<EntradaDiario> es = leer(desde, desde + bloque, false);
        if (es.empty()) {
            // An empty block may be only a gap in the ids. Reading with no upper limit picks up
            // whatever lies beyond it, so the gap loses no entries.
            for (const EntradaDiario& e : leer(desde, sinLimite, false)) anyadir(e);
            return;
        }
        for (const EntradaDiario& e : es) anyadir(e);
    }
}

void IndiceDiario::anyadir(const EntradaDiario& e) {
    Puntos& p = *puntos_;
    // Must come before the entry is applied: position k * paso finds in antes[k] the slots as they
    // were just before it.
    if (marcas_.size() % paso == 0) p.antes.push_back(p.ahora);
    const Ranuras antes = p.ahora;
    detalle::aplicar(p.ahora, e);
    const Ranuras& despues = p.ahora;

    Marca m{};
    m.id = e.id;
    m.asalto = e.asalto;
    m.dia = diaLocal(e.momento);
    // Limited to -1..9 so that it fits the int8_t; slots 1 to 8 keep their number and anything
    // above them becomes 9.
    m.enemigo = static_cast<std::int8_t>(std::clamp(e.enemigo, -1, numEnemigos + 1));
    m.clase = e.clase;
    m.deshecha = e.deshecha;
    m.critico = e.orden == ordenCritico && e.enemigo >= 1 && e.enemigo <= numEnemigos;
    // Bit n stands for slot n and bit 0 stays clear. An entry about enemy 3 that also changes slot
    // 5 gets 8 + 32 = 40, and `pasa` finds it under either enemy.
    for (int n = 1; n <= numEnemigos; ++n)
        if (e.enemigo == n) m.ranuras = static_cast<std::uint16_t>(m.ranuras | (1U << n));
    for (const CambioDiario& c : e.campos)
        if (c.ranura >= 1 && c.ranura <= numEnemigos) m.ranuras = static_cast<std::uint16_t>(m.ranuras | (1U << c.ranura));

    // The names after it: a new version only when one changed.
    bool otros = false;
    for (int n = 1; n <= numEnemigos; ++n) {
        const std::string& nombre = despues[static_cast<std::size_t>(n)].nombre;
        if (nombre != versiones_.back()[static_cast<std::size_t>(n)]) otros = true;
        // The last real name outlives the emptying of its slot, so `enemigos` can still offer it.
        if (nombre != vacio) ultimo_[static_cast<std::size_t>(n)] = nombre;
    }
    if (otros) {
        Nombres v;
        for (std::size_t n = 0; n < v.size(); ++n) v[n] = despues[n].nombre;
        versiones_.push_back(std::move(v));
    }
    // Entries between two name changes share one version, so each mark carries only an index.
    m.nombres = static_cast<std::uint32_t>(versiones_.size() - 1);

    m.aportes = static_cast<std::uint32_t>(aportes_.size());
    if (e.clase == ClaseEntrada::Orden) {
        for (int n = 1; n <= numEnemigos; ++n) {
            const detalle::Ranura& a = antes[static_cast<std::size_t>(n)];
            const detalle::Ranura& d = despues[static_cast<std::size_t>(n)];
            // Only losses count: hit points going from 40 to 28 give 12 of damage, while going
            // back up gives 0. Stun going from 1 to 3 gives 2. Falling means the slot was standing
            // before and is not after.
            Aporte x{static_cast<std::uint8_t>(n), a.enPie() && !d.enPie(), d.pv < a.pv ? a.pv - d.pv : 0,
                     d.aturdido > a.aturdido ? d.aturdido - a.aturdido : 0};
            if (x.cae || x.danyo != 0 || x.aturdido != 0) aportes_.push_back(x);
        }
    }
    m.cuantos = static_cast<std::uint16_t>(aportes_.size() - m.aportes);
    const auto posicion = static_cast<std::uint32_t>(marcas_.size());
    // Kept even for an entry already undone, because a redo may make the fall count again; whether
    // it counts is decided in `sumar`.
    for (std::size_t i = m.aportes; i < aportes_.size(); ++i)
        if (aportes_[i].cae) caidas_[posicion] = {e.momento, e.orden};
    marcas_.push_back(m);
    // `guardadas_` is the length of the leading part whose entries have ids; `posicionDe` and
    // `filas` rely on it.
    if (e.id != 0) guardadas_ = marcas_.size();
    ++asaltos_[e.asalto];
    // Last, because it works on the stored mark and on the contributions added above.
    aplicarResumen(posicion);
}

// The search stops at `guardadas_`: the zeros of entries still without an id would break the
// ascending order it needs. An unknown id gives `ninguna`.
std::size_t IndiceDiario::posicionDe(std::int64_t id) const {
    const auto fin = marcas_.begin() + static_cast<std::ptrdiff_t>(guardadas_);
    const auto it = std::lower_bound(marcas_.begin(), fin, id, [](const Marca& m, std::int64_t v) { return m.id < v; });
    return it != fin && it->id == id ? static_cast<std::size_t>(it - marcas_.begin()) : ninguna;
}

// Gives the positions whose state changed, in ascending order. Entries other than undo and redo
// change nothing, and ids that are unknown or already in the wanted state are left out.
std::vector<std::size_t> IndiceDiario::marcar(const EntradaDiario& e) {
    std::vector<std::size_t> r;
    const bool deshecha = e.clase == ClaseEntrada::Deshacer;
    if (!deshecha && e.clase != ClaseEntrada::Rehacer) return r;
    for (const std::int64_t id : e.tomadas) {
        const std::size_t p = posicionDe(id);
        if (p != ninguna && marcas_[p].deshecha != deshecha) r.push_back(p);
    }
    std::sort(r.begin(), r.end());
    // What the summary counted changes by these entries alone, unless one of
    // them starts a group or makes a row of its own: then every entry counts
    // in another group, and the summary is worked out again from the marks.
    bool todo = false;
    for (const std::size_t p : r) {
        const Marca& m = marcas_[p];
        // An undo matters when the entry had created a row, a redo when it would now create one.
        // Either could change which rows exist or their order, which adding and subtracting cannot
        // repair.
        if (esGrupo(m.clase) || (deshecha ? m.creo : !tieneFilas(m))) todo = true;
    }
    for (const std::size_t p : r) {
        Marca& m = marcas_[p];
        if (!todo && m.clase == ClaseEntrada::Orden && deshecha) sumar(p, -1);
        m.deshecha = deshecha;
        if (!todo && m.clase == ClaseEntrada::Orden && !deshecha) sumar(p, 1);
    }
    // Only after every mark has its new state, since the recount reads `deshecha` from all of
    // them.
    if (todo) recontar();
    return r;
}

// Asks whether counting this entry would find a row for each named slot. Group 0, before any group
// has started, has no rows at all, so nothing can be lacking.
bool IndiceDiario::tieneFilas(const Marca& m) const {
    if (m.grupo == 0) return true;
    const Nombres& nombres = versiones_[m.nombres];
    for (int n = 1; n <= numEnemigos; ++n)
        if (nombres[static_cast<std::size_t>(n)] != vacio && indiceResumen_.count({m.grupo, n}) == 0) return false;
    return true;
}

bool IndiceDiario::asegurar(std::int32_t grupo, int ranura, const std::string& nombre) {
    if (grupo == 0 || nombre == vacio) return false;
    // The index is taken before the row is pushed, so it is the place the new row will have. An
    // existing row keeps the name it was created with, even if the slot is renamed later in the
    // group.
    const auto [it, nuevo] = indiceResumen_.try_emplace({grupo, ranura}, resumen_.size());
    if (!nuevo) return false;
    FilaResumen f;
    f.resumen.ranura = ranura;
    f.resumen.nombre = nombre;
    resumen_.push_back(std::move(f));
    return true;
}

// Must run in position order, because `grupo_` carries over from one entry to the next. A group
// entry that stands opens a new number; an undone one takes the current number and opens none. So
// a standing, an undone and another standing one get 1, 1 and 2.
void IndiceDiario::aplicarResumen(std::size_t posicion) {
    Marca& m = marcas_[posicion];
    const Nombres& nombres = versiones_[m.nombres];
    m.creo = false;
    if (esGrupo(m.clase)) {
        if (!m.deshecha) ++grupo_;
        m.grupo = grupo_;
        if (m.deshecha) return;
        for (int n = 1; n <= numEnemigos; ++n)
            if (asegurar(grupo_, n, nombres[static_cast<std::size_t>(n)])) m.creo = true;
        return;
    }
    m.grupo = grupo_;
    // Only what the fight did counts: undone commands, undo and redo, notes do not.
    if (m.clase != ClaseEntrada::Orden || m.deshecha) return;
    for (int n = 1; n <= numEnemigos; ++n)
        if (asegurar(grupo_, n, nombres[static_cast<std::size_t>(n)])) m.creo = true;
    sumar(posicion, 1);
}

// Adds the entry's contributions with `signo` 1 and takes them back with -1. Rows are looked up by
// the group in the mark, not by `grupo_`, so undoing an old entry corrects its own group. A slot
// without a row is passed over.
void IndiceDiario::sumar(std::size_t posicion, std::int64_t signo) {
    const Marca& m = marcas_[posicion];
    auto fila = [&](int n) -> FilaResumen* {
        const auto it = indiceResumen_.find({m.grupo, n});
        return it != indiceResumen_.end() ? &resumen_[it->second] : nullptr;
    };
    for (std::size_t i = m.aportes; i < m.aportes + m.cuantos; ++i) {
        const Aporte& a = aportes_[i];
        FilaResumen* f = fila(a.ranura);
        if (f == nullptr) continue;
        f->resumen.danyo += signo * a.danyo;
        f->resumen.asaltosAturdido += signo * a.aturdido;
        if (!a.cae) continue;
        const auto p = static_cast<std::uint32_t>(posicion);
        // Falls are kept as positions rather than as a flag, so when one is undone another fall of
        // the same enemy can still show.
        if (signo > 0)
            f->caidas.insert(p);
        else
            f->caidas.erase(p);
    }
    if (m.critico)
        if (FilaResumen* f = fila(m.enemigo)) f->resumen.criticos += static_cast<int>(signo);
}

// The marks, contributions and falls stay; only what is derived from them is rebuilt, including
// each mark's `grupo` and `creo`.
void IndiceDiario::recontar() {
    resumen_.clear();
    indiceResumen_.clear();
    grupo_ = 0;
    for (std::size_t p = 0; p < marcas_.size(); ++p) aplicarResumen(p);
}

bool IndiceDiario::pasa(std::size_t posicion, const FiltroDiario& filtro) const {
    const Marca& m = marcas_[posicion];
    // A slot number matches every entry that touched the slot, not just those about it. Other
    // nonzero numbers must equal the mark's enemy, and 0 lets everything through.
    if (filtro.enemigo >= 1 && filtro.enemigo <= numEnemigos && (m.ranuras & (1U << filtro.enemigo)) == 0) return false;
    if (filtro.enemigo != 0 && (filtro.enemigo < 1 || filtro.enemigo > numEnemigos) && m.enemigo != filtro.enemigo)
        return false;
    return !filtro.asalto || m.asalto == *filtro.asalto;
}

// Positions come out ascending, the order `filas` needs.
std::vector<std::uint32_t> IndiceDiario::posiciones(const FiltroDiario& filtro) const {
    std::vector<std::uint32_t> r;
    if (filtro.enemigo == 0 && !filtro.asalto) {
        r.resize(marcas_.size());
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint32_t>(i);
        return r;
    }
    for (std::size_t i = 0; i < marcas_.size(); ++i)
        if (pasa(i, filtro)) r.push_back(static_cast<std::uint32_t>(i));
    return r;
}

bool IndiceDiario::mismoDia(std::size_t a, std::size_t b) const { return marcas_[a].dia == marcas_[b].dia; }

std::vector<std::pair<int, std::string>> IndiceDiario::enemigos() const {
    std::vector<std::pair<int, std::string>> r;
    for (int n = 1; n <= numEnemigos; ++n)
        if (!ultimo_[static_cast<std::size_t>(n)].empty()) r.emplace_back(n, ultimo_[static_cast<std::size_t>(n)]);
    return r;
}

std::vector<std::int32_t> IndiceDiario::asaltos() const {
    std::vector<std::int32_t> r;
    r.reserve(asaltos_.size());
    for (const auto& [a, n] : asaltos_) r.push_back(a);
    return r;
}

std::vector<ResumenEnemigo> IndiceDiario::resumen() const {
    std::vector<ResumenEnemigo> r;
    r.reserve(resumen_.size());
    for (const FilaResumen& f : resumen_) {
        ResumenEnemigo k = f.resumen;
        // The fall is filled in on the copy, from the falls that still count, so an undo has no
        // stored text or time to put right.
        if (!f.caidas.empty()) {
            const std::uint32_t p = *f.caidas.begin();
            k.cayo = true;
            k.asaltoCaida = marcas_[p].asalto;
            if (const auto it = caidas_.find(p); it != caidas_.end()) {
                k.momentoCaida = it->second.momento;
                k.ordenCaida = it->second.orden;
            }
        }
        r.push_back(std::move(k));
    }
    return r;
}

// `posiciones` must be ascending. `anterior` is the position shown just above the first row, or
// `ninguna`, and only decides whether that row carries the date.
std::vector<FilaDiario> IndiceDiario::filas(const std::vector<std::uint32_t>& posiciones, std::size_t anterior,
                                            const Lector& leer) const {
    std::vector<FilaDiario> r;
    if (posiciones.empty()) return r;
    const std::size_t primera = posiciones.front(), ultima = posiciones.back();
    if (ultima >= marcas_.size()) return r;
    // From the nearest point kept before the first, replayed through the ones between.
    const std::size_t punto = primera / paso;
    std::size_t desde = punto * paso;
    Ranuras estado = puntos_->antes[punto];
    // The entries after the last one with an id below `desde`: what waits
    // without an id comes last, after every entry that has one.
    std::int64_t idDesde = 0;
    std::size_t saltar = 0;
    if (desde > 0) {
        if (desde <= guardadas_) {
            idDesde = marcas_[desde - 1].id;
        } else {
            // Without an id to start from, reading begins after the last one that exists and skips
            // the waiting entries before `desde`. With 190 stored entries and `desde` at 200, the
            // first 10 read are skipped.
            idDesde = guardadas_ > 0 ? marcas_[guardadas_ - 1].id : 0;
            saltar = desde - guardadas_;
        }
    }
    const std::int64_t idHasta = ultima < guardadas_ ? marcas_[ultima].id : sinLimite;
    const std::vector<EntradaDiario> es = leer(idDesde, idHasta, true);
    std::size_t siguiente = 0;
    std::size_t previa = anterior;
    for (std::size_t i = saltar; i < es.size() && desde <= ultima; ++i, ++desde) {
        const EntradaDiario& e = es[i];
        // If the reader's entries no longer line up with the marks, the replay stops. The result
        // may then be shorter than `posiciones`, but the rows it has still match the first ones
        // asked for.
        if (desde < guardadas_ && e.id != marcas_[desde].id) break;
        const Ranuras antes = estado;
        detalle::aplicar(estado, e);
        // The entry has been applied all the same, since later rows depend on the slots it left.
        if (posiciones[siguiente] != desde) continue;
        FilaDiario f = detalle::filaDe(e, antes, estado);
        // Compared with the last row shown, not the last entry replayed, so a filtered list still
        // shows the date where its day changes.
        if (previa == ninguna || !mismoDia(previa, desde)) f.fecha = f.dia;
        previa = desde;
        r.push_back(std::move(f));
        if (++siguiente == posiciones.size()) break;
    }
    return r;
}

std::vector<std::uint32_t> IndiceDiario::buscar(const std::vector<std::uint32_t>& candidatas,
                                                const std::string& busqueda, const Lector& leer) const {
    const std::string buscado = quelvard::plegar(busqueda);
    // With nothing left to look for after folding, every candidate matches and no entry is read.
    if (buscado.empty()) return candidatas;
    std::vector<std::uint32_t> r;
    constexpr std::size_t bloque = 512;
    // Rows are built 512 at a time, so only one block of them is held in memory.
    for (std::size_t i = 0; i < candidatas.size(); i += bloque) {
        const std::vector<std::uint32_t> trozo(candidatas.begin() + static_cast<std::ptrdiff_t>(i),
                                               candidatas.begin() + static_cast<std::ptrdiff_t>(std::min(i + bloque, candidatas.size())));
        const std::vector<FilaDiario> fs = filas(trozo, ninguna, leer);
        // Row k belongs to trozo[k] because `filas` stops early rather than leaving a row out in
        // the middle.
        for (std::size_t k = 0; k < fs.size(); ++k)
            if (detalle::coincide(fs[k], buscado)) r.push_back(trozo[k]);
    }
    return r;
}

}  // namespace quelvard
