// Writes the sample template file shipped in datos/: a newcomer's first
// "Generar Grupo" with "Otros..." then has something to choose.
//   quelvard_patrones_muestra <output file>
#include <cstdio>
#include <fstream>

#include "generation/patrones.h"

using namespace quelvard;

namespace {

DatosPatron muestra(const char* raza, int nivel, int pv, int boPrinc, int boSec, int bd, int ta, int bdFija,
                    int limInf, int limSup, int armaPrinc, int armaSec, bool escudo, bool aturdible,
                    bool hemorragias, bool gc) {
    DatosPatron d;
    d.raza = raza;
    d.nivel = nivel;
    d.pv = pv;
    d.boPrinc = boPrinc;
    d.boSec = boSec;
    d.bd = bd;
    d.ta = ta;
    d.bdFija = bdFija;
    d.limInfAp = limInf;
    d.limSupAp = limSup;
    d.armaPrinc = armaPrinc;  // positions in the editor's weapon list
    d.armaSec = armaSec;
    d.escudo = escudo;
    d.aturdible = aturdible;
    d.hemorragias = hemorragias;
    d.criticosGC = gc;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <archivo de salida>\n", argv[0]);
        return 2;
    }
    const DatosPatron muestras[] = {
        //       raza                      niv  pv  BO1 BO2  BD  TA fija inf sup arma1 arma2 escudo atur hemo  GC
        muestra("Lobo", 2, 45, 50, 0, 30, 3, 0, 2, 8, 0, 0, false, true, true, false),
        muestra("Bandido", 3, 40, 45, 35, 25, 9, 0, 3, 9, 11, 1, true, true, true, false),
        muestra("Esqueleto", 2, 35, 40, 0, 10, 11, 0, 2, 10, 9, 0, true, false, false, false),
        muestra("Ara\xF1" "a Gigante", 4, 60, 55, 0, 30, 4, 0, 1, 4, 0, 0, false, true, true, false),
    };
    TablaPatrones tabla = tablaVacia();
    int k = 1;
    for (const DatosPatron& d : muestras) tabla[k++] = patronDesdeEditor(d);
    const ImagenPatrones imagen = codificarPatrones(tabla);
    std::ofstream salida(argv[1], std::ios::binary | std::ios::trunc);
    salida.write(reinterpret_cast<const char*>(imagen.data()), static_cast<std::streamsize>(imagen.size()));
    salida.close();
    if (!salida) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
