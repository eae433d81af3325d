// How the built-in tables play, checked by a seeded simulation against what
// they are tuned for: a d100 roll open at the high end + BO 75 - BD 20.
#include <gtest/gtest.h>

#include <string>

#include "model/importacion_tablas.h"
#include "simulacion/simulacion.h"

namespace quelvard::simulacion {
namespace {

double parte(std::int64_t a, std::int64_t b) { return static_cast<double>(a) / static_cast<double>(b); }

// The bounds are a few points wider than the targets, so that no seed or
// small change of the engine can make the test flicker; the README gives the
// figures of the full run.
TEST(TablasIntegradas, JueganComoSeAjustaron) {
    const auto tablas = cargarTablas(proveedorReal());
    Opciones o;  // BO 75, BD 20; a 40-PV enemy with BD 20 and armour 9-12
    o.semilla = 16;
    o.ataques = 4000;
    o.combates = 1500;
    const auto cifras = simularTablas(*tablas, o);
    ASSERT_EQ(cifras.size(), static_cast<std::size_t>(numPaginasArma));
    for (const CifrasArma& k : cifras) {
        SCOPED_TRACE(std::string(paginasArma[static_cast<std::size_t>(k.pagina)].titulo));
        const CifrasGrupo& ligera = k.grupos[0];
        const CifrasGrupo& placas = k.grupos[4];
        // Armour 1-4: 70-85 % hit, 25-40 % critical, a third of them C or worse.
        EXPECT_GE(parte(ligera.impactos, ligera.ataques), 0.67);
        EXPECT_LE(parte(ligera.impactos, ligera.ataques), 0.88);
        EXPECT_GE(parte(ligera.criticos, ligera.ataques), 0.23);
        EXPECT_LE(parte(ligera.criticos, ligera.ataques), 0.42);
        const std::int64_t graves = ligera.porGravedad[2] + ligera.porGravedad[3] + ligera.porGravedad[4];
        EXPECT_GE(parte(graves, ligera.criticos), 0.31);
        // E stays the blow of a fine roll, but it comes.
        EXPECT_GT(ligera.porGravedad[4], 0);
        EXPECT_LE(parte(ligera.porGravedad[4], ligera.criticos), 0.15);
        // Armour 17-20: 40-60 % hit, 10-20 % critical.
        EXPECT_GE(parte(placas.impactos, placas.ataques), 0.37);
        EXPECT_LE(parte(placas.impactos, placas.ataques), 0.63);
        EXPECT_GE(parte(placas.criticos, placas.ataques), 0.08);
        EXPECT_LE(parte(placas.criticos, placas.ataques), 0.22);
        // Heavier armour: fewer hits and fewer criticals, group after group.
        for (std::size_t g = 1; g < k.grupos.size(); ++g) {
            EXPECT_LT(k.grupos[g].impactos, k.grupos[g - 1].impactos) << "group " << g;
            EXPECT_LT(k.grupos[g].criticos, k.grupos[g - 1].criticos) << "group " << g;
        }
        // The 40-PV enemy is dead or out of the fight after a median of 3 to 6 rounds.
        EXPECT_GE(k.combates.mediana, 3);
        EXPECT_LE(k.combates.mediana, 6);
        EXPECT_EQ(k.combates.finales[static_cast<int>(Final::sinAcabar)], 0);
    }
}

}  // namespace
}  // namespace quelvard::simulacion
