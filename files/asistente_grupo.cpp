/*
 * Steps through the PNJs of a new group one page at a time, copying each entered page into its
 * slot and loading slots back into pages. pnjActual runs from 1 to totalPNJs + 1, where the extra
 * value means the last page is stored. iniciar must come first, as it marks the slots and sets the
 * count. Levels stay in niveles, apart from the slots, until grupoParaGuardar writes them into its
 * copy.
 */
#include "files/asistente_grupo.h"

#include "model/enteros.h"
#include "model/vocabulario.h"

namespace quelvard {

namespace {

std::string tituloPagina(const char* apostrofo, std::int32_t k, std::int32_t total) {
    return std::string("PNJ") + apostrofo + "s n\xFAmero " + std::to_string(k) + " de " + std::to_string(total);
}

}  // namespace

int limitarNumPNJs(std::int64_t valor) noexcept {
    // Compared as 64 bits before the cast, so 4294967297 gives numEnemigos instead of wrapping to
    // 1.
    return valor < 1 ? 1 : valor > numEnemigos ? numEnemigos : static_cast<int>(valor);
}

std::int32_t AsistenteGrupo::nivel(int k) const noexcept {
    return k >= 1 && k <= numRanuras ? niveles[static_cast<std::size_t>(k - 1)] : 0;
}

PaginaPNJ AsistenteGrupo::iniciar(int total) {
    pnjActual = 1;
    totalPNJs = limitarNumPNJs(total);
    titulo_ = tituloPagina("\xB4", 1, totalPNJs);
    for (int n = 1; n <= numRanuras; ++n) marcarVacioAsistente(grupoNuevo[n]);
    return cargarPagina(1, true);
}

std::optional<PaginaPNJ> AsistenteGrupo::siguiente(const PaginaPNJ& enPantalla) {
    if (pnjActual > totalPNJs) return std::nullopt;
    guardarPagina(pnjActual, enPantalla);
    std::optional<PaginaPNJ> mostrar;
    // With totalPNJs 3, storing page 3 loads nothing but still moves pnjActual to 4; anterior then
    // returns page 3 itself.
    if (pnjActual != totalPNJs) {
        mostrar = cargarPagina(pnjActual + 1, true);
        titulo_ = tituloPagina("`", pnjActual + 1, totalPNJs);
    }
    ++pnjActual;
    return mostrar;
}

std::optional<PaginaPNJ> AsistenteGrupo::anterior() {
    if (pnjActual <= 1) return std::nullopt;
    --pnjActual;
    titulo_ = tituloPagina("`", pnjActual, totalPNJs);
    return cargarPagina(pnjActual, false);
}

TipoGrupo AsistenteGrupo::grupoParaGuardar() const {
    TipoGrupo copia = grupoNuevo;
    for (int k = 1; k <= totalPNJs; ++k) {
        TipoEnemigo& e = copia[k];
        // The suffix counts towards the 30 characters: a 28-character description keeps only " N"
        // of it.
        e.descripcion.asignar(e.descripcion.cadena() + " Nivel " + std::to_string(nivel(k)));
    }
    return copia;
}

PaginaPNJ AsistenteGrupo::cargarPagina(int k, bool ocultarMarca) const {
    const TipoEnemigo& e = grupoNuevo[k];
    PaginaPNJ p;
    // Only the untouched marker is blanked; moving forward onto a slot stored earlier shows its
    // text again.
    p.raza = ocultarMarca && e.descripcion == marcaVacio ? std::string() : e.descripcion.cadena();
    p.nivel = nivel(k);
    p.pv = e.pv;
    p.ta = e.ta;
    p.armaPrinc = indiceComboArma(e.armaPrinc);
    p.armaSec = indiceComboArma(e.armaSec);
    p.boPrinc = e.boPrinc;
    p.boSec = e.boSec;
    p.bd = e.bd;
    p.bdFija = e.bdFija;
    p.escudo = activa(e.escudo);
    p.gc = activa(e.criticosGC);
    p.aturdible = activa(e.aturdible);
    p.hemorragias = activa(e.sufreHemorragias);
    return p;
}

void AsistenteGrupo::guardarPagina(int k, const PaginaPNJ& p) {
    TipoEnemigo& e = grupoNuevo[k];
    e.descripcion.asignar(p.raza);
    // No range check here: siguiente's guard keeps k within 1..totalPNJs.
    niveles[static_cast<std::size_t>(k - 1)] = p.nivel;
    e.pv = limitar(p.pv, 1, 2000);
    // Copied after limiting, so an entered 5000 gives 2000 in both fields.
    e.pvMax = e.pv;
    e.ta = limitar(p.ta, 1, 20);
    e.armaPrinc = static_cast<std::uint8_t>(codigoArma(p.armaPrinc));
    e.armaActual = e.armaPrinc;
    e.armaSec = static_cast<std::uint8_t>(codigoArma(p.armaSec));
    e.boPrinc = p.boPrinc;
    e.bo = p.boPrinc;
    e.boSec = p.boSec;
    e.bd = p.bd;
    e.bdAtaque = p.bd;
    e.bdFija = p.bdFija;
    e.escudo = bandera(p.escudo);
    e.criticosGC = bandera(p.gc);
    e.aturdible = bandera(p.aturdible);
    e.sufreHemorragias = bandera(p.hemorragias);
    e.vivo = 1;
}

}  // namespace quelvard
