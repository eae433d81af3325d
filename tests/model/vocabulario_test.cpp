// The game's words: weapons, critical kinds, severities and columns, and the
// states of an enemy.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/enemigo.h"
#include "model/vocabulario.h"

namespace quelvard {
namespace {

TEST(Codigos, TextosDeArmasTiposYGravedades) {
    EXPECT_EQ(textoArma(0), "Sin Arma");
    EXPECT_EQ(textoArma(9), "Arco Corto");
    EXPECT_EQ(textoArma(13), "Bast\xF3n / Cayado");
    EXPECT_EQ(textoArma(19), "Espada Ancha");
    EXPECT_EQ(textoArma(20), "");
    EXPECT_EQ(textoArma(-1), "");
    EXPECT_EQ(textoArma(255), "");
    EXPECT_EQ(textoTipoCritico(1), " de corte");
    EXPECT_EQ(textoTipoCritico(2), " de Aplastamiento");
    EXPECT_EQ(textoTipoCritico(3), " de Perforaci\xF3n");
    EXPECT_EQ(textoTipoCritico(0), "");
    EXPECT_EQ(textoTipoCritico(4), "");
    EXPECT_EQ(textoGravedadCritico(1), " A");
    EXPECT_EQ(textoGravedadCritico(5), " E");
    EXPECT_EQ(textoGravedadCritico(0), "");
    EXPECT_EQ(textoGravedadCritico(6), "");
}

TEST(Codigos, ListaDeArmasYSusCodigos) {
    const int codigos[numArmasLista] = {0, 9, 8, 10, 11, 12, 13, 18, 14, 19, 1, 3, 2, 4, 5, 15, 17, 6, 7, 16};
    for (int i = 0; i < numArmasLista; ++i) {
        EXPECT_EQ(codigoArma(i), codigos[i]) << i;
        if (codigos[i] != 0) {
            EXPECT_EQ(indiceComboArma(codigos[i]), i) << i;
        }
    }
    EXPECT_EQ(codigoArma(12), 2);
    EXPECT_EQ(textoArma(codigoArma(12)), "Espada Larga");
    EXPECT_EQ(indiceComboArma(2), 12);
    EXPECT_EQ(codigoArma(-1), 0);
    EXPECT_EQ(codigoArma(20), 0);
    EXPECT_EQ(indiceComboArma(0), 0);
    EXPECT_EQ(indiceComboArma(20), 0);
    EXPECT_EQ(indiceComboArma(-3), 0);
    EXPECT_EQ(listaArmas[19], "Maza");
    EXPECT_EQ(listaArmas[6], "Bast\xF3n/Cayado");
}

TEST(Codigos, NombreDeArmaExacto) {
    for (int c = 0; c < 20; ++c) EXPECT_EQ(codigoArmaNombre(textoArma(c)), c) << c;
    EXPECT_EQ(codigoArmaNombre("Hacha de mano"), 0);
    EXPECT_EQ(codigoArmaNombre("maza"), 0);
    EXPECT_EQ(codigoArmaNombre("Maza "), 0);
    EXPECT_EQ(codigoArmaNombre("Espada 2 Manos"), 4);
    EXPECT_EQ(codigoArmaNombre("Espada a 2 Manos"), 0);
}

TEST(Vocabulario, CriticosPorLetraYPorNombre) {
    // Number by number, 0 and the one past the last giving nothing.
    EXPECT_EQ(std::string({letraTipoCritico(0), letraTipoCritico(1), letraTipoCritico(2), letraTipoCritico(3),
                           letraTipoCritico(4)}),
              std::string("\0SKP\0", 5));
    EXPECT_EQ(std::string({letraGravedad(0), letraGravedad(1), letraGravedad(5), letraGravedad(6)}),
              std::string("\0AE\0", 4));
    const std::string_view tipos[] = {"", "corte", "aplastamiento", "perforaci\xF3n", "grandes criaturas", ""};
    const std::string_view columnas[] = {"", "Normal", "M\xE1gica", "Mithril", "Sagrada", "Exterm.", ""};
    for (int n = 0; n <= 5; ++n) EXPECT_EQ(nombreTipoCritico(n), tipos[n]) << n;
    for (int n = 0; n <= 6; ++n) EXPECT_EQ(textoColumnaGC(n), columnas[n]) << n;
}

TEST(Vocabulario, EstadosDeUnEnemigo) {
    EXPECT_EQ(textoSalud(Salud::Ileso), "Ileso");
    EXPECT_EQ(textoSalud(Salud::Moribundo), "Moribundo");
    EXPECT_EQ(textoSalud(Salud::Muerto), "Muerto");
    EXPECT_EQ(palabraCaido, "Ca\xED" "do");
    TipoEnemigo e{};
    e.vivo = bandera(true);
    e.pv = 1;
    e.muereEn = -1;
    EXPECT_FALSE(mostradoMuerto(e));
    e.muereEn = 2;
    EXPECT_FALSE(mostradoMuerto(e));
    e.muereEn = 0;
    EXPECT_TRUE(mostradoMuerto(e));
    e.muereEn = -1;
    e.pv = 0;
    EXPECT_TRUE(mostradoMuerto(e));
    e.pv = 5;
    e.vivo = 7;  // any byte but 0 is alive
    EXPECT_FALSE(mostradoMuerto(e));
    e.vivo = bandera(false);
    EXPECT_TRUE(mostradoMuerto(e));
    // The journal's values are 64-bit: no wrap-around decides it.
    EXPECT_FALSE(mostradoMuerto(true, -1, std::int64_t{1} << 32));
    EXPECT_TRUE(mostradoMuerto(true, -1, -(std::int64_t{1} << 32)));
}

}  // namespace
}  // namespace quelvard
