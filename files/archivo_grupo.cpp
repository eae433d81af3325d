/*
 * Converts a group between memory and its 3640-byte file image, and makes the changes to an open
 * group that go with saving, closing and showing it. One table of integer offsets serves both
 * directions, while the single-byte and string fields are listed once per direction, and those two
 * lists must change together. Writing encodes the whole image before the file call; reading fills
 * a local image and decodes it only after the read has succeeded.
 */
#include "files/archivo_grupo.h"

#include <cstring>

#include "files/bytes_le.h"
#include "files/bloque_fijo.h"

namespace quelvard {

namespace {

// Integers fill bytes 0 to 67, single bytes and strings run to 359 and efectoNuevo takes 360 to
// 363; ten such records make the 3640 bytes of the image.
constexpr std::size_t tamanyoEnemigo = 364;

// Takes N + 1 bytes and copies all N, whatever the length says, so the bytes past the text
// survive.
template <std::size_t N>
void ponerCadena(std::uint8_t* p, const CadenaContada<N>& c) noexcept {
    p[0] = c.longitud;
    std::memcpy(p + 1, c.texto, N);
}

template <std::size_t N>
void tomarCadena(const std::uint8_t* p, CadenaContada<N>& c) noexcept {
    // Kept as read, even above N, so that encoding gives the same byte back.
    c.longitud = p[0];
    std::memcpy(c.texto, p + 1, N);
}

// The 32-bit fields of a record in file order, from byte 0 to byte 64, and efectoNuevo.
template <typename Enemigo, typename F>
void paraCadaEntero(Enemigo& e, F&& f) {
    f(0, e.pv);
    f(4, e.pvMax);
    f(8, e.bo);
    f(12, e.asaltosAturdido);
    f(16, e.asaltosSinParar);
    f(20, e.asaltosDebeParar);
    f(24, e.ta);
    f(28, e.hemorragia);
    f(32, e.modificadores);
    f(36, e.muereEn);
    f(40, e.efectoAdicional);
    f(44, e.boPrinc);
    f(48, e.boSec);
    f(52, e.nivelHeridas);
    f(56, e.bd);
    f(60, e.bdFija);
    f(64, e.bdAtaque);
    f(360, e.efectoNuevo);
}

void codificarEnemigo(const TipoEnemigo& e, std::uint8_t* p) noexcept {
    paraCadaEntero(e, [p](std::size_t desde, std::int32_t v) { ponerLE32(p + desde, v); });
    p[68] = e.armaPrinc;
    p[69] = e.armaSec;
    p[70] = e.armaActual;
    p[71] = e.vivo;
    p[72] = e.escudo;
    ponerCadena(p + 73, e.descripcion);
    ponerCadena(p + 104, e.ultimoCritico);
    p[355] = e.aturdible;
    p[356] = e.sufreHemorragias;
    p[357] = e.criticosGC;
    p[358] = e.hueco[0];
    p[359] = e.hueco[1];
}

void decodificarEnemigo(const std::uint8_t* p, TipoEnemigo& e) noexcept {
    // The lambda takes v by reference here; by value, the integers read would be lost.
    paraCadaEntero(e, [p](std::size_t desde, std::int32_t& v) { v = tomarLE32(p + desde); });
    e.armaPrinc = p[68];
    e.armaSec = p[69];
    e.armaActual = p[70];
    e.vivo = p[71];
    e.escudo = p[72];
    tomarCadena(p + 73, e.descripcion);
    tomarCadena(p + 104, e.ultimoCritico);
    e.aturdible = p[355];
    e.sufreHemorragias = p[356];
    e.criticosGC = p[357];
    e.hueco[0] = p[358];
    e.hueco[1] = p[359];
}

}  // namespace

ImagenGrupo codificarGrupo(const TipoGrupo& grupo) noexcept {
    ImagenGrupo imagen{};
    // Slots count from 1 and offsets from 0: slot 10 starts at 9 * 364 = 3276 and ends at 3640.
    for (int n = 1; n <= numRanuras; ++n)
        codificarEnemigo(grupo[n], imagen.data() + static_cast<std::size_t>(n - 1) * tamanyoEnemigo);
    return imagen;
}

TipoGrupo decodificarGrupo(const std::uint8_t* bytes) noexcept {
    TipoGrupo grupo{};
    for (int n = 1; n <= numRanuras; ++n)
        decodificarEnemigo(bytes + static_cast<std::size_t>(n - 1) * tamanyoEnemigo, grupo[n]);
    return grupo;
}

ErrorES escribirArchivoGrupo(const std::filesystem::path& archivo, const TipoGrupo& grupo) {
    const ImagenGrupo imagen = codificarGrupo(grupo);
    return escribirBloqueFijo(archivo, imagen.data(), imagen.size());
}

ErrorES leerArchivoGrupo(const std::filesystem::path& archivo, TipoGrupo& destino) {
    ImagenGrupo imagen{};
    // An ErrorES that tests true is a failure, and leaving here keeps destino untouched.
    if (ErrorES e = leerBloqueFijo(archivo, imagen.data(), imagen.size())) return e;
    destino = decodificarGrupo(imagen.data());
    return {};
}

void limpiarEfectosAlGuardar(TipoGrupo& grupo) noexcept {
    for (int n = 1; n <= numRanuras; ++n) {
        TipoEnemigo& e = grupo[n];
        // Bleeding, the death countdown and efectoNuevo are not cleared, so a save that follows
        // writes them as they stand.
        e.asaltosAturdido = 0;
        e.asaltosSinParar = 0;
        e.asaltosDebeParar = 0;
        e.efectoAdicional = 0;
    }
}

void cerrarGrupo(TipoGrupo& grupo, Asalto& asalto) noexcept {
    for (int n = 1; n <= numRanuras; ++n) marcarVacioCierre(grupo[n]);
    asalto.reiniciarAsalto();
}

void mostrarGrupo(TipoGrupo& grupo, Asalto& asalto) noexcept {
    for (int n = 1; n <= numEnemigos; ++n) {
        TipoEnemigo& e = grupo[n];
        // Same rule as reglaDelPanel in engine/panel.cpp, written out again, so a change to one
        // belongs in both.
        if (e.pv < 1) e.vivo = 0;
    }
    asalto.reiniciarAsalto();
}

DecisionSalir decidirSalir(bool grupoAbierto, bool deshacerHabilitado) noexcept {
    return grupoAbierto && deshacerHabilitado ? DecisionSalir::preguntar : DecisionSalir::salirYa;
}

}  // namespace quelvard
