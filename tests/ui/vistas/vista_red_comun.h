#pragma once
// Shared by the network view's window suite and the console of its browser
// test: the group on the table.
#include "tests/ui/comun/principal_comun.h"
#include "ui/principal/interfaz.h"

namespace principal_pruebas {

// "Orco Nivel 3" 20 PV, "Lobo gris" 30 PV bleeding 40 a round (the next
// round end kills it), slot 3 dead, a captain with an accented name (records
// hold Windows-1252), the rest empty.
inline void grupoDeLaVistaRed(TInterfazPrincipal& w) {
    for (int n = 1; n <= numRanuras; ++n) marcarVacioCierre(w.grupo()[n]);
    w.grupo()[1] = enemigo("Orco Nivel 3", 20);
    TipoEnemigo lobo = enemigo("Lobo gris", 30);
    lobo.hemorragia = 40;
    w.grupo()[2] = lobo;
    TipoEnemigo goblin = enemigo("Goblin", 0);
    goblin.vivo = 0;
    w.grupo()[3] = goblin;
    w.grupo()[4] = enemigo("Capit\xe1n de la guardia", 40);
    w.mostrarGrupo();
}

}  // namespace principal_pruebas
