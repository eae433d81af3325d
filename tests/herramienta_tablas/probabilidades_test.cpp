// "probabilidades"' command line: the options read or refused with their
// message, the figures of a table made by hand, and the two outputs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "herramienta_tablas/probabilidades.h"
#include "tests/comun/tablas_a_mano.h"

namespace quelvard::herramienta {
namespace {

using prueba::celda;
using prueba::llenar;
using prueba::tablasVacias;

TEST(Probabilidades, Opciones) {
    // Names are accepted in any of the forms shown: in lower case, with accents, or as a number
    // for the cover and the column. "-30" after --bo is its value and not another option. The
    // literal "Ca\xC3\xAD" "do" is split because the d is a hexadecimal digit and would otherwise
    // join the escape before it.
    const struct {
        std::vector<std::string> args;
        bool valido;
        std::string error;  // part of the message
    } casos[] = {
        {{}, true, ""},
        {{"--arma", "daga", "--ta", "1-20", "--bo", "-30", "--bd", "45", "--pv", "12", "--csv"}, true, ""},
        {{"--estado", "Ca\xC3\xAD" "do,flanco", "--parapeto", "medio-duro", "--tirada", "ambas"}, true, ""},
        {{"--grandes-criaturas", "--columna-gc", "M\xC3\xA1gica", "--pj", "--aturdido", "3"}, true, ""},
        {{"--estado", "ninguna", "--parapeto", "4", "--columna-gc", "5", "--tirada", "cerrada"}, true, ""},
        {{"--estado", "aturdido,derribado"}, false, "no van juntos"},
        {{"--estado", "cansado"}, false, "no hay ninguna casilla \"cansado\""},
        {{"--estado", "aturdido,"}, false, "no hay ninguna casilla"},
        {{"--parapeto", "muro"}, false, "--parapeto espera"},
        {{"--parapeto", "5"}, false, "--parapeto espera"},
        {{"--tirada", "abierta-abajo"}, false, "--tirada espera abierta, ambas o cerrada"},
        {{"--columna-gc", "6"}, false, "--columna-gc espera"},
        {{"--bo", "10001"}, false, "--bo espera un n\xC3\xBamero entero entre -10000 y 10000"},
        {{"--pv", "0"}, false, "--pv espera"},
        {{"--ta", "21"}, false, "--ta espera"},
        {{"--arma", "Espada Larga"}, false, "no hay ninguna arma \"Espada Larga\""},
        {{"--bd"}, false, "falta el valor de --bd"},
        {{"--semilla", "3"}, false, "opci\xC3\xB3n desconocida: --semilla"},
    };
    for (const auto& caso : casos) {
        OpcionesProbabilidades o;
        // Starts as true, so the check below shows that the reader sets it to false itself, on
        // refused options too.
        bool ayuda = true;
        std::string error;
        EXPECT_EQ(leerOpcionesProbabilidades(caso.args, o, ayuda, error), caso.valido)
            << (caso.args.empty() ? "" : caso.args[0]) << " " << error;
        EXPECT_FALSE(ayuda);
        if (!caso.valido) {
            EXPECT_NE(error.find(caso.error), std::string::npos) << error;
        }
    }
    OpcionesProbabilidades o;
    bool ayuda = false;
    std::string error;
    ASSERT_TRUE(leerOpcionesProbabilidades({"--arma", "Lanza", "--ta", "7", "--estado", "sorprendido,espalda",
                                            "--parapeto", "Parapeto Completo Blando", "--tirada", "Cerrada",
                                            "--columna-gc", "sagrada", "--grandes-criaturas"},
                                           o, ayuda, error))
        << error;
    // The weapon name is turned into its page number, and 15 is "Lanza".
    EXPECT_EQ(o.paginas, (std::vector<int>{15}));
    // A single armour type becomes a range with equal ends.
    EXPECT_EQ(o.taDesde, 7);
    EXPECT_EQ(o.taHasta, 7);
    EXPECT_TRUE(o.casillas.sorprendido);
    EXPECT_TRUE(o.casillas.espalda);
    EXPECT_TRUE(o.casillas.flanco) << "a back attack ticks the flank box, as in the window";
    EXPECT_EQ(o.parapeto, Parapeto::CompletoBlando);
    EXPECT_EQ(o.regla, probabilidades::ReglaTirada::Cerrada);
    EXPECT_EQ(o.columnaGC, Gravedad::D);
    EXPECT_TRUE(o.granCriatura);
    // Asking for help counts as a valid command line. The caller must look at ayuda before it uses
    // the options.
    ASSERT_TRUE(leerOpcionesProbabilidades({"--ayuda"}, o, ayuda, error));
    EXPECT_TRUE(ayuda);
}

// A closed roll against a page whose totals from 51 hit for 3 and from 96
// bring a critical B of piercing: with BO 60, "Sorprendido" +20 and a cover
// of -20, and BD 10, the total is the roll + 50: every roll from 1 hits, the
// rolls from 46 bring the B. On a missile page the flank box counts nothing.
TEST(Probabilidades, CifrasDeUnaTablaAMano) {
    auto t = tablasVacias();
    // The second argument, the armour type, is ignored. In celda the gravity is counted from 1, so
    // 2 is B.
    const auto regla = [](int total, int) { return total >= 96 ? celda(3, 2, perforacion) : celda(total >= 51 ? 3 : 0); };
    llenar(*t, 7, regla);
    // Pages 7 (dagger) and 0 (bow) get the same results, so their figures can differ only through
    // the modifier.
    llenar(*t, 0, regla);
    OpcionesProbabilidades o;
    bool ayuda = false;
    std::string error;
    ASSERT_TRUE(leerOpcionesProbabilidades({"--arma", "daga", "--arma", "0", "--ta", "4", "--bo", "60", "--bd", "10",
                                            "--estado", "sorprendido,flanco", "--parapeto", "1", "--tirada", "cerrada"},
                                           o, ayuda, error));
    // One row for each weapon and armour type, with the weapons in the order typed.
    const auto filas = calcularFilas(*t, o);
    ASSERT_EQ(filas.size(), 2u);
    const probabilidades::Probabilidades& daga = filas[0].cifras;
    EXPECT_EQ(filas[0].pagina, 7);
    EXPECT_EQ(filas[0].ta, 4);
    // Surprise +20, flank +15 and cover -20 make 15. With BO 60 and BD 10 the dagger's total is
    // the roll + 65, so roll 30 gives 95, only hits, and roll 31 gives 96, the critical.
    EXPECT_EQ(daga.modificador, 15);
    EXPECT_NEAR(daga.golpes, 0.30, 1e-12);   // rolls 1..30 (+65 = 66..95)
    EXPECT_NEAR(daga.critico, 0.70, 1e-12);
    // Here the gravity is counted from 0, so B is index 1 although celda took 2 for it.
    EXPECT_NEAR(daga.criticos[2][1], 0.70, 1e-12);
    // Every roll brings 3 hits, with the critical or without it, so the average is 3 too.
    EXPECT_NEAR(daga.pvMedios, 3, 1e-12);
    // The bow's page clears the flank box: +0 there, so rolls 1..45 only hit.
    const probabilidades::Probabilidades& arco = filas[1].cifras;
    // Surprise and cover cancel out, so the total is the roll + 50: roll 45 gives 95 and roll 46
    // the critical.
    EXPECT_EQ(arco.modificador, 0);
    EXPECT_NEAR(arco.golpes, 0.45, 1e-12);
    EXPECT_NEAR(arco.critico, 0.55, 1e-12);
    EXPECT_NEAR(arco.resultado.fuera, 0, 1e-12) << "1 hit per critical against 40 PV";

    std::ostringstream tabla;
    escribirTablaProbabilidades(tabla, filas, o);
    const std::string texto = tabla.str();
    EXPECT_NE(texto.find("d100 cerrada (1-100) + BO 60; Sorprendido, Flanco, Parapeto Medio Blando; BD 10"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("Con las armas de proyectil no cuentan el flanco"), std::string::npos);
    EXPECT_NE(texto.find("\nDaga            4          0 %    30,0 %    70,0 %       0 %    70,0 %"), std::string::npos)
        << texto;
    // The bands are given in roll plus BO, before the modifier and BD. These add 15 - 10 = 5, so
    // the table's steps at 51 and 96 show as 46 and 91.
    EXPECT_NE(texto.find("Daga, TA 4: hasta 45: sin efecto; 46+: golpes (3 PV); 91+: cr\xC3\xADtico B de "
                         "Perforaci\xC3\xB3n (3 PV)"),
              std::string::npos)
        << texto;

    std::ostringstream csv;
    escribirCsvProbabilidades(csv, filas);
    std::istringstream lineas(csv.str());
    std::vector<std::string> f;
    for (std::string l; std::getline(lineas, l);) f.push_back(l);
    ASSERT_EQ(f.size(), 1u + 2 + 1 + 1 + 3 + 3) << csv.str();  // header, 2 rows, blank, header, 3 bands each
    // rfind from position 0 only matches at the start, so it works as a "begins with" check and
    // leaves the later columns free.
    EXPECT_EQ(f[0].rfind("arma,ta,tirada,bo,bd,modificador,sin_efecto_pct,golpes_pct,critico_pct,impacta_pct,A_pct,", 0),
              0u);
    // The CSV has decimal points and four decimals, where the table for reading has a decimal
    // comma and one decimal.
    EXPECT_EQ(f[1].rfind("Daga,4,cerrada,60,10,15,0.0000,30.0000,70.0000,100.0000,0.0000,70.0000,", 0), 0u) << f[1];
    EXPECT_EQ(f[3], "");
    // An open end of a band is left empty: the first has no start and the last no end. The fifth
    // field is the table total where the band begins: -150 for the lowest, then 51 and 96.
    EXPECT_EQ(f[5], "Daga,4,,45,-150,sin efecto,0,0");
    EXPECT_EQ(f[6], "Daga,4,46,90,51,golpes (3 PV),3,3");
    EXPECT_EQ(f[7], "Daga,4,91,,96,cr\xC3\xADtico B de Perforaci\xC3\xB3n (3 PV),3,3");
}

TEST(Probabilidades, LaOrdenEntera) {
    auto t = tablasVacias();
    std::ostringstream out, err;
    // The tables are empty, so each result is "sin efecto". No --ta is given, and the default must
    // cover armour type 12.
    ASSERT_EQ(mostrarProbabilidades({"--arma", "5", "--pj"}, *t, out, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("contra un personaje jugador (sin BD)"), std::string::npos);
    EXPECT_EQ(out.str().find("Fuera"), std::string::npos) << "nobody to put out of the fight";
    EXPECT_NE(out.str().find("Bast\xC3\xB3n / Cayado, TA 12: todo total: sin efecto"), std::string::npos) << out.str();

    std::ostringstream ayuda;
    ASSERT_EQ(mostrarProbabilidades({"--ayuda"}, *t, ayuda, err), 0);
    EXPECT_NE(ayuda.str().find("--tirada REGLA"), std::string::npos);
    std::ostringstream nada, mal;
    // Refused options return 2 and leave the normal output empty. The message and the usage text
    // both go to the error stream.
    EXPECT_EQ(mostrarProbabilidades({"--tirada", "x"}, *t, nada, mal), 2);
    EXPECT_EQ(nada.str(), "");
    EXPECT_NE(mal.str().find("probabilidades: --tirada espera"), std::string::npos);
    EXPECT_NE(mal.str().find("Uso: probabilidades"), std::string::npos);
    // What was typed comes back in the message with its control bytes written out.
    std::ostringstream nadaTampoco, raro;
    EXPECT_EQ(mostrarProbabilidades({"--arma", "da\x1b[2Jga"}, *t, nadaTampoco, raro), 2);
    EXPECT_EQ(nadaTampoco.str(), "");
    EXPECT_NE(raro.str().find("probabilidades: --arma: no hay ninguna arma \"da\\x1b[2Jga\""), std::string::npos)
        << raro.str();
    // The escape byte must be gone, not merely repeated in written form beside the raw one.
    EXPECT_EQ(raro.str().find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace quelvard::herramienta
