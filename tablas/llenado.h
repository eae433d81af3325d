#pragma once
// Fills a provider buffer from the game master's file for that table, or with
// the built-in table when the file is missing or has any error. Every cell and
// entry is written either way; critical texts are malloc'd for the caller,
// which frees them (null only if malloc fails).
#include <string>

#include "model/tablas_tipos.h"
#include "tablas/lectura.h"

namespace quelvard::tablas {

// From the file read in `carpeta`. An empty `carpeta` reads no file: the built-in table.
// indice: 0..18, the weapon page (and the order of the provider's procedures).
void llenarAtaque(const std::string& carpeta, int indice, TipoTablaAtaque* tabla) noexcept;
// indice: tablaCorte, tablaAplastamiento or tablaPerforacion.
void llenarCriticos(const std::string& carpeta, int indice, TipoTablaCritico* tabla) noexcept;
void llenarCriticosGC(const std::string& carpeta, TipoTablaCriticoGC* tabla) noexcept;

// The same from a file already read (the console, which also keeps what the
// reading said). Not usable: the built-in table.
void llenarAtaque(const TablaLeida& leida, int indice, TipoTablaAtaque* tabla) noexcept;
void llenarCriticos(const TablaLeida& leida, int indice, TipoTablaCritico* tabla) noexcept;
void llenarCriticosGC(const TablaLeida& leida, TipoTablaCriticoGC* tabla) noexcept;

}  // namespace quelvard::tablas
