#pragma once
// What the fuzz targets share: a private folder for the files they
// write, plain file helpers, a random source the input controls, and the
// check that turns a broken property into a crash libFuzzer keeps.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "generation/generacion.h"
#include "model/enemigo.h"

// A property that does not hold is a finding: print it and abort, so
// libFuzzer saves the input that broke it.
#define COMPROBAR(condicion)                                                    \
    do {                                                                        \
        if (!(condicion)) ::quelvard::fuzz::fallo(__FILE__, __LINE__, #condicion); \
    } while (false)

namespace quelvard::fuzz {

[[noreturn]] void fallo(const char* archivo, int linea, const char* condicion);

// A folder of this process, on tmpfs when there is one (the writers fsync,
// which costs nothing there), removed when the process ends normally.
const std::filesystem::path& carpetaTemporal();

void escribirArchivo(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t tam);
std::vector<std::uint8_t> leerArchivo(const std::filesystem::path& archivo);

// The words of a command line, one a line of the input, at most 64.
std::vector<std::string> palabrasPorLinea(const std::uint8_t* datos, std::size_t tam);

bool mismoGrupo(const TipoGrupo& a, const TipoGrupo& b) noexcept;
bool mismoEnemigo(const TipoEnemigo& a, const TipoEnemigo& b) noexcept;

// The one draw of a generation comes from the input instead of the clock, and
// every call is checked against the contract of Aleatorio::uniforme.
class AleatorioFijo : public Aleatorio {
public:
    explicit AleatorioFijo(std::uint32_t valor) : valor_(valor) {}
    void sembrarReloj() override {}
    std::int32_t uniforme(std::int32_t n) override;

private:
    std::uint32_t valor_;
};

// Checks every property a generated group must have: members 1..n alive and
// usable, n+1..8 not alive, slots 9 and 10 as they were.
void comprobarGenerado(const TipoGrupo& antes, const TipoGrupo& despues, const TipoPatron& patron,
                       std::int32_t n, bool lider);

// The count of calcularTamanyo for every size item (and two that are none),
// each member group built with and without a leader and checked.
void generarConTodo(const TipoPatron& patron, const TipoGrupo& base, std::uint32_t sorteo, std::int32_t spin);

}  // namespace quelvard::fuzz
