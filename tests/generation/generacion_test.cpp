/*
 * Tests group generation in three steps: how many members a template yields, how the template
 * fills the group's slots, and how a whole request runs both. Sizes follow from a width w =
 * (limSupAp - limInfAp + 1) / 3 and a draw below w + 2, so a generator with a preset draw makes
 * the result predictable. Filling starts from a group of fixed pseudo-random bytes, which shows up
 * fields that were not written. The last tests take the template from a table or from a text file
 * and check that the group stays as it was when nothing is generated.
 */
#include "generation/generacion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "files/archivo_grupo.h"
#include "model/enteros.h"
#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;

namespace {

// Gives a chosen draw and records how it was asked.
class AleatorioFijo : public Aleatorio {
public:
    // The value is returned whatever range is asked for, so a test that wants a realistic draw has
    // to keep it within 0..n-1 itself.
    explicit AleatorioFijo(std::int32_t valor) : valor_(valor) {}
    void sembrarReloj() override { ++siembras; }
    std::int32_t uniforme(std::int32_t n) override {
        ++llamadas;
        ultimoN = n;
        // A request with n at zero or below is still answered, but counted apart, so a test can
        // see that the generator was asked for an empty range.
        if (n <= 0) ++llamadasSinRango;
        return valor_;
    }
    int siembras = 0;
    int llamadas = 0;
    int llamadasSinRango = 0;
    std::int32_t ultimoN = 0;

private:
    std::int32_t valor_;
};

// Zeroing the whole struct first gives the fields not set here a known value; the size tests need
// just the two limits.
TipoPatron patron(std::int32_t limInf, std::int32_t limSup) {
    TipoPatron t;
    std::memset(&t, 0, sizeof t);
    t.limInfAp = limInf;
    t.limSupAp = limSup;
    return t;
}

// With 53 and -7 the percentage increases leave a fraction, so tests on this template also fix the
// rounding: 25 % of 53 is 13.25 and counts as 13.
TipoPatron orco() {
    TipoPatron t = patron(1, 10);
    t.pv = 10;
    t.nivel = 3;
    t.boPrinc = 53;
    t.boSec = -7;
    t.bd = -10;
    t.ta = 9;
    t.bdFija = 5;
    t.armaPrinc = 18;
    t.armaSec = 9;
    t.escudo = 1;
    t.aturdible = 1;
    t.hemorragias = 0;
    t.criticosGC = 0;
    t.usado = 1;
    t.descripcion.asignar("Orco Nivel 3");
    return t;
}

// A group whose every byte means something else than the template.
TipoGrupo grupoLleno() {
    // The fixed seed makes two calls return the same group, which lets later tests compare a group
    // with a fresh grupoLleno() instead of keeping a copy.
    std::mt19937 azar(5);
    ImagenGrupo bytes;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(azar());
    TipoGrupo g = decodificarGrupo(bytes.data());
    for (int n = 1; n <= numRanuras; ++n) {
        // With the slots alive and named by number, a dead member or a changed text can be put
        // down to the call under test.
        g[n].vivo = 1;
        g[n].descripcion.asignar("Viejo " + std::to_string(n));
    }
    return g;
}

// Compares raw bytes, including filler and the text bytes past the visible length, so two members
// that read the same can still be unequal.
bool mismoEnemigo(const TipoEnemigo& a, const TipoEnemigo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// ---- calcularTamanyo ----

TEST(Tamanyo, DeUnoADiezConCadaTirada) {
    // w = 3, draws 0..4; the lower bound only enters through the width.
    const std::int32_t pequenyo[] = {1, 1, 2, 3, 4};
    // A medium size is w + 1 + r: with w = 3 and r = 2 that is 6.
    const std::int32_t medio[] = {4, 5, 6, 7, 8};
    // A large size is 2w + 1 + r, and a result above 8 falls back to 7: r = 1 gives 8, while r = 2
    // would give 9 and becomes 7.
    const std::int32_t grande[] = {7, 8, 7, 7, 7};
    for (std::int32_t r = 0; r <= 4; ++r) {
        for (auto [tamanyo, esperado] : {std::pair{tamanyoPequenyo, pequenyo[r]}, std::pair{tamanyoMedio, medio[r]},
                                          std::pair{tamanyoGrande, grande[r]}}) {
            // A new generator for each case starts the counters at zero, so the checks below count
            // one call of calcularTamanyo.
            AleatorioFijo azar(r);
            EXPECT_EQ(calcularTamanyo(patron(1, 10), tamanyo, 1, azar), esperado) << "r " << r << " tam " << tamanyo;
            EXPECT_EQ(azar.siembras, 1);
            EXPECT_EQ(azar.llamadas, 1);
            EXPECT_EQ(azar.ultimoN, 5);
        }
    }
}

TEST(Tamanyo, MedioDeUnoADoce) {
    // Here w = 12 / 3 = 4, so the draws 0..5 give 5..10 before the values above 8 are replaced.
    const std::int32_t medio[] = {5, 6, 7, 8, 4, 4};  // 9 and 10 become 4
    for (std::int32_t r = 0; r <= 5; ++r) {
        AleatorioFijo azar(r);
        EXPECT_EQ(calcularTamanyo(patron(1, 12), tamanyoMedio, 1, azar), medio[r]) << r;
        EXPECT_EQ(azar.ultimoN, 6);
    }
    AleatorioFijo azar(0);
    EXPECT_EQ(calcularTamanyo(patron(101, 112), tamanyoMedio, 1, azar), 5);  // same width, same count
}

TEST(Tamanyo, RangoDeUnoAUno) {
    // w = 1 / 3 = 0, which leaves two draws. Medium and large both start at 1, and the small size
    // turns a draw of 0 into 1 so that the group is not empty.
    for (std::int32_t r = 0; r <= 1; ++r) {
        AleatorioFijo a(r), b(r), c(r);
        EXPECT_EQ(calcularTamanyo(patron(1, 1), tamanyoPequenyo, 1, a), 1);
        EXPECT_EQ(calcularTamanyo(patron(1, 1), tamanyoMedio, 1, b), 1 + r);
        EXPECT_EQ(calcularTamanyo(patron(1, 1), tamanyoGrande, 1, c), 1 + r);
        EXPECT_EQ(a.ultimoN, 2);
    }
}

TEST(Tamanyo, PersonalizadoSeLimitaAOcho) {
    // The custom size comes from the spin value, held to 1..8; neither the template's limits nor
    // the draw changes it.
    const std::pair<std::int32_t, std::int32_t> casos[] = {{5, 5}, {8, 8}, {9, 8}, {50, 8}, {0, 1}, {-3, 1}};
    for (auto [spin, esperado] : casos) {
        AleatorioFijo azar(4);
        EXPECT_EQ(calcularTamanyo(patron(1, 100), tamanyoPersonalizado, spin, azar), esperado) << spin;
        EXPECT_EQ(azar.llamadas, 1);  // drawn all the same
    }
}

TEST(Tamanyo, UnRangoInvertidoNoTira) {
    struct Caso {
        std::int32_t inf, sup;
    };
    // These ranges bring w to -2 or lower (10..1 gives -8 / 3 = -2), so w + 2 leaves nothing to
    // draw from and the size is 1. The INT32 pair needs the difference taken in more than 32 bits.
    const Caso casos[] = {{10, 1}, {9, 2}, {INT32_MAX, INT32_MIN}, {5, -100000}};
    for (const Caso& c : casos) {
        for (int tamanyo : {tamanyoPequenyo, tamanyoMedio, tamanyoGrande}) {
            AleatorioFijo azar(3);
            EXPECT_EQ(calcularTamanyo(patron(c.inf, c.sup), tamanyo, 1, azar), 1) << c.inf << ".." << c.sup;
            EXPECT_EQ(azar.llamadas, 0);
            // Seeding does not depend on the range: it happens once even when no draw follows.
            EXPECT_EQ(azar.siembras, 1);
        }
    }
}

TEST(Tamanyo, UnRangoPocoInvertidoTiraDeUno) {
    for (int tamanyo : {tamanyoPequenyo, tamanyoMedio, tamanyoGrande}) {
        // With w = -1 one draw is still possible, the 0. Medium then comes to 0 and large to -1,
        // and both are raised to 1.
        AleatorioFijo azar(0);
        EXPECT_EQ(calcularTamanyo(patron(7, 2), tamanyo, 1, azar), 1);  // w = -4 / 3 = -1
        EXPECT_EQ(azar.ultimoN, 1);
    }
}

TEST(Tamanyo, ElRangoMasAnchoNoDesborda) {
    // The count of 2^32 does not fit in 32 bits, and neither does 2w + 1, so both have to be
    // worked out wider before the fallback to 7 applies.
    AleatorioFijo azar(0);
    EXPECT_EQ(calcularTamanyo(patron(INT32_MIN, INT32_MAX), tamanyoGrande, 1, azar), 7);
    EXPECT_EQ(azar.ultimoN, 1431655767);  // w = 2^32 / 3 = 1431655765, plus 2
    EXPECT_EQ(azar.llamadasSinRango, 0);
}

TEST(Tamanyo, ElAzarDeVerdadQuedaEnSuRango) {
    Aleatorio azar;
    azar.sembrarReloj();
    // The real generator answers 0 for an empty or negative range, so a caller gets a defined
    // value there.
    EXPECT_EQ(azar.uniforme(0), 0);
    EXPECT_EQ(azar.uniforme(-4), 0);
    EXPECT_EQ(azar.uniforme(1), 0);
    bool visto[5] = {};
    // With five equally likely values, the chance that a given one is missing after 2000 draws is
    // 0.8^2000, so this check does not fail by bad luck in practice.
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t r = azar.uniforme(5);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 4);
        visto[r] = true;
    }
    for (bool v : visto) EXPECT_TRUE(v);
    for (int i = 0; i < 200; ++i) {
        // w = 10 puts the large size at 21 or more before the limit, so this runs the fallback
        // with real draws.
        const std::int32_t n = calcularTamanyo(patron(1, 30), tamanyoGrande, 1, azar);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 8);
    }
}

