#pragma once
// Writing the combat tables as table files (tablas/formato.h): equal rows
// become one range, misses below the first row need none, and every file
// reads back to the same table (model/csv.h quotes each cell so).
#include <string>

#include "model/tablas_tipos.h"
#include "tablas/formato.h"

namespace quelvard::tablas {

// Writes the tables in the files' format, UTF-8 without a byte order mark,
// parted by `separador` (one of csv::separadores). A cell the format cannot
// hold (a critical kind without severity or out of range) makes
// escribirAtaque return false; the text is written with those cells empty.
bool escribirAtaque(const TipoTablaAtaque& tabla, std::string& salida, char separador = ',');
// `entradas`: the 500 entries of a critical table, or the large creatures' 1255.
void escribirCriticos(const TipoContenidoCritico* entradas, Clase clase, std::string& salida, char separador = ',');

}  // namespace quelvard::tablas
