// The one CSV reader and writer: quotes, line breaks and separators inside
// cells, and each caller's rule for when a cell goes in quotes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/csv.h"

namespace quelvard {
namespace {

TEST(Csv, ComillasComasYSaltosDentroDeLosTextos) {
    csv::Documento d;
    ASSERT_FALSE(csv::analizar("\xEF\xBB\xBF" "a,\"b,\"\"c\"\"\r\nd\",e\r\n,,\r\n\"\",f", d));
    const auto& r = d.filas;
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[0].campos.size(), 3u);
    EXPECT_EQ(r[0].campos[1].valor, "b,\"c\"\r\nd");
    EXPECT_EQ(r[0].campos[2].linea, 2);
    EXPECT_EQ(r[1].linea, 4);  // the line of commas is dropped, its number still counts
    EXPECT_TRUE(r[1].campos[0].comillas);
    std::string salida;
    csv::escribirCelda(salida, "b,\"c\"", ',', csv::Comillas::paraCualquierSeparador);
    csv::escribirCelda(salida, "llano", ',', csv::Comillas::paraCualquierSeparador);
    EXPECT_EQ(salida, "\"b,\"\"c\"\"\"llano");
    // A cell that begins with a byte order mark keeps it: quoted, it is not the file's mark.
    std::string marca;
    csv::escribirCelda(marca, "\xEF\xBB\xBFx", ',', csv::Comillas::paraCualquierSeparador);
    csv::Documento leido;
    ASSERT_FALSE(csv::analizar(marca, leido));
    ASSERT_EQ(leido.filas.size(), 1u);
    EXPECT_EQ(leido.filas[0].campos[0].valor, "\xEF\xBB\xBFx");
}

// The separator is the file's: a cell is quoted where it holds that one.
TEST(Csv, ComillasPrecisasSegunElSeparador) {
    struct Caso {
        std::string_view valor;
        char separador;
        csv::Comillas comillas;
        std::string_view escrito;
    };
    const Caso casos[] = {
        {"a,b", ';', csv::Comillas::precisas, "a,b"},
        {"a;b", ';', csv::Comillas::precisas, "\"a;b\""},
        {"a;b", ',', csv::Comillas::precisas, "a;b"},
        {"dos\nl\u00edneas", ',', csv::Comillas::precisas, "\"dos\nl\u00edneas\""},
        {"vuelta\r", ',', csv::Comillas::precisas, "\"vuelta\r\""},
        {" blancos ", ',', csv::Comillas::precisas, " blancos "},
        {"", ',', csv::Comillas::siempre, "\"\""},
        {"di \"hola\"", '\t', csv::Comillas::siempre, "\"di \"\"hola\"\"\""},
    };
    for (const Caso& c : casos) {
        std::string s = "x";  // appended to, never replaced
        csv::escribirCelda(s, c.valor, c.separador, c.comillas);
        std::string esperado = "x";
        esperado += c.escrito;
        EXPECT_EQ(s, esperado) << c.valor;
    }
}

// For the table files: any separator, blanks at the ends and a leading byte
// order mark go in quotes, so the cell reads back whichever separator is taken.
TEST(Csv, ComillasParaCualquierSeparador) {
    for (const std::string_view v : {"a;b", "a\tb", "a,b", " x", "x ", "\tx", "x\t", "\xEF\xBB\xBFx", "\"", "a\r\nb"}) {
        for (const char separador : csv::separadores) {
            std::string s;
            csv::escribirCelda(s, v, separador, csv::Comillas::paraCualquierSeparador);
            ASSERT_EQ(s.front(), '"') << v;
            csv::Documento d;
            ASSERT_FALSE(csv::analizar(s, d, csv::separadorDe(s))) << v;
            ASSERT_EQ(d.filas.size(), 1u) << v;
            ASSERT_EQ(d.filas[0].campos.size(), 1u) << v;
            EXPECT_EQ(d.filas[0].campos[0].valor, v);
        }
    }
    std::string llano;
    csv::escribirCelda(llano, "Cr\xC3\xADtico 12", ';', csv::Comillas::paraCualquierSeparador);
    EXPECT_EQ(llano, "Cr\xC3\xADtico 12");
}

TEST(Csv, FilasConSuSeparadorYSuFinDeLinea) {
    std::string s;
    csv::escribirFila(s, std::vector<std::string>{"Enemigo", "Da\xC3\xB1o; recibido", ""}, ';', "\r\n");
    csv::escribirFila(s, std::vector<std::string_view>{"arma", "Espada, corta"}, ',', "\n");
    csv::escribirFila(s, std::vector<std::string>{}, ',', "\n");
    EXPECT_EQ(s, "Enemigo;\"Da\xC3\xB1o; recibido\";\r\narma,\"Espada, corta\"\n\n");
    csv::Documento d;
    ASSERT_FALSE(csv::analizar(s.substr(0, s.find('\n') + 1), d, ';'));
    ASSERT_EQ(d.filas.size(), 1u);
    ASSERT_EQ(d.filas[0].campos.size(), 3u);
    EXPECT_EQ(d.filas[0].campos[1].valor, "Da\xC3\xB1o; recibido");
}

}  // namespace
}  // namespace quelvard
