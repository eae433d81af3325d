#include <QApplication>

#include "ui/principal/arranque.h"
#include "ui/servicios/carpeta_partida.h"

int main(int argc, char* argv[]) {
    // The program takes no command line options, Qt's own included: only the
    // program's name reaches the application object.
    int argumentos = argc > 0 ? 1 : 0;
    char* nombre[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication aplicacion(argumentos, nombre);
    quelvard::nombrarAplicacion();
    // Installed, the console works in the user's data folder; from the build
    // tree it stays in the folder it was started in.
    quelvard::entrarEnCarpetaDeTrabajo(QCoreApplication::applicationDirPath());
    return quelvard::arrancar(aplicacion);
}
