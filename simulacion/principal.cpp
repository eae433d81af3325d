// quelvard-simular: how the built-in tables play (see simulacion.h).
#include <iostream>
#include <string>
#include <vector>

#include "model/importacion_tablas.h"
#include "model/tablas.h"
#include "simulacion/simulacion.h"

// Loads the tables through the real provider and hands them, with the words after the program
// name, to simular, whose result becomes the exit status.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto tablas = quelvard::cargarTablas(quelvard::proveedorReal());
    return quelvard::simulacion::simular(args, *tablas, std::cout, std::cerr);
}
