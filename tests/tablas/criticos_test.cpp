// The critical tables of the real provider.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "prueba_tablas.h"

namespace quelvard {
namespace {

using prueba::Criticos;
using prueba::ProcedimientoCritico;

// Letters a Spanish text needs, as Windows-1252 bytes: áéíóúñü, their
// capitals, ¡ and ¿. A UTF-8 text would show its 0xC3 lead bytes here.
bool letraPermitida(unsigned char c) {
    // Printable ASCII passes first; of the rest, just the sixteen bytes listed below are accepted.
    // Control characters such as tabs and line breaks are refused by both.
    if (c >= 0x20 && c <= 0x7E) return true;
    return std::string_view("\xE1\xE9\xED\xF3\xFA\xF1\xFC\xC1\xC9\xCD\xD3\xDA\xD1\xDC\xA1\xBF").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

// Empty when the entry is sound, else what is wrong with it.
std::string fallo(const TipoContenidoCritico& e) {
    // The pointer has to be checked before the length is measured: an entry the procedure skipped
    // still holds the filler, which is no address to read from.
    if (e.texto == nullptr || prueba::esPatron(e.texto)) return "no text";
    // The search stops after 251 bytes, so a text without a terminator in that stretch yields 251
    // and is refused by the upper limit of 200.
    const std::size_t largo = strnlen(e.texto, 251);
    if (largo < 40 || largo > 200) return "text of " + std::to_string(largo) + " characters";
    for (std::size_t i = 0; i < largo; ++i)
        if (!letraPermitida(static_cast<unsigned char>(e.texto[i]))) return "byte " + std::to_string(i) + " not a letter";
    if (e.puntosVida < 1 || e.puntosVida > 60) return "puntosVida";
    for (int n : {e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar, e.hemorragia})
        if (n < 0 || n > 10) return "a counter out of 0..10";
    // The modifier is a penalty between 0 and -50 in steps of five. The remainder works for
    // negative values too: -15 % 5 is 0, while -12 % 5 is -2 and fails.
    if (e.modificador > 0 || e.modificador < -50 || e.modificador % 5 != 0) return "modificador";
    // The value -1 means the blow does not kill, 0 means death at once, and 1 to 12 are the rounds
    // left to live.
    if (e.muereEn < -1 || e.muereEn > 12) return "muereEn";
    if (e.efectoAdicional < 0 || e.efectoAdicional > 5) return "efectoAdicional";
    return {};
}

// How threatening an entry is in each respect; every one must grow with the
// severity (or column) and the roll.
struct Amenaza {
    // Every field is arranged so that a larger number is worse for the victim, which lets noMenor
    // compare them all in the same direction.
    int pv, aturdido, sinParar, hemorragia, penalizacion, control, muerte;
};
// Rounds of must-parry are not compared on their own, just through the weighted sum. One such
// round replaced by one round without parrying goes from 1 to 2 and counts as worse, although the
// must-parry counter fell.
Amenaza amenaza(const TipoContenidoCritico& e) {
    // Cannot parry outweighs must parry, stun outweighs both.
    const int control = 3 * e.asaltosAturdido + 2 * e.asaltosSinParar + e.asaltosDebeParar;
    // The sooner the death, the higher the value: at once gives 100, in 1 round 49, in 12 rounds
    // 38, and no death 0. With countdowns limited to 12, the slowest death still ranks above
    // survival.
    const int muerte = e.muereEn < 0 ? 0 : e.muereEn == 0 ? 100 : 50 - e.muereEn;
    return {e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.hemorragia, -e.modificador, control, muerte};
}
// Equal values pass, since neighbouring rolls may share an effect. The checks do not stop at the
// first failure, so one run shows every respect in which an entry is weaker.
void noMenor(const TipoContenidoCritico& antes, const TipoContenidoCritico& despues, const std::string& donde) {
    const Amenaza a = amenaza(antes), d = amenaza(despues);
    EXPECT_GE(d.pv, a.pv) << donde;
    EXPECT_GE(d.aturdido, a.aturdido) << donde;
    EXPECT_GE(d.sinParar, a.sinParar) << donde;
    EXPECT_GE(d.hemorragia, a.hemorragia) << donde;
    EXPECT_GE(d.penalizacion, a.penalizacion) << donde;
    EXPECT_GE(d.control, a.control) << donde;
    EXPECT_GE(d.muerte, a.muerte) << donde;
}

// The text tells the game master what the numbers do.
void textoCuentaLoQueHace(const TipoContenidoCritico& e, const std::string& donde) {
    const std::string t = e.texto;
    auto contiene = [&](const std::string& s) { return t.find(s) != std::string::npos; };
    EXPECT_TRUE(contiene(" +" + std::to_string(e.puntosVida) + " PV")) << donde << ": " << t;
    // Two booleans are compared, so it works both ways: a bleeding entry must say so with its
    // exact number, and a text that announces that number needs the bleeding behind it.
    EXPECT_EQ(contiene("sangra " + std::to_string(e.hemorragia)), e.hemorragia > 0) << donde << ": " << t;
    EXPECT_EQ(contiene("aturdido " + std::to_string(e.asaltosAturdido)), e.asaltosAturdido > 0) << donde << ": " << t;
    EXPECT_EQ(contiene("sin parar " + std::to_string(e.asaltosSinParar)), e.asaltosSinParar > 0) << donde << ": " << t;
    EXPECT_EQ(contiene("debe parar " + std::to_string(e.asaltosDebeParar)), e.asaltosDebeParar > 0) << donde;
    EXPECT_EQ(contiene("Muere en el acto."), e.muereEn == 0) << donde << ": " << t;
    // The sought phrase stops at the singular, so it matches both "1 asalto" and "3 asaltos". The
    // accented letter is written as its Windows-1252 byte, the encoding of the texts.
    EXPECT_EQ(contiene("Morir\xE1 en " + std::to_string(e.muereEn) + " asalto"), e.muereEn > 0) << donde << ": " << t;
}

// A consequence in the text is borne out by the numbers and by efectoAdicional:
// whoever "queda inconsciente" is stunned for many rounds or dies, a useless
// limb or a broken bone leaves a lasting penalty, a fall or a dropped weapon
// costs a round of stun or of parrying. Counts each consequence met.
struct Consecuencias {
    // Passed by reference through a whole table. The counts let a test demand that a consequence
    // appears at least once, as the checks on single entries would also pass in a table where none
    // does.
    int inconsciente = 0, inutil = 0, roto = 0, caida = 0;
};
void consecuenciasFieles(const TipoContenidoCritico& e, const std::string& donde, Consecuencias& k) {
    const std::string t = e.texto;
    auto contiene = [&](const char* s) { return t.find(s) != std::string::npos; };
    const bool inconsciente = contiene("inconsciente") || contiene("sin sentido");
    // Each group of phrases is tied in both directions to its value of efectoAdicional: 5 here, 3
    // for the useless limb, 4 for the broken bone, and 1 or 2 for the fall or the dropped weapon.
    EXPECT_EQ(inconsciente, e.efectoAdicional == 5) << donde << ": " << t;
    if (inconsciente) {
        ++k.inconsciente;
        EXPECT_TRUE(e.asaltosAturdido >= 6 || e.muereEn >= 0) << donde << ": " << t;
    }
    // The letter after the escape is not a hexadecimal digit, so the byte ends where intended. A
    // letter from a to f in that place would be taken as part of the escape.
    const bool inutil = contiene("in\xFAtil");
    EXPECT_EQ(inutil, e.efectoAdicional == 3) << donde << ": " << t;
    if (inutil) {
        ++k.inutil;
        EXPECT_LE(e.modificador, -20) << donde << ": " << t;
    }
    const bool roto = contiene("Le rompe");
    EXPECT_EQ(roto, e.efectoAdicional == 4) << donde << ": " << t;
    if (roto) {
        ++k.roto;
        EXPECT_LE(e.modificador, -10) << donde << ": " << t;
    }
    const bool caida = contiene("derribado") || contiene("se desploma") || contiene("Suelta el arma");
    EXPECT_EQ(caida, e.efectoAdicional == 1 || e.efectoAdicional == 2) << donde << ": " << t;
    if (caida) {
        ++k.caida;
        EXPECT_TRUE(e.asaltosAturdido >= 1 || e.asaltosSinParar >= 1) << donde << ": " << t;
    }
}

// Gives the position as "(3, 57)": severity or column first, then the roll.
std::string lugar(int g, int r) {
    // Built in place: gcc 12 in Release warns (-Wrestrict) about prepending a literal.
    std::string t(1, '(');
    t += std::to_string(g) + ", " + std::to_string(r) + ")";
    return t;
}

// Every TEST_P of this class runs once for each procedure in procedimientosCritico. The large
// creatures have another table type, so they get tests of their own further down.
class TablaCritico : public ::testing::TestWithParam<ProcedimientoCritico> {};
INSTANTIATE_TEST_SUITE_P(Tipos, TablaCritico, ::testing::ValuesIn(prueba::procedimientosCritico),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_P(TablaCritico, LlenaCadaEntrada) {
    const Criticos<TipoTablaCritico> t(GetParam().procedimiento);
    for (int g = 1; g <= gravedades; ++g)
        for (int r = 1; r <= tiradasCritico; ++r) ASSERT_EQ(fallo(t->entrada(g, r)), "") << lugar(g, r);
}

TEST_P(TablaCritico, EfectosCrecenConGravedadYTirada) {
    const Criticos<TipoTablaCritico> t(GetParam().procedimiento);
    for (int g = 1; g <= gravedades; ++g) {
        for (int r = 1; r <= tiradasCritico; ++r) {
            // Comparing just with the previous roll and the previous severity is enough: as the
            // order carries over from neighbour to neighbour, any later roll or higher severity is
            // at least as bad.
            if (r > 1) noMenor(t->entrada(g, r - 1), t->entrada(g, r), lugar(g, r));
            if (g > 1) noMenor(t->entrada(g - 1, r), t->entrada(g, r), lugar(g, r));
        }
    }
    // The steps above would accept a table that never changes, so the two extremes must also lie
    // far apart: the last roll of E takes more than four times the hits of the first roll of A.
    EXPECT_LT(t->entrada(1, 1).puntosVida * 4, t->entrada(5, 100).puntosVida);
}

// Death only at the top of the worst severities: countdowns in D and E from
// high rolls, instant death in rolls 96-100 of E.
TEST_P(TablaCritico, MuerteSoloEnLoMasAltoDeDyE) {
    const Criticos<TipoTablaCritico> t(GetParam().procedimiento);
    // Indexed directly by severity, so slot 0 stays unused. The counts prove that D and E each
    // have at least one countdown, which the limits inside the loop do not demand.
    int cuentas[6] = {};
    for (int g = 1; g <= gravedades; ++g) {
        for (int r = 1; r <= tiradasCritico; ++r) {
            const int m = t->entrada(g, r).muereEn;
            // Instant death is required as well as confined: E must have it in every roll from 96
            // to 100, and no other entry may have it.
            EXPECT_EQ(m == 0, g == 5 && r >= 96) << lugar(g, r);
            if (m > 0) {
                EXPECT_GE(g, 4) << lugar(g, r);
                EXPECT_GE(r, 84) << lugar(g, r);
                ++cuentas[g];
            }
        }
    }
    EXPECT_GT(cuentas[4], 0);
    EXPECT_GT(cuentas[5], 0);
}

TEST_P(TablaCritico, TextosVariadosYFielesALosNumeros) {
    const Criticos<TipoTablaCritico> t(GetParam().procedimiento);
    // Three views of the same entry, from whole to part: the full text, the part before the first
    // colon, and the part before the first full stop. The sets drop repeats, so their sizes count
    // the distinct ones.
    std::set<std::string> textos, golpesYLugares, frases;
    for (int g = 1; g <= gravedades; ++g) {
        for (int r = 1; r <= tiradasCritico; ++r) {
            const TipoContenidoCritico& e = t->entrada(g, r);
            textoCuentaLoQueHace(e, lugar(g, r));
            textos.insert(e.texto);
            const std::string texto = e.texto;
            golpesYLugares.insert(texto.substr(0, texto.find(':')));
            frases.insert(texto.substr(0, texto.find('.')));  // blow, place and detail
        }
    }
    // Five severities of one hundred rolls make 500 entries, so no full text may be repeated. The
    // part before the colon has more room: up to 100 of them may repeat.
    EXPECT_EQ(textos.size(), 500u);
    EXPECT_GE(golpesYLugares.size(), 400u);
    EXPECT_EQ(frases.size(), 500u);
}

TEST_P(TablaCritico, LasConsecuenciasConcuerdanConLosNumeros) {
    const Criticos<TipoTablaCritico> t(GetParam().procedimiento);
    Consecuencias k;
    for (int g = 1; g <= gravedades; ++g)
        for (int r = 1; r <= tiradasCritico; ++r) consecuenciasFieles(t->entrada(g, r), lugar(g, r), k);
    EXPECT_GT(k.inutil, 0);
    EXPECT_GT(k.caida, 0);
    // Unconsciousness and broken bones are demanded of crushing criticals only. The other kinds
    // must show useless limbs and falls, checked above for all of them.
    if (GetParam().tipo == aplastamiento) {
        EXPECT_GT(k.inconsciente, 0);
        EXPECT_GT(k.roto, 0);
    }
}

TEST_P(TablaCritico, MismasEntradasEnCadaLlamada) {
    // Both tables are alive at the same time, so equal addresses below could only mean a shared
    // text and not memory used again after being freed.
    const Criticos<TipoTablaCritico> a(GetParam().procedimiento);
    const Criticos<TipoTablaCritico> b(GetParam().procedimiento);
    for (int i = 0; i < gravedades * tiradasCritico; ++i) {
        const TipoContenidoCritico& x = a->entradas[i];
        const TipoContenidoCritico& y = b->entradas[i];
        ASSERT_NE(x.texto, y.texto) << "each call hands out texts of its own";
        ASSERT_STREQ(x.texto, y.texto);
        // Compares the rest of the entry after its text pointer, which legitimately differs
        // between calls. The size computed this way relies on texto being the first member with
        // puntosVida directly behind it.
        ASSERT_EQ(std::memcmp(&x.puntosVida, &y.puntosVida, sizeof x - sizeof x.texto), 0) << i;
    }
}

// Each kind weighs the effects its own way.
TEST(TablasCritico, CadaTipoHiereASuManera) {
    struct Suma {
        long hemorragia = 0, aturdido = 0, huesosRotos = 0;
        // One past the last roll, so a kind without any countdown in E would rank as the latest to
        // kill.
        int primeraCuentaE = 101;
    };
    auto sumar = [](ProcTablaCritico procedimiento) {
        const Criticos<TipoTablaCritico> t(procedimiento);
        Suma s;
        for (const TipoContenidoCritico& e : t->entradas) {
            s.hemorragia += e.hemorragia;
            s.aturdido += e.asaltosAturdido;
            s.huesosRotos += e.efectoAdicional == 4;
        }
        // Going down leaves the lowest roll with a countdown. Instant deaths have 0 in muereEn and
        // are not counted.
        for (int r = tiradasCritico; r >= 1; --r)
            if (t->entrada(5, r).muereEn > 0) s.primeraCuentaE = r;
        return s;
    };
    const Suma corteS = sumar(&setCriticosCorte), aplasta = sumar(&setCriticosAplastamiento),
               perfora = sumar(&setCriticosPerforacion);
    EXPECT_GT(corteS.hemorragia, perfora.hemorragia);  // cuts bleed most
    EXPECT_GT(perfora.hemorragia, aplasta.hemorragia);
    EXPECT_GT(aplasta.aturdido, corteS.aturdido);  // crushes stun most
    EXPECT_GT(aplasta.aturdido, perfora.aturdido);
    EXPECT_GT(aplasta.huesosRotos, 0);  // and only they break bones
    EXPECT_EQ(corteS.huesosRotos, 0);
    EXPECT_EQ(perfora.huesosRotos, 0);
    EXPECT_LT(perfora.primeraCuentaE, aplasta.primeraCuentaE);  // punctures kill soonest
    EXPECT_LT(aplasta.primeraCuentaE, corteS.primeraCuentaE);
}

// ---------------------------------------------------------------------------
// Large creatures

TEST(TablaCriticoGC, LlenaCadaEntradaYCadaColumnaEsMasFuerte) {
    const Criticos<TipoTablaCriticoGC> t(&setCriticosGCriaturas);
    std::set<std::string> textos;
    for (int c = 1; c <= columnasGC; ++c) {
        for (int r = 1; r <= tiradasGC; ++r) {
            const TipoContenidoCritico& e = t->entrada(c, r);
            ASSERT_EQ(fallo(e), "") << lugar(c, r);
            textoCuentaLoQueHace(e, lugar(c, r));
            textos.insert(e.texto);
            if (r > 1) noMenor(t->entrada(c, r - 1), e, lugar(c, r));
            if (c > 1) {
                noMenor(t->entrada(c - 1, r), e, lugar(c, r));
                // Between columns the hits must rise strictly, while from one roll to the next
                // they may stay equal, as noMenor allows.
                EXPECT_GT(e.puntosVida, t->entrada(c - 1, r).puntosVida) << lugar(c, r);
            }
        }
    }
    // Each entry needs a text of its own across the whole table, so two columns may not share one
    // even for the same roll.
    EXPECT_EQ(textos.size(), static_cast<std::size_t>(columnasGC * tiradasGC));
}

TEST(TablaCriticoGC, LasConsecuenciasConcuerdanConLosNumeros) {
    const Criticos<TipoTablaCriticoGC> t(&setCriticosGCriaturas);
    Consecuencias k;
    for (int c = 1; c <= columnasGC; ++c)
        for (int r = 1; r <= tiradasGC; ++r) consecuenciasFieles(t->entrada(c, r), lugar(c, r), k);
    // Of the four consequences only the useless limb is required to appear here; the others are
    // still checked against the numbers wherever they occur.
    EXPECT_GT(k.inutil, 0);
}

// Normal and magic weapons never kill a large creature outright; mithril at
// the very top starts a countdown; holy and slaying weapons kill at the top.
TEST(TablaCriticoGC, MuerteSoloEnLoMasAltoDeLasColumnasFuertes) {
    const Criticos<TipoTablaCriticoGC> t(&setCriticosGCriaturas);
    for (int c = 1; c <= columnasGC; ++c) {
        for (int r = 1; r <= tiradasGC; ++r) {
            const int m = t->entrada(c, r).muereEn;
            // Column 4 kills at once on roll 251 alone, column 5 from 246 on, and the equality
            // forbids it anywhere else, including roll 250 of column 4.
            EXPECT_EQ(m == 0, (c == 4 && r == 251) || (c == 5 && r >= 246)) << lugar(c, r);
            if (m > 0) {
                // Countdowns are confined to columns 3 and above and to rolls from 221. The checks
                // after the loop make sure that column 3 really ends in one and that column 2 has
                // none at its highest roll.
                EXPECT_GE(c, 3) << lugar(c, r);
                EXPECT_GE(r, 221) << lugar(c, r);
            }
        }
    }
    EXPECT_GT(t->entrada(3, 251).muereEn, 0);
    EXPECT_EQ(t->entrada(2, 251).muereEn, -1);
}

TEST(TablaCriticoGC, MismasEntradasEnCadaLlamada) {
    const Criticos<TipoTablaCriticoGC> a(&setCriticosGCriaturas);
    const Criticos<TipoTablaCriticoGC> b(&setCriticosGCriaturas);
    // Runs over the flat array instead of column and roll, as only equality matters here. The text
    // is compared by content and the remaining fields as raw bytes after the pointer.
    for (int i = 0; i < columnasGC * tiradasGC; ++i) {
        ASSERT_STREQ(a->entradas[i].texto, b->entradas[i].texto);
        ASSERT_EQ(std::memcmp(&a->entradas[i].puntosVida, &b->entradas[i].puntosVida,
                              sizeof(TipoContenidoCritico) - sizeof(char*)),
                  0)
            << i;
    }
}

}  // namespace
}  // namespace quelvard
