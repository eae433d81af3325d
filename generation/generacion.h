#pragma once
// Random group generation: the standard races file, the member count and the
// members written into the open group. Values in, values out; the generation
// window gathers its controls and shows the results.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "generation/patrones.h"
#include "model/enemigo.h"
#include "model/error_es.h"

namespace quelvard {

// The standard races file's name, looked up in the working folder.
inline constexpr std::string_view nombreArchivoEstandar = "pstandar.ini";

// Items of RadioRaza: 0..5 the standard races, 6 "Otros..." (a template).
constexpr int numRazasEstandar = 6;
constexpr int razaOtros = 6;
// Header line of standard race 0..5 ("[Hombre]" ... "[Olog-hai]"); others give "".
std::string_view cabeceraRaza(int raza) noexcept;

// Items of RadioTamanyo.
enum TamanyoGrupo : int { tamanyoPequenyo = 0, tamanyoMedio = 1, tamanyoGrande = 2, tamanyoPersonalizado = 3 };

// The source of the one random draw of a generation. Tests put a fake in its place.
class Aleatorio {
public:
    Aleatorio();
    virtual ~Aleatorio();
    // Re-seeds from the clock.
    virtual void sembrarReloj();
    // A uniform integer 0..n-1; n <= 0 gives 0.
    virtual std::int32_t uniforme(std::int32_t n);

private:
    std::mt19937 motor;
};

// The six races take a few hundred bytes; a file beyond this is no races file,
// and reading it whole could exhaust the memory.
constexpr std::size_t maximoArchivoEstandar = 1024 * 1024;

// leerPatronEstandar: the standard NPC of race 0..5 from the text file `archivo`
// (normally "pstandar.ini", Windows-1252, lines ending in "\n" or "\r\n").
// Finds the first line equal to the race's header, then reads 15 pairs of lines
// (caption skipped, value read): pv, nivel, boPrinc, boSec, bd, ta, bdFija,
// limInfAp, limSupAp as integers (the whole line: leading blanks and a sign
// allowed, nothing after the digits, 32 bits); armaPrinc, armaSec by
// codigoArmaNombre; escudo, aturdible, hemorragias, criticosGC: only "no" is
// false. Lines past the end of the file are empty. descripcion = the header
// without brackets + " Nivel " + nivel, cut to 100; usado 1.
// `destino` changes only on success. Errors:
//   abrir       the file is missing (an empty file of that name is created then;
//               an existing file is never touched) or cannot be opened; errno
//   leer        a read failed; errno
//   noRegular   a folder, pipe or device, refused before reading, without waiting
//   demasiadoGrande  more than maximoArchivoEstandar bytes; detalle = that limit
//   sinSeccion  no line equals the header (also an empty file); detalle = header
//   noEntero    an integer line is no integer; detalle = that line (without "\r")
//   (a race outside 0..5 gives sinSeccion with an empty detalle)
ErrorES leerPatronEstandar(const std::filesystem::path& archivo, int raza, TipoPatron& destino);

// An integer line of the standard races file: optional blanks, optional sign,
// one or more decimal digits, nothing else, within 32 bits.
bool leerEntero(std::string_view linea, std::int32_t& valor) noexcept;

// calcularTamanyo: the member count, 1..8. Re-seeds `aleatorio`; w := (limSupAp -
// limInfAp + 1) / 3 truncating (64-bit); one draw r := uniforme(w + 2) (0 without
// calling it when w + 2 <= 0); Pequeño r, Medio r + w + 1, Grande r + 2w + 1,
// Personalizado `spinTamanyo`; a count of 0 or less is 1; above 8 Pequeño gives 2,
// Medio 4, Grande 7 and Personalizado 8 (the group has eight member slots).
// A `tamanyo` outside 0..3 counts as Pequeño.
std::int32_t calcularTamanyo(const TipoPatron& patron, int tamanyo, std::int32_t spinTamanyo,
                             Aleatorio& aleatorio);

// rellenarGrupo: members 1..n (n brought into 0..8) of `grupo` from `patron`;
// the other fields of those records keep their bytes; members n+1..8 only get
// vivo := 0; slots 9 and 10 are not touched. With `lider`, member 1 gets pv +25 %,
// boPrinc +25 % (bo := boPrinc), boSec +25 %, bd +10 % (bdAtaque := bd), each
// increase truncated toward zero and stored as 32 bits, and the level ending its
// description becomes 3 * level / 2 (cut to 30 again). A description that does
// not end in digits keeps its text. ta is copied as the template holds it.
void rellenarGrupo(TipoGrupo& grupo, const TipoPatron& patron, std::int32_t n, bool lider);

// The level step of a leader on a description: the digit run ending `texto`
// replaced by the decimal text of 3 * level / 2, exact for any number of
// digits; a text not ending in a digit is returned unchanged. Not cut.
std::string subirNivelLider(std::string_view texto);

// false when no RadioRaza item is chosen (radioRaza outside 0..6), or when
// "Otros..." is chosen and no ComboRaza item is (comboIndice < 0).
bool seleccionValida(int radioRaza, int comboIndice) noexcept;

// Everything "Aceptar" does to the group, in one call.
struct OpcionesGeneracion {
    int radioRaza = 0;              // 0..5 standard race, 6 "Otros..."
    int comboIndice = -1;           // ComboRaza position (slot p + 1 of `patrones`), -1 none
    bool lider = true;              // BoxLider
    int tamanyo = tamanyoMedio;     // RadioTamanyo
    std::int32_t spinTamanyo = 1;   // SpinTamanyo
};
struct ResultadoGeneracion {
    ErrorES error;                  // reading the standard races file failed: `grupo` unchanged
    bool generado = false;          // false: invalid selection, nothing written (not an error)
    std::int32_t miembros = 0;      // n when generado
};
// seleccionValida, then the template (slot comboIndice + 1 of `patrones`, which
// must be one of its templates, or race 0..5 read from `archivoEstandar`),
// calcularTamanyo and rellenarGrupo. The save and mostrarGrupo are the window's.
ResultadoGeneracion generar(TipoGrupo& grupo, const OpcionesGeneracion& opciones,
                            const TablaPatrones& patrones,
                            const std::filesystem::path& archivoEstandar, Aleatorio& aleatorio);

}  // namespace quelvard
