// quelvard-tablas: exportar writes what the provider reads back, comprobar
// prints every message where it belongs and fails on errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "herramienta_tablas/ordenes.h"
#include "model/visible.h"
#include "tablas/exportacion.h"
#include "tablas/lectura.h"
#include "tests/comun/carpeta_temporal.h"
#include "tests/comun/tablas_a_mano.h"

namespace quelvard {
namespace {

namespace h = herramienta;
using prueba::CarpetaTemporal;

// What one run of the tool leaves behind. The code starts at -1 and is replaced by the one the
// command returns.
struct Salida {
    int codigo = -1;
    std::string salida, errores;
};

// Runs a command inside the test process. The list starts with the command's name, not the
// program's, and the two streams are kept apart because the tests check which of them a message
// goes to.
Salida ejecutar(const std::vector<std::string>& argumentos) {
    std::ostringstream salida, errores;
    Salida s;
    s.codigo = h::ejecutar(argumentos, salida, errores);
    s.salida = salida.str();
    s.errores = errores.str();
    return s;
}

// Goes through raw bytes, so comparisons see line ends and accents just as they are on disk.
std::string leer(const std::filesystem::path& ruta) {
    const auto bytes = prueba::leerBytes(ruta);
    return {bytes.begin(), bytes.end()};
}

// A folder whose dagger table misses at every total and whose slashing
// criticals do not read.
void dagaQueNoAcierta(const CarpetaTemporal& c) {
    // One row from -150 to 300 with 0 as its result. This file reads well while the next one does
    // not, so a single folder shows both a table taken from the folder and one replaced by the
    // built-in.
    prueba::escribirTexto(c / "ataque-daga.csv", prueba::cabeceraAtaque() + prueba::filaAtaque("-150-300", "0"));
    prueba::escribirTexto(c / "criticos-corte.csv", "roto\n");
}

TEST(Exportar, EscribeLas23TablasYElLeemeQueComprobarAcepta) {
    CarpetaTemporal c;
    const std::string carpeta = (c / "nueva" / "tablas").string();  // created with its parents
    const Salida e = ejecutar({"exportar", carpeta});
    ASSERT_EQ(e.codigo, h::bien) << e.errores;
    for (const tablas::DescripcionTabla& d : tablas::listaTablas) {
        // Reads each file back through the reader from lectura.h, so the export is checked against
        // the code that will load it and not only against comprobar.
        const tablas::TablaLeida leida = tablas::leerTabla(carpeta, tablas::indiceTabla(d.archivo));
        EXPECT_TRUE(leida.usable()) << d.archivo;
    }
    const std::string leeme = leer(std::filesystem::path(carpeta) / "LEEME.txt");
    for (const tablas::DescripcionTabla& d : tablas::listaTablas) EXPECT_NE(leeme.find(d.archivo), std::string::npos) << d.archivo;
    EXPECT_NE(leeme.find("«12CS»"), std::string::npos);

    // The summary must count 23 tables as read from files. A file that had gone missing would be
    // counted among the built-in ones and lower that number.
    const Salida r = ejecutar({"comprobar", carpeta});
    EXPECT_EQ(r.codigo, h::bien) << r.salida;
    EXPECT_NE(r.salida.find("23 tablas de archivo, 0 con errores"), std::string::npos) << r.salida;
}

// exportar writes what is missing, leaves and names what the game master
// already has, and replaces it only when asked.
TEST(Exportar, NoSustituyeLoQueYaHay) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    ASSERT_EQ(ejecutar({"exportar", carpeta}).codigo, h::bien);
    // Nothing has changed since the first run, so the files are reported as already there and
    // equal, and the command still succeeds.
    const Salida igual = ejecutar({"exportar", carpeta});
    EXPECT_EQ(igual.codigo, h::bien) << igual.errores;
    EXPECT_NE(igual.salida.find("Ya estaban, iguales: ataque-arco-compuesto.csv, "), std::string::npos) << igual.salida;

