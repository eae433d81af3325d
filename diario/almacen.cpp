#include "diario/almacen.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "diario/textos.h"
#include "model/error_es.h"

namespace quelvard {

namespace {

using bd::Sentencia;

// A stack row's key: the stack in the high bits, the position below, so one
// range of keys is one stack in order.
constexpr std::int64_t clavePila(int pila, std::int64_t posicion) noexcept {
    return (static_cast<std::int64_t>(pila) << 40) + posicion;
}

// The log is cut back to this size whenever it starts again from its beginning.
constexpr const char* limiteLog = "PRAGMA journal_size_limit=4194304";

const char* const esquemaV1 =
    "CREATE TABLE combate(clave TEXT PRIMARY KEY, valor);"
    "CREATE TABLE diario(id INTEGER PRIMARY KEY, momento INTEGER, asalto INTEGER,"
    " enemigo INTEGER, enemigo_texto TEXT, orden TEXT, tecleado TEXT, resultado TEXT, cambios TEXT,"
    " clase INTEGER, deshecha_por INTEGER);"
    // The state after the last two commands, in turn: a torn newest one falls
    // back to the one before.
    "CREATE TABLE actual(ranura INTEGER PRIMARY KEY, entrada INTEGER, estado BLOB);"
    "CREATE INDEX diario_deshecha ON diario(deshecha_por);"
    "CREATE TABLE pila(id INTEGER PRIMARY KEY, marca INTEGER, estado BLOB);";

void convertirV1(bd::Conexion& db);

// Each step takes a file of version n to n + 1: its schema, then its rows.
// A new file is made the same way from the first schema, so its objects are
// exactly those a migrated file has.
struct Migracion {
    const char* sql;
    void (*convertir)(bd::Conexion&);
};
const Migracion migraciones[] = {
    // 1 → 2: the changes of each entry field by field, and the table beside each state.
    // Keyed by entry and place, in one tree: each change is one insertion.
    {"CREATE TABLE cambio(entrada INTEGER NOT NULL, n INTEGER NOT NULL, ranura INTEGER NOT NULL,"
     " campo TEXT NOT NULL, antes, despues, PRIMARY KEY(entrada, n)) WITHOUT ROWID;"
     "ALTER TABLE actual ADD COLUMN mesa BLOB;",
     convertirV1},
    // 2 → 3: snapshots stored as differences (the old whole ones are still
    // read); the starts found without reading the whole journal.
    {"CREATE INDEX diario_inicio ON diario(id) WHERE clase = 3;", [](bd::Conexion&) {}},
};
static_assert(std::size(migraciones) + 1 == AlmacenCombate::versionEsquema);

// Takes a database of `version` (0: a new, empty one) to the current schema.
void migrar(bd::Conexion& db, int version) {
    bd::Transaccion t(db);
    if (version == 0) db.ejecutar(esquemaV1);
    for (int v = std::max(version, 1); v < AlmacenCombate::versionEsquema; ++v) {
        db.ejecutar(migraciones[v - 1].sql);
        migraciones[v - 1].convertir(db);
    }
    db.ejecutar("PRAGMA user_version=" + std::to_string(AlmacenCombate::versionEsquema));
    t.confirmar();
}

// Every row `seleccion` gives on `origen` through `insercion` on `destino`,
// whose parameters take the columns in order; `ligar` binds `seleccion`'s own.
template <typename Ligar>
void copiarFilas(bd::Conexion& origen, std::string_view seleccion, bd::Conexion& destino, std::string_view insercion,
                 Ligar ligar) {
    bd::Sentencia s = origen.preparar(seleccion);
    bd::Sentencia i = destino.preparar(insercion);
    auto leer = s.usar();
    ligar(leer);
    while (leer.fila()) {
        auto escribir = i.usar();
        for (int c = 0; c < leer.columnas(); ++c) escribir.ligarColumna(c + 1, leer, c);
        escribir.hecho();
    }
}

constexpr const char* seleccionDiario =
    "SELECT id, momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase, deshecha_por"
    " FROM diario ORDER BY id";
constexpr const char* insercionDiario =
    "INSERT INTO diario(id, momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase,"
    " deshecha_por) VALUES(?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* seleccionCambios = "SELECT entrada, n, ranura, campo, antes, despues FROM cambio";
constexpr const char* insercionCambios =
    "INSERT INTO cambio(entrada, n, ranura, campo, antes, despues) VALUES(?,?,?,?,?,?)";

// The journal of `origen`, ids and marks as they are, into `destino`'s.
void copiarDiario(bd::Conexion& origen, bd::Conexion& destino) {
    const auto nada = [](bd::Sentencia::Uso&) {};
    copiarFilas(origen, seleccionDiario, destino, insercionDiario, nada);
    copiarFilas(origen, seleccionCambios, destino, insercionCambios, nada);
}

ErrorAlmacen errorDe(const bd::Error& e, ErrorAlmacen::Tipo otro) {
    return {e.danada() ? ErrorAlmacen::danada : otro, e.codigo(), e.mensaje()};
}

// The objects of a database: type, name, table and text (blanks run
// together), in name order. A file that holds anything else than ours (a
// trigger, a column that lost its key) is not ours, and its answers could not
// be trusted.
std::vector<std::string> objetos(bd::Conexion& db) {
    std::vector<std::string> r;
    Sentencia s = db.preparar("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name");
    auto uso = s.usar();
    while (uso.fila()) {
        std::string fila;
        for (int i = 0; i < 4; ++i) {
            bool blanco = false;
            for (const char c : uso.texto(i)) {
                const bool esBlanco = c == ' ' || c == '\n' || c == '\t' || c == '\r';
                if (esBlanco && !blanco) fila += ' ';
                if (!esBlanco) fila += c;
                blanco = esBlanco;
            }
            fila += '\x1F';
        }
        r.push_back(std::move(fila));
    }
    return r;
}

const std::vector<std::string>& objetosPropios(int version) {
    static const auto propios = [] {
        std::array<std::vector<std::string>, AlmacenCombate::versionEsquema + 1> r;
        bd::Conexion db = bd::Conexion::abrir(":memory:", true);
        db.ejecutar(esquemaV1);
        r[1] = objetos(db);
        for (int v = 1; v < AlmacenCombate::versionEsquema; ++v) {
            db.ejecutar(migraciones[v - 1].sql);
            r[static_cast<std::size_t>(v + 1)] = objetos(db);
        }
        return r;
    }();
    return propios[static_cast<std::size_t>(std::clamp(version, 0, AlmacenCombate::versionEsquema))];
}

// The version of a file whose objects are ours; an error for anything else.
int comprobarEsquema(bd::Conexion& db, ErrorAlmacen& error) {
    const std::int64_t version = db.entero("PRAGMA user_version");
    if (version > AlmacenCombate::versionEsquema) {
        error = {ErrorAlmacen::versionNueva, 0, "versi\xC3\xB3n " + std::to_string(version)};
        return -1;
    }
    const std::vector<std::string> hay = objetos(db);
    // A new database is empty; one of ours holds exactly our objects.
    if (version < 0 || (version == 0 ? !hay.empty() : hay != objetosPropios(static_cast<int>(version)))) {
        error = {ErrorAlmacen::danada, SQLITE_CORRUPT, "esquema desconocido"};
        return -1;
    }
    return static_cast<int>(version);
}

void ligarValor(Sentencia::Uso& uso, int i, const ValorCambio& v) {
    if (const auto* t = std::get_if<std::string>(&v))
        uso.ligar(i, std::string_view(*t));
    else
        uso.ligar(i, std::get<std::int64_t>(v));
}

std::optional<ValorCambio> columnaValor(const Sentencia::Uso& uso, int i) {
    switch (uso.tipo(i)) {
        case SQLITE_INTEGER: return ValorCambio{uso.entero(i)};
        case SQLITE_TEXT: return ValorCambio{std::string(uso.texto(i))};
        default: return std::nullopt;
    }
}

// A text column that must be text (or empty); false when it holds anything else.
bool columnaTexto(const Sentencia::Uso& uso, int i, std::string& destino) {
    const int tipo = uso.tipo(i);
    if (tipo == SQLITE_NULL) {
        destino.clear();
        return true;
    }
    if (tipo != SQLITE_TEXT) return false;
    destino.assign(uso.texto(i));
    return true;
}

std::int64_t ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void convertirV1(bd::Conexion& db) {
    // The state after a command kept the selection and the attacker counts
    // inside it: now the snapshot and the table go apart.
    std::vector<std::pair<std::int64_t, EstadoCombate>> estados;
    {
        Sentencia s = db.preparar("SELECT ranura, estado FROM actual");
        auto uso = s.usar();
        while (uso.fila())
            if (uso.tipo(1) == SQLITE_BLOB)
                if (auto e = leerEstadoV1(uso.blob(1))) estados.emplace_back(uso.entero(0), *e);
    }
    {
        Sentencia s = db.preparar("UPDATE actual SET estado = ?, mesa = ? WHERE ranura = ?");
        for (const auto& [ranura, e] : estados) {
            auto uso = s.usar();
            uso.ligarBlob(1, bytesDe(codificarInstantanea(e.estado)))
                .ligarBlob(2, bytesDe(codificarMesa(e.mesa)))
                .ligar(3, ranura)
                .hecho();
        }
    }
    // Changes were lines of code names: they become changes field by field;
    // a line that is not one stays as it was.
    std::vector<std::pair<std::int64_t, std::string>> textos;
    {
        Sentencia s = db.preparar("SELECT id, cambios FROM diario WHERE typeof(cambios) = 'text' AND cambios != ''");
        auto uso = s.usar();
        while (uso.fila()) textos.emplace_back(uso.entero(0), std::string(uso.texto(1)));
    }
    Sentencia cambio = db.preparar("INSERT INTO cambio(entrada, n, ranura, campo, antes, despues) VALUES(?,?,?,?,?,?)");
    Sentencia resto = db.preparar("UPDATE diario SET cambios = ? WHERE id = ?");
    for (const auto& [id, texto] : textos) {
        std::string quedan;
        std::int64_t n = 0;
        std::size_t inicio = 0;
        while (inicio <= texto.size()) {
            std::size_t fin = texto.find('\n', inicio);
            if (fin == std::string::npos) fin = texto.size();
            const std::string_view linea(texto.data() + inicio, fin - inicio);
            std::optional<CambioDiario> c;
            if (cambioDeLineaV1(linea, c)) {
                if (c) {
                    auto uso = cambio.usar();
                    uso.ligar(1, id).ligar(2, n++).ligar(3, std::int64_t{c->ranura}).ligar(4, std::string_view(c->campo));
                    ligarValor(uso, 5, c->antes);
                    ligarValor(uso, 6, c->despues);
                    uso.hecho();
                }
            } else if (!linea.empty()) {
                if (!quedan.empty()) quedan += '\n';
                quedan += linea;
            }
            inicio = fin + 1;
        }
        auto uso = resto.usar();
        uso.ligar(1, std::string_view(quedan)).ligar(2, id).hecho();
    }
    db.ejecutar("UPDATE diario SET clase = 4 WHERE clase = 0 AND orden IN ('Abrir Grupo', 'Generar Grupo', 'Cerrar Grupo')");
}

// Keeps the newest `cuantas` snapshots of `p` and their positions.
void dejarLasUltimas(PilaGuardada& p, std::vector<std::int64_t>& posiciones, std::size_t cuantas) {
    if (p.estados.size() <= cuantas) return;
    const auto fuera = static_cast<std::ptrdiff_t>(p.estados.size() - cuantas);
    p.estados.erase(p.estados.begin(), p.estados.begin() + fuera);
    p.marcas.erase(p.marcas.begin(), p.marcas.begin() + fuera);
    posiciones.erase(posiciones.begin(), posiciones.begin() + fuera);
}

TipoEstado estadoInicial() {
    EstadoConsola c;
    iniciarConsola(c);
    return TipoEstado{c.grupo, c.asalto.getAsalto()};
}

bool mismoEstado(const TipoEstado& a, const TipoEstado& b) noexcept {
    return a.asalto == b.asalto && std::memcmp(&a.enemigos, &b.enemigos, sizeof(TipoGrupo)) == 0;
}

}  // namespace

std::string motivoError(const ErrorAlmacen& error) {
    if (error.tipo == ErrorAlmacen::versionNueva) return "es de una versi\xC3\xB3n m\xC3\xA1s nueva de la consola";
    if (error.tipo == ErrorAlmacen::perdido) return error.detalle;
    std::string r;
    switch (error.codigo & 0xFF) {
        case SQLITE_FULL: r = "el disco est\xC3\xA1 lleno"; break;
        case SQLITE_IOERR: r = "el disco no deja leer o escribir"; break;
        case SQLITE_READONLY: r = "el archivo no admite escritura"; break;
        case SQLITE_CANTOPEN: r = "no se puede abrir el archivo"; break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: r = "el archivo est\xC3\xA1 da\xC3\xB1" "ado"; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: r = "otro programa tiene el archivo ocupado"; break;
        case SQLITE_PERM:
        case SQLITE_AUTH: r = "no hay permiso para escribir"; break;
        case SQLITE_NOMEM: r = "no hay memoria"; break;
        default: r = error.tipo == ErrorAlmacen::danada ? "el archivo est\xC3\xA1 da\xC3\xB1" "ado" : "error de la base de datos";
    }
    if (!error.detalle.empty()) r += " (" + error.detalle + ")";
    return r;
}

bool pasajero(const ErrorAlmacen& error) noexcept {
    const int p = error.codigo & 0xFF;
    return p == SQLITE_FULL || p == SQLITE_BUSY || p == SQLITE_LOCKED;
}

// ---- Opening ----

std::unique_ptr<AlmacenCombate> AlmacenCombate::abrir(const std::filesystem::path& archivo, ErrorAlmacen& error,
                                                      const OpcionesAlmacen& opciones) {
    error = {};
    std::unique_ptr<AlmacenCombate> a(new AlmacenCombate());
    a->archivo_ = archivo;
    if (opciones.vfs != nullptr) a->vfs_ = opciones.vfs;
    try {
        a->db_ = bd::Conexion::abrir(archivo, opciones.crear, opciones.vfs);
        sqlite3_busy_timeout(a->db_.get(), 2000);
        const int version = comprobarEsquema(a->db_, error);
        if (version < 0) return nullptr;
        // WAL with synchronous=NORMAL: a commit reaches the operating system,
        // not the disk; the thread below (or a clean end) syncs it.
        a->db_.ejecutar("PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL");
        a->db_.ejecutar(limiteLog);
        // Checkpoints never run on the recording thread.
        if (opciones.sincronizarEnSegundoPlano) a->db_.ejecutar("PRAGMA wal_autocheckpoint=0");
        if (version < versionEsquema) migrar(a->db_, version);
        // A stack's size is its highest position plus one: found in the key's
        // tree at once, where counting its rows would read the whole stack.
        {
            Sentencia s = a->db_.preparar("SELECT max(id) FROM pila WHERE id >= ? AND id < ?");
            for (int p = 0; p < 2; ++p) {
                auto uso = s.usar();
                uso.ligar(1, clavePila(p, 0)).ligar(2, clavePila(p + 1, 0));
                if (uso.fila() && uso.tipo(0) == SQLITE_INTEGER)
                    a->tam_[p] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                        uso.entero(0) - clavePila(p, 0) + 1, 0, std::numeric_limits<std::int32_t>::max()));
            }
        }
        a->ultimaEntrada_ = a->db_.entero("SELECT coalesce(max(id), 0) FROM diario");
        a->prepararSentencias();
        a->archivoPerdido();  // what it is now is what it must stay
        {
            auto uso = a->leerAnexo_.usar();
            if (uso.fila() && uso.tipo(0) == SQLITE_BLOB) {
                const auto b = uso.blob(0);
                a->anexo_.assign(b.begin(), b.end());
            }
        }
    } catch (const bd::Error& e) {
        error = errorDe(e, ErrorAlmacen::abrir);
        return nullptr;
    }
    if (opciones.sincronizarEnSegundoPlano) {
        sqlite3_wal_hook(a->db_.get(), &AlmacenCombate::alEscribirLog, a.get());
        a->hilo_ = std::thread([p = a.get()] { p->hiloSincronizador(); });
    }
    return a;
}

