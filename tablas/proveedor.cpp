// The 23 procedures of the table provider, the only symbols libtablas.so
// exports (see exportados.map). Each fills the whole buffer it is given: from
// the game master's file in tablas/ of the working folder when there is one
// and it reads without an error, otherwise with the built-in table.
#include <string>

#include "model/importacion_tablas.h"
#include "tablas/formato.h"
#include "tablas/llenado.h"
#include "tablas/integradas.h"

#define EXPORTAR __attribute__((visibility("default")))

using quelvard::TipoContenidoCritico;
using quelvard::TipoTablaAtaque;
using quelvard::TipoTablaCritico;
using quelvard::TipoTablaCriticoGC;
namespace tablas = quelvard::tablas;

namespace {

const std::string& carpeta() {
    static const std::string ruta(tablas::carpetaTablas);
    return ruta;
}

void llenarAtaque(int indice, TipoTablaAtaque* tabla) noexcept { tablas::llenarAtaque(carpeta(), indice, tabla); }

void llenarCriticos(int indice, TipoTablaCritico* tabla) noexcept { tablas::llenarCriticos(carpeta(), indice, tabla); }

}  // namespace

extern "C" {

#define DEFINIR(procedimiento, arma)                                                  \
    EXPORTAR void procedimiento(TipoTablaAtaque* tabla) {                             \
        llenarAtaque(static_cast<int>(tablas::Arma::arma), tabla);                    \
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

EXPORTAR void setCriticosCorte(TipoTablaCritico* tabla) { llenarCriticos(tablas::tablaCorte, tabla); }
EXPORTAR void setCriticosAplastamiento(TipoTablaCritico* tabla) {
    llenarCriticos(tablas::tablaAplastamiento, tabla);
}
EXPORTAR void setCriticosPerforacion(TipoTablaCritico* tabla) {
    llenarCriticos(tablas::tablaPerforacion, tabla);
}
EXPORTAR void setCriticosGCriaturas(TipoTablaCriticoGC* tabla) {
    tablas::llenarCriticosGC(carpeta(), tabla);
}

}  // extern "C"