    // Prepares both cases for one run: a table that differs from the built-in and a missing
    // LEEME.txt.
    prueba::escribirTexto(c / "ataque-daga.csv", "mía\n");
    std::filesystem::remove(c / "LEEME.txt");
    const Salida dejada = ejecutar({"exportar", carpeta});
    // One differing file makes the command end with errors, but it does not stop the rest: the
    // missing LEEME.txt is written in the same run.
    EXPECT_EQ(dejada.codigo, h::conErrores);
    // Compared whole, so the dagger must be the only file complained about.
    EXPECT_EQ(dejada.errores, carpeta + "/ataque-daga.csv: ya existe y es distinto del que se escribiría; no se ha "
                                        "tocado (--sobrescribir lo sustituye)\n");
    EXPECT_NE(dejada.salida.find("Escritos (nuevos) en " + carpeta + ": LEEME.txt\n"), std::string::npos)
        << dejada.salida;
    EXPECT_EQ(leer(c / "ataque-daga.csv"), "mía\n");

    const Salida sobrescrita = ejecutar({"exportar", "--sobrescribir", carpeta});
    EXPECT_EQ(sobrescrita.codigo, h::bien) << sobrescrita.errores;
    // 7 is the dagger's table index. With --sobrescribir the file must again hold exactly the
    // built-in text.
    EXPECT_EQ(leer(c / "ataque-daga.csv"), tablas::archivoIntegrado(7));
}

// Names in the wrong place are errors of their own; a message after a text
// with line breaks names the spreadsheet's row; the folder must exist.
TEST(Comprobar, LugaresEquivocadosYFilasDeLaHoja) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    prueba::escribirTexto(c / "ATAQUE-MAZA.CSV", "x\n");
    std::filesystem::create_directory(c / "viejas");
    prueba::escribirTexto(c / "viejas" / "ataque-daga.csv", "x\n");
    std::string criticos =
        "Gravedad;Desde;Hasta;Texto;PV extra;Asaltos aturdido;Asaltos sin parar;Asaltos debe parar;Hemorragia;"
        "Modificador;Muere en;Efecto adicional\n"
        "A;1;1;\"dos\nlíneas\";0;0;0;0;0;0;-1;0\nA;2;100;x;0;0;0;0;0;0;-1;nada\n";
    // Gives B to E one row each for rolls 1 to 100, as A has with 1 and 2 to 100, so that the
    // gravities are all covered and "nada" is the fault under test.
    for (const char g : std::string("BCDE")) criticos += std::string(1, g) + ";1;100;x;0;0;0;0;0;0;-1;0\n";
    prueba::escribirTexto(c / "criticos-corte.csv", criticos);
    const Salida r = ejecutar({"comprobar", carpeta});
    EXPECT_EQ(r.codigo, h::conErrores);
    // Cuts the output at the first mention of criticos-corte. What comes before must be exactly
    // the two misplaced names, in this order, and then the folder that begins the next message.
    EXPECT_EQ(r.salida.substr(0, r.salida.find("criticos-corte")),
              carpeta + "/ATAQUE-MAZA.CSV:0:0: el nombre debe ir en minúsculas, «ataque-maza.csv»: la consola no lee "
                        "este archivo\n" +
                  carpeta + "/viejas/ataque-daga.csv:0:0: está en una subcarpeta: la consola solo lee los archivos "
                            "que están directamente en la carpeta de tablas\n" +
                  carpeta + "/");
    EXPECT_NE(r.salida.find(carpeta + "/criticos-corte.csv:4:12: fila 3 de la hoja: «Efecto adicional» debe ser un "
                                      "número entero y es «nada»\n"),
              std::string::npos)
        << r.salida;

    // A file called as the folder: misuse, as a missing folder.
    const Salida archivo = ejecutar({"comprobar", (c / "criticos-corte.csv").string()});
    // The path exists but is a file, so nothing is checked and nothing goes to the normal output.
    EXPECT_EQ(archivo.codigo, h::malUso);
    EXPECT_TRUE(archivo.salida.empty());
}