// ---- rellenarGrupo ----

TEST(Rellenar, ElLiderDelEjemplo) {
    TipoGrupo g = grupoLleno();
    rellenarGrupo(g, orco(), 3, true);
    const TipoEnemigo& lider = g[1];
    // The leader gets 25 % more pv, with the fraction dropped: 10 + 2 = 12. pvMax keeps the
    // template's 10, so the leader starts above it.
    EXPECT_EQ(lider.pv, 12);
    EXPECT_EQ(lider.pvMax, 10);
    EXPECT_EQ(lider.boPrinc, 66);
    EXPECT_EQ(lider.bo, 66);
    // Integer division drops the fraction towards zero, also below zero: -7 * 25 / 100 is -1,
    // which gives -8. bd grows by 10 % instead, from -10 to -11.
    EXPECT_EQ(lider.boSec, -8);
    EXPECT_EQ(lider.bd, -11);
    EXPECT_EQ(lider.bdAtaque, -11);
    EXPECT_EQ(lider.bdFija, 5);
    EXPECT_EQ(lider.descripcion.ver(), "Orco Nivel 4");
    for (int i = 2; i <= 3; ++i) {
        EXPECT_EQ(g[i].pv, 10);
        EXPECT_EQ(g[i].bo, 53);
        EXPECT_EQ(g[i].boSec, -7);
        EXPECT_EQ(g[i].bdAtaque, -10);
        EXPECT_EQ(g[i].descripcion.ver(), "Orco Nivel 3");
    }
}

