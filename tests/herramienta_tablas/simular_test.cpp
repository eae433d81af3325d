// "simular"'s command line: the options read or refused with their message,
// and the sub-command's two outputs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "herramienta_tablas/simular.h"
#include "tests/comun/tablas_a_mano.h"

namespace quelvard::herramienta {
namespace {

using prueba::celda;
using prueba::llenar;
using prueba::tablasVacias;

// Runs in two parts: a table of argument lists that are accepted or refused, then a few command
// lines whose parsed values are read back one by one.
TEST(Simular, Opciones) {
    struct Caso {
        std::vector<std::string> args;
        bool valido;
        std::string error;  // part of the message
    };
    // The refused ranges each break one rule: 0 lies below 1, 12-9 runs backwards and 5-21 passes
    // 20. Weapon 19 is one past the last page, 18. Zero fights are accepted, but zero attacks are
    // not.
    const Caso casos[] = {
        {{}, true, ""},
        {{"--semilla", "7", "--ataques", "10", "--combates", "0", "--csv"}, true, ""},
        {{"--bo", "-20", "--bd", "35", "--pv", "60", "--ta", "17-20"}, true, ""},
        {{"--arma", "Bast\xC3\xB3n / Cayado", "--arma", "espada a 2 manos", "--arma", "0"}, true, ""},
        {{"--ataques", "0"}, false, "--ataques espera un n\xC3\xBamero entero entre 1 y 100000000"},
        {{"--ataques", "12x"}, false, "no \"12x\""},
        {{"--pv"}, false, "falta el valor de --pv"},
        {{"--ta", "0"}, false, "--ta espera"},
        {{"--ta", "12-9"}, false, "--ta espera"},
        {{"--ta", "5-21"}, false, "--ta espera"},
        {{"--arma", "Espada Bastarda"}, false, "no hay ninguna arma \"Espada Bastarda\""},
        {{"--arma", "19"}, false, "no hay ninguna arma"},
        {{"--velocidad", "3"}, false, "opci\xC3\xB3n desconocida: --velocidad"},
    };
    for (const Caso& caso : casos) {
        OpcionesSimular o;
        // Starts true, so the check below proves that the reader itself clears it, even when it
        // refuses the options.
        bool ayuda = true;
        std::string error;
        EXPECT_EQ(leerOpcionesSimular(caso.args, o, ayuda, error), caso.valido) << caso.args.size() << " " << error;
        EXPECT_FALSE(ayuda);
        if (!caso.valido) {
            EXPECT_NE(error.find(caso.error), std::string::npos) << error;
        }
    }
    OpcionesSimular o;
    bool ayuda = false;
    std::string error;
    ASSERT_TRUE(leerOpcionesSimular({"--bo", "-20", "--ta", "17-20", "--arma", "Bast\xC3\xB3n / Cayado", "--arma",
                                     "ESPADA-A-2-MANOS", "--semilla", "7", "--csv"},
                                    o, ayuda, error));
    EXPECT_EQ(o.juego.bo, -20);
    EXPECT_EQ(o.juego.taDesde, 17);
    EXPECT_EQ(o.juego.taHasta, 20);
    // Repeated --arma options add up in the order given, as page indices. Capitals and hyphens in
    // a name make no difference.
    EXPECT_EQ(o.juego.paginas, (std::vector<int>{5, 10}));
    EXPECT_EQ(o.juego.semilla, 7u);
    EXPECT_TRUE(o.csv);
    // A single number sets both ends of the range, replacing the 17 and 20 that the previous call
    // left in the same object.
    ASSERT_TRUE(leerOpcionesSimular({"--ta", "3"}, o, ayuda, error));
    EXPECT_EQ(o.juego.taDesde, 3);
    EXPECT_EQ(o.juego.taHasta, 3);
    ASSERT_TRUE(leerOpcionesSimular({"--ayuda"}, o, ayuda, error));
    EXPECT_TRUE(ayuda);
}

TEST(Simular, SalidaLegibleYCsv) {
    auto t = tablasVacias();
    // The second argument is ignored, so a cell depends on the total alone: 3 from 51 upwards, 0
    // below.
    llenar(*t, 5, [](int total, int) { return celda(total >= 51 ? 3 : 0); });
    std::ostringstream out, err;
    ASSERT_EQ(simular({"--arma", "5", "--ataques", "1000", "--combates", "10"}, *t, out, err), 0);
    const std::string tabla = out.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(tabla.find("Bast\xC3\xB3n / Cayado"), std::string::npos) << "titles in UTF-8";
    EXPECT_NE(tabla.find("Impacta"), std::string::npos);
    EXPECT_NE(tabla.find("Mediana"), std::string::npos);
    EXPECT_NE(tabla.find(" %"), std::string::npos);

    std::ostringstream csv;
    ASSERT_EQ(simular({"--arma", "5", "--ataques", "1000", "--combates", "10", "--csv"}, *t, csv, err), 0);
    std::istringstream lineas(csv.str());
    std::vector<std::string> filas;
    for (std::string l; std::getline(lineas, l);) filas.push_back(l);
    // That makes 9 rows, indices 0 to 8: the groups fill 1 to 5, the blank is 6, the second header
    // 7 and the weapon 8.
    ASSERT_EQ(filas.size(), 1u + 5 + 1 + 1 + 1);  // header, 5 groups, blank, header, one weapon
    EXPECT_EQ(filas[0].rfind("arma,ta,ataques,", 0), 0u);
    EXPECT_EQ(filas[1].rfind("Bast\xC3\xB3n / Cayado,1-4,1000,", 0), 0u) << filas[1];
    EXPECT_EQ(filas[6], "");
    // No argument passed here says 9-12, so this row also fixes default values.
    EXPECT_EQ(filas[8].rfind("Bast\xC3\xB3n / Cayado,10,40,20,9-12,", 0), 0u) << filas[8];

    // A refused command line returns 2 and writes its message to the error stream alone, so
    // redirected output stays empty.
    std::ostringstream nada, mal;
    EXPECT_EQ(simular({"--bo"}, *t, nada, mal), 2);
    EXPECT_EQ(nada.str(), "");
    EXPECT_NE(mal.str().find("falta el valor de --bo"), std::string::npos);
}

}  // namespace
}  // namespace quelvard::herramienta