std::unique_ptr<AlmacenCombate> AlmacenCombate::sombra(const std::int32_t cortadas[2], ErrorAlmacen& error) {
    error = {};
    std::unique_ptr<AlmacenCombate> a(new AlmacenCombate());
    a->archivo_ = archivo_;
    try {
        a->db_ = bd::Conexion::abrir(":memory:", true);
        migrar(a->db_, 0);
        bd::Transaccion t(a->db_);
        copiarDiario(db_, a->db_);
        for (int p = 0; p < 2; ++p) {
            const std::int32_t corte = std::clamp(cortadas[p], 0, tam_[p]);
            copiarFilas(db_, "SELECT id - ?, marca, x'' FROM pila WHERE id >= ? AND id < ?", a->db_,
                        "INSERT INTO pila(id, marca, estado) VALUES(?,?,?)", [&](bd::Sentencia::Uso& uso) {
                            uso.ligar(1, std::int64_t{corte}).ligar(2, clavePila(p, corte)).ligar(3, clavePila(p + 1, 0));
                        });
            a->tam_[p] = tam_[p] - corte;
        }
        t.confirmar();
        a->ultimaEntrada_ = ultimaEntrada_;
        a->prepararSentencias();
    } catch (const bd::Error& e) {
        error = errorDe(e, ErrorAlmacen::leer);
        return nullptr;
    }
    return a;
}