TEST(Rellenar, CadaMiembroRecibeLosCamposDelPatron) {
    TipoGrupo g = grupoLleno();
    const TipoGrupo antes = g;
    TipoPatron t = orco();
    t.escudo = 9;  // any non-zero byte of the file is true
    rellenarGrupo(g, t, 2, false);
    const TipoEnemigo& e = g[2];
    EXPECT_EQ(e.pv, 10);
    EXPECT_EQ(e.pvMax, 10);
    EXPECT_EQ(e.bo, 53);
    EXPECT_EQ(e.boPrinc, 53);
    EXPECT_EQ(e.boSec, -7);
    EXPECT_EQ(e.asaltosAturdido, 0);
    EXPECT_EQ(e.asaltosSinParar, 0);
    EXPECT_EQ(e.asaltosDebeParar, 0);
    EXPECT_EQ(e.ta, 9);
    EXPECT_EQ(e.hemorragia, 0);
    EXPECT_EQ(e.modificadores, 0);
    EXPECT_EQ(e.efectoAdicional, 0);
    EXPECT_EQ(e.nivelHeridas, 0);
    EXPECT_EQ(e.efectoNuevo, 0);
    EXPECT_EQ(e.muereEn, -1);
    EXPECT_EQ(e.bd, -10);
    EXPECT_EQ(e.bdAtaque, -10);
    EXPECT_EQ(e.bdFija, 5);
    EXPECT_EQ(e.armaPrinc, 18);
    EXPECT_EQ(e.armaActual, 18);
    EXPECT_EQ(e.armaSec, 9);
    EXPECT_EQ(e.vivo, 1);
    EXPECT_EQ(e.escudo, 1);
    EXPECT_EQ(e.descripcion.ver(), "Orco Nivel 3");
    EXPECT_EQ(e.ultimoCritico.ver(), "");
    EXPECT_EQ(e.aturdible, 1);
    EXPECT_EQ(e.sufreHemorragias, 0);
    EXPECT_EQ(e.criticosGC, 0);
    EXPECT_EQ(e.hueco[0], antes[2].hueco[0]);  // bytes the table does not name stay
    // Members live in slots 1..8, so slots 9 and 10 must come through byte for byte.
    EXPECT_TRUE(mismoEnemigo(g[9], antes[9]));
    EXPECT_TRUE(mismoEnemigo(g[10], antes[10]));
}

