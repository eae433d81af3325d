/*
 * Checks the preview of the round end from two sides. A case table fixes the exact line that
 * textoPrevision writes for one enemy, and another test fixes which slots are listed. Random
 * groups then go through preverFinDeAsalto first and otroAsalto afterwards, and the values
 * foretold must match those the real round end leaves. The preview works on a copy, so the group
 * it is given stays as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "accesorios.h"
#include "engine/prevision.h"
#include "model/enteros.h"

namespace quelvard {
namespace {

using prueba::Lineas;

// ---- The words of the preview, case by case ----

struct CasoPrevision {
    const char* nombre;
    // -1 in `muereEn` means no countdown. `efectoNuevo` marks the counters begun this round, which
    // the round end leaves alone.
    std::int32_t pv, hemorragia, aturdido, sinParar, debeParar, muereEn, efectoNuevo;
    std::uint8_t vivo;
    const char* linea;  // the line of enemy 2, or nullptr when it is not listed
};

// Takes the parameter through WithParamInterface because the console fixture already brings in
// testing::Test; TestWithParam would add it a second time.
class Prevision : public prueba::ConsolaPrueba, public ::testing::WithParamInterface<CasoPrevision> {};

TEST_P(Prevision, UnaLineaPorEnemigo) {
    const CasoPrevision& k = GetParam();
    abrir({prueba::orco(), prueba::orco()});
    TipoEnemigo& e = en(2);
    e.descripcion.asignar("Troll");
    e.pv = k.pv;
    e.hemorragia = k.hemorragia;
    e.asaltosAturdido = k.aturdido;
    e.asaltosSinParar = k.sinParar;
    e.asaltosDebeParar = k.debeParar;
    e.muereEn = k.muereEn;
    e.efectoNuevo = k.efectoNuevo;
    e.vivo = k.vivo;
    const TipoGrupo antes = c.grupo;
    const Lineas t = textoPrevision(preverFinDeAsalto(c.grupo, c.asalto));
    EXPECT_TRUE(prueba::mismoGrupo(antes, c.grupo));  // only a copy ran the round end
    // Fatal, because the next lines read t[0].
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "Al terminar el asalto 1 (empieza el 2):");
    // The expected list reuses t[0], so the comparison is about the second line and the number of
    // lines. Enemy 1 is an untouched orc, and a line for it would fail here too.
    if (k.linea == nullptr)
        EXPECT_EQ(t, (Lineas{t[0], "ning\xFAn enemigo cambia."}));
    else
        EXPECT_EQ(t, (Lineas{t[0], k.linea}));
}

// SeDesangra goes from 5 to 5 - 6 = -1 and dies. In EfectoCuatro mark 4 holds stun and no-parry at
// 3, while must-parry drops to 2. In HemorragiaMinima 10 - INT_MIN wraps to -2147483638; the
// 2147483648 points in its line do not fit in 32 bits, so the text needs a wider integer.
// ExtremosSinDesbordar starts below 1 point, already dead, and gets no line.
const CasoPrevision casosPrevision[] = {
    {"NadaCambia", 40, 0, 0, 0, 0, -1, 0, 1, nullptr},
    {"Sangra", 40, 3, 0, 0, 0, -1, 0, 1, "Enemigo 2, Troll: pierde 3 PV por hemorragia (de 40 a 37)"},
    {"HemorragiaNegativaCura", 10, -4, 0, 0, 0, -1, 0, 1, "Enemigo 2, Troll: recupera 4 PV (de 10 a 14)"},
    {"SeDesangra", 5, 6, 0, 0, 0, -1, 0, 1,
     "Enemigo 2, Troll: pierde 6 PV por hemorragia (de 5 a -1); MUERE (se queda sin PV)"},
    {"Aturdido", 40, 0, 2, 0, 0, -1, 0, 1, "Enemigo 2, Troll: aturdido de 2 a 1 asaltos"},
    {"DespiertaDelAturdimiento", 40, 0, 1, 0, 0, -1, 0, 1, "Enemigo 2, Troll: deja de estar aturdido"},
    {"AturdimientoRecienEmpezado", 40, 0, 2, 0, 0, -1, 1, 1,
     "Enemigo 2, Troll: aturdido 2 asaltos (empez\xF3 este asalto: no baja)"},
    {"SinParar", 40, 0, 0, 1, 0, -1, 0, 1, "Enemigo 2, Troll: vuelve a poder parar"},
    {"UnAsaltoRecienEmpezado", 40, 0, 0, 0, 1, -1, 3, 1,
     "Enemigo 2, Troll: debe parar 1 asalto (empez\xF3 este asalto: no baja)"},
    {"DebeParar", 40, 0, 0, 0, 3, -1, 0, 1, "Enemigo 2, Troll: debe parar de 3 a 2 asaltos"},
    {"EfectoCuatro", 40, 0, 3, 3, 3, -1, 4, 1,
     "Enemigo 2, Troll: aturdido 3 asaltos (empez\xF3 este asalto: no baja); sin parar 3 asaltos (empez\xF3 este "
     "asalto: no baja); debe parar de 3 a 2 asaltos"},
    {"ContadorNegativoNoCuenta", 40, 0, -2, 0, 0, -1, 0, 1, nullptr},
    {"CuentaAtras", 40, 0, 0, 0, 0, 3, 0, 1, "Enemigo 2, Troll: cuenta atr\xE1s de muerte de 3 a 2 asaltos"},
    {"CuentaAtrasTermina", 40, 0, 0, 0, 0, 1, 0, 1, "Enemigo 2, Troll: MUERE (se acaba su cuenta atr\xE1s)"},
    {"TodoALaVez", 8, 2, 1, 2, 0, 2, 0, 1,
     "Enemigo 2, Troll: pierde 2 PV por hemorragia (de 8 a 6); deja de estar aturdido; sin parar de 2 a 1 "
     "asaltos; cuenta atr\xE1s de muerte de 2 a 1 asaltos"},
    // Already shown dead: the round end changes nothing the table sees.
    {"MuertoQueSangra", 10, 2, 2, 0, 0, -1, 0, 0, nullptr},
    {"CuentaYaEnCero", 40, 0, 0, 0, 0, 0, 0, 1, nullptr},
    {"ExtremosSinDesbordar", INT_MIN + 1, INT_MIN, 0, 0, 0, -1, 0, 1, nullptr},
    {"HemorragiaMinima", 10, INT_MIN, 0, 0, 0, -1, 0, 1,
     "Enemigo 2, Troll: recupera 2147483648 PV (de 10 a -2147483638); MUERE (se queda sin PV)"},
};

INSTANTIATE_TEST_SUITE_P(Casos, Prevision, ::testing::ValuesIn(casosPrevision),
                         [](const auto& p) { return std::string(p.param.nombre); });

class PrevisionRanuras : public prueba::ConsolaPrueba {};

TEST_F(PrevisionRanuras, SaltaLasRanurasVaciasYOcultas) {
    // Slot 1 empty but bleeding, slots 9 and 10 dying: none of them is listed.
    c.grupo[1].hemorragia = 5;
    c.grupo[1].vivo = 1;
    c.grupo[1].pv = 50;
    c.grupo[9] = prueba::orco();
    c.grupo[9].muereEn = 1;
    c.grupo[10] = prueba::orco();
    c.grupo[10].hemorragia = 1;
    abrir({});
    c.grupo[3] = prueba::orco();
    c.grupo[3].hemorragia = 1;
    const PrevisionAsalto p = preverFinDeAsalto(c.grupo, c.asalto);
    // Fatal, because the checks below index the first element.
    ASSERT_EQ(p.enemigos.size(), 1u);
    EXPECT_EQ(p.enemigos[0].ranura, 3);
    EXPECT_EQ(p.asalto, 1);
    EXPECT_EQ(p.asaltoSiguiente, 2);
}

// ---- The preview is what the button then does ----

// Values that reach every branch: small ones around the tests' limits, and the extremes.
std::int32_t valor(std::mt19937& azar) {
    // About one draw in sixteen comes from this list; the rest stay small, where the counters
    // start, stop and change sign.
    static constexpr std::int32_t raros[] = {INT_MIN, INT_MIN + 1, -1000, INT_MAX - 1, INT_MAX};
    const std::uint32_t d = azar() % 16;
    if (d == 0) return raros[azar() % std::size(raros)];
    // The cast has to come before the subtraction: the generator returns an unsigned type, and 0 -
    // 3 would wrap there.
    return static_cast<std::int32_t>(azar() % 9) - 3;  // -3..5
}

TipoEnemigo enemigoAlAzar(std::mt19937& azar) {
    // The draws run in a fixed order, so adding or moving one changes every group generated after
    // it.
    TipoEnemigo e = prueba::orco();
    // Three times in four the points fall in 0..44, around the orc's 40; otherwise they may be
    // negative or extreme.
    e.pv = azar() % 4 == 0 ? valor(azar) : static_cast<std::int32_t>(azar() % 45);
    e.pvMax = sumar(valor(azar), 40);  // wraps at the extremes, as a file could hold
    e.hemorragia = valor(azar);
    e.asaltosAturdido = valor(azar);
    e.asaltosSinParar = valor(azar);
    e.asaltosDebeParar = valor(azar);
    e.muereEn = azar() % 3 == 0 ? valor(azar) : -1;
    // Values 0 to 5, one beyond the highest mark, 4, that the case table uses.
    e.efectoNuevo = static_cast<std::int32_t>(azar() % 6);
    // Usually 1; one time in four a random byte, since any non-zero value counts as alive.
    e.vivo = static_cast<std::uint8_t>(azar() % 4 == 0 ? azar() % 256 : 1);
    e.bd = valor(azar);
    e.bdAtaque = valor(azar);
    // The other fields keep their random values, so an empty slot may still bleed or count down
    // and must stay out of the preview.
    if (azar() % 6 == 0) e.descripcion.asignar(marcaVacio);
    return e;
}

TEST(PrevisionPropiedad, CoincideConOtroAsaltoEnGruposAlAzar) {
    // A fixed seed gives the same groups on each run, so a failing `vuelta` can be repeated.
    std::mt19937 azar(20261216);
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        EstadoConsola c;
        iniciarConsola(c);
        for (int n = 1; n <= numRanuras; ++n) c.grupo[n] = enemigoAlAzar(azar);
        // Every fiftieth round sits at INT_MAX, where preview and round end must agree on what
        // follows it.
        c.asalto.setAsalto(vuelta % 50 == 0 ? INT_MAX : static_cast<std::int32_t>(azar() % 20));
        c.opcionBD = static_cast<std::int32_t>(azar() % 2);
        const TipoGrupo antes = c.grupo;

        // The preview has to be taken before otroAsalto, which changes the group in place.
        const PrevisionAsalto p = preverFinDeAsalto(c.grupo, c.asalto);
        const Lineas texto = textoPrevision(p);
        otroAsalto(c);

        ASSERT_EQ(p.asaltoSiguiente, c.asalto.getAsalto()) << vuelta;
        // Walks the listed enemies in step with the slots and moves on only at a match, so an
        // entry out of order is left over and fails the count after the loop.
        std::size_t i = 0;
        for (int n = 1; n <= numEnemigos; ++n) {
            const ValoresAsalto despues = valoresAsalto(c.grupo[n]);
            if (i < p.enemigos.size() && p.enemigos[i].ranura == n) {
                const PrevisionEnemigo& e = p.enemigos[i];
                EXPECT_EQ(e.antes, valoresAsalto(antes[n])) << vuelta << " " << n;
                EXPECT_EQ(e.despues, despues) << vuelta << " " << n;
                EXPECT_EQ(e.hemorragia, antes[n].hemorragia);
                // Its line names the enemy and says "MUERE" exactly when it dies now.
                const std::string& linea = texto[i + 1];
                EXPECT_EQ(linea.rfind("Enemigo " + std::to_string(n) + ", ", 0), 0u) << linea;
                EXPECT_EQ(linea.find("MUERE") != std::string::npos, despues.muerto && !e.antes.muerto) << linea;
                ++i;
            } else if (!(antes[n].descripcion == marcaVacio) && !valoresAsalto(antes[n]).muerto) {
                // Not listed: nothing that the preview follows moves.
                EXPECT_EQ(valoresAsalto(antes[n]), despues) << vuelta << " " << n;
            }
        }
        EXPECT_EQ(i, p.enemigos.size()) << vuelta;  // in slot order, none outside 1..8
        // With nobody listed there are still two lines, the heading and the one saying that no
        // enemy changes.
        EXPECT_EQ(texto.size(), p.enemigos.empty() ? 2u : p.enemigos.size() + 1);
    }
}

}  // namespace
}  // namespace quelvard
