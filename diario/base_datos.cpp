/*
 * Wraps SQLite's C interface so that handles are released by destructors and failures reach the
 * caller as Error exceptions, except during clean-up. A connection compiles SQL into statements; a
 * statement is run through a use object that binds values, steps rows and reads columns, and that
 * resets the statement when it ends. Transactions run on three statements compiled when the
 * connection opens, so starting or ending one parses no SQL. The views returned for text and blob
 * columns point into SQLite's memory and last only until the next step or the end of the use.
 */
#include "diario/base_datos.h"

#include <sqlite3.h>

#include <limits>
#include <utility>

namespace quelvard::bd {

namespace {

std::string mensajeDe(sqlite3* db, int codigo) {
    // Without a connection SQLite's own words for the code are all there is.
    if (db == nullptr) return sqlite3_errstr(codigo);
    const char* m = sqlite3_errmsg(db);
    return m != nullptr ? std::string(m) : std::string(sqlite3_errstr(codigo));
}

// SQLite takes lengths as int. A larger size would narrow to a wrong, possibly negative number,
// and a negative text length means "up to the terminating zero".
int longitud(std::size_t n, sqlite3* db) {
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Error(SQLITE_TOOBIG, mensajeDe(db, SQLITE_TOOBIG));
    return static_cast<int>(n);
}

// Compiles only the first statement in `sql` and sets `resto` just past it. Blanks or a comment
// give nullptr without an error. The caller owns the result.
sqlite3_stmt* prepararEn(sqlite3* db, std::string_view sql, unsigned flags, const char** resto = nullptr) {
    sqlite3_stmt* s = nullptr;
    const int r = sqlite3_prepare_v3(db, sql.data(), longitud(sql.size(), db), flags, &s, resto);
    if (r != SQLITE_OK) {
        std::string m = mensajeDe(db, r);
        sqlite3_finalize(s);
        throw Error(sqlite3_extended_errcode(db), std::move(m));
    }
    return s;
}

}  // namespace

// ---- Error ----

Error::Error(int codigo, std::string mensaje)
    : std::runtime_error(mensaje), codigo_(codigo), mensaje_(std::move(mensaje)) {}

bool Error::danada() const noexcept { return primario() == SQLITE_CORRUPT || primario() == SQLITE_NOTADB; }
bool Error::lleno() const noexcept { return primario() == SQLITE_FULL; }
bool Error::ocupada() const noexcept { return primario() == SQLITE_BUSY || primario() == SQLITE_LOCKED; }

// ---- Conexion ----

Conexion Conexion::abrir(const std::filesystem::path& archivo, bool crear, const char* vfs) {
    // SQLite usually hands back a connection even when opening fails; held in `c`, it is closed
    // when the throw unwinds, after its message has been copied.
    Conexion c;
    const int flags = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0);
    const int r = sqlite3_open_v2(archivo.c_str(), &c.db_, flags, vfs);
    if (r != SQLITE_OK) {
        const int codigo = c.db_ != nullptr ? sqlite3_extended_errcode(c.db_) : r;
        std::string m = mensajeDe(c.db_, r);
        throw Error(codigo, std::move(m));
    }
    sqlite3_extended_result_codes(c.db_, 1);
    // IMMEDIATE takes the write lock at the start, so a clash with another writer shows here and
    // not halfway through the transaction.
    c.empezar_ = prepararEn(c.db_, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
    c.confirmar_ = prepararEn(c.db_, "COMMIT", SQLITE_PREPARE_PERSISTENT);
    c.deshacer_ = prepararEn(c.db_, "ROLLBACK", SQLITE_PREPARE_PERSISTENT);
    return c;
}

Conexion::~Conexion() { cerrar(); }

void Conexion::cerrar() noexcept {
    for (sqlite3_stmt* s : {empezar_, confirmar_, deshacer_}) sqlite3_finalize(s);
    empezar_ = confirmar_ = deshacer_ = nullptr;
    // Statements still alive keep the connection until they are finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

Conexion::Conexion(Conexion&& otra) noexcept
    : db_(std::exchange(otra.db_, nullptr)),
      empezar_(std::exchange(otra.empezar_, nullptr)),
      confirmar_(std::exchange(otra.confirmar_, nullptr)),
      deshacer_(std::exchange(otra.deshacer_, nullptr)) {}

Conexion& Conexion::operator=(Conexion&& otra) noexcept {
    if (this != &otra) {
        cerrar();
        db_ = std::exchange(otra.db_, nullptr);
        empezar_ = std::exchange(otra.empezar_, nullptr);
        confirmar_ = std::exchange(otra.confirmar_, nullptr);
        deshacer_ = std::exchange(otra.deshacer_, nullptr);
    }
    return *this;
}

void Conexion::fallar(int codigo) const { throw Error(codigo, mensajeDe(db_, codigo)); }

// Each statement is compiled after the previous one has run, so it can use a table just created.
// With "DELETE FROM a; DELETE FROM b" the first pass leaves " DELETE FROM b" for the second. Rows
// are discarded. A failure stops the loop, and without an open transaction the earlier statements
// stay done.
void Conexion::ejecutar(std::string_view sql) {
    while (!sql.empty()) {
        const char* resto = nullptr;
        Sentencia s(db_, prepararEn(db_, sql, 0, &resto));
        sql.remove_prefix(resto != nullptr ? static_cast<std::size_t>(resto - sql.data()) : sql.size());
        if (!s) continue;  // blanks or a comment
        auto uso = s.usar();
        uso.hecho();
    }
}

// No row and a NULL value both give 0; the caller cannot tell them from a stored 0.
std::int64_t Conexion::entero(std::string_view sql) {
    Sentencia s = preparar(sql);
    auto uso = s.usar();
    return uso.fila() ? uso.entero(0) : 0;
}

Sentencia Conexion::preparar(std::string_view sql, bool persistente) {
    return Sentencia(db_, prepararEn(db_, sql, persistente ? SQLITE_PREPARE_PERSISTENT : 0));
}

std::int64_t Conexion::ultimoId() const noexcept { return sqlite3_last_insert_rowid(db_); }

bool Conexion::enTransaccion() const noexcept { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

// ---- Sentencia ----

Sentencia::~Sentencia() { sqlite3_finalize(s_); }

Sentencia::Sentencia(Sentencia&& otra) noexcept
    : db_(std::exchange(otra.db_, nullptr)), s_(std::exchange(otra.s_, nullptr)) {}

Sentencia& Sentencia::operator=(Sentencia&& otra) noexcept {
    if (this != &otra) {
        sqlite3_finalize(s_);
        db_ = std::exchange(otra.db_, nullptr);
        s_ = std::exchange(otra.s_, nullptr);
    }
    return *this;
}

Sentencia::Uso Sentencia::usar() {
    if (s_ == nullptr) throw Error(SQLITE_MISUSE, "sentencia sin preparar");
    return Uso(db_, s_);
}

// Resetting keeps the bindings, so they are cleared too: a parameter left unbound next time is
// NULL, not the previous value. The reset's result is ignored because fila() has already thrown
// any step error.
Sentencia::Uso::~Uso() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

void Sentencia::Uso::comprobar(int r) const {
    if (r != SQLITE_OK) throw Error(sqlite3_extended_errcode(db_), mensajeDe(db_, r));
}

Sentencia::Uso& Sentencia::Uso::ligar(int i, std::int64_t valor) {
    comprobar(sqlite3_bind_int64(s_, i, valor));
    return *this;
}

Sentencia::Uso& Sentencia::Uso::ligar(int i, std::string_view texto) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before the
    // statement runs. A view with a null data pointer binds NULL, not an empty text.
    comprobar(sqlite3_bind_text(s_, i, texto.data(), longitud(texto.size(), db_), SQLITE_TRANSIENT));
    return *this;
}

Sentencia::Uso& Sentencia::Uso::ligarBlob(int i, std::span<const std::uint8_t> bytes) {
    comprobar(sqlite3_bind_blob(s_, i, bytes.data(), longitud(bytes.size(), db_), SQLITE_TRANSIENT));
    return *this;
}

Sentencia::Uso& Sentencia::Uso::ligarNulo(int i) {
    comprobar(sqlite3_bind_null(s_, i));
    return *this;
}

Sentencia::Uso& Sentencia::Uso::ligarColumna(int i, const Uso& otra, int columna) {
    // SQLite copies the value: the other row may move on at once.
    comprobar(sqlite3_bind_value(s_, i, sqlite3_column_value(otra.s_, columna)));
    return *this;
}

// Once this has returned false, another call would start the statement again from the beginning.
// The result code is thrown as it comes, since abrir turned extended codes on.
bool Sentencia::Uso::fila() {
    const int r = sqlite3_step(s_);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    throw Error(r, mensajeDe(db_, r));
}

void Sentencia::Uso::hecho() {
    while (fila()) {
    }
}

int Sentencia::Uso::columnas() const noexcept { return sqlite3_column_count(s_); }
int Sentencia::Uso::tipo(int columna) const noexcept { return sqlite3_column_type(s_, columna); }
bool Sentencia::Uso::nulo(int columna) const noexcept { return tipo(columna) == SQLITE_NULL; }
std::int64_t Sentencia::Uso::entero(int columna) const noexcept { return sqlite3_column_int64(s_, columna); }

std::string_view Sentencia::Uso::texto(int columna) const noexcept {
    const auto* p = sqlite3_column_text(s_, columna);
    // The size is asked after the text, because fetching the text may convert the value and change
    // its length. NULL and empty text both come back empty.
    const int n = sqlite3_column_bytes(s_, columna);
    if (p == nullptr || n <= 0) return {};
    return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)};
}

