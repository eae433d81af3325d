#pragma once
// Fills a provider buffer from the game master's file for that table in
// `carpeta`, or with the built-in table when the file is missing or has any
// error. Every cell and entry is written either way; critical texts are
// malloc'd for the caller, which frees them. An empty `carpeta` reads no
// file: the built-in table.
#include <string>

#include "model/tablas_tipos.h"

namespace quelvard::archivos_tablas {

// indice: 0..18, the weapon page (and the order of the provider's procedures).
void llenarAtaque(const std::string& carpeta, int indice, TipoTablaAtaque* tabla) noexcept;
// indice: tablaCorte, tablaAplastamiento or tablaPerforacion.
void llenarCriticos(const std::string& carpeta, int indice, TipoTablaCritico* tabla) noexcept;
void llenarCriticosGC(const std::string& carpeta, TipoTablaCriticoGC* tabla) noexcept;

}  // namespace quelvard::archivos_tablas
