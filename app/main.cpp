#include <QApplication>

#include "ui/arranque.h"

int main(int argc, char* argv[]) {
    // The program takes no command line options, Qt's own included: only the
    // program's name reaches the application object.
    int argumentos = argc > 0 ? 1 : 0;
    char* nombre[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication aplicacion(argumentos, nombre);
    return quelvard::arrancar(aplicacion);
}
