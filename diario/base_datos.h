#pragma once
// A thin RAII layer over SQLite's C API, through which every query of the
// combat journal goes: a connection, a prepared statement whose use is reset
// when it goes out of scope and whose binds and steps are all checked, and a
// transaction that rolls back unless it is committed. Every failure is an
// exception that carries SQLite's own message and result code, so no result
// is left unchecked and no failure passes in silence.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quelvard::bd {

class Error : public std::runtime_error {
public:
    // `codigo` is SQLite's extended result code; `mensaje` what sqlite3_errmsg said.
    Error(int codigo, std::string mensaje);
    int codigo() const noexcept { return codigo_; }
    int primario() const noexcept { return codigo_ & 0xFF; }
    const std::string& mensaje() const noexcept { return mensaje_; }
    // The file is not a database or is damaged.
    bool danada() const noexcept;
    // The disk (or the database's page limit) is full.
    bool lleno() const noexcept;
    // Another connection holds the lock a little longer than we waited.
    bool ocupada() const noexcept;

private:
    int codigo_;
    std::string mensaje_;
};

class Sentencia;

class Conexion {
public:
    Conexion() = default;
    // Opens `archivo` read and write; `crear` lets it be created. `vfs` names a
    // registered VFS (nullptr: the default one). Extended result codes are on.
    static Conexion abrir(const std::filesystem::path& archivo, bool crear, const char* vfs = nullptr);
    ~Conexion();
    Conexion(Conexion&& otra) noexcept;
    Conexion& operator=(Conexion&& otra) noexcept;
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    explicit operator bool() const noexcept { return db_ != nullptr; }
    // Runs every statement of `sql` to its end (schema and pragmas; rows are ignored).
    void ejecutar(std::string_view sql);
    // The first column of the first row of `sql` as an integer (0 without a row).
    std::int64_t entero(std::string_view sql);
    // `persistente`: the statement is kept and reused for the whole connection.
    Sentencia preparar(std::string_view sql, bool persistente = false);

    std::int64_t ultimoId() const noexcept;
    // A transaction is open (SQLite may have rolled one back by itself after
    // a full disk or an I/O error).
    bool enTransaccion() const noexcept;
    // Throws the connection's last failure with `codigo`.
    [[noreturn]] void fallar(int codigo) const;
    // For what the layer does not cover (hooks, checkpoints, limits).
    sqlite3* get() const noexcept { return db_; }

private:
    friend class Transaccion;
    void cerrar() noexcept;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* empezar_ = nullptr;
    sqlite3_stmt* confirmar_ = nullptr;
    sqlite3_stmt* deshacer_ = nullptr;
};

class Sentencia {
public:
    Sentencia() = default;
    ~Sentencia();
    Sentencia(Sentencia&& otra) noexcept;
    Sentencia& operator=(Sentencia&& otra) noexcept;
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    explicit operator bool() const noexcept { return s_ != nullptr; }

    // One use of the statement: binds, steps and reads columns. When it goes,
    // the statement is reset and its binds cleared, whatever happened.
    class Uso {
    public:
        ~Uso();
        Uso(const Uso&) = delete;
        Uso& operator=(const Uso&) = delete;
        Uso& ligar(int i, std::int64_t valor);
        Uso& ligar(int i, std::string_view texto);
        Uso& ligarBlob(int i, std::span<const std::uint8_t> bytes);
        Uso& ligarNulo(int i);
        // Column `columna` of `otra`'s current row, whatever its kind (a copy
        // between two connections, row by row).
        Uso& ligarColumna(int i, const Uso& otra, int columna);
        // One step: true with a row to read, false at the end.
        bool fila();
        // Steps to the end (a statement that gives no rows).
        void hecho();

        // Columns of the current row. A text or blob stays valid until the next step.
        int columnas() const noexcept;
        int tipo(int columna) const noexcept;  // SQLITE_INTEGER, SQLITE_TEXT, ...
        bool nulo(int columna) const noexcept;
        std::int64_t entero(int columna) const noexcept;
        std::string_view texto(int columna) const noexcept;
        std::span<const std::uint8_t> blob(int columna) const noexcept;

    private:
        friend class Sentencia;
        friend class Transaccion;
        Uso(sqlite3* db, sqlite3_stmt* s) noexcept : db_(db), s_(s) {}
        void comprobar(int r) const;
        sqlite3* db_;
        sqlite3_stmt* s_;
    };
    Uso usar();

private:
    friend class Conexion;
    Sentencia(sqlite3* db, sqlite3_stmt* s) noexcept : db_(db), s_(s) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
};

// BEGIN IMMEDIATE on construction; rolled back when it goes unless confirmar
// succeeded. A failed COMMIT leaves it to be rolled back too.
class Transaccion {
public:
    explicit Transaccion(Conexion& conexion);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void confirmar();

private:
    Conexion& conexion_;
    bool confirmada_ = false;
};

}  // namespace quelvard::bd
