// Writes the sample group shipped in datos/, entered through the wizard's own
// logic as a game master would: a newcomer's first "Abrir Grupo" (or the
// first start's "Abrir el grupo de ejemplo") then has a fight to try.
//   quelvard_grupo_muestra <output file>
#include <cstdio>

#include "files/archivo_grupo.h"
#include "files/asistente_grupo.h"
#include "model/vocabulario.h"

using namespace quelvard;

namespace {

struct Muestra {
    const char* raza;
    int nivel, pv, ta, bo, bd;
    const char* arma;
    bool escudo;
};

int posicionArma(const char* nombre) {
    for (int i = 0; i < numArmasLista; ++i)
        if (listaArmas[static_cast<std::size_t>(i)] == nombre) return i;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <archivo de salida>\n", argv[0]);
        return 2;
    }
    // An ambush on the road: a chief, three of his orcs and their wolf.
    const Muestra muestras[] = {
        {"Jefe orco", 5, 75, 13, 85, 30, "Cimitarra", true},
        {"Orco", 2, 35, 9, 45, 15, "Espada Corta", true},
        {"Orco", 2, 32, 9, 45, 15, "Hacha de mano", false},
        {"Orco arquero", 2, 30, 5, 40, 10, "Arco Corto", false},
        {"Lobo", 3, 40, 3, 50, 30, "Sin Arma", false},
    };
    constexpr int cuantos = static_cast<int>(sizeof(muestras) / sizeof(muestras[0]));
    AsistenteGrupo asistente;
    asistente.iniciar(cuantos);
    for (const Muestra& m : muestras) {
        PaginaPNJ p;
        p.raza = m.raza;
        p.nivel = m.nivel;
        p.pv = m.pv;
        p.ta = m.ta;
        p.armaPrinc = posicionArma(m.arma);
        p.armaSec = posicionArma("Daga");
        p.boPrinc = m.bo;
        p.boSec = m.bo - 15;
        p.bd = m.bd;
        p.escudo = m.escudo;
        p.hemorragias = true;
        p.aturdible = true;
        asistente.siguiente(p);
    }
    if (escribirArchivoGrupo(argv[1], asistente.grupoParaGuardar())) {
        std::fprintf(stderr, "no se ha podido escribir %s\n", argv[1]);
        return 1;
    }
    return 0;
}
