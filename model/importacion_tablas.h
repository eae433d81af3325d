#pragma once
// The 23 procedures of the table provider library (libtablas.so), bound when
// the program loads. Each fills the whole buffer it is given; the texts it puts
// into critical entries are malloc'd and pass into the caller's keeping.
#include "model/tablas_tipos.h"

#define QUELVARD_PROCEDIMIENTOS_ATAQUE(X)                                                   \
    X(setTablaArcoCompuesto) X(setTablaArcoCorto) X(setTablaArcoLargo)                      \
    X(setTablaBallestaLigera) X(setTablaBallestaPesada) X(setTablaCayado)                   \
    X(setTablaCimitarra) X(setTablaDaga) X(setTablaEspadaAncha) X(setTablaEspadaCorta)      \
    X(setTablaEspadon) X(setTablaEstrellaManyana) X(setTablaGarrote) X(setTablaHacha)       \
    X(setTablaHachaBatalla) X(setTablaLanzaCorta) X(setTablaLanzaCaballeria)                \
    X(setTablaMartilloGuerra) X(setTablaMaza)

extern "C" {
#define QUELVARD_DECLARAR(nombre) void nombre(quelvard::TipoTablaAtaque* tabla);
QUELVARD_PROCEDIMIENTOS_ATAQUE(QUELVARD_DECLARAR)
#undef QUELVARD_DECLARAR
void setCriticosCorte(quelvard::TipoTablaCritico* tabla);
void setCriticosAplastamiento(quelvard::TipoTablaCritico* tabla);
void setCriticosPerforacion(quelvard::TipoTablaCritico* tabla);
void setCriticosGCriaturas(quelvard::TipoTablaCriticoGC* tabla);
}

namespace quelvard {
struct ProveedorTablas;
// The provider linked into the program.
const ProveedorTablas& proveedorReal() noexcept;
}  // namespace quelvard
