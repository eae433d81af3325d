#include "diario/almacen.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace quelvard {

namespace {

constexpr int versionEsquema = 1;

// A stack row's key: the stack in the high bits, the position below, so one
// range of keys is one stack in order.
constexpr std::int64_t clavePila(int pila, std::int64_t posicion) noexcept {
    return (static_cast<std::int64_t>(pila) << 40) + posicion;
}

const char* const esquema =
    "CREATE TABLE IF NOT EXISTS combate(clave TEXT PRIMARY KEY, valor);"
    "CREATE TABLE IF NOT EXISTS diario(id INTEGER PRIMARY KEY, momento INTEGER, asalto INTEGER,"
    " enemigo INTEGER, enemigo_texto TEXT, orden TEXT, tecleado TEXT, resultado TEXT, cambios TEXT,"
    " clase INTEGER, deshecha_por INTEGER);"
    // The state after the last two commands, in turn: a torn newest one falls
    // back to the one before.
    "CREATE TABLE IF NOT EXISTS actual(ranura INTEGER PRIMARY KEY, entrada INTEGER, estado BLOB);"
    "CREATE INDEX IF NOT EXISTS diario_deshecha ON diario(deshecha_por);"
    "CREATE TABLE IF NOT EXISTS pila(id INTEGER PRIMARY KEY, marca INTEGER, estado BLOB);";

// The objects of a database as the schema above makes them: type, name,
// table and text (blanks run together), in name order. A file that holds
// anything else (a trigger, a column that lost its key) is not ours, and its
// answers could not be trusted.
std::vector<std::string> objetos(sqlite3* db) {
    std::vector<std::string> r;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", -1, &s, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(s);
        return {"?"};
    }
    int paso = SQLITE_ROW;
    while ((paso = sqlite3_step(s)) == SQLITE_ROW) {
        std::string fila;
        for (int i = 0; i < 4; ++i) {
            const auto* t = sqlite3_column_text(s, i);
            bool blanco = false;
            for (const char* c = t != nullptr ? reinterpret_cast<const char*>(t) : ""; *c != '\0'; ++c) {
                const bool esBlanco = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r';
                if (esBlanco && !blanco) fila += ' ';
                if (!esBlanco) fila += *c;
                blanco = esBlanco;
            }
            fila += '\x1F';
        }
        r.push_back(std::move(fila));
    }
    sqlite3_finalize(s);
    if (paso != SQLITE_DONE) r.push_back("?");
    return r;
}

const std::vector<std::string>& objetosPropios() {
    static const std::vector<std::string> propios = [] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, esquema, nullptr, nullptr, nullptr);
        std::vector<std::string> r = objetos(db);
        sqlite3_close(db);
        return r;
    }();
    return propios;
}

std::string mensaje(sqlite3* db) { return db != nullptr ? std::string(sqlite3_errmsg(db)) : std::string("sin memoria"); }

ErrorAlmacen errorDe(sqlite3* db, int codigo, ErrorAlmacen::Tipo otro) {
    const int primario = codigo & 0xFF;
    const ErrorAlmacen::Tipo tipo =
        primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB ? ErrorAlmacen::danada : otro;
    return {tipo, mensaje(db)};
}

void ligarTexto(sqlite3_stmt* s, int i, const std::string& t) {
    sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

void ligarEstado(sqlite3_stmt* s, int i, const RegistroEstado& r) {
    sqlite3_bind_blob(s, i, &r, static_cast<int>(sizeof r), SQLITE_TRANSIENT);
}

std::optional<EstadoCombate> columnaEstado(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) != SQLITE_BLOB) return std::nullopt;
    const void* p = sqlite3_column_blob(s, i);
    const int n = sqlite3_column_bytes(s, i);
    if (p == nullptr || n <= 0) return std::nullopt;
    return leerEstado({static_cast<const std::uint8_t*>(p), static_cast<std::size_t>(n)});
}

// Keeps the newest `cuantas` snapshots of `p` (its size stays the stack's).
void dejarLasUltimas(PilaGuardada& p, std::size_t cuantas) {
    if (p.estados.size() <= cuantas) return;
    const auto fuera = static_cast<std::ptrdiff_t>(p.estados.size() - cuantas);
    p.estados.erase(p.estados.begin(), p.estados.begin() + fuera);
    p.marcas.erase(p.marcas.begin(), p.marcas.begin() + fuera);
}

