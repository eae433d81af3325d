/*
 * Rolls critical hits on a console opened with two orcs and checks what tirarCritico returns, what
 * it writes in the enemy's record and, in some tests, what the panel shows. A test plants entries
 * in the fixture's own tables, rolls through tirar and compares. Types 1, 2, 3 and 4 read the
 * slash, crush, puncture and great-creature tables. Hits within a test pile up on the same record
 * unless the test puts a new orc in the slot.
 */
#include <gtest/gtest.h>

#include <climits>

#include "accesorios.h"

namespace quelvard {
namespace {

using prueba::Efectos;
using prueba::ponerEntrada;

class Critico : public prueba::ConsolaPrueba {
protected:
    std::unique_ptr<TablasCombate> tablas = std::make_unique<TablasCombate>();

    Critico() { abrir({prueba::orco(), prueba::orco()}); }

    ResultadoCriticoOrden tirar(std::int64_t tirada, int gravedad, int tipo, int enemigo) {
        OrdenCritico o;
        o.tirada = tirada;
        o.gravedad = static_cast<Gravedad>(gravedad);
        o.tipo = static_cast<ClaseCritico>(tipo);
        o.enemigo = enemigo;
        return tirarCritico(c, *tablas, o);
    }
    // Returns a reference into the table, so ponerEntrada fills the very entry that a later roll
    // reads. Severity counts from 1: g = 3 with r = 47 is the entry the texts call C47.
    TipoContenidoCritico& corte(int g, int r) { return tablas->criticosCorte.entradas[indiceCritico(g, r)]; }
    TipoContenidoCritico& aplastamiento(int g, int r) {
        return tablas->criticosAplastamiento.entradas[indiceCritico(g, r)];
    }
    TipoContenidoCritico& perforacion(int g, int r) {
        return tablas->criticosPerforacion.entradas[indiceCritico(g, r)];
    }
    TipoContenidoCritico& gc(int col, int r) { return tablas->criticosGCriaturas.entradas[indiceCriticoGC(col, r)]; }
};

TEST_F(Critico, LeeLaEntradaDeLaTablaDelTipo) {
    ponerEntrada(corte(3, 47), "corte C47", {.puntosVida = 4});
    ponerEntrada(aplastamiento(3, 47), "aplastamiento C47", {.puntosVida = 6});
    const std::int32_t antes = instantaneas();

    ResultadoCriticoOrden r = tirar(47, 3, 1, 1);
    EXPECT_EQ(instantaneas(), antes + 1);
    EXPECT_EQ(r.texto, "corte C47");
    EXPECT_EQ(r.tirada, 47);
    EXPECT_EQ(r.ranura, 1);
    EXPECT_EQ(r.ultimoCritico, "corte C47");
    EXPECT_EQ(en(1).ultimoCritico.ver(), "corte C47");
    EXPECT_EQ(en(1).pv, 36);

    r = tirar(47, 3, 2, 1);
    EXPECT_EQ(r.texto, "aplastamiento C47");
    // Both hits land on the same orc: 40 - 4 = 36 after the slash, then 36 - 6 = 30.
    EXPECT_EQ(en(1).pv, 30);
    // The active copy now holds the crushing table (its texts shared, not owned).
    EXPECT_EQ(tablas->criticosActivos.entrada(3, 47).texto, aplastamiento(3, 47).texto);
}

TEST_F(Critico, GrandesCriaturasNoTocanLaCopiaActiva) {
    ponerEntrada(gc(4, 251), "Sagrada 251", {.puntosVida = 9});
    ponerEntrada(corte(1, 1), "corte A1");
    // Gives the active copy a known content, so a great-creature roll that overwrote it would show
    // in the A1 text.
    tablas->criticosActivos = tablas->criticosCorte;
    ResultadoCriticoOrden r = tirar(251, 4, 4, 2);
    EXPECT_EQ(r.texto, "Sagrada 251");
    EXPECT_EQ(r.tirada, 251);
    EXPECT_EQ(en(2).pv, 31);
    EXPECT_EQ(tablas->criticosActivos.entrada(1, 1).texto, corte(1, 1).texto);

    r = tirar(300, 4, 4, 2);
    EXPECT_EQ(r.tirada, 251);  // written back into the field
    EXPECT_EQ(r.texto, "Sagrada 251");
}

struct CasoTirada {
    std::int64_t tirada;
    int tipo;
    std::int32_t esperada;
};

TEST_F(Critico, TiradasFueraDeLimite) {
    ponerEntrada(perforacion(2, 100), "P100");
    ponerEntrada(perforacion(2, 1), "P1");
    ponerEntrada(gc(2, 1), "GC1");
    ponerEntrada(gc(2, 251), "GC251");
    // Type 3 is held to 1..100 and type 4 to 1..251: 180 becomes 100 and reads P100, 252 becomes
    // 251 and reads GC251, 0 becomes 1. INT64_MAX has to be clamped before it is narrowed to 32
    // bits, or it would turn into -1 and end at 1.
    const CasoTirada casos[] = {
        {180, 3, 100}, {101, 3, 100}, {0, 3, 1}, {-5, 3, 1}, {INT64_MIN, 3, 1}, {INT64_MAX, 3, 100},
        {252, 4, 251}, {INT64_MAX, 4, 251}, {0, 4, 1},
    };
    for (const CasoTirada& k : casos) {
        const ResultadoCriticoOrden r = tirar(k.tirada, 2, k.tipo, 1);
        EXPECT_EQ(r.tirada, k.esperada) << k.tirada;
        const char* esperado = k.tipo == 4 ? (k.esperada == 1 ? "GC1" : "GC251") : (k.esperada == 1 ? "P1" : "P100");
        EXPECT_EQ(r.texto, esperado) << k.tirada;
    }
}

// Severity is clamped to 1..5: 0 and -3 read severity 1 (A), and 9 reads severity 5 (E).
TEST_F(Critico, GravedadFueraDeRangoSeAcota) {
    ponerEntrada(corte(1, 10), "A10");
    ponerEntrada(corte(5, 10), "E10");
    EXPECT_EQ(tirar(10, 0, 1, 1).texto, "A10");
    EXPECT_EQ(tirar(10, -3, 1, 1).texto, "A10");
    EXPECT_EQ(tirar(10, 9, 1, 1).texto, "E10");
}

TEST_F(Critico, AplicaLosEfectos) {
    ponerEntrada(corte(1, 5), "Tajo",
                 {.puntosVida = 3, .aturdido = 2, .sinParar = 1, .debeParar = 4, .hemorragia = 2,
                  .modificador = -20, .muereEn = -1, .efectoAdicional = 77});
    // A stun already running shows that the critical adds to the counter, 1 + 2 = 3, and does not
    // replace it.
    en(1).asaltosAturdido = 1;
    tirar(5, 1, 1, 1);
    const TipoEnemigo& e = en(1);
    EXPECT_EQ(e.pv, 37);
    // The modifier goes to two fields: `bo` falls from 50 to 30 and `modificadores` from 0 to -20.
    EXPECT_EQ(e.bo, 30);
    EXPECT_EQ(e.modificadores, -20);
    EXPECT_EQ(e.asaltosAturdido, 3);
    EXPECT_EQ(e.asaltosSinParar, 1);
    EXPECT_EQ(e.asaltosDebeParar, 4);
    EXPECT_EQ(e.hemorragia, 2);
    EXPECT_EQ(e.muereEn, -1);
    EXPECT_EQ(e.efectoAdicional, 77);
    EXPECT_EQ(e.nivelHeridas, 0);  // 92.5 %
    EXPECT_EQ(panel(1), (prueba::Lineas{"Orco Nivel 3", "PV: 37", "Arco Corto", "BO arma: 30", "BD: 20 sin escudo",
                                        "TA: 5", "Modificadores: -20", "Aturdido 3 asaltos", "Sin parar 1 asaltos",
                                        "Debe parar 4 asaltos", "Pierde 2PV/asalto"}));
}

TEST_F(Critico, SinAturdirniSangrarSiElEnemigoNoPuede) {
    ponerEntrada(corte(1, 5), "Tajo", {.aturdido = 2, .hemorragia = 3});
    en(1).aturdible = 0;
    en(1).sufreHemorragias = 0;
    tirar(5, 1, 1, 1);
    EXPECT_EQ(en(1).asaltosAturdido, 0);
    EXPECT_EQ(en(1).hemorragia, 0);
    EXPECT_EQ(en(1).efectoNuevo, 1);  // the stun test ignores `aturdible`
}

// The 31 points leave 9 of 40, or 22.5 %, so one hit crosses the 75, 50 and 25 % marks at once.
// Each mark costs 10, hence -30 and level 3.
TEST_F(Critico, LosPuntosCruzanUmbralesDeHeridas) {
    ponerEntrada(corte(1, 5), "Tajo", {.puntosVida = 31});
    tirar(5, 1, 1, 1);
    EXPECT_EQ(en(1).pv, 9);
    EXPECT_EQ(en(1).modificadores, -30);
    EXPECT_EQ(en(1).bo, 50);  // the wound rule leaves `bo` alone
    EXPECT_EQ(en(1).nivelHeridas, 3);
}

TEST_F(Critico, SinPuntosQuedaMuertoAlRedibujar) {
    ponerEntrada(corte(1, 5), "Tajo", {.puntosVida = 40});
    tirar(5, 1, 1, 1);
    EXPECT_FALSE(activa(en(1).vivo));
}

TEST_F(Critico, CuentaAtrasDeMuerte) {
    struct Caso {
        std::int32_t antes, entrada, despues;
    };
    // An entry of -1 changes nothing, and an enemy at -1 has no countdown and takes the entry's.
    // Otherwise the lower number stays: 3 against 5 keeps 3, 3 against 1 gives 1, and -4 against 2
    // keeps -4.
    const Caso casos[] = {{3, -1, 3}, {3, 5, 3}, {3, 1, 1}, {3, 0, 0}, {-1, 5, 5}, {-1, -1, -1}, {0, 2, 0},
                          {-4, 2, -4}};
    for (const Caso& k : casos) {
        ponerEntrada(corte(1, 5), "Tajo", {.muereEn = k.entrada});
        // A new orc for each case, put in before its countdown is set; otherwise the previous case
        // would carry over.
        en(1) = prueba::orco();
        en(1).muereEn = k.antes;
        tirar(5, 1, 1, 1);
        EXPECT_EQ(en(1).muereEn, k.despues) << k.antes << " " << k.entrada;
    }
    // Instant death: shown dead, while `vivo` waits for the round end.
    ponerEntrada(corte(1, 5), "Tajo", {.muereEn = 0});
    en(1) = prueba::orco();
    tirar(5, 1, 1, 1);
    EXPECT_EQ(panel(1), (prueba::Lineas{"Orco Nivel 3", "Enemigo Muerto"}));
    EXPECT_TRUE(activa(en(1).vivo));
}

struct CasoEfectoNuevo {
    std::int32_t eAturdido, eSinParar, eDebeParar;  // of the entry
    std::int32_t aturdido, sinParar, debeParar;     // of the enemy, before
    std::int32_t previo, esperado;
};

TEST_F(Critico, EfectoNuevoMarcaElContadorQueEmpieza) {
    // Mark 1 stands for stun, 2 for no-parry, 3 for must-parry and 4 for stun with no-parry. A
    // counter starts when it was exactly 0 and the entry gives it rounds. With all three starting,
    // 4 wins over 3. An entry of -3 starts nothing, so the earlier mark 1 stays.
    const CasoEfectoNuevo casos[] = {
        {2, 0, 0, 0, 0, 0, 0, 1},  //
        {2, 0, 0, 1, 0, 0, 0, 0},  // already stunned
        {2, 0, 0, -1, 0, 0, 0, 0}, // a negative counter is not 0
        {0, 2, 0, 0, 0, 0, 0, 2},  //
        {0, 0, 2, 0, 0, 0, 0, 3},  //
        {2, 2, 0, 0, 0, 0, 0, 4},  // stun and no-parry together
        {2, 0, 2, 0, 0, 0, 0, 3},  // stun and must-parry: the later test wins
        {2, 2, 0, 1, 0, 0, 0, 2},  // stun already running: only no-parry starts
        {2, 2, 2, 0, 0, 0, 0, 4},  //
        {0, 0, 0, 0, 0, 0, 2, 2},  // a critical that starts nothing keeps the mark
        {-3, 0, 0, 0, 0, 0, 1, 1}, //
    };
    for (const CasoEfectoNuevo& k : casos) {
        ponerEntrada(corte(1, 5), "Tajo", {.aturdido = k.eAturdido, .sinParar = k.eSinParar, .debeParar = k.eDebeParar});
        en(1) = prueba::orco();
        en(1).asaltosAturdido = k.aturdido;
        en(1).asaltosSinParar = k.sinParar;
        en(1).asaltosDebeParar = k.debeParar;
        en(1).efectoNuevo = k.previo;
        tirar(5, 1, 1, 1);
        EXPECT_EQ(en(1).efectoNuevo, k.esperado)
            << k.eAturdido << k.eSinParar << k.eDebeParar << " / " << k.aturdido << k.sinParar << k.debeParar;
    }
}

// Mark 3 covers must-parry alone, so the round end leaves that counter at 2, while the stun begun
// by the same hit already drops from 2 to 1.
TEST_F(Critico, AturdirYDebePararMarcaSolo3AlAcabarElAsalto) {
    ponerEntrada(corte(1, 5), "Tajo", {.aturdido = 2, .debeParar = 2});
    tirar(5, 1, 1, 1);
    EXPECT_EQ(en(1).efectoNuevo, 3);
    otroAsalto(c);
    EXPECT_EQ(en(1).asaltosAturdido, 1);
    EXPECT_EQ(en(1).asaltosDebeParar, 2);
}

TEST_F(Critico, SinEnemigoVaALaRanura10) {
    ponerEntrada(corte(1, 5), "Tajo", {.puntosVida = 30, .aturdido = 1});
    en(10).pv = 40;
    en(10).pvMax = 40;
    en(10).aturdible = 1;
    for (int enemigo : {0, 9, -1}) {
        const TipoGrupo antes = c.grupo;
        const ResultadoCriticoOrden r = tirar(5, 1, 1, enemigo);
        EXPECT_EQ(r.ranura, 10);
        EXPECT_EQ(r.texto, "Tajo");
        EXPECT_EQ(r.ultimoCritico, "Tajo");
        // Whole records are compared, so a stray write to any field of slots 1 to 9 fails, slot 9
        // included when it is the one asked for.
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(std::memcmp(&c.grupo[n], &antes[n], sizeof(TipoEnemigo)), 0) << n;
    }
    // The slot is not reset between rolls: three hits of 30 take 40 to -50, and three stuns of 1
    // add up to 3.
    EXPECT_EQ(en(10).pv, 40 - 90);
    EXPECT_EQ(en(10).modificadores, 0);  // no wound rule for the scratch slot
    EXPECT_EQ(en(10).asaltosAturdido, 3);
    EXPECT_EQ(detalleSeleccion(c.grupo, 0).ultimoCritico, "Tajo");
}

TEST_F(Critico, TextoLargoYTextoNulo) {
    const std::string largo(300, 'x');
    // 249 + 1 + 2 + 48 = 300 bytes, with E9 as byte 250. The returned text keeps all 300, while
    // the stored one is cut right after that byte.
    ponerEntrada(corte(1, 5), (largo.substr(0, 249) + "\xE9" + "yz" + std::string(48, 'w')).c_str());
    ResultadoCriticoOrden r = tirar(5, 1, 1, 1);
    EXPECT_EQ(r.texto.size(), 300u);
    EXPECT_EQ(r.ultimoCritico, largo.substr(0, 249) + "\xE9");
    EXPECT_EQ(en(1).ultimoCritico.ver().size(), 250u);

    // A null text reads as empty and replaces the earlier last critical; the hit still counts, 40
    // - 1 = 39.
    ponerEntrada(corte(1, 6), nullptr, {.puntosVida = 1});
    r = tirar(6, 1, 1, 1);
    EXPECT_EQ(r.texto, "");
    EXPECT_EQ(r.ultimoCritico, "");
    EXPECT_EQ(en(1).pv, 39);
}

TEST_F(Critico, ValoresExtremosEnvuelven) {
    ponerEntrada(corte(1, 5), "Tajo",
                 {.puntosVida = INT_MIN, .aturdido = INT_MAX, .sinParar = INT_MAX, .debeParar = INT_MAX,
                  .hemorragia = INT_MAX, .modificador = INT_MAX});
    // The starting values make the sums overflow: 0 - INT_MIN and 1 + INT_MAX both wrap to
    // INT_MIN. In plain signed arithmetic that is undefined behaviour, so the engine's sums have
    // to wrap explicitly.
    en(1).pv = 0;
    en(1).bo = 1;
    en(1).asaltosAturdido = 1;
    en(1).asaltosSinParar = 1;
    en(1).asaltosDebeParar = 1;
    en(1).hemorragia = 1;
    en(1).modificadores = 1;
    tirar(5, 1, 1, 1);
    EXPECT_EQ(en(1).pv, INT_MIN);
    EXPECT_EQ(en(1).bo, INT_MIN);
    EXPECT_EQ(en(1).asaltosAturdido, INT_MIN);
    EXPECT_EQ(en(1).hemorragia, INT_MIN);
    // 1 + INT_MAX wraps to INT_MIN, then the three wound steps wrap back down.
    EXPECT_EQ(en(1).modificadores, INT_MAX - 29);
    EXPECT_EQ(en(1).nivelHeridas, 3);
}

}  // namespace
}  // namespace quelvard