InfoAlmacen AlmacenCombate::inspeccionar(const std::filesystem::path& archivo, const char* vfs) {
    InfoAlmacen info;
    try {
        bd::Conexion db = bd::Conexion::abrir(archivo, false, vfs);
        sqlite3_busy_timeout(db.get(), 2000);
        info.version = comprobarEsquema(db, info.error);
        if (info.version > 0) info.terminado = db.entero("SELECT valor != 0 FROM combate WHERE clave = 'terminado'") != 0;
    } catch (const bd::Error& e) {
        info.error = errorDe(e, ErrorAlmacen::abrir);
    }
    return info;
}

ErrorAlmacen AlmacenCombate::terminarArchivo(const std::filesystem::path& archivo, const char* vfs) {
    ErrorAlmacen error;
    try {
        bd::Conexion db = bd::Conexion::abrir(archivo, false, vfs);
        sqlite3_busy_timeout(db.get(), 2000);
        if (comprobarEsquema(db, error) <= 0) return error ? error : ErrorAlmacen{ErrorAlmacen::danada, 0, "vac\xC3\xAD" "a"};
        db.ejecutar("INSERT OR REPLACE INTO combate(clave, valor) VALUES('terminado', 1)");
    } catch (const bd::Error& e) {
        error = errorDe(e, ErrorAlmacen::escribir);
    }
    return error;
}