TEST(Comprobar, CadaMensajeConArchivoLineaYColumna) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    std::string ataque = prueba::cabeceraAtaque() + "1-10";
    for (int t = 1; t <= 20; ++t) ataque += t == 5 ? ",12FS" : ",1";
    ataque += "\n11-20";
    for (int t = 1; t <= 20; ++t) ataque += t == 1 ? ",0" : ",1";  // fewer hits than below: a warning
    prueba::escribirTexto(c / "ataque-daga.csv", ataque + "\n");
    prueba::escribirTexto(c / "ataque-espada-larga.csv", "no es de ninguna tabla\n");
    // A folder that bears a table's name. It has no line to point at, so its error is given at
    // 0:0.
    std::filesystem::create_directory(c / "criticos-corte.csv");

    const Salida r = ejecutar({"comprobar", carpeta});
    EXPECT_EQ(r.codigo, h::conErrores);
    const std::string base = carpeta + "/";
    EXPECT_NE(r.salida.find(base + "ataque-daga.csv:2:6: la gravedad de «12FS» debe ser una letra de A a E\n"),
              std::string::npos)
        << r.salida;
    EXPECT_NE(r.salida.find(base + "criticos-corte.csv:0:0: es una carpeta, no un archivo\n"), std::string::npos)
        << r.salida;
    EXPECT_NE(r.salida.find(base + "ataque-espada-larga.csv:0:0: aviso: no es el nombre de ninguna tabla"),
              std::string::npos)
        << r.salida;
    // The dagger and the folder are the 2 with errors, and 0 + 2 + 21 makes the 23 tables. The one
    // warning is the unknown file name: the falling hits of the dagger are not reported while that
    // file has an error.
    EXPECT_NE(r.salida.find("0 tablas de archivo, 2 con errores (en su lugar, la integrada) y 21 integradas sin "
                            "archivo; 1 aviso"),
              std::string::npos)
        << r.salida;

    // The same file without its error: only the warning, and success.
    std::string arreglado = ataque;
    // Swaps four characters for four, so the rest of the line keeps its place. E is the last
    // gravity letter allowed.
    arreglado.replace(arreglado.find("12FS"), 4, "12ES");
    prueba::escribirTexto(c / "ataque-daga.csv", arreglado + "\n");
    std::filesystem::remove(c / "criticos-corte.csv");
    const Salida bien = ejecutar({"comprobar", carpeta});
    // Warnings alone do not change the result code. The falling hits are now reported at 3:2: the
    // row for 11-20, armour type 1, where 0 follows the 1 of the row above.
    EXPECT_EQ(bien.codigo, h::bien) << bien.salida;
    EXPECT_NE(bien.salida.find(base + "ataque-daga.csv:3:2: aviso: los golpes bajan al subir el total"),
              std::string::npos)
        << bien.salida;
    // Again the sum is 23: 1 from a file, 0 with errors and 22 built in.
    EXPECT_NE(bien.salida.find("1 tabla de archivo, 0 con errores (en su lugar, la integrada) y 22 integradas sin "
                               "archivo"),
              std::string::npos)
        << bien.salida;
}

// A table file may hold any byte: comprobar's lines show its control
// characters written out, never raw (an escape sequence would retitle, clear
// or colour the terminal), and so do the names in the folder.
TEST(Comprobar, LosCaracteresDeControlSeVenEscritos) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    std::string ataque = prueba::cabeceraAtaque();
    // Terminal sequences alone, one after a valid number, a null byte and a quoted line break. The
    // null cell is built with its length, since a plain literal would end at the null.
    const std::string celdas[] = {"\x1b]0;hola\x07", "\x1b[2J\x1b[H", "1\x1b[31m", std::string("2\0", 2), "\"3\n4\""};
    ataque += "1-10";
    for (int t = 1; t <= 20; ++t) ataque += "," + (t <= 5 ? celdas[t - 1] : std::string("1"));
    prueba::escribirTexto(c / "ataque-daga.csv", ataque + "\n");
    prueba::escribirTexto(c / "ataque\x1b[2J.csv", "x\n");
    const Salida r = ejecutar({"comprobar", carpeta});
    EXPECT_EQ(r.codigo, h::conErrores);
    std::istringstream lineas(r.salida);
    // getline takes away the line ends, the only control characters the output may hold, so what
    // remains of each line must have none.
    for (std::string linea; std::getline(lineas, linea);) EXPECT_TRUE(sinControles(linea)) << linea;
    const std::string base = carpeta + "/ataque-daga.csv:2:";
    for (const char* esperado : {"2: «\\x1b]0;hola\\x07» no es un resultado", "3: «\\x1b[2J\\x1b[H» no es un resultado",
                                 "4: «1\\x1b[31m» no es un resultado", "5: «2\\0» no es un resultado",
                                 "6: la gravedad de «3\\n4» debe ser"})
        EXPECT_NE(r.salida.find(base + esperado), std::string::npos) << esperado << "\n" << r.salida;
    EXPECT_NE(r.salida.find(carpeta + "/ataque\\x1b[2J.csv:0:0: aviso: no es el nombre de ninguna tabla"),
              std::string::npos)
        << r.salida;
    // A folder typed with control characters is shown the same way.
    const Salida falta = ejecutar({"comprobar", carpeta + "/no\x1b[2J"});
    EXPECT_EQ(falta.codigo, h::malUso);
    EXPECT_EQ(falta.errores, carpeta + "/no\\x1b[2J: no existe esa carpeta\n");
}

