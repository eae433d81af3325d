// Table files as spreadsheets write them: the fixtures of hoja_calculo/, made
// by LibreOffice Calc from the exported tables (generar.sh), read to the very
// tables that were exported; separators, encodings, double conversions and
// the rows of a spreadsheet in hand-made files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/csv.h"
#include "model/win1252.h"
#include "tablas/escritura.h"
#include "tablas/lectura.h"
#include "archivos_comun.h"

namespace quelvard {
namespace {

using namespace prueba_archivos;

// The entries of a built-in critical table as the reader gives them.
std::vector<tablas::EntradaLeida> criticosIntegrados(int indice) {
    std::vector<tablas::EntradaLeida> salida;
    const auto copiar = [&](const auto& tabla) {
        for (const TipoContenidoCritico& e : tabla.entradas)
            salida.push_back({e.texto, e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                              e.hemorragia, e.modificador, e.muereEn, e.efectoAdicional});
    };
    if (indice == tablas::tablaGC) {
        Integrados<TipoTablaCriticoGC> gc;
        tablas::generarCriticosGC(*gc.tabla);
        copiar(*gc.tabla);
    } else {
        Integrados<TipoTablaCritico> c;
        generar(indice, c);
        copiar(*c.tabla);
    }
    return salida;
}

const std::string hojas = QUELVARD_HOJAS;

TEST(HojaDeCalculo, CadaArchivoGuardadoPorCalcDaLaTablaExportada) {
    const struct {
        const char* carpeta;
        char separador;
        tablas::Codificacion codificacion;
        std::vector<int> tablas;
    } casos[] = {
        {"castellano", ';', tablas::Codificacion::windows1252, {7, tablas::tablaCorte, tablas::tablaGC}},
        {"utf8_punto_y_coma", ';', tablas::Codificacion::utf8, {7, tablas::tablaCorte}},
        {"tabuladores", '\t', tablas::Codificacion::utf8, {7, tablas::tablaCorte}},
        {"desde_xlsx", ',', tablas::Codificacion::windows1252, {7, tablas::tablaCorte}},
        {"desde_ods", ';', tablas::Codificacion::windows1252, {7, tablas::tablaCorte}},
    };
    for (const auto& caso : casos)
        for (const int indice : caso.tablas) {
            const std::string donde = std::string(caso.carpeta) + "/" + std::string(tablas::listaTablas[indice].archivo);
            const tablas::TablaLeida leida = tablas::leerTabla(hojas + "/" + caso.carpeta, indice);
            ASSERT_FALSE(leida.ausente) << donde;
            ASSERT_TRUE(leida.usable()) << donde << ": " << tablas::textoMensaje(leida.resultado.errores.at(0));
            EXPECT_EQ(leida.resultado.separador, caso.separador) << donde;
            // The table of only ASCII reads the same in either encoding: it is taken for UTF-8.
            const bool soloAscii = indice == 7;
            EXPECT_EQ(leida.resultado.codificacion, soloAscii ? tablas::Codificacion::utf8 : caso.codificacion) << donde;
            const bool aviso1252 = leida.resultado.codificacion == tablas::Codificacion::windows1252;
            ASSERT_EQ(leida.resultado.avisos.size(), aviso1252 ? 1u : 0u) << donde;
            if (aviso1252) {
                EXPECT_NE(leida.resultado.avisos[0].texto.find("Windows-1252"), std::string::npos);
            }
            if (indice < tablas::numTablasAtaque)
                EXPECT_EQ(std::memcmp(leida.ataque.get(), ataqueIntegrado(indice).get(), sizeof(TipoTablaAtaque)), 0)
                    << donde;
            else
                EXPECT_TRUE(leida.criticos == criticosIntegrados(indice)) << donde;
        }
}

// A UTF-8 file opened as Windows-1252 and saved again as UTF-8: refused at
// the first text it spoiled, with the way to save it right; later texts name
// that first line.
TEST(HojaDeCalculo, LaDobleConversionSeRechazaEnSuLinea) {
    const tablas::TablaLeida leida = tablas::leerTabla(hojas + "/doble_conversion", tablas::tablaCorte);
    ASSERT_FALSE(leida.usable());
    const std::vector<tablas::Mensaje>& errores = leida.resultado.errores;
    ASSERT_GT(errores.size(), 100u);
    EXPECT_EQ(errores[0].linea, 2);
    EXPECT_EQ(errores[0].columna, 4);
    EXPECT_TRUE(errores[0].texto.starts_with("aquí hay «Ã³» donde debía decir «ó»:")) << errores[0].texto;
    EXPECT_NE(errores[0].texto.find("se abrió como Windows-1252 y se guardó otra vez"), std::string::npos);
    EXPECT_NE(errores[0].texto.find("«Unicode (UTF-8)»"), std::string::npos);
    EXPECT_NE(errores[1].texto.find("la misma doble conversión que en la línea 2"), std::string::npos) << errores[1].texto;

    // The same slip on a file that begins with the byte order mark shows in its first cell.
    const tablas::TablaLeida marca = tablas::leerTabla(hojas + "/marca_mal_leida", 7);
    ASSERT_FALSE(marca.usable());
    EXPECT_EQ(marca.resultado.errores.at(0).linea, 1);
    EXPECT_EQ(marca.resultado.errores.at(0).columna, 1);
    EXPECT_NE(marca.resultado.errores.at(0).texto.find("«ï»¿» es la marca de UTF-8"), std::string::npos);
}

// The same table with each separator, quoted or not, in each encoding.
TEST(Separadores, LaCabeceraDiceCualEs) {
    const std::string coma = criticosCompletos("A,1,1,\"Tajo, con «comillas» y tilde: refilón\",3,1,0,0,2,-5,4,1\n", 2);
    std::vector<tablas::EntradaLeida> esperadas;
    ASSERT_TRUE(tablas::leerCriticos(coma, tablas::Clase::critico, esperadas).valido());
    for (const char separador : {';', '\t'}) {
        std::string otro;
        bool comillas = false;
        for (const char c : coma) {
            if (c == '"') comillas = !comillas;
            otro.push_back(c == ',' && !comillas ? separador : c);
        }
        // Every cell quoted, as some spreadsheets save the header too.
        std::string entrecomillado = "\"Gravedad\"" + otro.substr(otro.find(separador));
        std::string win1252;
        ASSERT_TRUE(win1252DesdeUtf8(otro, win1252));
        for (const std::string& texto : {otro, entrecomillado, win1252}) {
            std::vector<tablas::EntradaLeida> leidas;
            const tablas::Resultado r = tablas::leerCriticos(texto, tablas::Clase::critico, leidas);
            ASSERT_TRUE(r.valido()) << tablas::textoMensaje(r.errores.at(0));
            EXPECT_EQ(r.separador, separador);
            EXPECT_TRUE(leidas == esperadas);
        }
    }
    EXPECT_EQ(csv::separadorDe(";;;\n\"Total,TA 1\";x\n"), ';');  // empty rows first, commas only in quotes
    EXPECT_EQ(csv::separadorDe("Total\n"), ',');
}

TEST(Separadores, UnaFilaConOtroSeparadorLoDice) {
    std::string punto = cabeceraAtaque() + filaAtaque("1-10", "1");
    for (char& c : punto)
        if (c == ',') c = ';';
    // A row written with commas in a file whose header uses semicolons.
    const auto t = conPatron<TipoTablaAtaque>();
    tablas::Resultado r = tablas::leerAtaque(punto + filaAtaque("11-20", "2"), *t);
    ASSERT_EQ(r.errores.size(), 1u);
    EXPECT_EQ(r.errores[0].texto,
              "la fila tiene 1 celdas separadas por «;» (el separador de la fila de cabecera); deben ser 21");
    // A quoted cell followed by another separator than the header's.
    r = tablas::leerAtaque(punto + "\"11-20\",2\n", *t);
    ASSERT_EQ(r.errores.size(), 1u);
    EXPECT_EQ(r.errores[0].linea, 3);
    EXPECT_NE(r.errores[0].texto.find("tras la comilla que cierra la celda viene «,», pero el separador de este "
                                      "archivo, tomado de la fila de cabecera, es «;»"),
              std::string::npos)
        << r.errores[0].texto;
}

// Not UTF-8: read as Windows-1252 with a warning; a file that says it is
// UTF-8 (its byte order mark) is never read otherwise.
TEST(Codificaciones, Windows1252SoloCuandoNoEsUtf8) {
    const std::string utf8 = criticosCompletos("A,1,1,\"Daño en el «ojo» — ¡ay!\",0,0,0,0,0,0,-1,0\n", 2);
    std::string win1252;
    ASSERT_TRUE(win1252DesdeUtf8(utf8, win1252));
    std::vector<tablas::EntradaLeida> deUtf8, de1252;
    const tablas::Resultado r8 = tablas::leerCriticos(utf8, tablas::Clase::critico, deUtf8);
    const tablas::Resultado r1 = tablas::leerCriticos(win1252, tablas::Clase::critico, de1252);
    ASSERT_TRUE(r8.valido());
    ASSERT_TRUE(r1.valido()) << tablas::textoMensaje(r1.errores.at(0));
    EXPECT_TRUE(deUtf8 == de1252);
    EXPECT_EQ(deUtf8[0].texto, "Da\xF1o en el \xABojo\xBB \x97 \xA1" "ay!");
    EXPECT_TRUE(r8.avisos.empty());
    ASSERT_EQ(r1.avisos.size(), 1u);
    EXPECT_EQ(r1.avisos[0].linea, 0);
    EXPECT_EQ(r1.codificacion, tablas::Codificacion::windows1252);

    std::vector<tablas::EntradaLeida> ninguna;
    const tablas::Resultado conMarca = tablas::leerCriticos(std::string(tablas::marcaUtf8) + win1252, tablas::Clase::critico, ninguna);
    ASSERT_FALSE(conMarca.valido());
    EXPECT_EQ(conMarca.errores[0].linea, 2);
    EXPECT_NE(conMarca.errores[0].texto.find("marca de UTF-8"), std::string::npos);

    // Marks of a double conversion in the names of the large-creature columns too.
    const std::string gc = std::string("Columna") + (cabeceraCriticos + 8) + "MÃ¡gica,1,251,x,0,0,0,0,0,0,-1,0\n";
    const tablas::Resultado rgc = tablas::leerCriticos(gc, tablas::Clase::criticoGC, ninguna);
    ASSERT_FALSE(rgc.valido());
    EXPECT_TRUE(rgc.errores[0].texto.starts_with("aquí hay «Ã¡» donde debía decir «á»:")) << rgc.errores[0].texto;
    // Spanish text that only looks alike is no double conversion.
    const tablas::Resultado limpio = tablas::leerCriticos(
        criticosCompletos("A,1,1,\"«SÍ», dijo Ñúñez: ÁNIMO… ¿ÉL?\",0,0,0,0,0,0,-1,0\n", 2), tablas::Clase::critico, ninguna);
    EXPECT_TRUE(limpio.valido()) << tablas::textoMensaje(limpio.errores.at(0));
}

// A text with line breaks is one row of the spreadsheet and several lines of
// the file: messages after it name both; the rows of each range are kept.
TEST(FilasDeLaHoja, LosMensajesYLosRangosDicenLaFila) {
    const std::string texto = criticosCompletos(
        "A,1,1,\"uno\r\ndos\ntres\",0,0,0,0,0,0,-1,0\nA,2,2,\"x\",0,0,0,0,0,0,-1,z\n,,,\nA,2,2,x,0,0,0,0,0,0,-1,0\n", 3);
    std::vector<tablas::EntradaLeida> entradas;
    const tablas::Resultado r = tablas::leerCriticos(texto, tablas::Clase::critico, entradas);
    ASSERT_EQ(r.errores.size(), 1u);
    EXPECT_EQ(r.errores[0].linea, 5);
    EXPECT_EQ(r.errores[0].fila, 3);
    EXPECT_EQ(tablas::textoMensaje(r.errores[0]),
              "línea 5 (fila 3 de la hoja), celda 12: «Efecto adicional» debe ser un número entero y es «z»");
    // The empty row counts as a row; the repeated roll names the row of the first.
    const std::string repetida = criticosCompletos(
        "A,1,1,\"uno\ndos\",0,0,0,0,0,0,-1,0\n,,,\nA,2,2,x,0,0,0,0,0,0,-1,0\nA,2,2,x,0,0,0,0,0,0,-1,0\n", 3);
    const tablas::Resultado otra = tablas::leerCriticos(repetida, tablas::Clase::critico, entradas);
    ASSERT_EQ(otra.errores.size(), 1u);
    EXPECT_EQ(otra.errores[0].linea, 6);
    EXPECT_EQ(otra.errores[0].fila, 5);
    EXPECT_EQ(otra.errores[0].texto, "la tirada 2 de A ya está en la línea 5 (fila 4 de la hoja)");

    std::vector<tablas::RangoFila> filas;
    const std::string bueno = criticosCompletos("A,1,1,\"uno\ndos\",0,0,0,0,0,0,-1,0\nA,2,2,x,0,0,0,0,0,0,-1,0\n", 3);
    ASSERT_TRUE(tablas::leerCriticos(bueno, tablas::Clase::critico, entradas, &filas).valido());
    ASSERT_EQ(filas.size(), 7u);
    EXPECT_EQ(filas[0], (tablas::RangoFila{1, 1, 1, 2}));
    EXPECT_EQ(filas[1], (tablas::RangoFila{1, 2, 2, 3}));
    EXPECT_EQ(filas[2], (tablas::RangoFila{1, 3, 100, 4}));
    EXPECT_EQ(filas[6], (tablas::RangoFila{5, 1, 100, 8}));

    // Attack rows by their first total, whatever their order in the file.
    const auto t = conPatron<TipoTablaAtaque>();
    ASSERT_TRUE(tablas::leerAtaque(cabeceraAtaque() + filaAtaque("11-300", "2") + "\n" + filaAtaque("-5-10", "1"), *t,
                              &filas)
                    .valido());
    EXPECT_EQ(filas, (std::vector<tablas::RangoFila>{{0, -5, 10, 4}, {0, 11, 300, 2}}));
}

}  // namespace
}  // namespace quelvard
