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
    // Texts hold accented letters as one byte, \xF3 for ó, not as UTF-8.
    EXPECT_EQ(textoArma(13), "Bast\xF3n / Cayado");
    EXPECT_EQ(textoArma(19), "Espada Ancha");
    // A code outside 0 to 19 gives an empty text, not an error.
    EXPECT_EQ(textoArma(20), "");
    EXPECT_EQ(textoArma(-1), "");
    EXPECT_EQ(textoArma(255), "");
    // The leading space belongs to the text, so it can be appended straight after another word.
    EXPECT_EQ(textoTipoCritico(ClaseCritico::Corte), " de corte");
    EXPECT_EQ(textoTipoCritico(ClaseCritico::Aplastamiento), " de Aplastamiento");
    EXPECT_EQ(textoTipoCritico(ClaseCritico::Perforacion), " de Perforaci\xF3n");
    EXPECT_EQ(textoTipoCritico(ClaseCritico::GrandesCriaturas), "");
    EXPECT_EQ(textoGravedadCritico(Gravedad::A), " A");
    EXPECT_EQ(textoGravedadCritico(Gravedad::E), " E");
}

TEST(Codigos, ClaseYGravedadDeUnNumero) {
    // A record's byte or a file's number: only 1..4 and 1..5 name something.
    for (int n = -1; n <= 6; ++n) {
        EXPECT_EQ(claseCritico(n).has_value(), n >= 1 && n <= 4) << n;
        EXPECT_EQ(gravedadCritico(n).has_value(), n >= 1 && n <= 5) << n;
        if (const auto c = claseCritico(n)) {
            EXPECT_EQ(numero(*c), n);
        }
        if (const auto g = gravedadCritico(n)) {
            EXPECT_EQ(numero(*g), n);
        }
    }
    // 257 cut down to a byte would be 1, a valid number, so the range check must see the whole
    // integer.
    EXPECT_FALSE(claseCritico(256 + 1));
    EXPECT_FALSE(gravedadCritico(256 + 1));
}

TEST(Codigos, ListaDeArmasYSusCodigos) {
    // Position in the list and weapon code are two different numberings: position 12 holds code 2,
    // Espada Larga.
    const int codigos[numArmasLista] = {0, 9, 8, 10, 11, 12, 13, 18, 14, 19, 1, 3, 2, 4, 5, 15, 17, 6, 7, 16};
    for (int i = 0; i < numArmasLista; ++i) {
        EXPECT_EQ(codigoArma(i), codigos[i]) << i;
        // Code 0 is checked apart below, because 0 is also the answer for codes that do not exist.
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
    // The list writes this weapon without blanks around the slash, while textoArma(13) has them.
    // Go from one to the other through the code, not by comparing texts.
    EXPECT_EQ(listaArmas[6], "Bast\xF3n/Cayado");
}

TEST(Codigos, NombreDeArmaExacto) {
    // For code 0 the round trip proves little, since 0 is also the result for an unknown name.
    for (int c = 0; c < 20; ++c) EXPECT_EQ(codigoArmaNombre(textoArma(c)), c) << c;
    EXPECT_EQ(codigoArmaNombre("Hacha de mano"), 0);
    // Case and trailing blanks count here, unlike in the command line of simular, which takes
    // "espada a 2 manos".
    EXPECT_EQ(codigoArmaNombre("maza"), 0);
    EXPECT_EQ(codigoArmaNombre("Maza "), 0);
    EXPECT_EQ(codigoArmaNombre("Espada 2 Manos"), 4);
    EXPECT_EQ(codigoArmaNombre("Espada a 2 Manos"), 0);
}

TEST(Vocabulario, CriticosPorLetraYPorNombre) {
    // The fourth kind has no letter and gives a NUL. The expected string needs its explicit
    // length, or it would end before that character.
    EXPECT_EQ(std::string({letraTipoCritico(ClaseCritico::Corte), letraTipoCritico(ClaseCritico::Aplastamiento),
                           letraTipoCritico(ClaseCritico::Perforacion), letraTipoCritico(ClaseCritico::GrandesCriaturas)}),
              std::string("SKP\0", 4));
    EXPECT_EQ(std::string({letraGravedad(Gravedad::A), letraGravedad(Gravedad::C), letraGravedad(Gravedad::E)}), "ACE");
    const std::string_view tipos[] = {"corte", "aplastamiento", "perforaci\xF3n", "grandes criaturas"};
    const std::string_view columnas[] = {"Normal", "M\xE1gica", "Mithril", "Sagrada", "Exterm."};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(nombreTipoCritico(*claseCritico(n)), tipos[n - 1]) << n;
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(textoColumnaGC(*gravedadCritico(n)), columnas[n - 1]) << n;
}

TEST(Vocabulario, EstadosDeUnEnemigo) {
    EXPECT_EQ(textoSalud(Salud::Ileso), "Ileso");
    EXPECT_EQ(textoSalud(Salud::Moribundo), "Moribundo");
    EXPECT_EQ(textoSalud(Salud::Muerto), "Muerto");
    // The literal is split because d is a hexadecimal digit: written together, the escape would
    // take it in as \xEDd.
    EXPECT_EQ(palabraCaido, "Ca\xED" "do");
    TipoEnemigo e{};
    e.vivo = bandera(true);
    e.pv = 1;
    e.muereEn = -1;
    EXPECT_FALSE(mostradoMuerto(e));
    // A countdown still running leaves the enemy alive; it counts as dead on reaching 0, even with
    // hit points left.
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
    // The flag alone is enough: hit points are 5 and no countdown is set.
    e.vivo = bandera(false);
    EXPECT_TRUE(mostradoMuerto(e));
    // The journal's values are 64-bit: no wrap-around decides it.
    EXPECT_FALSE(mostradoMuerto(true, -1, std::int64_t{1} << 32));
    // Cut to 32 bits, both this value and the positive one above would become 0 and read as dead,
    // so it is the positive case that would reveal a narrowing.
    EXPECT_TRUE(mostradoMuerto(true, -1, -(std::int64_t{1} << 32)));
}

}  // namespace
}  // namespace quelvard
