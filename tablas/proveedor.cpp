// The 23 procedures of the table provider, the only symbols libtablas.so
// exports (see exportados.map). Each fills the whole buffer it is given: from
// the game master's file in tablas/ of the working folder when there is one
// and it reads without an error, otherwise with the built-in table.
#include <cstdlib>
#include <cstring>

#include "model/importacion_tablas.h"
#include "tablas/archivos_tablas.h"
#include "tablas/reglas.h"

#define EXPORTAR __attribute__((visibility("default")))

using quelvard::TipoContenidoCritico;
using quelvard::TipoTablaAtaque;
using quelvard::TipoTablaCritico;
using quelvard::TipoTablaCriticoGC;
namespace t = quelvard::tablas;
namespace a = quelvard::archivos_tablas;

namespace {

const std::string& carpeta() {
    static const std::string ruta(a::carpetaTablas);
    return ruta;
}

void llenarAtaque(int indice, t::Arma arma, TipoTablaAtaque* tabla) noexcept {
    const a::TablaLeida leida = a::leerTabla(carpeta(), indice);
    if (leida.usable() && leida.ataque)
        *tabla = *leida.ataque;
    else
        t::generarTablaAtaque(arma, *tabla);
}

// Copies the entries read into the buffer; each text is malloc'd for the
// console, which frees it (null only if malloc fails, as the built-in ones).
bool copiarCriticos(const a::TablaLeida& leida, TipoContenidoCritico* entradas, std::size_t cuantas) noexcept {
    if (!leida.usable() || leida.criticos.size() != cuantas) return false;
    for (std::size_t i = 0; i < cuantas; ++i) {
        const a::EntradaLeida& e = leida.criticos[i];
        char* texto = static_cast<char*>(std::malloc(e.texto.size() + 1));
        if (texto != nullptr) std::memcpy(texto, e.texto.c_str(), e.texto.size() + 1);
        entradas[i] = {texto,         e.puntosVida,  e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                       e.hemorragia, e.modificador, e.muereEn,         e.efectoAdicional};
    }
    return true;
}

void llenarCriticos(int indice, quelvard::TipoCritico tipo, TipoTablaCritico* tabla) noexcept {
    if (!copiarCriticos(a::leerTabla(carpeta(), indice), tabla->entradas, std::size(tabla->entradas)))
        t::generarCriticos(tipo, *tabla);
}

}  // namespace

extern "C" {

#define DEFINIR(procedimiento, arma)                                                  \
    EXPORTAR void procedimiento(TipoTablaAtaque* tabla) {                             \
        llenarAtaque(static_cast<int>(t::Arma::arma), t::Arma::arma, tabla);          \
    }
DEFINIR(setTablaArcoCompuesto, arcoCompuesto)
DEFINIR(setTablaArcoCorto, arcoCorto)
DEFINIR(setTablaArcoLargo, arcoLargo)
DEFINIR(setTablaBallestaLigera, ballestaLigera)
DEFINIR(setTablaBallestaPesada, ballestaPesada)
DEFINIR(setTablaCayado, cayado)
DEFINIR(setTablaCimitarra, cimitarra)
DEFINIR(setTablaDaga, daga)
DEFINIR(setTablaEspadaAncha, espadaAncha)
DEFINIR(setTablaEspadaCorta, espadaCorta)
DEFINIR(setTablaEspadon, espadon)
DEFINIR(setTablaEstrellaManyana, estrellaManyana)
DEFINIR(setTablaGarrote, garrote)
DEFINIR(setTablaHacha, hacha)
DEFINIR(setTablaHachaBatalla, hachaBatalla)
DEFINIR(setTablaLanzaCorta, lanzaCorta)
DEFINIR(setTablaLanzaCaballeria, lanzaCaballeria)
DEFINIR(setTablaMartilloGuerra, martilloGuerra)
DEFINIR(setTablaMaza, maza)
#undef DEFINIR

EXPORTAR void setCriticosCorte(TipoTablaCritico* tabla) { llenarCriticos(a::tablaCorte, quelvard::corte, tabla); }
EXPORTAR void setCriticosAplastamiento(TipoTablaCritico* tabla) {
    llenarCriticos(a::tablaAplastamiento, quelvard::aplastamiento, tabla);
}
EXPORTAR void setCriticosPerforacion(TipoTablaCritico* tabla) {
    llenarCriticos(a::tablaPerforacion, quelvard::perforacion, tabla);
}
EXPORTAR void setCriticosGCriaturas(TipoTablaCriticoGC* tabla) {
    if (!copiarCriticos(a::leerTabla(carpeta(), a::tablaGC), tabla->entradas, std::size(tabla->entradas)))
        t::generarCriticosGC(*tabla);
}

}  // extern "C"
