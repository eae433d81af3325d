/*
 * Hands the arguments to ejecutar and returns its result, or conErrores when the flushed standard
 * output reports a failed write.
 */
#include <iostream>
#include <string>
#include <vector>

#include "herramienta_tablas/ordenes.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> argumentos;
    for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i]);
    const int resultado = quelvard::herramienta::ejecutar(argumentos, std::cout, std::cerr);
    std::cout.flush();
    return std::cout.good() ? resultado : quelvard::herramienta::conErrores;
}