TEST(Rellenar, SinLiderTodosIguales) {
    TipoGrupo g = grupoLleno();
    rellenarGrupo(g, orco(), 5, false);
    for (int i = 2; i <= 5; ++i) {
        // The spare bytes of the texts may differ; compare what a reader sees.
        TipoEnemigo a = g[1], b = g[i];
        // Thirty spaces after the 12 visible characters overrun the member's limit of 30, so the
        // assignment fills the whole text and no old bytes are left to differ.
        a.descripcion.asignar(std::string(a.descripcion.ver()) + std::string(30, ' '));
        b.descripcion.asignar(std::string(b.descripcion.ver()) + std::string(30, ' '));
        std::memset(a.ultimoCritico.texto, 0, sizeof a.ultimoCritico.texto);
        std::memset(b.ultimoCritico.texto, 0, sizeof b.ultimoCritico.texto);
        // rellenarGrupo does not write these bytes, so each slot still has its own random ones;
        // copying them takes them out of the comparison.
        a.hueco[0] = b.hueco[0];
        a.hueco[1] = b.hueco[1];
        EXPECT_TRUE(mismoEnemigo(a, b)) << i;
        EXPECT_EQ(g[i].descripcion.ver(), "Orco Nivel 3");
    }
}

TEST(Rellenar, TresSobreUnGrupoDeOchoDejaLosDemasMuertos) {
    TipoGrupo g = grupoLleno();
    const TipoGrupo antes = g;
    rellenarGrupo(g, orco(), 3, true);
    for (int i = 4; i <= 8; ++i) {
        EXPECT_FALSE(activa(g[i].vivo)) << i;
        // For a slot past the new members just vivo changes; the old text and numbers stay behind
        // in the dead slot.
        TipoEnemigo esperado = antes[i];
        esperado.vivo = 0;
        EXPECT_TRUE(mismoEnemigo(g[i], esperado)) << i;
        EXPECT_EQ(g[i].descripcion.ver(), "Viejo " + std::to_string(i));
    }
    EXPECT_TRUE(mismoEnemigo(g[9], antes[9]));
}

TEST(Rellenar, ElNumeroDeMiembrosSeLimita) {
    TipoGrupo g = grupoLleno();
    rellenarGrupo(g, orco(), 50, false);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(activa(g[i].vivo)) << i;
    EXPECT_EQ(g[9].descripcion.ver(), "Viejo 9");

    g = grupoLleno();
    // A negative count acts as zero: slots 1..8 die, and asking for a leader does not touch slot
    // 1.
    rellenarGrupo(g, orco(), -1, true);
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(activa(g[i].vivo)) << i;
    EXPECT_EQ(g[1].descripcion.ver(), "Viejo 1");
}

