#pragma once
// NPC templates and the template file: one 3600-byte record of 25 slots.
// Every failure comes back as an ErrorES; nothing here shows anything.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/cadena.h"
#include "model/enemigo.h"
#include "model/error_es.h"

namespace quelvard {

// One kind of standard NPC. The bytes are the template file's: every offset is binding.
struct TipoPatron {
    std::int32_t pv;
    std::int32_t nivel;
    std::int32_t boPrinc;
    std::int32_t boSec;
    std::int32_t bd;
    std::int32_t ta;
    std::int32_t bdFija;
    std::int32_t limInfAp;          // number appearing, lower bound
    std::int32_t limSupAp;          // number appearing, upper bound
    std::uint8_t armaPrinc;         // weapon codes (textoArma)
    std::uint8_t armaSec;
    Bandera escudo;
    Bandera aturdible;
    Bandera hemorragias;
    Bandera criticosGC;
    Bandera usado;                  // 0: free slot
    CadenaContada<100> descripcion; // race text, " Nivel ", level
};

static_assert(std::is_trivially_copyable_v<TipoPatron>);
static_assert(std::is_standard_layout_v<TipoPatron>);
static_assert(sizeof(TipoPatron) == 144);
static_assert(offsetof(TipoPatron, pv) == 0);
static_assert(offsetof(TipoPatron, nivel) == 4);
static_assert(offsetof(TipoPatron, boPrinc) == 8);
static_assert(offsetof(TipoPatron, boSec) == 12);
static_assert(offsetof(TipoPatron, bd) == 16);
static_assert(offsetof(TipoPatron, ta) == 20);
static_assert(offsetof(TipoPatron, bdFija) == 24);
static_assert(offsetof(TipoPatron, limInfAp) == 28);
static_assert(offsetof(TipoPatron, limSupAp) == 32);
static_assert(offsetof(TipoPatron, armaPrinc) == 36);
static_assert(offsetof(TipoPatron, armaSec) == 37);
static_assert(offsetof(TipoPatron, escudo) == 38);
static_assert(offsetof(TipoPatron, aturdible) == 39);
static_assert(offsetof(TipoPatron, hemorragias) == 40);
static_assert(offsetof(TipoPatron, criticosGC) == 41);
static_assert(offsetof(TipoPatron, usado) == 42);
static_assert(offsetof(TipoPatron, descripcion) == 43);

constexpr int numRanurasPatron = 25;
constexpr std::size_t tamanyoTablaPatrones = 3600;
// The template file's name, looked up in the working folder.
inline constexpr std::string_view nombreArchivoPatrones = "Patrones.qvl";

// 25 slots reached by slot number 1..25; slot k starts at byte (k-1)*144.
struct TablaPatrones {
    TipoPatron ranuras[numRanurasPatron];

