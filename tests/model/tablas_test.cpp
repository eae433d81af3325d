/*
 * Loads the combat tables through a fake provider whose procedures write recognisable marks, then
 * checks where each mark ended up. The procedures are plain function pointers with no state of
 * their own, so they log their calls in the global llamadas. The fixture clears that log and loads
 * again before each of its tests, which then read either the log or the loaded tables. The index
 * tests at the end need no provider: they check the cell formulas and the clamping of out-of-range
 * totals and columns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/tablas.h"

namespace quelvard {
namespace {

// A fake provider that records the order of its calls, marks every table with
// the number of its call, and notes what the shared attack buffer held when
// each call started.
struct Llamadas {
    // Attack and critical procedures share this one list, so it shows the order between the two
    // kinds as well.
    std::vector<std::string> nombres;
    std::vector<std::int32_t> bufferAlEntrar;  // first cell's hits when an attack call starts
} llamadas;

// The mark is a template argument, so each weapon gets its own function without needing captured
// data.
template <int Marca>
void ataque(TipoTablaAtaque* t) {
    // Must be read before the fill below; afterwards it would only show this call's own mark.
    llamadas.bufferAlEntrar.push_back(t->celdas[0].puntosVida);
    for (auto& c : t->celdas) c = {Marca, 0, 0, {0, 0}};
    // One cell differs from the rest, to prove that lookups by total and column reach it: mark 102
    // gives 102207 at total 20, column 7.
    t->celdas[indiceAtaque(20, 7)] = {Marca * 1000 + 207, 3, 2, {0, 0}};
}

template <int Marca>
void critico(TipoTablaCritico* t) {
    llamadas.nombres.push_back("critico" + std::to_string(Marca));
    // 5 columns of 100 entries. Each text holds the mark and the index, so the last one of mark 3
    // is "3:499".
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(t->entradas[i].texto, nullptr) << "critical buffers start empty";
        const std::string texto = std::to_string(Marca) + ":" + std::to_string(i);
        // The text is copied to the heap because the local string dies at the end of each turn of
        // the loop.
        t->entradas[i] = {strdup(texto.c_str()), Marca, 0, 0, 0, 0, 0, -1, 0};
    }
}

// 5 columns of 251 entries, each with its bare index as text.
void criticoGC(TipoTablaCriticoGC* t) {
    llamadas.nombres.push_back("gc");
    for (int i = 0; i < 1255; ++i) t->entradas[i] = {strdup(std::to_string(i).c_str()), i, 0, 0, 0, 0, 0, -1, 0};
}

// The # turns the procedure's name into a string, and the unary plus turns the lambda, which
// captures nothing, into a plain function pointer.
#define NOMBRAR(nombre, marca)                                 \
    +[](TipoTablaAtaque* t) {                                  \
        llamadas.nombres.push_back(#nombre);                   \
        ataque<marca>(t);                                      \
    }

// Marks 100 to 118 follow the page order, not the call order, so page p must end up with mark 100
// + p.
ProveedorTablas proveedorFalso() {
    ProveedorTablas p{};
    p.setTablaArcoCompuesto = NOMBRAR(ArcoCompuesto, 100);
    p.setTablaArcoCorto = NOMBRAR(ArcoCorto, 101);
    p.setTablaArcoLargo = NOMBRAR(ArcoLargo, 102);
    p.setTablaBallestaLigera = NOMBRAR(BallestaLigera, 103);
    p.setTablaBallestaPesada = NOMBRAR(BallestaPesada, 104);
    p.setTablaCayado = NOMBRAR(Cayado, 105);
    p.setTablaCimitarra = NOMBRAR(Cimitarra, 106);
    p.setTablaDaga = NOMBRAR(Daga, 107);
    p.setTablaEspadaAncha = NOMBRAR(EspadaAncha, 108);
    p.setTablaEspadaCorta = NOMBRAR(EspadaCorta, 109);
    p.setTablaEspadon = NOMBRAR(Espadon, 110);
    p.setTablaEstrellaManyana = NOMBRAR(EstrellaManyana, 111);
    p.setTablaGarrote = NOMBRAR(Garrote, 112);
    p.setTablaHacha = NOMBRAR(Hacha, 113);
    p.setTablaHachaBatalla = NOMBRAR(HachaBatalla, 114);
    p.setTablaLanzaCorta = NOMBRAR(LanzaCorta, 115);
    p.setTablaLanzaCaballeria = NOMBRAR(LanzaCaballeria, 116);
    p.setTablaMartilloGuerra = NOMBRAR(MartilloGuerra, 117);
    p.setTablaMaza = NOMBRAR(Maza, 118);
    p.setCriticosCorte = &critico<1>;
    p.setCriticosAplastamiento = &critico<2>;
    p.setCriticosPerforacion = &critico<3>;
    p.setCriticosGCriaturas = &criticoGC;
    return p;
}

class CargaDeTablas : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the load, which fills the log; otherwise calls from an earlier test
        // would remain in it.
        llamadas = {};
        tablas = cargarTablas(proveedorFalso());
    }
    std::unique_ptr<TablasCombate> tablas;
};

TEST_F(CargaDeTablas, LlamaAlProveedorEnSuOrdenUnaVezCadaProcedimiento) {
    const std::vector<std::string> esperado = {
        "Maza",     "MartilloGuerra", "LanzaCorta", "LanzaCaballeria", "HachaBatalla",   "Hacha",
        "Garrote",  "Cimitarra",      "Cayado",     "Daga",            "EspadaAncha",    "EspadaCorta",
        "Espadon",  "EstrellaManyana", "BallestaPesada", "BallestaLigera", "ArcoCompuesto", "ArcoCorto",
        "ArcoLargo", "critico3",      "critico2",   "critico1",        "gc"};
    // Comparing the whole list also catches a missing, repeated or extra call, not just a wrong
    // order.
    EXPECT_EQ(llamadas.nombres, esperado);
}

TEST_F(CargaDeTablas, ElBufferDeAtaqueSeComparteSinVaciarse) {
    // The first call finds zeros; each later one finds the previous weapon's table.
    const std::vector<std::int32_t> esperado = {0,   118, 117, 115, 116, 114, 113, 112, 106, 105,
                                                107, 108, 109, 110, 111, 104, 103, 100, 101};
    // This is the call order shifted by one: Maza finds 0, then MartilloGuerra finds Maza's 118.
    // ArcoLargo's 102 is absent because no attack call follows it.
    EXPECT_EQ(llamadas.bufferAlEntrar, esperado);
}

TEST_F(CargaDeTablas, CadaPaginaGuardaLaTablaDeSuProcedimiento) {
    // Page index -> mark of the procedure that fills it; "Garrote" sits on
    // sheet PageLanzaCorta and "Lanza" takes the table of setTablaLanzaCorta.
    const int marcas[numPaginasArma] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                                        110, 111, 112, 113, 114, 115, 116, 117, 118};
    for (int pagina = 0; pagina < numPaginasArma; ++pagina)
        EXPECT_EQ(tablas->tablasArma[pagina].celdas[0].puntosVida, marcas[pagina]) << pagina;
    EXPECT_EQ(paginasArma[12].nombrePagina, "PageLanzaCorta");
    EXPECT_EQ(paginasArma[12].titulo, "Garrote");
    EXPECT_EQ(paginasArma[15].titulo, "Lanza");
}

TEST_F(CargaDeTablas, ArcoLargoActivoYCorteEnLosCriticosActivos) {
    EXPECT_EQ(tablas->tablaActiva.celdas[0].puntosVida, 102);
    EXPECT_EQ(tablas->tablaActiva.celda(20, 7).puntosVida, 102207);
    EXPECT_STREQ(tablas->criticosCorte.entrada(1, 1).texto, "1:0");
    EXPECT_STREQ(tablas->criticosAplastamiento.entrada(1, 1).texto, "2:0");
    EXPECT_STREQ(tablas->criticosPerforacion.entrada(5, 100).texto, "3:499");
    // Compares addresses, not characters: the active criticals point to the same strings as the
    // slash table. Freeing a text through one table would leave the other dangling.
    EXPECT_EQ(tablas->criticosActivos.entrada(3, 47).texto, tablas->criticosCorte.entrada(3, 47).texto);
    EXPECT_STREQ(tablas->criticosGCriaturas.entrada(4, 251).texto, "1003");
}

TEST_F(CargaDeTablas, CambioDePaginaCopiaLaTablaYDiceSiEsProyectil) {
    EXPECT_FALSE(activarPaginaArma(*tablas, 12));
    EXPECT_EQ(tablas->tablaActiva.celdas[5].puntosVida, 112);
    EXPECT_TRUE(activarPaginaArma(*tablas, 0));
    EXPECT_EQ(tablas->tablaActiva.celdas[5].puntosVida, 100);
    // Pages 0 to 4 are the bows and crossbows, the only ones that answer true.
    for (int pagina = 0; pagina < numPaginasArma; ++pagina)
        EXPECT_EQ(activarPaginaArma(*tablas, pagina), pagina <= 4) << pagina;
    EXPECT_FALSE(activarPaginaArma(*tablas, 19));  // no such page: nothing copied
    // The loop above ended on page 18, so its mark is still active. The false result alone cannot
    // tell a missing page from a melee weapon.
    EXPECT_EQ(tablas->tablaActiva.celdas[5].puntosVida, 118);
}

TEST(Indices, FormulasDeLasTablas) {
    // The index is (total + 150) * 20 + column - 1, with totals from -150 to 300 and columns from
    // 1 to 20. The last cell is 450 * 20 + 19 = 9019.
    EXPECT_EQ(indiceAtaque(-150, 1), 0);
    EXPECT_EQ(indiceAtaque(-150, 20), 19);
    EXPECT_EQ(indiceAtaque(-149, 1), 20);
    EXPECT_EQ(indiceAtaque(20, 7), (20 + 150) * 20 + 6);
    EXPECT_EQ(indiceAtaque(300, 20), 451 * 20 - 1);
    EXPECT_EQ(indiceCritico(1, 1), 0);
    // (3 - 1) * 100 + 47 - 1 = 246: a critical table is stored column after column, unlike the
    // attack table, which goes row by row.
    EXPECT_EQ(indiceCritico(3, 47), 246);
    EXPECT_EQ(indiceCritico(5, 100), 499);
    EXPECT_EQ(indiceCriticoGC(1, 251), 250);
    EXPECT_EQ(indiceCriticoGC(2, 1), 251);
    EXPECT_EQ(indiceCriticoGC(4, 251), 3 * 251 + 250);
    EXPECT_EQ(indiceCriticoGC(5, 251), 1254);
}

TEST(Indices, CeldaLimitaTotalYColumnaFueraDeRango) {
    auto t = std::make_unique<TipoTablaAtaque>();
    // Each cell holds its own index, so the value read back tells which cell was chosen.
    for (int i = 0; i < filasAtaque * columnasAtaque; ++i) t->celdas[i].puntosVida = i;
    EXPECT_EQ(t->celda(400, 1).puntosVida, indiceAtaque(300, 1));
    EXPECT_EQ(t->celda(-500, 3).puntosVida, indiceAtaque(-150, 3));
    EXPECT_EQ(t->celda(0, 0).puntosVida, indiceAtaque(0, 1));
    EXPECT_EQ(t->celda(0, 25).puntosVida, indiceAtaque(0, 20));
    // The arguments are 64-bit and must be clamped before the index is computed: INT64_MIN times
    // 20 would overflow.
    EXPECT_EQ(t->celda(INT64_MIN, INT64_MAX).puntosVida, indiceAtaque(-150, 20));
}

}  // namespace
}  // namespace quelvard