void AlmacenCombate::prepararSentencias() {
    auto p = [this](const char* sql) { return db_.preparar(sql, true); };
    insertarEntrada_ =
        p("INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase)"
          " VALUES(?,?,?,?,?,?,?,?,?)");
    insertarCambio_ = p("INSERT INTO cambio(entrada, n, ranura, campo, antes, despues) VALUES(?,?,?,?,?,?)");
    insertarPila_ = p("INSERT OR REPLACE INTO pila(id, marca, estado) VALUES(?,?,?)");
    cortarPila_ = p("DELETE FROM pila WHERE id >= ? AND id < ?");
    marcaPila_ = p("SELECT marca FROM pila WHERE id = ?");
    // What an undo takes back: the command whose snapshot it restores and
    // every command and group after it not yet taken back (a kill, say).
    tomarDeshechas_ = p("SELECT id, orden, tecleado, enemigo, enemigo_texto FROM diario"
                        " WHERE id >= ? AND clase IN (0, 4) AND deshecha_por IS NULL ORDER BY id");
    tomarRehechas_ = p("SELECT id, orden, tecleado, enemigo, enemigo_texto FROM diario WHERE deshecha_por = ? ORDER BY id");
    marcarDeshecha_ = p("UPDATE diario SET deshecha_por = ? WHERE id = ?");
    primeraDeshecha_ = p("SELECT min(id) FROM diario WHERE deshecha_por = ?");
    desmarcar_ = p("UPDATE diario SET deshecha_por = NULL WHERE deshecha_por = ?");
    ponerActual_ = p("INSERT OR REPLACE INTO actual(ranura, entrada, estado, mesa) VALUES(?,?,?,?)");
    leerPila_ = p("SELECT estado FROM pila WHERE id = ?");
    ponerMesa_ = p("UPDATE actual SET mesa = ? WHERE entrada = (SELECT max(entrada) FROM actual)");
    ponerAnexo_ = p("INSERT OR REPLACE INTO combate(clave, valor) VALUES('anexo', ?)");
    leerAnexo_ = p("SELECT valor FROM combate WHERE clave = 'anexo'");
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
}

// ---- The background thread ----

int AlmacenCombate::alEscribirLog(void* almacen, sqlite3*, const char*, int frames) {
    if (frames >= framesLimite) static_cast<AlmacenCombate*>(almacen)->grande_ = true;
    return SQLITE_OK;
}

void AlmacenCombate::anotarFallo(ErrorAlmacen error) {
    std::lock_guard<std::mutex> l(mutex_);
    fallo_ = std::move(error);
}

ErrorAlmacen AlmacenCombate::falloSegundoPlano() const {
    std::lock_guard<std::mutex> l(mutex_);
    return fallo_;
}

void AlmacenCombate::hiloSincronizador() {
    bd::Conexion db;
    std::unique_lock<std::mutex> l(mutex_);
    std::int64_t ultimaCopia = 0;
    while (!parar_) {
        aviso_.wait_for(l, std::chrono::milliseconds(pausaCopia), [this] { return parar_; });
        if (parar_) break;
        if (!pendiente_.load()) continue;
        // Once the console has been still for a second the log is copied into
        // the database and cut back to nothing; while the game master plays,
        // copied about once a second as far as the writer lets, but only in a
        // pause between commands: the copy's sync then never holds up the
        // next command's write. A log past its limit is the recording
        // thread's to cut back (acotarLog): two checkpoints at once would only
        // keep each other out.
        const std::int64_t ahora = ahoraMs(), quietoDesde = ahora - ultimaAnotacion_.load();
        const bool quieto = quietoDesde >= 1000;
        if (!quieto && (quietoDesde < pausaCopia || ahora - ultimaCopia < 1000)) continue;
        if (grande_.load() && !quieto) continue;
        pendiente_ = false;
        ultimaCopia = ahora;
        const int modo = quieto ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
        l.unlock();
        ErrorAlmacen error;
        bool vaciado = false;
        try {
            if (!db) {
                db = bd::Conexion::abrir(archivo_, false, vfs_.empty() ? nullptr : vfs_.c_str());
                sqlite3_busy_timeout(db.get(), 100);
                db.ejecutar("PRAGMA synchronous=NORMAL");
                db.ejecutar(limiteLog);
            }
            // A checkpoint syncs the log before it copies it into the database:
            // a power cut loses at most the last second or two of commands.
            const int r = sqlite3_wal_checkpoint_v2(db.get(), nullptr, modo, nullptr, nullptr);
            if (r != SQLITE_OK && (r & 0xFF) != SQLITE_BUSY) db.fallar(r);
            vaciado = r == SQLITE_OK && modo == SQLITE_CHECKPOINT_TRUNCATE;
        } catch (const bd::Error& e) {
            error = {ErrorAlmacen::escribir, e.codigo(), e.mensaje()};
            db = bd::Conexion();
        }
        l.lock();
        if (error) fallo_ = std::move(error);
        if (vaciado) {
            grande_ = false;
        } else {
            pendiente_ = true;
        }
    }
}

ErrorAlmacen AlmacenCombate::sincronizar() {
    const int r = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (r != SQLITE_OK)
        return {ErrorAlmacen::escribir, sqlite3_extended_errcode(db_.get()), sqlite3_errmsg(db_.get())};
    std::lock_guard<std::mutex> l(mutex_);
    fallo_ = {};
    grande_ = false;
    return {};
}

// ---- Recording ----

std::vector<EntradaDiario> AlmacenCombate::tomadas(bd::Sentencia& consulta, std::int64_t valor) {
    std::vector<EntradaDiario> r;
    auto uso = consulta.usar();
    uso.ligar(1, valor);
    while (uso.fila()) {
        EntradaDiario e;
        e.id = uso.entero(0);
        // A text of the wrong kind is only left out of the words: the entry is taken all the same.
        columnaTexto(uso, 1, e.orden);
        columnaTexto(uso, 2, e.tecleado);
        columnaTexto(uso, 4, e.enemigoTexto);
        e.enemigo = static_cast<std::int32_t>(std::clamp<std::int64_t>(uso.entero(3), -1, numEnemigos + 1));
        r.push_back(std::move(e));
    }
    return r;
}

