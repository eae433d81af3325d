// The 23 procedures of the table provider, the only symbols libtablas.so
// exports (see exportados.map). Each fills the whole buffer it is given.
#include "model/importacion_tablas.h"
#include "tablas/reglas.h"

#define EXPORTAR __attribute__((visibility("default")))

using quelvard::TipoTablaAtaque;
using quelvard::TipoTablaCritico;
using quelvard::TipoTablaCriticoGC;
namespace t = quelvard::tablas;

extern "C" {

#define DEFINIR(procedimiento, arma) \
    EXPORTAR void procedimiento(TipoTablaAtaque* tabla) { t::generarTablaAtaque(t::Arma::arma, *tabla); }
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

EXPORTAR void setCriticosCorte(TipoTablaCritico* tabla) { t::generarCriticos(quelvard::corte, *tabla); }
EXPORTAR void setCriticosAplastamiento(TipoTablaCritico* tabla) {
    t::generarCriticos(quelvard::aplastamiento, *tabla);
}
EXPORTAR void setCriticosPerforacion(TipoTablaCritico* tabla) {
    t::generarCriticos(quelvard::perforacion, *tabla);
}
EXPORTAR void setCriticosGCriaturas(TipoTablaCriticoGC* tabla) { t::generarCriticosGC(*tabla); }

}  // extern "C"
