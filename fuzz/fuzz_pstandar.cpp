// The standard races file: any bytes as "pstandar.ini", each of the six races
// read from it (and two that are none), a group generated from every one
// found, and every line's integer reading checked against a plain reading.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/comun.h"
#include "generation/generacion.h"
#include "model/tablas.h"

using namespace quelvard;

namespace {

// Every byte of the record counts, text bytes beyond the description's length included, so a
// partial write into a template shows up as a difference.
bool mismoPatron(const TipoPatron& a, const TipoPatron& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The integer rule written another way: blanks, a sign, digits and nothing
// else, within 32 bits.
bool enteroDeReferencia(std::string_view linea, std::int32_t& valor) {
    // Only spaces and tabs count as blanks. An empty line, or one of nothing but blanks, is no
    // integer and leaves valor alone.
    const std::size_t inicio = linea.find_first_not_of(" \t");
    if (inicio == std::string_view::npos) return false;
    linea.remove_prefix(inicio);
    bool negativo = false;
    if (linea.front() == '+' || linea.front() == '-') {
        negativo = linea.front() == '-';
        linea.remove_prefix(1);
    }
    // At least one digit must follow the sign and nothing may follow the digits, so "+" and "7 "
    // are both refused.
    if (linea.empty() || linea.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // Leading zeros go before the length is judged: "000000000000042" is still 42, while "0" and
    // "-0" end here as 0.
    const std::size_t cifras = linea.find_first_not_of('0');
    if (cifras == std::string_view::npos) {
        valor = 0;
        return true;
    }
    linea.remove_prefix(cifras);
    // No 32-bit value has more than ten digits, and ten digits always fit in 64 bits, so
    // from_chars cannot overflow.
    if (linea.size() > 10) return false;
    std::int64_t v = 0;
    std::from_chars(linea.data(), linea.data() + linea.size(), v);
    // The sign is applied before the range check, which lets "-2147483648" through and refuses
    // "2147483648".
    if (negativo) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    valor = static_cast<std::int32_t>(v);
    return true;
}

void comprobarEnteros(const std::uint8_t* datos, std::size_t tam) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tam);
    std::size_t inicio = 0;
    // With "<=" the empty piece after a final newline is checked too, and an empty input still
    // gives one empty line. The 400 bounds the work on long inputs.
    for (int linea = 0; linea < 400 && inicio <= texto.size(); ++linea) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        std::string_view l = texto.substr(inicio, fin - inicio);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        std::int32_t a = 12345, b = 12345;
        const bool ra = leerEntero(l, a);
        const bool rb = enteroDeReferencia(l, b);
        COMPROBAR(ra == rb);
        if (ra) COMPROBAR(a == b);
        inicio = fin + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    comprobarEnteros(datos, tam);

    const std::filesystem::path archivo = fuzz::carpetaTemporal() / "pstandar.ini";
    fuzz::escribirArchivo(archivo, datos, tam);
    // The same bytes are both the file and the source of the options; once they run out, the
    // integer calls return the lowest value of their range.
    FuzzedDataProvider fdp(datos, tam);

    TipoGrupo base{};
    for (int n = 1; n <= numEnemigos; ++n) marcarVacioInicio(base[n]);
    base[9].pv = 9;
    base[10].pv = 10;

    // The bounds take in one number on each side of the valid races. cabeceraRaza has no header
    // for them, so they fail before the file is opened.
    for (int raza = -1; raza <= numRazasEstandar; ++raza) {
        TipoPatron patron;
        // A recognisable fill, copied to intacto, shows below that a failed reading has written
        // nothing into the template.
        std::memset(&patron, 0x33, sizeof patron);
        const TipoPatron intacto = patron;
        const ErrorES error = leerPatronEstandar(archivo, raza, patron);
        if (raza < 0 || raza >= numRazasEstandar) COMPROBAR(error.tipo == ErrorES::Tipo::sinSeccion);
        if (error) {
            // The file has just been written, so failing to open or read it would be a fault of
            // the run and is not accepted here.
            COMPROBAR(error.tipo == ErrorES::Tipo::sinSeccion || error.tipo == ErrorES::Tipo::noEntero);
            COMPROBAR(mismoPatron(patron, intacto));
            continue;
        }
        // "[Orco]" with level 3 is "Orco Nivel 3".
        const std::string_view cabecera = cabeceraRaza(raza);
        const std::string prefijo = std::string(cabecera.substr(1, cabecera.size() - 2)) + " Nivel ";
        COMPROBAR(patron.usado == 1);
        COMPROBAR(patron.descripcion.ver() == std::string_view(prefijo + std::to_string(patron.nivel)).substr(0, 100));
        COMPROBAR(patron.armaPrinc <= 19 && patron.armaSec <= 19);
        for (const Bandera b : {patron.escudo, patron.aturdible, patron.hemorragias, patron.criticosGC})
            COMPROBAR(b == 0 || b == 1);

        fuzz::generarConTodo(patron, base, fdp.ConsumeIntegral<std::uint32_t>(), fdp.ConsumeIntegral<std::int32_t>());

        // The generation window with this race gives the group built by hand.
        OpcionesGeneracion o;
        o.radioRaza = raza;
        o.lider = fdp.ConsumeBool();
        o.tamanyo = fdp.ConsumeIntegralInRange<int>(0, 3);
        o.spinTamanyo = fdp.ConsumeIntegralInRange<std::int32_t>(-1, 51);
        const std::uint32_t sorteo = fdp.ConsumeIntegral<std::uint32_t>();
        TipoGrupo generado = base;
        // Both generators start from the same sorteo, so generar and the group built by hand must
        // draw the same size. Sharing one generator would give the second side a later draw.
        fuzz::AleatorioFijo a1(sorteo);
        const ResultadoGeneracion r = generar(generado, o, tablaVacia(), archivo, a1);
        COMPROBAR(!r.error && r.generado);
        TipoGrupo aMano = base;
        fuzz::AleatorioFijo a2(sorteo);
        rellenarGrupo(aMano, patron, calcularTamanyo(patron, o.tamanyo, o.spinTamanyo, a2), o.lider);
        COMPROBAR(fuzz::mismoGrupo(generado, aMano));
    }
    return 0;
}
