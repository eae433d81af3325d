/*
 * Checks which line of the round's order owns an attack and which of its members strikes. The
 * parameterised cases build an order from three characters and five enemies, advance it, put some
 * enemies out and then ask for the attacking line. Two further tests call the naming and the
 * simultaneous-blow notice directly, without advancing a turn.
 */
#include <gtest/gtest.h>

#include "accesorios_orden.h"
#include "orden/turno.h"

namespace quelvard {
namespace {

using prueba::grupoDe;

// Slots count from 1: the orcs take 1 to 3 and the wolves 4 and 5. Tests that change `vivo` work
// on a copy.
const TipoGrupo cinco = grupoDe({"Orco Nivel 2", "Orco Nivel 2", "Orco Nivel 2", "Lobo", "Lobo"});

// Each case: how many lines have acted (Brena, Tork, Lis, the orcs, the
// wolves, in that order), the slots out of the fight, the attack's target
// (0: a character) and the line and name that strike ("" none).
struct CasoAtaque {
    const char* nombre;
    int hechas;
    std::vector<int> fuera;
    int objetivo;
    const char* linea;
    const char* atacante;
};

class QuienAtaca : public ::testing::TestWithParam<CasoAtaque> {};

TEST_P(QuienAtaca, LaLineaDelTurnoSiEsSuAtaque) {
    const CasoAtaque& c = GetParam();
    TipoGrupo g = cinco;
    OrdenDelAsalto o = ordenNuevo();
    sincronizarOrden(o, prueba::partidaDeTres(), g);
    for (int i = 0; i < c.hechas; ++i) siguiente(o, g);
    // Done after the order is built and advanced, so the line still reads "(1, 2, 3)" with slot 1
    // down, while the striker becomes "(2)".
    for (const int n : c.fuera) g[n].vivo = 0;
    const LineaAsalto* l = lineaQueAtaca(o, g, c.objetivo);
    EXPECT_EQ(l != nullptr ? nombreLinea(*l) : std::string(), c.linea);
    EXPECT_EQ(l != nullptr ? nombreAtacante(*l, g) : std::string(), c.atacante);
}

// With `hechas` 3 the characters are done and the orcs are up; 4 brings the wolves, and 5 leaves
// nobody to act.
INSTANTIATE_TEST_SUITE_P(
    Casos, QuienAtaca,
    ::testing::Values(CasoAtaque{"UnPersonajeAUnEnemigo", 0, {}, 3, "Brena (TA 12)", "Brena"},
                      CasoAtaque{"UnPersonajeNoAOtro", 0, {}, 0, "", ""},
                      CasoAtaque{"LosEnemigosAUnPersonaje", 3, {}, 0, "Orco Nivel 2 (1, 2, 3)", "Orco Nivel 2 (1)"},
                      CasoAtaque{"LosEnemigosNoAUnEnemigo", 3, {}, 2, "", ""},
                      CasoAtaque{"ElPrimeroQueSigueEnPie", 3, {1}, 0, "Orco Nivel 2 (1, 2, 3)", "Orco Nivel 2 (2)"},
                      CasoAtaque{"NingunoEnPie", 4, {4, 5}, 0, "", ""},
                      CasoAtaque{"TodosHanActuado", 5, {}, 0, "", ""},
                      CasoAtaque{"TodosHanActuadoTambienContraEnemigos", 5, {}, 1, "", ""}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST(QuienAtaca, ElNombreDeUnaLineaSinNadieEnPie) {
    TipoGrupo g = cinco;
    OrdenDelAsalto o = ordenNuevo();
    sincronizarOrden(o, {}, g);
    g[4].vivo = g[5].vivo = 0;
    const LineaAsalto* lobos = buscarLinea(o, prueba::idDe(o, "Lobo (4, 5)"));
    ASSERT_NE(lobos, nullptr);
    EXPECT_EQ(nombreAtacante(*lobos, g), "");
}

TEST(QuienAtaca, ElAvisoDeLosGolpesSimultaneos) {
    // Accented letters are single Latin-1 bytes. A hex escape swallows every hex digit after it,
    // so a following a-f would need a split literal.
    EXPECT_EQ(avisoGolpesSimultaneos(cinco, 4, "\xCD\xF1igo"),
              "Golpes simult\xE1neos: Lobo (4) cae, pero a\xFAn golpea en este asalto (misma fase e iniciativa que "
              "\xCD\xF1igo): cuentan los dos golpes.");
}

}  // namespace
}  // namespace quelvard