TEST(Rellenar, ElTipoDeArmaduraSeCopiaTalCual) {
    // Attacks bring an armour type outside 1..20 into range for the lookup;
    // the member keeps what the template says.
    for (auto [ta, esperado] : {std::pair{25, 25}, std::pair{0, 0}, std::pair{-7, -7}, std::pair{20, 20}}) {
        TipoGrupo g{};
        TipoPatron t = orco();
        t.ta = ta;
        rellenarGrupo(g, t, 1, false);
        EXPECT_EQ(g[1].ta, esperado) << ta;
    }
}

TEST(Rellenar, NivelDelLider) {
    // The number at the end grows by half with the fraction dropped: 5 gives 7, and -3 gives -4.
    // Leading zeros vanish, and a text without a final number stays as it is.
    const std::pair<const char*, const char*> casos[] = {
        {"Orco Nivel 1", "Orco Nivel 1"},   {"Orco Nivel 2", "Orco Nivel 3"},  {"Orco Nivel 3", "Orco Nivel 4"},
        {"Orco Nivel 4", "Orco Nivel 6"},   {"Orco Nivel 5", "Orco Nivel 7"},  {"Orco Nivel 6", "Orco Nivel 9"},
        {"Orco Nivel 7", "Orco Nivel 10"},  {"Orco Nivel 8", "Orco Nivel 12"}, {"Orco Nivel 9", "Orco Nivel 13"},
        {"Orco Nivel 12", "Orco Nivel 18"}, {"Orco Nivel 0", "Orco Nivel 0"},  {"Orco Nivel 007", "Orco Nivel 10"},
        {"Orco Nivel -3", "Orco Nivel -4"}, {"Lobo", "Lobo"},                  {"Nivel ", "Nivel "},
        {"", ""},                           {"99", "148"},
        {"X 99999999999999999999999", "X 149999999999999999999998"},
    };
    for (const auto& [antes, despues] : casos) EXPECT_EQ(subirNivelLider(antes), despues) << antes;
}

TEST(Rellenar, ElNivelDelLiderSeCortaATreinta) {
    TipoGrupo g{};
    TipoPatron t = orco();
    t.descripcion.asignar(std::string(23, 'x') + " Nivel 9");  // 31: cut to "... Nivel " on the members
    rellenarGrupo(g, t, 2, true);
    EXPECT_EQ(g[2].descripcion.ver(), std::string(23, 'x') + " Nivel ");
    EXPECT_EQ(g[1].descripcion.ver(), std::string(23, 'x') + " Nivel ");  // no level left: text kept
    EXPECT_EQ(g[1].pv, 12);  // the other increases apply

    t.descripcion.asignar(std::string(22, 'x') + " Nivel 9");  // exactly 30; the leader gets 13 -> cut
    rellenarGrupo(g, t, 1, true);
    EXPECT_EQ(g[1].descripcion.ver(), std::string(22, 'x') + " Nivel 1");

    // Half more than 24 nines is a 25-digit number, 14, then 22 nines, then 8; after "Nivel " that
    // makes 31 characters, so the 8 is lost.
    t.descripcion.asignar("Nivel " + std::string(24, '9'));  // a digit run far beyond 64 bits
    rellenarGrupo(g, t, 1, true);
    EXPECT_EQ(g[1].descripcion.ver(), "Nivel 14" + std::string(22, '9'));  // 14999...98, cut
}

TEST(Rellenar, ValoresExtremosDelLiderSinDesbordar) {
    TipoGrupo g{};
    TipoPatron t = orco();
    t.pv = INT32_MAX;
    t.boPrinc = INT32_MIN;
    t.boSec = INT32_MAX;
    t.bd = INT32_MIN;
    rellenarGrupo(g, t, 2, true);
    // 2147483647 + 536870911 = 2684354558 is too big for 32 bits, so the sum is made in 64 bits
    // and then brought back by envolver.
    EXPECT_EQ(g[1].pv, envolver(std::int64_t{INT32_MAX} + std::int64_t{INT32_MAX} * 25 / 100));
    EXPECT_EQ(g[1].pvMax, INT32_MAX);
    EXPECT_EQ(g[1].boPrinc, envolver(std::int64_t{INT32_MIN} + std::int64_t{INT32_MIN} * 25 / 100));
    EXPECT_EQ(g[1].bo, g[1].boPrinc);
    EXPECT_EQ(g[1].bd, envolver(std::int64_t{INT32_MIN} + std::int64_t{INT32_MIN} * 10 / 100));
    EXPECT_EQ(g[1].bdAtaque, g[1].bd);
    EXPECT_EQ(g[2].pv, INT32_MAX);
}