std::span<const std::uint8_t> Sentencia::Uso::blob(int columna) const noexcept {
    const void* p = sqlite3_column_blob(s_, columna);
    const int n = sqlite3_column_bytes(s_, columna);
    if (p == nullptr || n <= 0) return {};
    return {static_cast<const std::uint8_t*>(p), static_cast<std::size_t>(n)};
}

// ---- Transaccion ----

Transaccion::Transaccion(Conexion& conexion) : conexion_(conexion) {
    // If BEGIN fails, the constructor throws and the destructor never runs, so there is nothing to
    // roll back.
    Sentencia::Uso uso(conexion_.db_, conexion_.empezar_);
    uso.hecho();
}

Transaccion::~Transaccion() {
    // After a full disk or an I/O error SQLite may have rolled back already.
    if (confirmada_ || !conexion_.enTransaccion()) return;
    // Stepped directly and its result ignored: hecho() could throw, which a destructor must not
    // do.
    sqlite3_step(conexion_.deshacer_);
    sqlite3_reset(conexion_.deshacer_);
}

void Transaccion::confirmar() {
    Sentencia::Uso uso(conexion_.db_, conexion_.confirmar_);
    uso.hecho();
    // Reached only when COMMIT succeeded. If it throws while the transaction is still open, for
    // instance on a busy database, the destructor rolls back.
    confirmada_ = true;
}

}  // namespace quelvard::bd