    // k must lie in 1..25 (a slot number of the program, never a file value).
    TipoPatron& operator[](int k) noexcept {
        if (k < 1 || k > numRanurasPatron) std::abort();
        return ranuras[k - 1];
    }
    const TipoPatron& operator[](int k) const noexcept {
        if (k < 1 || k > numRanurasPatron) std::abort();
        return ranuras[k - 1];
    }
};
static_assert(std::is_trivially_copyable_v<TablaPatrones>);
static_assert(sizeof(TablaPatrones) == tamanyoTablaPatrones);

using ImagenPatrones = std::array<std::uint8_t, tamanyoTablaPatrones>;

// A table of 25 free slots, every byte zero.
TablaPatrones tablaVacia() noexcept;

// File images, field by field, integers little-endian on any host. Any 3600
// bytes decode to a table, and decoding then encoding gives the same bytes.
ImagenPatrones codificarPatrones(const TablaPatrones& tabla) noexcept;
TablaPatrones decodificarPatrones(const std::uint8_t* bytes) noexcept;  // reads 3600 bytes

// The first free slot (usado 0), 1..25, or 0 when all 25 are in use. The
// templates of a table are the slots before it.
int primerLibre(const TablaPatrones& tabla) noexcept;
// Templates in the table, 0..25 (list position p of the generation window is slot p+1).
int numPatrones(const TablaPatrones& tabla) noexcept;

// What a template file read looks like beside one this program writes: the
// table read from it is the one the reading rules give all the same; this
// only says what the game master is to be told.
struct DefectoPatrones {
    enum class Tipo {
        ninguno,
        corto,  // fewer than 3600 bytes: no whole table, read as an empty one
        ajeno,  // a template holds a byte that no template file holds: not a template file, or a damaged one
    };
    // The byte of a template that gave it away (ajeno).
    enum class Campo { usado, escudo, aturdible, hemorragias, criticosGC, longitudDescripcion, armaPrinc, armaSec };
    Tipo tipo = Tipo::ninguno;
    std::uintmax_t bytes = 0;  // corto: the file's size
    int ranura = 0;            // ajeno: the template, 1..25
    Campo campo = Campo::usado;
    int valor = 0;             // ajeno: the byte found there
    explicit operator bool() const noexcept { return tipo != Tipo::ninguno; }
};

// Whether the templates of `tabla` (the slots before the first free one, as
// read, before any is freed) hold only what a template file can: usado and
// the four flags 0 or 1, a description of at most 100 characters, weapon
// codes 0..19. The first slot and byte that do not, or ninguno. The bytes of
// free slots have no meaning and are not looked at, so a table whose first
// slot is free is never ajeno.
DefectoPatrones revisarPatrones(const TablaPatrones& tabla) noexcept;

// leerPatrones: the template table of `archivo` (normally "Patrones.qvl").
// - missing file: created with 25 free slots of zeros (3600 bytes);
// - fewer than 3600 bytes: an empty table (the file is left as it is);
// - then every slot from the first free one on has usado := 0.
// `destino` changes only on success. Errors: abrir (cannot be opened or
// created), leer, escribir (creating failed); codigoSistema = errno.
// `defecto` (if given) is set on success: corto for a file too short to hold
// the table, ajeno (revisarPatrones) for one whose templates no template file
// holds, ninguno otherwise (a file just created included).
ErrorES leerPatrones(const std::filesystem::path& archivo, TablaPatrones& destino, DefectoPatrones* defecto = nullptr);

// Saving a template: reads the table with leerPatrones, puts `nuevo` (usado := 1)
// into the first free slot, zeroes every byte of the slots after it and writes the whole table as record 0, safely (see
// escribirBloqueFijo in files/bloque_fijo.h: temporary file, fsync, rename, or in
// place where that cannot work; bytes after the record kept). Creates the file when missing.
// Errors: those of leerPatrones and of the write (file then untouched), and
// tablaLlena when all 25 slots are in use (nothing is written).
ErrorES guardarPatron(const std::filesystem::path& archivo, const TipoPatron& nuevo);

// The template editor's values, as its controls give them.
struct DatosPatron {
    std::string raza;              // Windows-1252
    std::int32_t nivel = 0;
    std::int32_t pv = 1;           // brought into 1..2000
    std::int32_t boPrinc = 0;
    std::int32_t boSec = 0;
    std::int32_t bd = 0;
    std::int32_t ta = 1;           // brought into 1..20
    std::int32_t bdFija = 0;
    std::int32_t limInfAp = 1;     // brought into 1..10000
    std::int32_t limSupAp = 1;     // brought into 1..100000
    int armaPrinc = 0;             // positions in the weapon list (listaArmas), 0..19
    int armaSec = 0;
    bool escudo = false;
    bool aturdible = true;
    bool hemorragias = true;
    bool criticosGC = false;
};

// The template the editor saves: weapons through codigoArma, usado 1,
// descripcion = raza + " Nivel " + nivel, cut to 100 characters.
TipoPatron patronDesdeEditor(const DatosPatron& datos);

// The editor accepts any race text that is not empty (a single blank included).
bool razaValida(std::string_view raza) noexcept;

// descripcion as templates and standard NPCs build it: texto + " Nivel " + nivel, cut to 100.
std::string descripcionConNivel(std::string_view texto, std::int32_t nivel);

}  // namespace quelvard