// ---- Selection and the whole generation ----

TEST(Generar, SeleccionValida) {
    struct Caso {
        int radio, combo;
        bool valida;
    };
    // Radios 0..5 stand alone and ignore the combo; radio 6 also needs a list item, so -1 is
    // refused there.
    const Caso casos[] = {{0, -1, true}, {5, -1, true}, {6, -1, false}, {6, 0, true},
                          {-1, 0, false}, {7, 0, false}, {2, 3, true}};
    for (const Caso& c : casos) EXPECT_EQ(seleccionValida(c.radio, c.combo), c.valida) << c.radio << "," << c.combo;
}

TEST(Generar, DesdeUnPatronDeLaTabla) {
    TablaPatrones tabla = tablaVacia();
    tabla[1] = orco();
    tabla[2] = orco();
    tabla[2].descripcion.asignar("Lobo Nivel 2");
    const std::filesystem::path sinArchivo = "/nonexistent/pstandar.ini";

    TipoGrupo g = grupoLleno();
    OpcionesGeneracion op;
    op.radioRaza = razaOtros;
    // The list counts from 0 and the table from 1, so index 1 picks tabla[2], the Lobo.
    op.comboIndice = 1;
    op.tamanyo = tamanyoPersonalizado;
    op.spinTamanyo = 2;
    op.lider = true;
    AleatorioFijo azar(0);
    const ResultadoGeneracion r = generar(g, op, tabla, sinArchivo, azar);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.generado);
    EXPECT_EQ(r.miembros, 2);
    EXPECT_EQ(g[1].descripcion.ver(), "Lobo Nivel 3");
    EXPECT_EQ(g[2].descripcion.ver(), "Lobo Nivel 2");
    EXPECT_FALSE(activa(g[3].vivo));

    // No list item, or a position past the templates: nothing generated, no error.
    for (int combo : {-1, 2, 24}) {
        // Index 2 leads to slot 3 and index 24 to slot 25, both free in this table.
        TipoGrupo h = grupoLleno();
        op.comboIndice = combo;
        const ResultadoGeneracion nada = generar(h, op, tabla, sinArchivo, azar);
        EXPECT_FALSE(nada.error);
        EXPECT_FALSE(nada.generado);
        EXPECT_EQ(codificarGrupo(h), codificarGrupo(grupoLleno())) << combo;
    }
}

TEST(Generar, DesdeElArchivoEstandar) {
    prueba::CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    OpcionesGeneracion op;
    op.radioRaza = 4;  // Trolls
    op.tamanyo = tamanyoPequenyo;
    op.lider = false;
    AleatorioFijo azar(1);

    // The section is missing: an error, and the group is untouched.
    prueba::escribirTexto(archivo, "[Orco]\n");
    TipoGrupo g = grupoLleno();
    ResultadoGeneracion r = generar(g, op, tablaVacia(), archivo, azar);
    EXPECT_EQ(r.error.tipo, ErrorES::Tipo::sinSeccion);
    EXPECT_FALSE(r.generado);
    EXPECT_EQ(codificarGrupo(g), codificarGrupo(grupoLleno()));

    prueba::escribirTexto(archivo,
                          "[Troll]\nPV\n150\nNivel\n8\nBO\n90\nBO2\n70\nBD\n10\nTA\n11\nBDF\n0\nmin\n1\nmax\n3\n"
                          "a1\nGarrote\na2\nSin Arma\ne\nno\nat\nsi\nhe\nsi\ngc\nsi\n");
    // g is still the full group, since the failed call changed nothing, so the dead slot 2 below
    // is the work of this call.
    r = generar(g, op, tablaVacia(), archivo, azar);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.generado);
    EXPECT_EQ(r.miembros, 1);  // w = 1, draw 1 -> Pequeño 1
    EXPECT_EQ(g[1].descripcion.ver(), "Troll Nivel 8");
    EXPECT_EQ(g[1].pv, 150);
    // The file names the weapon in words, and reading turns "Garrote" into the code 5.
    EXPECT_EQ(g[1].armaPrinc, 5);
    EXPECT_EQ(g[1].criticosGC, 1);
    EXPECT_FALSE(activa(g[2].vivo));
}