// A text column that must be text (or empty); false when it holds anything else.
bool columnaTexto(sqlite3_stmt* s, int i, std::string& destino) {
    const int tipo = sqlite3_column_type(s, i);
    if (tipo == SQLITE_NULL) {
        destino.clear();
        return true;
    }
    if (tipo != SQLITE_TEXT) return false;
    const auto* p = sqlite3_column_text(s, i);
    const int n = sqlite3_column_bytes(s, i);
    destino.assign(p != nullptr ? reinterpret_cast<const char*>(p) : "", p != nullptr && n > 0 ? static_cast<std::size_t>(n) : 0);
    return true;
}

bool paso(sqlite3_stmt* s) {
    const int r = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return r == SQLITE_DONE || r == SQLITE_ROW;
}

class Sentencia {
public:
    Sentencia(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Sentencia() { sqlite3_finalize(s_); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    sqlite3_stmt* get() const noexcept { return s_; }
    explicit operator bool() const noexcept { return s_ != nullptr; }

private:
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace

std::unique_ptr<AlmacenCombate> AlmacenCombate::abrir(const std::filesystem::path& archivo, ErrorAlmacen& error,
                                                      bool sincronizarEnSegundoPlano) {
    error = {};
    std::unique_ptr<AlmacenCombate> a(new AlmacenCombate());
    a->archivo_ = archivo;
    const std::string ruta = archivo.string();
    int r = sqlite3_open_v2(ruta.c_str(), &a->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (r != SQLITE_OK) {
        error = errorDe(a->db_, r, ErrorAlmacen::abrir);
        return nullptr;
    }
    sqlite3_extended_result_codes(a->db_, 1);
    sqlite3_busy_timeout(a->db_, 2000);

    std::int64_t version = 0;
    {
        Sentencia s(a->db_, "PRAGMA user_version");
        if (!s || (r = sqlite3_step(s.get())) != SQLITE_ROW) {
            error = errorDe(a->db_, s ? r : sqlite3_errcode(a->db_), ErrorAlmacen::abrir);
            return nullptr;
        }
        version = sqlite3_column_int64(s.get(), 0);
    }
    if (version > versionEsquema) {
        error = {ErrorAlmacen::versionNueva, "versi\xC3\xB3n " + std::to_string(version)};
        return nullptr;
    }
    {
        // A new database is empty; one of ours holds exactly our tables.
        const std::vector<std::string> hay = objetos(a->db_);
        if (version == 0 ? !hay.empty() : hay != objetosPropios()) {
            error = {ErrorAlmacen::danada, hay.empty() || hay.back() != "?" ? "esquema desconocido" : mensaje(a->db_)};
            return nullptr;
        }
    }
    // WAL with synchronous=NORMAL: a commit reaches the operating system, not
    // the disk; the thread below (or a clean end) syncs it. Checkpoints never
    // run on the recording thread.
    const std::string pragmas = std::string("PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;") +
                                (sincronizarEnSegundoPlano ? "PRAGMA wal_autocheckpoint=0;" : "");
    const std::string creacion = std::string("BEGIN;") + esquema + (version == 0 ? "PRAGMA user_version=1;" : "") + "COMMIT;";
    if (!a->ejecutar(pragmas.c_str()) || !a->ejecutar(creacion.c_str())) {
        a->ejecutar("ROLLBACK");
        error = errorDe(a->db_, sqlite3_extended_errcode(a->db_), ErrorAlmacen::abrir);
        return nullptr;
    }
    {
        // A stack's size is its highest position plus one: found in the key's
        // tree at once, where counting its rows would read the whole stack
        // (a long fight's tens of megabytes, for every fight kept, at every
        // start). Recovery closes up any gap before the sizes matter.
        Sentencia s(a->db_,
                    "SELECT coalesce((SELECT id + 1 FROM pila WHERE id >= 0 AND id < 1099511627776"
                    " ORDER BY id DESC LIMIT 1), 0),"
                    " coalesce((SELECT id - 1099511627775 FROM pila WHERE id >= 1099511627776 AND id < 2199023255552"
                    " ORDER BY id DESC LIMIT 1), 0),"
                    " (SELECT coalesce(max(id), 0) FROM diario)");
        if (!s || (r = sqlite3_step(s.get())) != SQLITE_ROW) {
            error = errorDe(a->db_, s ? r : sqlite3_errcode(a->db_), ErrorAlmacen::abrir);
            return nullptr;
        }
        for (int p = 0; p < 2; ++p)
            a->tam_[p] = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(sqlite3_column_int64(s.get(), p), 0, std::numeric_limits<std::int32_t>::max()));
        a->ultimaEntrada_ = sqlite3_column_int64(s.get(), 2);
    }
    a->insertarEntrada_ = a->preparar(
        "INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase)"
        " VALUES(?,?,?,?,?,?,?,?,?)");
    a->insertarPila_ = a->preparar("INSERT OR REPLACE INTO pila(id, marca, estado) VALUES(?,?,?)");
    a->cortarPila_ = a->preparar("DELETE FROM pila WHERE id >= ? AND id < ?");
    a->marcaPila_ = a->preparar("SELECT marca FROM pila WHERE id = ?");
    a->marcarDeshechas_ =
        a->preparar("UPDATE diario SET deshecha_por = ? WHERE id >= ? AND clase = 0 AND deshecha_por IS NULL");
    a->primeraDeshecha_ = a->preparar("SELECT min(id) FROM diario WHERE deshecha_por = ?");
    a->desmarcar_ = a->preparar("UPDATE diario SET deshecha_por = NULL WHERE deshecha_por = ?");
    a->ponerActual_ = a->preparar("INSERT OR REPLACE INTO actual(ranura, entrada, estado) VALUES(?,?,?)");
    a->leerPila_ = a->preparar("SELECT estado FROM pila WHERE id = ?");
    if (a->insertarEntrada_ == nullptr || a->insertarPila_ == nullptr || a->cortarPila_ == nullptr ||
        a->marcaPila_ == nullptr || a->marcarDeshechas_ == nullptr || a->primeraDeshecha_ == nullptr ||
        a->desmarcar_ == nullptr || a->ponerActual_ == nullptr || a->leerPila_ == nullptr) {
        error = errorDe(a->db_, sqlite3_extended_errcode(a->db_), ErrorAlmacen::abrir);
        return nullptr;
    }
    if (sincronizarEnSegundoPlano) a->hilo_ = std::thread([p = a.get()] { p->hiloSincronizador(); });
    return a;
}

AlmacenCombate::~AlmacenCombate() {
    if (hilo_.joinable()) {
        {
            std::lock_guard<std::mutex> l(mutex_);
            parar_ = true;
        }
        aviso_.notify_all();
        hilo_.join();
    }
    for (sqlite3_stmt* s : {insertarEntrada_, insertarPila_, cortarPila_, marcaPila_, marcarDeshechas_,
                            primeraDeshecha_, desmarcar_, ponerActual_, leerPila_})
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool AlmacenCombate::ejecutar(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

sqlite3_stmt* AlmacenCombate::preparar(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

void AlmacenCombate::hiloSincronizador() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo_.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 100);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    std::unique_lock<std::mutex> l(mutex_);
    while (!parar_) {
        aviso_.wait_for(l, std::chrono::seconds(1));
        if (parar_) break;
        if (!pendiente_.exchange(false)) continue;
        l.unlock();
        // A checkpoint syncs the log before it copies it into the database:
        // a power cut loses at most the last second or two of commands.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        l.lock();
    }
    l.unlock();
    sqlite3_close(db);
}

bool AlmacenCombate::registrar(EntradaDiario& entrada, const EstadoCombate& despues, const TipoEstado* const cimas[2],
                               std::int32_t tamDeshacer, std::int32_t tamRehacer) {
    const std::int32_t nuevo[2] = {tamDeshacer < 0 ? 0 : tamDeshacer, tamRehacer < 0 ? 0 : tamRehacer};
    if (!ejecutar("BEGIN")) return false;
    if (!registrarEnTransaccion(entrada, despues, cimas, nuevo)) {
        ejecutar("ROLLBACK");
        return false;
    }
    if (!ejecutar("COMMIT")) {
        ejecutar("ROLLBACK");
        return false;
    }
    tam_[0] = nuevo[0];
    tam_[1] = nuevo[1];
    ultimaEntrada_ = entrada.id;
    pendiente_.store(true);
    return true;
}

bool AlmacenCombate::registrarEnTransaccion(EntradaDiario& e, const EstadoCombate& despues,
                                            const TipoEstado* const cimas[2], const std::int32_t nuevo[2]) {
    // The journal id of the snapshot an undo or a redo takes off its stack.
    std::int64_t marcaSacada = 0;
    const int sacada = e.clase == ClaseEntrada::Deshacer ? 0 : e.clase == ClaseEntrada::Rehacer ? 1 : -1;
    if (sacada >= 0 && nuevo[sacada] < tam_[sacada]) {
        sqlite3_bind_int64(marcaPila_, 1, clavePila(sacada, nuevo[sacada]));
        if (sqlite3_step(marcaPila_) == SQLITE_ROW) marcaSacada = sqlite3_column_int64(marcaPila_, 0);
        if (!paso(marcaPila_)) return false;
    }

    const RegistroEstado tras = codificarEstado(despues);
    sqlite3_bind_int64(insertarEntrada_, 1, e.momento);
    sqlite3_bind_int(insertarEntrada_, 2, e.asalto);
    sqlite3_bind_int(insertarEntrada_, 3, e.enemigo);
    ligarTexto(insertarEntrada_, 4, e.enemigoTexto);
    ligarTexto(insertarEntrada_, 5, e.orden);
    ligarTexto(insertarEntrada_, 6, e.tecleado);
    ligarTexto(insertarEntrada_, 7, e.resultado);
    ligarTexto(insertarEntrada_, 8, e.cambios);
    sqlite3_bind_int(insertarEntrada_, 9, static_cast<int>(e.clase));
    if (!paso(insertarEntrada_)) return false;
    e.id = sqlite3_last_insert_rowid(db_);
    e.deshecha = false;
    sqlite3_bind_int64(ponerActual_, 1, e.id % 2);
    sqlite3_bind_int64(ponerActual_, 2, e.id);
    ligarEstado(ponerActual_, 3, tras);
    if (!paso(ponerActual_)) return false;

    for (int p = 0; p < 2; ++p) {
        if (nuevo[p] >= tam_[p]) continue;
        sqlite3_bind_int64(cortarPila_, 1, clavePila(p, nuevo[p]));
        sqlite3_bind_int64(cortarPila_, 2, clavePila(p + 1, 0));
        if (!paso(cortarPila_)) return false;
    }

    std::int64_t marca = e.id;
    if (e.clase == ClaseEntrada::Deshacer && marcaSacada > 0) {
        sqlite3_bind_int64(marcarDeshechas_, 1, e.id);
        sqlite3_bind_int64(marcarDeshechas_, 2, marcaSacada);
        if (!paso(marcarDeshechas_)) return false;
    } else if (e.clase == ClaseEntrada::Rehacer && marcaSacada > 0) {
        sqlite3_bind_int64(primeraDeshecha_, 1, marcaSacada);
        if (sqlite3_step(primeraDeshecha_) == SQLITE_ROW && sqlite3_column_type(primeraDeshecha_, 0) == SQLITE_INTEGER)
            marca = sqlite3_column_int64(primeraDeshecha_, 0);
        if (!paso(primeraDeshecha_)) return false;
        sqlite3_bind_int64(desmarcar_, 1, marcaSacada);
        if (!paso(desmarcar_)) return false;
    }

    for (int p = 0; p < 2; ++p) {
        if (nuevo[p] <= tam_[p]) continue;
        const RegistroEstado cima = codificarEstado(EstadoCombate{cimas[p] != nullptr ? *cimas[p] : TipoEstado{}, 0, {}});
        for (std::int64_t pos = tam_[p]; pos < nuevo[p]; ++pos) {
            sqlite3_bind_int64(insertarPila_, 1, clavePila(p, pos));
            sqlite3_bind_int64(insertarPila_, 2, marca);
            ligarEstado(insertarPila_, 3, cima);
            if (!paso(insertarPila_)) return false;
        }
    }
    return true;
}

std::optional<TipoEstado> AlmacenCombate::leerPila(int pila, std::int32_t posicion) {
    if (pila < 0 || pila > 1 || posicion < 0) return std::nullopt;
    sqlite3_bind_int64(leerPila_, 1, clavePila(pila, posicion));
    std::optional<TipoEstado> r;
    if (sqlite3_step(leerPila_) == SQLITE_ROW)
        if (auto e = columnaEstado(leerPila_, 0)) r = e->estado;
    paso(leerPila_);
    return r;
}

std::vector<EntradaDiario> AlmacenCombate::leerDiario(std::int64_t desde) {
    std::vector<EntradaDiario> r;
    recorrerDiario(desde, [&r](EntradaDiario&& e) { r.push_back(std::move(e)); });
    return r;
}

void AlmacenCombate::recorrerDiario(std::int64_t desde, const std::function<void(EntradaDiario&&)>& cada) {
    Sentencia s(db_,
                "SELECT id, momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase,"
                " deshecha_por FROM diario WHERE id > ? ORDER BY id");
    if (!s) return;
    sqlite3_bind_int64(s.get(), 1, desde);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        sqlite3_stmt* f = s.get();
        EntradaDiario e;
        // A record whose columns hold the wrong kinds of value is skipped.
        if (sqlite3_column_type(f, 0) != SQLITE_INTEGER || sqlite3_column_type(f, 1) != SQLITE_INTEGER ||
            sqlite3_column_type(f, 9) != SQLITE_INTEGER)
            continue;
        const std::int64_t clase = sqlite3_column_int64(f, 9);
        if (clase < 0 || clase > static_cast<std::int64_t>(ClaseEntrada::Inicio)) continue;
        e.id = sqlite3_column_int64(f, 0);
        e.momento = sqlite3_column_int64(f, 1);
        e.asalto = sqlite3_column_int(f, 2);
        e.enemigo = sqlite3_column_int(f, 3);
        if (!columnaTexto(f, 4, e.enemigoTexto) || !columnaTexto(f, 5, e.orden) || !columnaTexto(f, 6, e.tecleado) ||
            !columnaTexto(f, 7, e.resultado) || !columnaTexto(f, 8, e.cambios))
            continue;
        e.clase = static_cast<ClaseEntrada>(clase);
        e.deshecha = sqlite3_column_type(f, 10) != SQLITE_NULL;
        cada(std::move(e));
    }
}

bool AlmacenCombate::cerrarHuecos(const Huecos& h) {
    if (!ejecutar("BEGIN")) return false;
    bool bien = true;
    {
        Sentencia borrar(db_, "DELETE FROM pila WHERE id = ?");
        Sentencia borrarDesde(db_, "DELETE FROM pila WHERE id > ? AND id < ?");
        Sentencia mover(db_, "UPDATE pila SET id = ? WHERE id = ?");
        bien = borrar && borrarDesde && mover;
        for (std::size_t i = 0; bien && i < h.borrar.size(); ++i) {
            sqlite3_bind_int64(borrar.get(), 1, h.borrar[i]);
            bien = paso(borrar.get());
        }
        for (int p = 0; bien && p < 2 && h.sinLeer; ++p) {
            sqlite3_bind_int64(borrarDesde.get(), 1, std::max(h.ultima[p], clavePila(p, 0) - 1));
            sqlite3_bind_int64(borrarDesde.get(), 2, clavePila(p + 1, 0));
            bien = paso(borrarDesde.get());
        }
        // In increasing order every row moves down onto a key already freed.
        for (std::size_t i = 0; bien && i < h.mover.size(); ++i) {
            sqlite3_bind_int64(mover.get(), 1, h.mover[i].second);
            sqlite3_bind_int64(mover.get(), 2, h.mover[i].first);
            bien = paso(mover.get());
        }
    }
    if (!bien || !ejecutar("COMMIT")) {
        ejecutar("ROLLBACK");
        return false;
    }
    return true;
}

std::optional<Recuperacion> AlmacenCombate::recuperar(std::size_t enMemoria) {
    Recuperacion r;
    bool hayEstado = false;
    {
        // Only a state whose command is in the journal counts.
        Sentencia s(db_, "SELECT estado FROM actual WHERE ranura IN (0, 1) AND entrada IN (SELECT id FROM diario)"
                         " ORDER BY entrada DESC");
        if (!s) return std::nullopt;
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            if (auto e = columnaEstado(s.get(), 0)) {
                r.estado = *e;
                hayEstado = true;
                break;
            }
    }
    if (!hayEstado) return std::nullopt;

    // Every snapshot is read (its checksum tells a garbled one), but only the
    // newest `enMemoria` of each stack are kept: a long fight's history stays
    // in the store, where an undo reads it back.
    if (enMemoria == 0) enMemoria = 1;
    // Trimmed in batches, not at every row: at most twice as many meanwhile.
    const std::size_t lote =
        enMemoria > std::numeric_limits<std::size_t>::max() / 2 ? std::numeric_limits<std::size_t>::max() : 2 * enMemoria;
    Huecos h;
    {
        Sentencia s(db_, "SELECT id, marca, estado FROM pila ORDER BY id");
        if (!s) return std::nullopt;
        int leida = SQLITE_ROW;
        std::int64_t anterior = std::numeric_limits<std::int64_t>::min();
        while ((leida = sqlite3_step(s.get())) == SQLITE_ROW) {
            const std::int64_t id = sqlite3_column_int64(s.get(), 0);
            // Keys out of order are a damaged tree: nothing it says about the
            // stacks, or any change written into it, can be relied on.
            if (id <= anterior) return std::nullopt;
            anterior = id;
            if (id < 0 || id >= clavePila(2, 0)) continue;
            const int pila = id >= clavePila(1, 0) ? 1 : 0;
            h.ultima[pila] = id;
            PilaGuardada& p = pila == 0 ? r.deshacer : r.rehacer;
            const std::int64_t posicion = id - clavePila(pila, 0);
            const auto e = posicion < std::numeric_limits<std::int32_t>::max() ? columnaEstado(s.get(), 2) : std::nullopt;
            if (!e) {
                h.borrar.push_back(id);
                continue;
            }
            if (posicion != p.tamanyo) h.mover.emplace_back(id, clavePila(pila, p.tamanyo));
            ++p.tamanyo;
            p.estados.push_back(e->estado);
            p.marcas.push_back(sqlite3_column_int64(s.get(), 1));
            if (p.estados.size() >= lote) dejarLasUltimas(p, enMemoria);
        }
        // A read that stopped on damage left records unread: they go, so none
        // of them comes back later.
        h.sinLeer = leida != SQLITE_DONE;
    }
    dejarLasUltimas(r.deshacer, enMemoria);
    dejarLasUltimas(r.rehacer, enMemoria);
    // Positions are contiguous from here on: a skipped record is closed up.
    // A fight whose stacks could not be closed up is not offered: the
    // snapshots an undo would read back would not be the ones it should.
    if ((!h.borrar.empty() || !h.mover.empty() || h.sinLeer) && !cerrarHuecos(h)) return std::nullopt;
    tam_[0] = r.deshacer.tamanyo;
    tam_[1] = r.rehacer.tamanyo;

    // The journal is counted, not kept: its window reads it when opened.
    recorrerDiario(0, [&r](EntradaDiario&& e) {
        if (e.clase != ClaseEntrada::Inicio) ++r.ordenes;
        r.ultimoMomento = e.momento;
    });
    return r;
}

bool AlmacenCombate::intacta() {
    Sentencia s(db_, "PRAGMA quick_check");
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return false;
    const auto* t = sqlite3_column_text(s.get(), 0);
    return t != nullptr && std::strcmp(reinterpret_cast<const char*>(t), "ok") == 0 &&
           sqlite3_step(s.get()) == SQLITE_DONE;
}

bool AlmacenCombate::terminado() {
    Sentencia s(db_, "SELECT valor FROM combate WHERE clave = 'terminado'");
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return false;
    return sqlite3_column_int(s.get(), 0) != 0;
}

void AlmacenCombate::marcarTerminado() {
    ejecutar("INSERT OR REPLACE INTO combate(clave, valor) VALUES('terminado', 1)");
    sincronizar();
}

void AlmacenCombate::sincronizar() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace quelvard
