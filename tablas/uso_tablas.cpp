/*
 * Compares the table files in a folder with the tables already loaded and reports, for each file
 * found, whether it was refused, is the one loaded or is not in use. revisarTablas reads one table
 * at a time and esLaCargada picks the matching stored one, comparing raw bytes for attacks and
 * entry by entry for criticals. The loaded tables are not changed.
 */
#include "tablas/uso_tablas.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace quelvard::archivos_tablas {

bool InformeTablas::hayRechazados() const noexcept {
    for (const UsoTabla& u : usos)
        if (u.origen == Origen::rechazado) return true;
    return false;
}

namespace {

bool mismaEntrada(const EntradaLeida& e, const TipoContenidoCritico& c) {
    // The loaded text may be null, which a std::string cannot be compared with, so it is taken as
    // empty.
    const char* texto = c.texto != nullptr ? c.texto : "";
    return e.texto == texto && e.puntosVida == c.puntosVida && e.asaltosAturdido == c.asaltosAturdido &&
           e.asaltosSinParar == c.asaltosSinParar && e.asaltosDebeParar == c.asaltosDebeParar &&
           e.hemorragia == c.hemorragia && e.modificador == c.modificador && e.muereEn == c.muereEn &&
           e.efectoAdicional == c.efectoAdicional;
}

template <typename Tabla>
bool mismosCriticos(const std::vector<EntradaLeida>& leidas, const Tabla& tabla) {
    // Guards the indexing below: a list of another length is a mismatch, not a partial comparison.
    if (leidas.size() != std::size(tabla.entradas)) return false;
    for (std::size_t i = 0; i < leidas.size(); ++i)
        if (!mismaEntrada(leidas[i], tabla.entradas[i])) return false;
    return true;
}

bool esLaCargada(const TablaLeida& leida, int indice, const TablasCombate& t) {
    if (indice < numTablasAtaque)
        return leida.ataque != nullptr &&
               std::memcmp(leida.ataque.get(), &t.tablasArma[indice], sizeof(TipoTablaAtaque)) == 0;
    switch (indice) {
        case tablaCorte: return mismosCriticos(leida.criticos, t.criticosCorte);
        case tablaAplastamiento: return mismosCriticos(leida.criticos, t.criticosAplastamiento);
        case tablaPerforacion: return mismosCriticos(leida.criticos, t.criticosPerforacion);
        default: return mismosCriticos(leida.criticos, t.criticosGCriaturas);
    }
}

}  // namespace

InformeTablas revisarTablas(const std::string& carpeta, const TablasCombate& cargadas) {
    InformeTablas informe;
    std::error_code ec;
    const std::filesystem::path absoluta = std::filesystem::absolute(carpeta, ec);
    informe.carpeta = ec ? carpeta : absoluta.lexically_normal().string();
    for (int i = 0; i < numTablas; ++i) {
        UsoTabla& uso = informe.usos[static_cast<std::size_t>(i)];
        uso.ruta = informe.carpeta + "/" + std::string(tablas[static_cast<std::size_t>(i)].archivo);
        // Reads from the folder as the caller gave it; the absolute form above goes into the
        // report.
        TablaLeida leida = leerTabla(carpeta, i);
        if (leida.ausente) continue;
        uso.resultado = std::move(leida.resultado);
        // Asked of uso.resultado because leida.resultado has just been moved from. That move
        // leaves ataque and criticos alone, so esLaCargada can still compare them.
        if (!uso.resultado.valido())
            uso.origen = Origen::rechazado;
        else
            uso.origen = esLaCargada(leida, i, cargadas) ? Origen::archivo : Origen::noUsado;
    }
    return informe;
}

}  // namespace quelvard::archivos_tablas
