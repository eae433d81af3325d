/*
 * Checks how estadoVisible turns an enemy record and a posture into the words shown for it: a
 * description, one health word and a list of conditions. A case table starts from the fixture orc,
 * overwrites the fields that matter and compares the words. Further tests cover empty slots and
 * the literal health texts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "accesorios.h"
#include "engine/estado_visible.h"

namespace quelvard {
namespace {

// The orc of the fixtures with the fields a case changes.
struct CasoPalabras {
    // Becomes part of the gtest name, so it must be unique and hold no spaces or punctuation.
    const char* nombre;
    std::int32_t pv, pvMax, muereEn, aturdido, hemorragia;
    std::uint8_t vivo;
    Postura postura;
    Salud salud;
    // Compared as a whole vector, so the order of the words counts as well as their presence.
    std::vector<std::string_view> condiciones;
};

class Palabras : public ::testing::TestWithParam<CasoPalabras> {};

TEST_P(Palabras, DelEnemigoALasPalabras) {
    const CasoPalabras& k = GetParam();
    TipoEnemigo e = prueba::orco();
    e.pv = k.pv;
    e.pvMax = k.pvMax;
    e.muereEn = k.muereEn;
    e.asaltosAturdido = k.aturdido;
    e.hemorragia = k.hemorragia;
    e.vivo = k.vivo;
    const TipoEnemigo antes = e;
    const EstadoVisible v = estadoVisible(e, k.postura);
    EXPECT_FALSE(v.vacio);
    EXPECT_EQ(v.descripcion, "Orco Nivel 3");
    // Comparing the texts instead of the enum values makes a failure print the words.
    EXPECT_EQ(textoSalud(v.salud), textoSalud(k.salud));
    EXPECT_EQ(v.condiciones, k.condiciones);
    EXPECT_EQ(std::memcmp(&antes, &e, sizeof e), 0);  // the record is only read
}

constexpr Postura nada{};
constexpr Postura derribado{true, false};
constexpr Postura caido{false, true};
constexpr Postura ambas{true, true};
// The literal is split because `d` is a hex digit: written in one piece, the escape would swallow
// it and no longer fit in a char.
const std::string_view textoCaido = "Ca\xED" "do";

// A share exactly on a threshold keeps the better word: 30 of 40 is 75 % and still Herido, 29 is
// Malherido. Death is decided first and hides the conditions, as in NoVivo, which is stunned and
// bleeding but lists nothing. A maximum of zero or less gives Ileso without a division, and
// INT_MAX - 1 of INT_MAX must not overflow on its way to Herido.
const CasoPalabras casosPalabras[] = {
    // Health by the share left; the thresholds are those of the wound rule.
    {"Entero", 40, 40, -1, 0, 0, 1, nada, Salud::Ileso, {}},
    {"PorEncimaDelMaximo", 55, 40, -1, 0, 0, 1, nada, Salud::Ileso, {}},
    {"UnoMenos", 39, 40, -1, 0, 0, 1, nada, Salud::Herido, {}},
    {"JustoSetentaYCinco", 30, 40, -1, 0, 0, 1, nada, Salud::Herido, {}},
    {"BajoSetentaYCinco", 29, 40, -1, 0, 0, 1, nada, Salud::Malherido, {}},
    {"JustoCincuenta", 20, 40, -1, 0, 0, 1, nada, Salud::Malherido, {}},
    {"BajoCincuenta", 19, 40, -1, 0, 0, 1, nada, Salud::Grave, {}},
    {"JustoVeinticinco", 10, 40, -1, 0, 0, 1, nada, Salud::Grave, {}},
    {"BajoVeinticinco", 9, 40, -1, 0, 0, 1, nada, Salud::Moribundo, {}},
    {"UnPV", 1, 40, -1, 0, 0, 1, nada, Salud::Moribundo, {}},
    {"MaximosEnormes", INT_MAX - 1, INT_MAX, -1, 0, 0, 1, nada, Salud::Herido, {}},
    {"MaximoCero", 5, 0, -1, 0, 0, 1, nada, Salud::Ileso, {}},
    {"MaximoNegativo", 5, -20, -1, 0, 0, 1, nada, Salud::Ileso, {}},
    // A running death countdown is "Moribundo" whatever the hit points.
    {"CuentaAtras", 40, 40, 3, 0, 0, 1, nada, Salud::Moribundo, {}},
    {"CuentaNegativaRara", 40, 40, -7, 0, 0, 1, nada, Salud::Ileso, {}},
    // Dead as the panel shows it.
    {"NoVivo", 40, 40, -1, 2, 3, 0, caido, Salud::Muerto, {}},
    {"CuentaEnCero", 40, 40, 0, 0, 0, 1, nada, Salud::Muerto, {}},
    {"SinPVAunVivo", 0, 40, -1, 0, 0, 1, nada, Salud::Muerto, {}},
    {"PVNegativos", INT_MIN, 40, -1, 0, 0, 1, nada, Salud::Muerto, {}},
    {"BanderaCualquiera", 40, 40, -1, 0, 0, 7, nada, Salud::Ileso, {}},
    // Conditions, in their order.
    {"Aturdido", 40, 40, -1, 1, 0, 1, nada, Salud::Ileso, {"Aturdido"}},
    {"AturdidoNegativo", 40, 40, -1, -1, 0, 1, nada, Salud::Ileso, {}},
    {"Sangrando", 25, 40, -1, 0, 2, 1, nada, Salud::Malherido, {"Sangrando"}},
    {"HemorragiaNegativa", 40, 40, -1, 0, -3, 1, nada, Salud::Ileso, {}},
    {"Derribado", 40, 40, -1, 0, 0, 1, derribado, Salud::Ileso, {"Derribado"}},
    {"Caido", 40, 40, -1, 0, 0, 1, caido, Salud::Ileso, {textoCaido}},
    {"CaidoGanaADerribado", 40, 40, -1, 0, 0, 1, ambas, Salud::Ileso, {textoCaido}},
    {"Todas", 5, 40, 2, 3, 1, 1, derribado, Salud::Moribundo, {"Aturdido", "Sangrando", "Derribado"}},
};

INSTANTIATE_TEST_SUITE_P(Casos, Palabras, ::testing::ValuesIn(casosPalabras),
                         [](const auto& p) { return std::string(p.param.nombre); });

TEST(Palabras, RanuraVaciaNoMuestraNada) {
    // The three writers of empty slots: each leaves a different record.
    TipoEnemigo inicio{}, cierre = prueba::orco(), asistente = prueba::orco();
    // The first writer gets a blank record and the other two a complete orc, so data left behind
    // by an enemy must not make a slot look occupied.
    marcarVacioInicio(inicio);
    marcarVacioCierre(cierre);
    marcarVacioAsistente(asistente);
    for (const TipoEnemigo& e : {inicio, cierre, asistente}) {
        // The posture is passed on purpose: an empty slot must list no condition even when one is
        // given.
        const EstadoVisible v = estadoVisible(e, caido);
        EXPECT_TRUE(v.vacio);
        EXPECT_TRUE(v.descripcion.empty());
        EXPECT_TRUE(v.condiciones.empty());
    }
    // A description that only begins like the marker is an enemy.
    TipoEnemigo casi = prueba::orco();
    casi.descripcion.asignar("No disponible");
    EXPECT_FALSE(estadoVisible(casi).vacio);
}

// The case table puts textoSalud on both sides of its comparison, so a wrong word would pass
// there. These literals pin the words themselves.
TEST(Palabras, LosSeisTextos) {
    EXPECT_EQ(textoSalud(Salud::Ileso), "Ileso");
    EXPECT_EQ(textoSalud(Salud::Herido), "Herido");
    EXPECT_EQ(textoSalud(Salud::Malherido), "Malherido");
    EXPECT_EQ(textoSalud(Salud::Grave), "Grave");
    EXPECT_EQ(textoSalud(Salud::Moribundo), "Moribundo");
    EXPECT_EQ(textoSalud(Salud::Muerto), "Muerto");
}

}  // namespace
}  // namespace quelvard
