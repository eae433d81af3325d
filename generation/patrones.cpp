/*
 * Converts a table of 25 NPC templates to and from a 3600-byte image, keeps that image in a file
 * and builds templates from editor values. Loading reads the block, decodes it, checks it and then
 * clears usado from the first free slot on. Saving starts from that same load, fills the first
 * free slot and writes the whole image back. The first free slot marks the end of the templates
 * for counting, checking, loading and saving alike, so a used slot behind a gap does not count.
 */
#include "generation/patrones.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "files/bytes_le.h"
#include "files/bloque_fijo.h"
#include "model/enteros.h"
#include "model/vocabulario.h"

namespace quelvard {

namespace {

// 9 integers of 4 bytes, 7 single bytes, the length byte and 100 characters: 36 + 7 + 1 + 100 =
// 144.
constexpr std::size_t tamanyoPatron = 144;

// The one list of integer offsets, shared by encoder and decoder so that the two cannot drift
// apart. Patron is deduced const when encoding and non-const when decoding, which lets f either
// read the field or assign to it.
template <typename Patron, typename F>
void paraCadaEntero(Patron& p, F&& f) {
    f(0, p.pv);
    f(4, p.nivel);
    f(8, p.boPrinc);
    f(12, p.boSec);
    f(16, p.bd);
    f(20, p.ta);
    f(24, p.bdFija);
    f(28, p.limInfAp);
    f(32, p.limSupAp);
}

void codificarPatron(const TipoPatron& t, std::uint8_t* p) noexcept {
    paraCadaEntero(t, [p](std::size_t desde, std::int32_t v) { ponerLE32(p + desde, v); });
    p[36] = t.armaPrinc;
    p[37] = t.armaSec;
    p[38] = t.escudo;
    p[39] = t.aturdible;
    p[40] = t.hemorragias;
    p[41] = t.criticosGC;
    p[42] = t.usado;
    p[43] = t.descripcion.longitud;
    // All 100 characters are copied, also those past longitud; otherwise decoding and encoding
    // again would not give back the same bytes.
    std::memcpy(p + 44, t.descripcion.texto, sizeof t.descripcion.texto);
}

// Takes every byte as it comes, without checking: a length byte of 200 is stored as 200 and is
// only noticed by revisarPatrones.
void decodificarPatron(const std::uint8_t* p, TipoPatron& t) noexcept {
    paraCadaEntero(t, [p](std::size_t desde, std::int32_t& v) { v = tomarLE32(p + desde); });
    t.armaPrinc = p[36];
    t.armaSec = p[37];
    t.escudo = p[38];
    t.aturdible = p[39];
    t.hemorragias = p[40];
    t.criticosGC = p[41];
    t.usado = p[42];
    t.descripcion.longitud = p[43];
    std::memcpy(t.descripcion.texto, p + 44, sizeof t.descripcion.texto);
}

// Every slot from the first free one on counts as free, whatever its bytes say.
void normalizar(TablaPatrones& tabla) noexcept {
    const int libre = primerLibre(tabla);
    // 0 means a full table, and the loop below must not start there, because tabla[0] aborts. With
    // slots 1 and 2 used, 3 free and 4 used, slots 3 to 25 lose their usado byte and slot 4 is no
    // longer a template.
    if (libre == 0) return;
    for (int k = libre; k <= numRanurasPatron; ++k) tabla[k].usado = 0;
}

}  // namespace

TablaPatrones tablaVacia() noexcept {
    TablaPatrones tabla;
    std::memset(&tabla, 0, sizeof tabla);
    return tabla;
}

ImagenPatrones codificarPatrones(const TablaPatrones& tabla) noexcept {
    ImagenPatrones imagen{};
    for (int k = 1; k <= numRanurasPatron; ++k)
        codificarPatron(tabla[k], imagen.data() + static_cast<std::size_t>(k - 1) * tamanyoPatron);
    return imagen;
}

TablaPatrones decodificarPatrones(const std::uint8_t* bytes) noexcept {
    TablaPatrones tabla = tablaVacia();
    for (int k = 1; k <= numRanurasPatron; ++k)
        decodificarPatron(bytes + static_cast<std::size_t>(k - 1) * tamanyoPatron, tabla[k]);
    return tabla;
}

int primerLibre(const TablaPatrones& tabla) noexcept {
    for (int k = 1; k <= numRanurasPatron; ++k)
        if (!activa(tabla[k].usado)) return k;
    return 0;
}

int numPatrones(const TablaPatrones& tabla) noexcept {
    const int libre = primerLibre(tabla);
    // Slots count from 1, so a first free slot of 3 means 2 templates. A full table needs its own
    // case, as 0 - 1 would give -1.
    return libre == 0 ? numRanurasPatron : libre - 1;
}

DefectoPatrones revisarPatrones(const TablaPatrones& tabla) noexcept {
    using Campo = DefectoPatrones::Campo;
    for (int k = 1; k <= numRanurasPatron && activa(tabla[k].usado); ++k) {
        const TipoPatron& p = tabla[k];
        // In the record's order, so the message names the first byte that gives the file away.
        const std::pair<Campo, int> bytes[] = {
            {Campo::armaPrinc, p.armaPrinc},     {Campo::armaSec, p.armaSec},         {Campo::escudo, p.escudo},
            {Campo::aturdible, p.aturdible},     {Campo::hemorragias, p.hemorragias}, {Campo::criticosGC, p.criticosGC},
            {Campo::usado, p.usado},             {Campo::longitudDescripcion, p.descripcion.longitud}};
        for (const auto& [campo, valor] : bytes) {
            // The largest value allowed for the field: the last weapon code, the size of the
            // description text, or 1 for a flag. A length byte of 101 in slot 2 is returned as
            // ranura 2, longitudDescripcion, valor 101.
            const int maximo = campo == Campo::armaPrinc || campo == Campo::armaSec ? numArmasLista - 1
                               : campo == Campo::longitudDescripcion ? static_cast<int>(sizeof p.descripcion.texto)
                                                                     : 1;
            if (valor > maximo) {
                DefectoPatrones d;
                d.tipo = DefectoPatrones::Tipo::ajeno;
                d.ranura = k;
                d.campo = campo;
                d.valor = valor;
                return d;
            }
        }
    }
    return {};
}

ErrorES leerPatrones(const std::filesystem::path& archivo, TablaPatrones& destino, DefectoPatrones* defecto) {
    ImagenPatrones imagen{};
    ErrorES e = leerBloqueFijo(archivo, imagen.data(), imagen.size());
    TablaPatrones tabla = tablaVacia();
    DefectoPatrones hallado;
    if (!e) {
        tabla = decodificarPatrones(imagen.data());
        hallado = revisarPatrones(tabla);
    } else if (e.tipo == ErrorES::Tipo::corto) {
        // A short file is no error for the caller: tabla stays empty, the function succeeds and
        // only hallado tells. If the size cannot be read either, bytes is 0.
        hallado.tipo = DefectoPatrones::Tipo::corto;
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(archivo, ec);
        hallado.bytes = ec ? 0 : bytes;
    } else if (e.tipo == ErrorES::Tipo::abrir && e.codigoSistema == ENOENT) {
        // A missing file is created with 25 free slots; a folder that does not
        // exist fails here as well and is reported.
        const ImagenPatrones vacia = codificarPatrones(tabla);
        if (ErrorES c = escribirBloqueFijo(archivo, vacia.data(), vacia.size())) return c;
    } else if (e.tipo != ErrorES::Tipo::corto) {
        return e;
    }
    normalizar(tabla);
    // Both outputs are set only here, after the last early return, so a failure leaves them as the
    // caller had them.
    destino = tabla;
    if (defecto != nullptr) *defecto = hallado;
    return {};
}

ErrorES guardarPatron(const std::filesystem::path& archivo, const TipoPatron& nuevo) {
    TablaPatrones tabla;
    if (ErrorES e = leerPatrones(archivo, tabla)) return e;
    // leerPatrones has already normalised the table, and a file that is missing or too short
    // arrives as an empty one, so the template then goes into slot 1.
    const int libre = primerLibre(tabla);
    if (libre == 0) return ErrorES::de(ErrorES::Tipo::tablaLlena);
    tabla[libre] = nuevo;
    tabla[libre].usado = 1;
    // A free slot means nothing but its usado byte: what an older save or
    // another program left in it is not carried on.
    for (int k = libre + 1; k <= numRanurasPatron; ++k) std::memset(&tabla[k], 0, sizeof tabla[k]);
    const ImagenPatrones imagen = codificarPatrones(tabla);
    return escribirBloqueFijo(archivo, imagen.data(), imagen.size());
}

std::string descripcionConNivel(std::string_view texto, std::int32_t nivel) {
    std::string d = std::string(texto) + " Nivel " + std::to_string(nivel);
    // The cut takes the end of the text, so a long race loses its level first: 92 characters plus
    // " Nivel " make 99, which leaves room for one digit.
    if (d.size() > 100) d.resize(100);
    return d;
}

TipoPatron patronDesdeEditor(const DatosPatron& datos) {
    TipoPatron t;
    // The encoder writes all 100 characters of the description, so bytes that asignar does not
    // write must be zero rather than indeterminate.
    std::memset(&t, 0, sizeof t);
    t.pv = limitar(datos.pv, 1, 2000);
    t.nivel = datos.nivel;
    t.boPrinc = datos.boPrinc;
    t.boSec = datos.boSec;
    t.bd = datos.bd;
    t.ta = limitar(datos.ta, 1, 20);
    t.bdFija = datos.bdFija;
    t.limInfAp = limitar(datos.limInfAp, 1, 10000);
    t.limSupAp = limitar(datos.limSupAp, 1, 100000);
    t.armaPrinc = static_cast<std::uint8_t>(codigoArma(datos.armaPrinc));
    t.armaSec = static_cast<std::uint8_t>(codigoArma(datos.armaSec));
    t.escudo = bandera(datos.escudo);
    t.aturdible = bandera(datos.aturdible);
    t.hemorragias = bandera(datos.hemorragias);
    t.criticosGC = bandera(datos.criticosGC);
    t.usado = 1;
    t.descripcion.asignar(descripcionConNivel(datos.raza, t.nivel));
    return t;
}

bool razaValida(std::string_view raza) noexcept { return !raza.empty(); }

}  // namespace quelvard
