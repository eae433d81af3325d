#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "model/enemigo.h"
#include "model/enteros.h"

namespace quelvard {
namespace {

// Reads a little-endian 32-bit integer at a byte offset of a record image.
std::int32_t leer32(const unsigned char* bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

TEST(Grupo, ImagenDeBytesSigueElFormato) {
    TipoGrupo g{};
    g[2].pv = 0x01020304;
    g[2].descripcion.asignar("Orco");
    g[2].efectoNuevo = -2;
    g[10].ultimoCritico.asignar("x");
    unsigned char bytes[sizeof(TipoGrupo)];
    std::memcpy(bytes, &g, sizeof g);
    EXPECT_EQ(leer32(bytes, 364), 0x01020304);          // pv of slot 2
    EXPECT_EQ(bytes[437], 4);                            // its descripcion length byte
    EXPECT_EQ(std::memcmp(bytes + 438, "Orco", 4), 0);
    EXPECT_EQ(leer32(bytes, 364 + 360), -2);             // efectoNuevo of slot 2
    EXPECT_EQ(bytes[9 * 364 + 104], 1);                  // ultimoCritico length of slot 10
    EXPECT_EQ(bytes[9 * 364 + 105], 'x');
}

TEST(CadenaContada, LongitudDeArchivoNoPasaDeLaCapacidad) {
    TipoEnemigo e{};
    std::memset(&e.descripcion, 'A', sizeof e.descripcion);
    e.descripcion.longitud = 255;  // a file may claim more than the 30 bytes of the field
    EXPECT_EQ(e.descripcion.ver().size(), 30u);
    e.ultimoCritico.longitud = 251;
    EXPECT_EQ(e.ultimoCritico.ver().size(), 250u);
}

TEST(CadenaContada, AlGuardarSeCortaALaCapacidad) {
    TipoEnemigo e{};
    e.descripcion.asignar("Guerrero de la montaña nevada del norte");  // more than 30 bytes
    EXPECT_EQ(e.descripcion.longitud, 30);
    EXPECT_EQ(e.descripcion.ver(), std::string_view("Guerrero de la montaña nevada del norte").substr(0, 30));
    e.ultimoCritico.asignar(std::string(300, 'z'));
    EXPECT_EQ(e.ultimoCritico.ver(), std::string(250, 'z'));
    e.descripcion.asignar("");
    EXPECT_TRUE(e.descripcion.ver().empty());
}

TEST(Marcadores, LosTresEscritoresDeRanurasVacias) {
    TipoEnemigo e{};
    e.pv = 77;
    marcarVacioInicio(e);
    EXPECT_EQ(e.descripcion.ver(), marcaVacio);
    EXPECT_EQ(e.pv, 77);  // start-up writes the marker and efectoNuevo only

    TipoEnemigo c{};
    c.pvMax = 40;
    c.muereEn = 3;
    c.vivo = 1;
    marcarVacioCierre(c);
    EXPECT_EQ(c.muereEn, -1);
    EXPECT_EQ(c.ta, 1);
    EXPECT_EQ(c.vivo, 0);
    EXPECT_EQ(c.pvMax, 40);  // closing leaves the fields it does not list
    EXPECT_EQ(c.descripcion.ver(), marcaVacio);

    TipoEnemigo a{};
    marcarVacioAsistente(a);
    EXPECT_EQ(a.pv, 1);
    EXPECT_EQ(a.pvMax, 1);
    EXPECT_EQ(a.aturdible, 1);
    EXPECT_EQ(a.sufreHemorragias, 1);
    EXPECT_EQ(a.vivo, 0);
    EXPECT_EQ(a.muereEn, -1);
}

struct CasoHeridas {
    std::int32_t pv, pvMax, nivelAntes, modificadoresAntes;
    std::int32_t nivelDespues, modificadoresDespues;
};

class Heridas : public ::testing::TestWithParam<CasoHeridas> {};

TEST_P(Heridas, PasosDePenalizacion) {
    const CasoHeridas c = GetParam();
    TipoGrupo g{};
    g[3].pv = c.pv;
    g[3].pvMax = c.pvMax;
    g[3].nivelHeridas = c.nivelAntes;
    g[3].modificadores = c.modificadoresAntes;
    g[3].bo = 55;
    actualizarHeridas(g, 3);
    EXPECT_EQ(g[3].nivelHeridas, c.nivelDespues);
    EXPECT_EQ(g[3].modificadores, c.modificadoresDespues);
    EXPECT_EQ(g[3].bo, 55);  // wounds change the modifiers alone
}

INSTANTIATE_TEST_SUITE_P(
    Umbrales, Heridas,
    ::testing::Values(CasoHeridas{30, 40, 0, 0, 0, 0},          // exactly 75 %: no step
                      CasoHeridas{29, 40, 0, 0, 1, -10},        // 72.5 %
                      CasoHeridas{25, 40, 1, -10, 1, -10},      // 62.5 % at step 1: nothing new
                      CasoHeridas{20, 40, 1, -10, 1, -10},      // exactly 50 %
                      CasoHeridas{19, 40, 1, -10, 2, -20},
                      CasoHeridas{10, 40, 2, -20, 2, -20},      // exactly 25 %
                      CasoHeridas{9, 40, 0, 5, 3, -25},         // 22.5 %: three steps at once
                      CasoHeridas{0, 40, 0, 0, 3, -30},
                      CasoHeridas{-50, 40, 1, 0, 3, -20},
                      CasoHeridas{40, 40, 0, 0, 0, 0},
                      CasoHeridas{60, 40, 3, -30, 3, -30},      // rising pv takes no step back
                      CasoHeridas{5, 0, 0, 0, 0, 0},            // pvMax 0: no division
                      CasoHeridas{-5, 0, 0, 0, 0, 0},
                      CasoHeridas{1, 2, 7, 0, 7, 0},            // a level outside 0..3 takes no step
                      CasoHeridas{INT_MAX, INT_MAX, 0, 0, 0, 0},      // pv * 100 computed wide
                      CasoHeridas{INT_MIN, 1, 0, INT_MIN, 3, INT_MAX - 29},  // wraps, no overflow
                      CasoHeridas{-10, -40, 0, 0, 2, -20}));     // negative maximum: the ratio 25 is positive

// The recovery question names the first enemy on screen, not slot 1's marker.
TEST(Marcadores, PrimerEnemigoEsLaPrimeraRanuraOcupada) {
    struct Caso {
        std::vector<int> ocupadas;
        int primero;
    };
    for (const Caso& caso : {Caso{{}, 0}, Caso{{1, 2}, 1}, Caso{{3, 7}, 3}, Caso{{8}, 8}, Caso{{9, 10}, 0}}) {
        TipoGrupo g{};
        for (int n = 1; n <= numRanuras; ++n) marcarVacioInicio(g[n]);
        for (int n : caso.ocupadas) g[n].descripcion.asignar("Orco " + std::to_string(n));
        EXPECT_EQ(primerEnemigo(g), caso.primero) << caso.ocupadas.size();
    }
}

TEST(Heridas, RanuraCeroNoHaceNada) {
    TipoGrupo g{};
    g[1].pv = 0;
    g[1].pvMax = 40;
    actualizarHeridas(g, 0);
    EXPECT_EQ(g[1].nivelHeridas, 0);
}

TEST(Asalto, CuentaReiniciaYNoDesborda) {
    Asalto a;
    EXPECT_EQ(a.getAsalto(), 0);
    a.siguienteAsalto();
    a.siguienteAsalto();
    EXPECT_EQ(a.getAsalto(), 2);
    a.reiniciarAsalto();
    EXPECT_EQ(a.getAsalto(), 1);
    a.setAsalto(INT_MAX);
    a.siguienteAsalto();
    EXPECT_EQ(a.getAsalto(), INT_MIN);
}

TEST(Enteros, SumasAnchasQueEnvuelven) {
    EXPECT_EQ(sumar(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(restar(INT_MIN, 1), INT_MAX);
    EXPECT_EQ(sumar(-5, 3), -2);
    EXPECT_EQ(limitar(static_cast<std::int64_t>(INT_MAX) + 7, -150, 300), 300);
    EXPECT_EQ(limitar(-151, -150, 300), -150);
}

}  // namespace
}  // namespace quelvard
