/*
 * Moves fuzz input to and from files, cuts it into words, and checks generated groups. Checks go
 * through COMPROBAR, whose failing branch ends the process in fallo, so callers get no error value
 * to handle. For generation, generarConTodo takes a count from calcularTamanyo, lets rellenarGrupo
 * fill a fresh copy of the base group, and hands both groups to comprobarGenerado. The temporary
 * folder is the only static state.
 */
#include "fuzz/comun.h"

#include "tests/comun/carpeta_temporal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quelvard::fuzz {

void fallo(const char* archivo, int linea, const char* condicion) {
    std::fprintf(stderr, "%s:%d: no se cumple: %s\n", archivo, linea, condicion);
    std::abort();
}

const std::filesystem::path& carpetaTemporal() {
    // Built on the first call and then shared by later ones, so a fixed file name inside it is
    // reused from input to input. std::abort runs no static destructors, so a failed check leaves
    // the folder in place.
    static const prueba::CarpetaTemporal carpeta(prueba::CarpetaTemporal::Lugar::memoria, "quelvard-fuzz");
    return carpeta.ruta();
}

// Empty lines count as words, but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
// When the 64th word is stored the loop stops with palabra just cleared, so the push after the
// loop cannot add a 65th.
std::vector<std::string> palabrasPorLinea(const std::uint8_t* datos, std::size_t tam) {
    std::vector<std::string> palabras;
    std::string palabra;
    for (std::size_t i = 0; i < tam && palabras.size() < 64; ++i) {
        if (datos[i] == '\n') {
            palabras.push_back(palabra);
            palabra.clear();
        } else {
            palabra += static_cast<char>(datos[i]);
        }
    }
    if (!palabra.empty()) palabras.push_back(palabra);
    return palabras;
}

void escribirArchivo(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t tam) {
    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    COMPROBAR(fd >= 0);
    std::size_t hecho = 0;
    // write may take fewer bytes than asked, so the loop goes on from hecho. A result of 0 fails
    // the check, as it would otherwise repeat forever. With tam 0 the loop is skipped and the file
    // stays empty.
    while (hecho < tam) {
        const ssize_t r = ::write(fd, datos + hecho, tam - hecho);
        COMPROBAR(r > 0);
        hecho += static_cast<std::size_t>(r);
    }
    COMPROBAR(::close(fd) == 0);
}

std::vector<std::uint8_t> leerArchivo(const std::filesystem::path& archivo) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    COMPROBAR(fd >= 0);
    std::uint8_t bloque[8192];
    for (;;) {
        const ssize_t r = ::read(fd, bloque, sizeof bloque);
        COMPROBAR(r >= 0);
        if (r == 0) break;
        // Only the r bytes just read are appended; the rest of bloque is left from an earlier read
        // or was never set.
        bytes.insert(bytes.end(), bloque, bloque + r);
    }
    ::close(fd);
    return bytes;
}

// Compares the whole object representation, so two groups count as equal only if every byte
// matches, not just the fields someone thought to list.
bool mismoGrupo(const TipoGrupo& a, const TipoGrupo& b) noexcept { return std::memcmp(&a, &b, sizeof a) == 0; }
bool mismoEnemigo(const TipoEnemigo& a, const TipoEnemigo& b) noexcept { return std::memcmp(&a, &b, sizeof a) == 0; }

std::int32_t AleatorioFijo::uniforme(std::int32_t n) {
    COMPROBAR(n > 0);
    // The remainder is taken unsigned, so the result lies in 0..n-1 even for values above
    // INT32_MAX: 4294967295 with n 10 gives 5.
    return static_cast<std::int32_t>(valor_ % static_cast<std::uint32_t>(n));
}

void comprobarGenerado(const TipoGrupo& antes, const TipoGrupo& despues, const TipoPatron& patron,
                       std::int32_t n, bool lider) {
    // The count is brought into 0..numEnemigos before it is used as a loop bound: -3 checks no
    // member, and a count above numEnemigos checks them all.
    const std::int32_t miembros = n < 0 ? 0 : n > numEnemigos ? numEnemigos : n;
    for (int i = 1; i <= miembros; ++i) {
        const TipoEnemigo& e = despues[i];
        COMPROBAR(e.vivo == 1);
        COMPROBAR(e.ta == patron.ta);  // stored as given; attacks clamp their column
        COMPROBAR(e.muereEn == -1);
        COMPROBAR(e.pvMax == patron.pv);
        COMPROBAR(e.armaActual == e.armaPrinc);
        COMPROBAR(e.ultimoCritico.longitud == 0);
        COMPROBAR(e.descripcion.longitud <= 30);
        COMPROBAR(e.asaltosAturdido == 0 && e.asaltosSinParar == 0 && e.asaltosDebeParar == 0);
        // Slot 1 of a group with a leader may differ from the pattern in these values, so there
        // only the agreement between its own fields is checked. Other members must match the
        // pattern exactly.
        if (i > 1 || !lider) {
            COMPROBAR(e.pv == patron.pv);
            COMPROBAR(e.bo == patron.boPrinc && e.bdAtaque == patron.bd);
            COMPROBAR(e.descripcion == patron.descripcion.ver().substr(0, 30));
        } else {
            COMPROBAR(e.bo == e.boPrinc && e.bdAtaque == e.bd);
        }
    }
    for (int i = miembros + 1; i <= numEnemigos; ++i) {
        // The expected slot is the old one with only vivo cleared, so a change to any other byte
        // of an unused slot fails too.
        TipoEnemigo esperado = antes[i];
        esperado.vivo = 0;
        COMPROBAR(mismoEnemigo(despues[i], esperado));
    }
    COMPROBAR(mismoEnemigo(despues[9], antes[9]));
    COMPROBAR(mismoEnemigo(despues[10], antes[10]));
}

void generarConTodo(const TipoPatron& patron, const TipoGrupo& base, std::uint32_t sorteo, std::int32_t spin) {
    // -1 and 4 are no item of RadioTamanyo: they count as "Pequeño".
    for (int tamanyo = -1; tamanyo <= 4; ++tamanyo) {
        // A new source for each size starts from the same draw, so the sizes differ only by
        // tamanyo.
        AleatorioFijo aleatorio(sorteo);
        const std::int32_t n = calcularTamanyo(patron, tamanyo, spin, aleatorio);
        COMPROBAR(n >= 1 && n <= numEnemigos);
        if (tamanyo == tamanyoPersonalizado && spin >= 1 && spin <= numEnemigos) COMPROBAR(n == spin);
        for (const bool lider : {false, true}) {
            // Each run fills its own copy of base; reusing the group would let the run without a
            // leader leak into the one with a leader, and comprobarGenerado needs the untouched
            // base to compare with.
            TipoGrupo grupo = base;
            rellenarGrupo(grupo, patron, n, lider);
            comprobarGenerado(base, grupo, patron, n, lider);
        }
    }
}

}  // namespace quelvard::fuzz