void AlmacenCombate::insertarEntrada(EntradaDiario& e) {
    {
        auto uso = insertarEntrada_.usar();
        uso.ligar(1, e.momento)
            .ligar(2, std::int64_t{e.asalto})
            .ligar(3, std::int64_t{e.enemigo})
            .ligar(4, std::string_view(e.enemigoTexto))
            .ligar(5, std::string_view(e.orden))
            .ligar(6, std::string_view(e.tecleado))
            .ligar(7, std::string_view(e.resultado))
            .ligar(8, std::string_view(e.cambios))
            .ligar(9, static_cast<std::int64_t>(e.clase))
            .hecho();
    }
    e.id = db_.ultimoId();
    e.deshecha = false;
    std::int64_t n = 0;
    for (const CambioDiario& c : e.campos) {
        auto uso = insertarCambio_.usar();
        uso.ligar(1, e.id).ligar(2, n++).ligar(3, std::int64_t{c.ranura}).ligar(4, std::string_view(c.campo));
        ligarValor(uso, 5, c.antes);
        ligarValor(uso, 6, c.despues);
        uso.hecho();
    }
}

void AlmacenCombate::ponerActual(std::int64_t entrada, const EstadoCombate& despues) {
    auto uso = ponerActual_.usar();
    uso.ligar(1, entrada % 2)
        .ligar(2, entrada)
        .ligarBlob(3, bytesDe(codificarInstantanea(despues.estado)))
        .ligarBlob(4, bytesDe(codificarMesa(despues.mesa)))
        .hecho();
    ponerAnexo(despues.mesa.anexo);
}

void AlmacenCombate::ponerAnexo(const std::vector<std::uint8_t>& anexo) {
    // Written only when it changed: most commands leave the order as it was,
    // and a page more in every record would cost every command.
    if (anexo == anexo_) return;
    ponerAnexo_.usar().ligarBlob(1, anexo).hecho();
}

void AlmacenCombate::insertarEnPila(int pila, std::int64_t posicion, std::int64_t marca, const TipoEstado& estado) {
    Base& base = base_[static_cast<std::size_t>(pila)];
    if (leida_[pila].posicion == posicion) leida_[pila].posicion = -1;
    if (base.posicion >= 0 && base.posicion < posicion && posicion - base.posicion < intervaloBase) {
        codificarDiferencia(estado, &base.estado, static_cast<std::uint32_t>(posicion - base.posicion), registro_);
    } else {
        codificarDiferencia(estado, nullptr, 0, registro_);
        base.posicion = posicion;
        base.estado = estado;
    }
    auto uso = insertarPila_.usar();
    uso.ligar(1, clavePila(pila, posicion)).ligar(2, marca).ligarBlob(3, registro_).hecho();
}

ErrorAlmacen AlmacenCombate::archivoPerdido() {
    auto mirar = [](const std::filesystem::path& ruta, std::uint64_t (&id)[2], const char* que) -> ErrorAlmacen {
        struct stat st {};
        if (::stat(ruta.c_str(), &st) != 0) {
            const int e = errno;
            // A log not made yet is no loss.
            if (id[0] == 0 && id[1] == 0) return {};
            return {ErrorAlmacen::perdido, 0,
                    std::string(que) + (e == ENOENT ? " se ha borrado" : " no se puede ver (" + textoErrorSistema(e) + ")")};
        }
        const std::uint64_t ahora[2] = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        if (id[0] == 0 && id[1] == 0) {
            id[0] = ahora[0];
            id[1] = ahora[1];
            return {};
        }
        if (ahora[0] != id[0] || ahora[1] != id[1])
            return {ErrorAlmacen::perdido, 0, std::string(que) + " se ha sustituido por otro"};
        return {};
    };
    if (archivo_.empty() || archivo_ == ":memory:") return {};
    if (ErrorAlmacen e = mirar(archivo_, archivoId_, "el archivo del diario de combate")) return e;
    return mirar(std::filesystem::path(archivo_.string() + "-wal"), logId_, "el registro de escritura del diario de combate");
}

void AlmacenCombate::olvidarDesde(int pila, std::int64_t posicion) noexcept {
    for (Base* b : {&base_[pila], &leida_[pila]})
        if (b->posicion >= posicion) b->posicion = -1;
}