// simular plays the folder's tables where they read and the built-in ones
// elsewhere: a dagger table whose every cell misses never hits, while the
// built-in dagger does.
TEST(Simular, JuegaLasTablasDeLaCarpeta) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    dagaQueNoAcierta(c);

    const std::vector<std::string> opciones = {"--arma", "Daga", "--ataques", "500", "--combates", "0", "--csv"};
    // Puts the command and its folder in front of the shared options, so the two runs differ only
    // in the folder. The list is taken by value because it is extended here.
    auto con = [&](std::vector<std::string> delante) {
        delante.insert(delante.end(), opciones.begin(), opciones.end());
        return ejecutar(delante);
    };
    const Salida propia = con({"simular", "--carpeta", carpeta});
    const Salida integrada = con({"simular"});
    ASSERT_EQ(propia.codigo, h::bien) << propia.errores;
    ASSERT_EQ(integrada.codigo, h::bien) << integrada.errores;
    // A table that does not read is no reason to stop: the run succeeds, warns on the error stream
    // and plays the built-in table.
    EXPECT_NE(propia.errores.find("criticos-corte.csv: tiene errores; se juega con la tabla integrada"),
              std::string::npos)
        << propia.errores;
    // impacta_pct, the fourth field of every row after the header.
    auto aciertos = [](const std::string& csv) {
        std::vector<std::string> cuotas;
        std::istringstream filas(csv);
        std::string fila;
        // Drops the header row before collecting.
        std::getline(filas, fila);
        while (std::getline(filas, fila)) {
            std::istringstream campos(fila);
            std::string campo;
            // Each getline overwrites campo, so after four calls it holds the fourth field.
            for (int i = 0; i < 4; ++i) std::getline(campos, campo, ',');
            cuotas.push_back(campo);
        }
        return cuotas;
    };
    const std::vector<std::string> cuotasPropias = aciertos(propia.salida), cuotasIntegradas = aciertos(integrada.salida);
    // Checking the sizes first keeps the loop below from indexing past the end if the output had
    // fewer rows.
    ASSERT_EQ(cuotasPropias.size(), 5u) << propia.salida;
    ASSERT_EQ(cuotasIntegradas.size(), 5u) << integrada.salida;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cuotasPropias[i], "0.0") << propia.salida;
        EXPECT_NE(cuotasIntegradas[i], "0.0") << integrada.salida;
    }
    // --carpeta without a value and --carpeta with a file are both misuse, not a silent return to
    // the built-in tables.
    const Salida mal = ejecutar({"simular", "--carpeta"});
    EXPECT_EQ(mal.codigo, h::malUso);
    const Salida noCarpeta = ejecutar({"simular", "--carpeta", carpeta + "/ataque-daga.csv"});
    EXPECT_EQ(noCarpeta.codigo, h::malUso);
    EXPECT_NE(noCarpeta.errores.find("no es una carpeta"), std::string::npos);
}