std::optional<std::vector<std::uint8_t>> AlmacenCombate::blobPila(int pila, std::int64_t posicion) {
    auto uso = leerPila_.usar();
    uso.ligar(1, clavePila(pila, posicion));
    if (!uso.fila() || uso.tipo(0) != SQLITE_BLOB) return std::nullopt;
    const auto b = uso.blob(0);
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

std::optional<TipoEstado> AlmacenCombate::decodificar(int pila, std::int64_t posicion, std::span<const std::uint8_t> blob) {
    const auto distancia = distanciaDiferencia(blob);
    // A record of the versions before this one is whole.
    if (!distancia) return leerInstantanea(blob);
    if (*distancia == 0) return leerDiferencia(blob, nullptr);
    if (*distancia > posicion) return std::nullopt;
    const std::int64_t donde = posicion - *distancia;
    for (const Base* b : {&leida_[pila], &base_[pila]})
        if (b->posicion == donde) return leerDiferencia(blob, &b->estado);
    const auto entera = blobPila(pila, donde);
    if (!entera || distanciaDiferencia(*entera) != 0U) return std::nullopt;
    const auto base = leerDiferencia(*entera, nullptr);
    if (!base) return std::nullopt;
    leida_[pila] = {donde, *base};
    return leerDiferencia(blob, &*base);
}

ErrorAlmacen AlmacenCombate::registrar(EntradaDiario& entrada, const EstadoCombate& despues,
                                       const TipoEstado* const cimas[2], std::int32_t tamDeshacer,
                                       std::int32_t tamRehacer) {
    const std::int32_t nuevo[2] = {std::max(tamDeshacer, 0), std::max(tamRehacer, 0)};
    // What the records are written against follows only what is committed.
    const std::int64_t bases[2] = {base_[0].posicion, base_[1].posicion};
    try {
        bd::Transaccion t(db_);
        registrarEn(entrada, despues, cimas, nuevo);
        t.confirmar();
    } catch (const bd::Error& e) {
        entrada.id = 0;
        for (int p = 0; p < 2; ++p)
            if (base_[p].posicion != bases[p]) base_[p].posicion = -1;
        leida_[0].posicion = leida_[1].posicion = -1;
        return errorDe(e, ErrorAlmacen::escribir);
    }
    tam_[0] = nuevo[0];
    tam_[1] = nuevo[1];
    anexo_ = despues.mesa.anexo;
    ultimaEntrada_ = entrada.id;
    ultimaAnotacion_ = ahoraMs();
    pendiente_ = true;
    acotarLog();
    return {};
}

void AlmacenCombate::acotarLog() {
    // Commands that come without a pause never leave the background thread a
    // moment in which the whole log is copied, so it would only grow: past
    // its limit the recording thread cuts it back itself, once in a while.
    if (!grande_.load()) return;
    const int r = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (r == SQLITE_OK) {
        grande_ = false;
    } else if ((r & 0xFF) != SQLITE_BUSY) {
        anotarFallo({ErrorAlmacen::escribir, sqlite3_extended_errcode(db_.get()), sqlite3_errmsg(db_.get())});
    }
}

void AlmacenCombate::registrarEn(EntradaDiario& e, const EstadoCombate& despues, const TipoEstado* const cimas[2],
                                 const std::int32_t nuevo[2]) {
    // The journal id of the snapshot an undo or a redo takes off its stack.
    std::int64_t marcaSacada = 0;
    const int sacada = e.clase == ClaseEntrada::Deshacer ? 0 : e.clase == ClaseEntrada::Rehacer ? 1 : -1;
    if (sacada >= 0 && nuevo[sacada] < tam_[sacada]) {
        auto uso = marcaPila_.usar();
        uso.ligar(1, clavePila(sacada, nuevo[sacada]));
        if (uso.fila() && uso.tipo(0) == SQLITE_INTEGER) marcaSacada = uso.entero(0);
    }
    // An undo or a redo names what it takes back or brings again.
    std::vector<EntradaDiario> tomadasAhora;
    e.tomadas.clear();
    if (marcaSacada > 0) {
        tomadasAhora = tomadas(sacada == 0 ? tomarDeshechas_ : tomarRehechas_, marcaSacada);
        e.resultado = textoTomadas(e.clase, tomadasAhora);
        for (const EntradaDiario& t : tomadasAhora) e.tomadas.push_back(t.id);
    }

    insertarEntrada(e);
    ponerActual(e.id, despues);

    for (int p = 0; p < 2; ++p) {
        if (nuevo[p] >= tam_[p]) continue;
        auto uso = cortarPila_.usar();
        uso.ligar(1, clavePila(p, nuevo[p])).ligar(2, clavePila(p + 1, 0)).hecho();
        olvidarDesde(p, nuevo[p]);
    }

    std::int64_t marca = e.id;
    if (e.clase == ClaseEntrada::Deshacer && marcaSacada > 0) {
        for (const EntradaDiario& t : tomadasAhora) marcarDeshecha_.usar().ligar(1, e.id).ligar(2, t.id).hecho();
    } else if (e.clase == ClaseEntrada::Rehacer && marcaSacada > 0) {
        {
            auto uso = primeraDeshecha_.usar();
            uso.ligar(1, marcaSacada);
            if (uso.fila() && uso.tipo(0) == SQLITE_INTEGER) marca = uso.entero(0);
        }
        auto uso = desmarcar_.usar();
        uso.ligar(1, marcaSacada).hecho();
    }

    for (int p = 0; p < 2; ++p) {
        if (nuevo[p] <= tam_[p]) continue;
        const TipoEstado& cima = cimas[p] != nullptr ? *cimas[p] : despues.estado;
        for (std::int64_t pos = tam_[p]; pos < nuevo[p]; ++pos) insertarEnPila(p, pos, marca, cima);
    }
}

ErrorAlmacen AlmacenCombate::registrarTodo(EntradaDiario& entrada, const EstadoCombate& despues, const CPila& deshacer,
                                           const CPila& rehacer, AlmacenCombate* anterior) {
    if (deshacer.enMemoria() != deshacer.getTamanyo() || rehacer.enMemoria() != rehacer.getTamanyo())
        return {ErrorAlmacen::escribir, 0, "el historial no est\xC3\xA1 entero en memoria"};
    try {
        bd::Transaccion t(db_);
        if (anterior != nullptr) copiarDiario(anterior->db_, db_);
        insertarEntrada(entrada);
        ponerActual(entrada.id, despues);
        {
            auto uso = cortarPila_.usar();
            uso.ligar(1, clavePila(0, 0)).ligar(2, clavePila(2, 0)).hecho();
            olvidarDesde(0, 0);
            olvidarDesde(1, 0);
        }
        const CPila* pilas[2] = {&deshacer, &rehacer};
        for (int p = 0; p < 2; ++p) {
            std::int64_t pos = 0;
            pilas[p]->recorrer([&](const TipoEstado& e) {
                std::int64_t marca = entrada.id;
                if (anterior != nullptr) {
                    auto uso = anterior->marcaPila_.usar();
                    uso.ligar(1, clavePila(p, pos));
                    if (uso.fila() && uso.tipo(0) == SQLITE_INTEGER && uso.entero(0) > 0) marca = uso.entero(0);
                }
                insertarEnPila(p, pos++, marca, e);
            });
        }
        t.confirmar();
    } catch (const bd::Error& e) {
        entrada.id = 0;
        olvidarDesde(0, 0);
        olvidarDesde(1, 0);
        return errorDe(e, ErrorAlmacen::escribir);
    }
    tam_[0] = deshacer.getTamanyo();
    tam_[1] = rehacer.getTamanyo();
    anexo_ = despues.mesa.anexo;
    ultimaEntrada_ = entrada.id;
    ultimaAnotacion_ = ahoraMs();
    pendiente_ = true;
    acotarLog();
    return {};
}

ErrorAlmacen AlmacenCombate::guardarMesa(const EstadoMesa& mesa) {
    try {
        bd::Transaccion t(db_);
        ponerMesa_.usar().ligarBlob(1, bytesDe(codificarMesa(mesa))).hecho();
        ponerAnexo(mesa.anexo);
        t.confirmar();
        anexo_ = mesa.anexo;
    } catch (const bd::Error& e) {
        return errorDe(e, ErrorAlmacen::escribir);
    }
    ultimaAnotacion_ = ahoraMs();
    pendiente_ = true;
    return {};
}

// ---- Reading ----

std::optional<TipoEstado> AlmacenCombate::leerPila(int pila, std::int32_t posicion) {
    if (pila < 0 || pila > 1 || posicion < 0) return std::nullopt;
    try {
        if (const auto blob = blobPila(pila, posicion)) return decodificar(pila, posicion, *blob);
    } catch (const bd::Error&) {
        // Unreadable is unreadable, whatever the reason: the caller refuses the undo.
    }
    return std::nullopt;
}

std::vector<EntradaDiario> AlmacenCombate::leerDiario(std::int64_t desde, std::int64_t hasta, bool textos) {
    std::vector<EntradaDiario> r;
    try {
        Sentencia s = db_.preparar(
            "SELECT id, momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase,"
            " deshecha_por FROM diario WHERE id > ? AND id <= ? ORDER BY id");
        Sentencia sc = db_.preparar(
            "SELECT entrada, ranura, campo, antes, despues FROM cambio WHERE entrada > ? AND entrada <= ?"
            " ORDER BY entrada, n");
        auto f = s.usar();
        auto c = sc.usar();
        f.ligar(1, desde).ligar(2, hasta);
        c.ligar(1, desde).ligar(2, hasta);
        bool hayCambio = c.fila();
        while (f.fila()) {
            // A record whose columns hold the wrong kinds of value is skipped.
            if (f.tipo(0) != SQLITE_INTEGER || f.tipo(1) != SQLITE_INTEGER || f.tipo(9) != SQLITE_INTEGER) continue;
            const std::int64_t clase = f.entero(9);
            if (clase < 0 || clase > static_cast<std::int64_t>(ClaseEntrada::Reanudado)) continue;
            EntradaDiario e;
            e.id = f.entero(0);
            e.momento = f.entero(1);
            e.asalto = static_cast<std::int32_t>(std::clamp<std::int64_t>(f.entero(2), INT32_MIN, INT32_MAX));
            e.enemigo = static_cast<std::int32_t>(std::clamp<std::int64_t>(f.entero(3), -1, numEnemigos + 1));
            // Without the texts, the same entries all the same: each text column is looked at, not copied.
            const auto esTexto = [&f](int i) { return f.tipo(i) == SQLITE_NULL || f.tipo(i) == SQLITE_TEXT; };
            if (textos ? !columnaTexto(f, 4, e.enemigoTexto) || !columnaTexto(f, 5, e.orden) ||
                             !columnaTexto(f, 6, e.tecleado) || !columnaTexto(f, 7, e.resultado) ||
                             !columnaTexto(f, 8, e.cambios)
                       : !esTexto(4) || !columnaTexto(f, 5, e.orden) || !esTexto(6) || !esTexto(7) || !esTexto(8))
                continue;
            e.clase = static_cast<ClaseEntrada>(clase);
            e.deshecha = !f.nulo(10);
            // The changes of this entry; those of entries left out go with them.
            while (hayCambio && (c.tipo(0) != SQLITE_INTEGER || c.entero(0) <= e.id)) {
                if (c.tipo(0) == SQLITE_INTEGER && c.entero(0) == e.id && c.tipo(1) == SQLITE_INTEGER &&
                    c.tipo(2) == SQLITE_TEXT && c.entero(1) >= 0 && c.entero(1) <= numEnemigos) {
                    auto antes = columnaValor(c, 3), despues = columnaValor(c, 4);
                    if (antes && despues)
                        e.campos.push_back(
                            {static_cast<int>(c.entero(1)), std::string(c.texto(2)), std::move(*antes), std::move(*despues)});
                }
                hayCambio = c.fila();
            }
            r.push_back(std::move(e));
        }
    } catch (const bd::Error&) {
        // What could be read is shown; a damaged file is found before it is offered.
    }
    return r;
}

std::optional<Recuperacion> AlmacenCombate::recuperar(std::size_t enMemoria) {
    Recuperacion r;
    try {
        bool hayEstado = false;
        {
            // Only a state whose command is in the journal counts.
            Sentencia s = db_.preparar(
                "SELECT estado, mesa FROM actual WHERE ranura IN (0, 1) AND entrada IN (SELECT id FROM diario)"
                " ORDER BY entrada DESC");
            auto uso = s.usar();
            std::optional<EstadoMesa> mesa;
            while (uso.fila()) {
                if (uso.tipo(0) == SQLITE_BLOB && !hayEstado)
                    if (auto e = leerInstantanea(uso.blob(0))) {
                        r.estado.estado = *e;
                        hayEstado = true;
                    }
                // The table of the newest state; should it be garbled, the one before.
                if (uso.tipo(1) == SQLITE_BLOB && !mesa) mesa = leerMesa(uso.blob(1));
                if (hayEstado && mesa) break;
            }
            r.mesaLeida = mesa.has_value();
            if (mesa) r.estado.mesa = *mesa;
            r.estado.mesa.anexo = anexo_;
        }
        if (!hayEstado) return std::nullopt;
        const TipoEstado inicial = estadoInicial();
        r.algoOcurrio = !mismoEstado(r.estado.estado, inicial);

        // Only the newest `enMemoria` snapshots of each stack are read (each
        // one's checksum tells a garbled one): the older ones stay in the
        // store, where an undo reads them back and checks them.
        if (enMemoria == 0) enMemoria = 1;
        PilaGuardada* pilas[2] = {&r.deshacer, &r.rehacer};
        std::vector<std::int64_t> posiciones[2];
        std::vector<std::uint32_t> distancias[2];
        std::int64_t desde[2] = {0, 0};      // the lowest position read
        std::int64_t siguiente[2] = {0, 0};  // the position the next row should have
        std::int64_t hueco[2] = {-1, -1};    // the highest position missing or garbled
        leida_[0].posicion = leida_[1].posicion = -1;
        for (int p = 0; p < 2; ++p) {
            const auto tam = static_cast<std::uint64_t>(std::max(tam_[p], 0));
            desde[p] = enMemoria >= tam ? 0 : static_cast<std::int64_t>(tam - enMemoria);
            siguiente[p] = desde[p];
            Sentencia s = db_.preparar("SELECT id, marca, estado FROM pila WHERE id >= ? AND id < ? ORDER BY id");
            auto uso = s.usar();
            uso.ligar(1, clavePila(p, desde[p])).ligar(2, clavePila(p + 1, 0));
            std::int64_t anterior = std::numeric_limits<std::int64_t>::min();
            while (uso.fila()) {
                // Keys out of order are a damaged tree: nothing it says about
                // the stacks, or any change written into it, can be relied on.
                if (uso.tipo(0) != SQLITE_INTEGER) return std::nullopt;
                const std::int64_t id = uso.entero(0);
                if (id <= anterior) return std::nullopt;
                anterior = id;
                const std::int64_t posicion = id - clavePila(p, 0);
                if (posicion >= std::numeric_limits<std::int32_t>::max()) continue;
                if (posicion > siguiente[p]) hueco[p] = posicion - 1;
                siguiente[p] = posicion + 1;
                std::optional<TipoEstado> e;
                std::uint32_t distancia = 0;
                if (uso.tipo(2) == SQLITE_BLOB) {
                    const auto blob = uso.blob(2);
                    distancia = distanciaDiferencia(blob).value_or(0);
                    e = decodificar(p, posicion, blob);
                    if (e && distancia == 0) leida_[p] = {posicion, *e};
                }
                if (!e) {
                    hueco[p] = posicion;
                    continue;
                }
                if (!r.algoOcurrio && !mismoEstado(*e, inicial)) r.algoOcurrio = true;
                pilas[p]->estados.push_back(*e);
                pilas[p]->marcas.push_back(uso.tipo(1) == SQLITE_INTEGER ? uso.entero(1) : 0);
                posiciones[p].push_back(posicion);
                distancias[p].push_back(distancia);
            }
        }
        // Snapshots left unread: whatever changed anything left its changes in the journal.
        if (!r.algoOcurrio && (desde[0] > 0 || desde[1] > 0))
            r.algoOcurrio = db_.entero("SELECT EXISTS(SELECT 1 FROM cambio)") != 0;
        for (int p = 0; p < 2; ++p) {
            PilaGuardada& pila = *pilas[p];
            // The history stops where the store's is missing: nothing below a
            // lost snapshot comes back, so no undo can show a state out of turn.
            std::size_t fuera = 0;
            while (fuera < posiciones[p].size() && posiciones[p][fuera] <= hueco[p]) ++fuera;
            const auto f = static_cast<std::ptrdiff_t>(fuera);
            pila.estados.erase(pila.estados.begin(), pila.estados.begin() + f);
            pila.marcas.erase(pila.marcas.begin(), pila.marcas.begin() + f);
            posiciones[p].erase(posiciones[p].begin(), posiciones[p].begin() + f);
            distancias[p].erase(distancias[p].begin(), distancias[p].begin() + f);
            if (pila.estados.size() > enMemoria) {
                const auto sobran = static_cast<std::ptrdiff_t>(pila.estados.size() - enMemoria);
                distancias[p].erase(distancias[p].begin(), distancias[p].begin() + sobran);
                dejarLasUltimas(pila, posiciones[p], enMemoria);
            }
            pila.tamanyo = static_cast<std::int32_t>(siguiente[p] - (hueco[p] + 1));
            r.perdidas += static_cast<std::int32_t>(hueco[p] + 1);
        }
        if (hueco[0] >= 0 || hueco[1] >= 0) {
            // The positions start again from 0 above the cut; a difference
            // whose whole snapshot went with the cut becomes whole itself.
            bd::Transaccion t(db_);
            Sentencia borrar = db_.preparar("DELETE FROM pila WHERE id >= ? AND id <= ?");
            Sentencia ids = db_.preparar("SELECT id FROM pila WHERE id > ? AND id < ? ORDER BY id");
            Sentencia mover = db_.preparar("UPDATE pila SET id = ? WHERE id = ?");
            Sentencia entera = db_.preparar("UPDATE pila SET estado = ? WHERE id = ?");
            for (int p = 0; p < 2; ++p) {
                if (hueco[p] < 0) continue;
                const PilaGuardada& pila = *pilas[p];
                for (std::size_t i = 0; i < posiciones[p].size(); ++i) {
                    const std::uint32_t d = distancias[p][i];
                    if (d == 0 || posiciones[p][i] - d > hueco[p]) continue;
                    codificarDiferencia(pila.estados[i], nullptr, 0, registro_);
                    entera.usar().ligarBlob(1, registro_).ligar(2, clavePila(p, posiciones[p][i])).hecho();
                }
                borrar.usar().ligar(1, clavePila(p, 0)).ligar(2, clavePila(p, hueco[p])).hecho();
                std::vector<std::int64_t> quedan;
                {
                    auto uso = ids.usar();
                    uso.ligar(1, clavePila(p, hueco[p])).ligar(2, clavePila(p + 1, 0));
                    while (uso.fila()) quedan.push_back(uso.entero(0));
                }
                // In increasing order every row moves down onto a key already freed.
                for (const std::int64_t id : quedan) mover.usar().ligar(1, id - hueco[p] - 1).ligar(2, id).hecho();
            }
            t.confirmar();
            for (int p = 0; p < 2; ++p) olvidarDesde(p, 0);
        }
        tam_[0] = r.deshacer.tamanyo;
        tam_[1] = r.rehacer.tamanyo;

        // Ids run from the first entry to the last: the starts, kept in an
        // index of their own, are all there is to count.
        r.ordenes = db_.entero("SELECT coalesce(max(id) - min(id) + 1, 0) FROM diario") -
                    db_.entero("SELECT count(*) FROM diario WHERE clase = 3");
        r.ultimoMomento = db_.entero("SELECT momento FROM diario WHERE typeof(momento) = 'integer' ORDER BY id DESC LIMIT 1");
    } catch (const bd::Error&) {
        // A read stopped by damage, or a store that cannot be closed up: the
        // snapshots an undo would read back would not be the fight's.
        return std::nullopt;
    }
    return r;
}

bool AlmacenCombate::intacta() {
    try {
        Sentencia s = db_.preparar("PRAGMA quick_check");
        auto uso = s.usar();
        return uso.fila() && uso.texto(0) == "ok" && !uso.fila();
    } catch (const bd::Error&) {
        return false;
    }
}

bool AlmacenCombate::terminado() {
    try {
        return db_.entero("SELECT valor != 0 FROM combate WHERE clave = 'terminado'") != 0;
    } catch (const bd::Error&) {
        return false;
    }
}

ErrorAlmacen AlmacenCombate::quitarTerminado() {
    try {
        db_.ejecutar("DELETE FROM combate WHERE clave = 'terminado'");
    } catch (const bd::Error& e) {
        return errorDe(e, ErrorAlmacen::escribir);
    }
    return {};
}

ErrorAlmacen AlmacenCombate::marcarTerminado() {
    try {
        db_.ejecutar("INSERT OR REPLACE INTO combate(clave, valor) VALUES('terminado', 1)");
    } catch (const bd::Error& e) {
        return errorDe(e, ErrorAlmacen::escribir);
    }
    // The mark is written; a checkpoint the background thread is running
    // meanwhile does the syncing, and closing the store does the rest.
    ErrorAlmacen error = sincronizar();
    return pasajero(error) ? ErrorAlmacen{} : error;
}

}  // namespace quelvard