// probabilidades reads the same folder the same way: the dagger of the
// folder never hits, the built-in one does.
TEST(Probabilidades, CalculaConLasTablasDeLaCarpeta) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    dagaQueNoAcierta(c);
    // A single armour type is enough, since sinEfecto looks only at the first data row.
    const std::vector<std::string> opciones = {"--arma", "Daga", "--ta", "1", "--csv"};
    auto con = [&](std::vector<std::string> delante) {
        delante.insert(delante.end(), opciones.begin(), opciones.end());
        return ejecutar(delante);
    };
    const Salida propia = con({"probabilidades", "--carpeta", carpeta});
    const Salida integrada = con({"probabilidades"});
    ASSERT_EQ(propia.codigo, h::bien) << propia.errores;
    ASSERT_EQ(integrada.codigo, h::bien) << integrada.errores;
    EXPECT_NE(propia.errores.find("criticos-corte.csv: tiene errores; se usa la tabla integrada"), std::string::npos)
        << propia.errores;
    // sin_efecto_pct, the seventh field of the first row after the header.
    auto sinEfecto = [](const std::string& csv) {
        std::istringstream filas(csv);
        std::string fila, campo;
        std::getline(filas, fila);
        // The second read replaces the header in fila with the first data row.
        std::getline(filas, fila);
        std::istringstream campos(fila);
        for (int i = 0; i < 7; ++i) std::getline(campos, campo, ',');
        return campo;
    };
    // The percentages here have four decimals, so a table that only misses gives exactly this
    // text.
    EXPECT_EQ(sinEfecto(propia.salida), "100.0000") << propia.salida;
    EXPECT_NE(sinEfecto(integrada.salida), "100.0000") << integrada.salida;
    EXPECT_EQ(ejecutar({"probabilidades", "--carpeta"}).codigo, h::malUso);
    const Salida noCarpeta = ejecutar({"probabilidades", "--carpeta", carpeta + "/ataque-daga.csv"});
    EXPECT_EQ(noCarpeta.codigo, h::malUso);
    EXPECT_NE(noCarpeta.errores.find("no es una carpeta"), std::string::npos);
}

TEST(Ordenes, UsoYErroresDeUso) {
    // dice is a piece of the expected message and enSalida says where to look for it: the help
    // asked for goes to the normal output, the complaints to the error stream. The row with only
    // --sobrescribir shows that the option is not taken for the folder name. A folder that cannot
    // be created, as under /proc on Linux, is a failure of the work and not misuse, so it has the
    // other code.
    const struct {
        std::vector<std::string> argumentos;
        int codigo;
        const char* dice;
        bool enSalida;
    } casos[] = {
        {{}, h::malUso, "uso: quelvard-tablas", false},
        {{"ayuda"}, h::bien, "exportar [--sobrescribir] CARPETA", true},
        {{"borrar", "x"}, h::malUso, "orden desconocida «borrar»", false},
        {{"exportar"}, h::malUso, "uso: quelvard-tablas exportar [--sobrescribir] CARPETA", false},
        {{"comprobar", "a", "b"}, h::malUso, "uso: quelvard-tablas comprobar CARPETA", false},
        {{"comprobar", "/no/existe/ninguna"}, h::malUso, "no existe esa carpeta", false},
        {{"comprobar", "/etc/hostname"}, h::malUso, "no es una carpeta", false},
        {{"exportar", "/proc/no-se-puede"}, h::conErrores, "no se puede crear la carpeta", false},
        {{"exportar", "--sobrescribir"}, h::malUso, "uso: quelvard-tablas exportar [--sobrescribir] CARPETA", false},
        {{"exportar", "a", "b"}, h::malUso, "uso: quelvard-tablas exportar", false},
    };
    for (const auto& caso : casos) {
        const Salida s = ejecutar(caso.argumentos);
        EXPECT_EQ(s.codigo, caso.codigo) << caso.dice;
        EXPECT_NE((caso.enSalida ? s.salida : s.errores).find(caso.dice), std::string::npos)
            << caso.dice << "\n" << s.salida << s.errores;
    }
    EXPECT_EQ(h::ordenes().front().nombre, "exportar");
}

}  // namespace
}  // namespace quelvard
