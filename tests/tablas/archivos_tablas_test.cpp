// The table files: the reader, its messages and where they point, the writer,
// and the provider that reads tablas/ of the working folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/win1252.h"
#include "tablas/carpeta.h"
#include "tablas/escritura.h"
#include "tablas/lectura.h"
#include "tablas/exportacion.h"
#include "tablas/integradas.h"
#include "tablas/uso.h"
#include "tests/comun/carpeta_temporal.h"
#include "archivos_comun.h"
#include "prueba_tablas.h"

namespace quelvard {
namespace {

using namespace prueba_archivos;

// ---- Names ----

TEST(NombresTablas, SiguenElOrdenDeLosProcedimientos) {
    // The macro list gives the attack procedures in their declared order as strings; the four
    // critical procedures are appended by hand. A table's index is its place in this sequence, so
    // inserting or moving a procedure shifts the literal indexes used further down, such as 7 for
    // the dagger and 18 for the mace.
    const std::vector<std::string> nombres = {
#define QUELVARD_NOMBRE(nombre) #nombre,
        QUELVARD_PROCEDIMIENTOS_ATAQUE(QUELVARD_NOMBRE)
#undef QUELVARD_NOMBRE
        "setCriticosCorte", "setCriticosAplastamiento", "setCriticosPerforacion", "setCriticosGCriaturas"};
    // Both lists are indexed together below, so a difference in length has to stop the test before
    // the loop.
    ASSERT_EQ(nombres.size(), tablas::listaTablas.size());
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        EXPECT_EQ(tablas::listaTablas[i].procedimiento, nombres[i]);
        // indiceTabla must undo the lookup by position: two entries sharing a file name could not
        // both get their own index back, so this also catches duplicates.
        EXPECT_EQ(tablas::indiceTabla(tablas::listaTablas[i].archivo), static_cast<int>(i));
        // Indexes 0 to 18 are the attack tables and the rest are critical tables. The comparison
        // is between two booleans, so it fails both for an attack table placed late and for a
        // critical table placed early.
        EXPECT_EQ(tablas::listaTablas[i].clase == tablas::Clase::ataque, i < 19u);
    }
    // A file name outside the list gives -1 instead of a nearby match.
    EXPECT_EQ(tablas::indiceTabla("ataque-espada-larga.csv"), -1);
    // The attack tables are in page order: page 12 "Garrote", page 15 "Lanza" (setTablaLanzaCorta).
    EXPECT_EQ(tablas::listaTablas[12].archivo, "ataque-garrote.csv");
    EXPECT_EQ(tablas::listaTablas[15].procedimiento, "setTablaLanzaCorta");
    EXPECT_EQ(tablas::listaTablas[15].archivo, "ataque-lanza.csv");
}

// ---- Round trip ----

TEST(IdaYVuelta, CadaTablaDeAtaqueIntegradaVuelveByteAByte) {
    for (int i = 0; i < tablas::numTablasAtaque; ++i) {
        const auto integrada = ataqueIntegrado(i);
        const std::string texto = exportarAtaque(*integrada);
        const auto leida = conPatron<TipoTablaAtaque>(0x5A);
        const tablas::Resultado r = tablas::leerAtaque(texto, *leida);
        // The streamed text is evaluated only when the assertion fails, so errores[0] is not
        // touched for a valid result, whose error list may be empty.
        ASSERT_TRUE(r.valido()) << tablas::listaTablas[static_cast<std::size_t>(i)].archivo << ": " << r.errores[0].texto;
        // The comparison covers the whole struct, including the two-element array at the end of
        // each cell. The reader therefore has to write those bytes as well, not just hits,
        // critical type and severity.
        EXPECT_EQ(std::memcmp(leida.get(), integrada.get(), sizeof(TipoTablaAtaque)), 0)
            << tablas::listaTablas[static_cast<std::size_t>(i)].archivo;
    }
}

// Works for both critical table types because the number of entries is taken from the array
// itself: 500 for the ordinary tables, 1255 for the large creatures. The ASSERT macros need a
// function returning void and leave only this helper, so the calling test goes on after a failure
// here.
template <typename Tabla>
void compararCriticos(const std::vector<tablas::EntradaLeida>& leidas, const Tabla& t, const char* nombre) {
    ASSERT_EQ(leidas.size(), std::size(t.entradas)) << nombre;
    for (std::size_t k = 0; k < leidas.size(); ++k) {
        const TipoContenidoCritico& e = t.entradas[k];
        ASSERT_EQ(leidas[k].texto, std::string(e.texto)) << nombre << " entrada " << k;
        // The two arrays list the eight effects in the same order and are then compared as one
        // block. A new effect has to be added to both at the same position, or the comparison
        // mixes up fields or misses the new one.
        const std::int32_t esperados[8] = {e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                                           e.hemorragia, e.modificador,     e.muereEn,         e.efectoAdicional};
        const std::int32_t vistos[8] = {leidas[k].puntosVida,       leidas[k].asaltosAturdido, leidas[k].asaltosSinParar,
                                        leidas[k].asaltosDebeParar, leidas[k].hemorragia,      leidas[k].modificador,
                                        leidas[k].muereEn,          leidas[k].efectoAdicional};
        ASSERT_EQ(std::memcmp(esperados, vistos, sizeof esperados), 0) << nombre << " entrada " << k;
    }
}

TEST(IdaYVuelta, CadaTablaDeCriticosIntegradaVuelveIgual) {
    // Counts on the three critical tables having consecutive indexes, from cutting through
    // crushing to piercing.
    for (int i = tablas::tablaCorte; i <= tablas::tablaPerforacion; ++i) {
        // The destructor of Integrados passes each entry's text to std::free, so the table has to
        // be filled by generar before it goes out of scope. A new one per turn also releases the
        // texts of the previous table.
        Integrados<TipoTablaCritico> c;
        generar(i, c);
        std::string texto;
        tablas::escribirCriticos(c.tabla->entradas, tablas::Clase::critico, texto);
        std::vector<tablas::EntradaLeida> leidas;
        const tablas::Resultado r = tablas::leerCriticos(texto, tablas::Clase::critico, leidas);
        ASSERT_TRUE(r.valido()) << r.errores[0].linea << ": " << r.errores[0].texto;
        compararCriticos(leidas, *c.tabla, tablas::listaTablas[static_cast<std::size_t>(i)].procedimiento.data());
    }
    // The large creature table stands outside the loop because it has its own type, its own
    // generator and its own class, which tells the writer and reader to use the other header and
    // roll range.
    Integrados<TipoTablaCriticoGC> gc;
    tablas::generarCriticosGC(*gc.tabla);
    std::string texto;
    tablas::escribirCriticos(gc.tabla->entradas, tablas::Clase::criticoGC, texto);
    std::vector<tablas::EntradaLeida> leidas;
    const tablas::Resultado r = tablas::leerCriticos(texto, tablas::Clase::criticoGC, leidas);
    ASSERT_TRUE(r.valido()) << r.errores[0].linea << ": " << r.errores[0].texto;
    compararCriticos(leidas, *gc.tabla, "GC");
}

// What quelvard-tablas exportar writes, the provider reads back into the very
// buffers of the built-in tables.
TEST(IdaYVuelta, ExportarYLeerConElProveedorDaLosBuffersIntegrados) {
    CarpetaTemporal c;
    ASSERT_TRUE(tablas::exportarTablas((c / "tablas").string(), false).completa());
    // Declared after the temporary folder and therefore destroyed before it: the working folder is
    // put back while c still exists. From here on the relative path tablas/ means the exported
    // files.
    EnCarpeta en(c.ruta());
    for (int i = 0; i < tablas::numTablasAtaque; ++i) {
        const auto leida = conPatron<TipoTablaAtaque>();
        // The same index picks the procedure and the built-in table it is compared with, which
        // holds because both follow the order of the macro list.
        procedimientosAtaque[i](leida.get());
        EXPECT_EQ(std::memcmp(leida.get(), ataqueIntegrado(i).get(), sizeof(TipoTablaAtaque)), 0) << i;
    }
    // Subscripted with i - tablaCorte, so the order here has to match the order of the table
    // indexes.
    const ProcTablaCritico procedimientos[] = {&setCriticosCorte, &setCriticosAplastamiento, &setCriticosPerforacion};
    for (int i = tablas::tablaCorte; i <= tablas::tablaPerforacion; ++i) {
        const prueba::Criticos<TipoTablaCritico> leida(procedimientos[i - tablas::tablaCorte]);
        Integrados<TipoTablaCritico> integrada;
        generar(i, integrada);
        for (int k = 0; k < 500; ++k) {
            const TipoContenidoCritico& x = leida->entradas[k];
            const TipoContenidoCritico& y = integrada.tabla->entradas[k];
            ASSERT_STREQ(x.texto, y.texto) << i << " " << k;
            // Compares the eight 32-bit effects, 8 x 4 = 32 bytes, starting at puntosVida. The
            // text pointer is left out because the two tables hold separate strings at different
            // addresses; the line above compares their contents instead. This depends on the eight
            // fields lying next to each other in the struct.
            ASSERT_EQ(std::memcmp(&x.puntosVida, &y.puntosVida, 32), 0) << i << " " << k;
        }
    }
    const prueba::Criticos<TipoTablaCriticoGC> gc(&setCriticosGCriaturas);
    Integrados<TipoTablaCriticoGC> integrada;
    tablas::generarCriticosGC(*integrada.tabla);
    // 1255 is 5 x 251, where 251 is the highest roll the reader accepts for this class.
    for (int k = 0; k < 1255; ++k) {
        ASSERT_STREQ(gc->entradas[k].texto, integrada.tabla->entradas[k].texto) << k;
        ASSERT_EQ(std::memcmp(&gc->entradas[k].puntosVida, &integrada.tabla->entradas[k].puntosVida, 32), 0) << k;
    }
    // And those buffers came from the files: each one read without an error and equal to what was loaded.
    const auto cargadas = cargarTablas(proveedorReal());
    // The relative folder name is resolved against the working folder, so this check has to run
    // while the EnCarpeta object is alive.
    const tablas::InformeTablas informe = tablas::revisarTablas("tablas", *cargadas);
    for (std::size_t i = 0; i < informe.usos.size(); ++i) EXPECT_EQ(informe.usos[i].origen, tablas::Origen::archivo) << i;
}

// Every character of Windows-1252 but NUL survives the trip through UTF-8.
TEST(IdaYVuelta, TodosLosCaracteresDeWindows1252) {
    std::string todos;
    // Starts at 1 because the entries hold C strings, where a NUL would end the text.
    for (int b = 1; b < 256; ++b) todos.push_back(static_cast<char>(b));
    std::vector<TipoContenidoCritico> entradas(500);
    std::vector<std::string> textos(500);
    for (std::size_t k = 0; k < entradas.size(); ++k) {
        textos[k] = todos.substr(k % 2 == 0 ? 0 : 125, 125) + std::to_string(k);
        // The entry keeps only a pointer into textos[k]. That vector got its full size beforehand
        // and is not resized, so the pointers stay valid until the writer has run. The effects are
        // distinct numbers where possible, so swapped columns show up, and the seventh one cycles
        // from -1 to 5, -1 being the lowest value the reader takes there.
        entradas[k] = {textos[k].data(), 1, 2, 3, 4, 5, -6, static_cast<std::int32_t>(k % 7) - 1, 8};
    }
    std::string texto;
    tablas::escribirCriticos(entradas.data(), tablas::Clase::critico, texto);
    std::vector<tablas::EntradaLeida> leidas;
    const tablas::Resultado r = tablas::leerCriticos(texto, tablas::Clase::critico, leidas);
    ASSERT_TRUE(r.valido()) << r.errores[0].linea << ": " << r.errores[0].texto;
    // The even entries hold bytes 1 to 125, which include comma, double quote, CR and LF. Equality
    // here therefore also proves that the writer's quoting and the reader's handling of line
    // breaks inside a cell agree.
    for (std::size_t k = 0; k < entradas.size(); ++k) ASSERT_EQ(leidas[k].texto, textos[k]) << k;
    // Byte 0x81 has no character assigned in Windows-1252. Mapping it to the control code U+0081,
    // instead of rejecting it, is what lets it make the trip back.
    EXPECT_EQ(utf8DesdeWin1252("\x80\x81\xE1"), "\u20AC\u0081\u00E1");
}

// Rows of equal cells become one range; misses below the first row take none.
TEST(IdaYVuelta, LasFilasIgualesSeUnenEnRangos) {
    auto t = conPatron<TipoTablaAtaque>(0);
    for (int total = 96; total <= 300; ++total)
        for (int ta = 1; ta <= 20; ++ta) t->celdas[indiceAtaque(total, ta)].puntosVida = total <= 100 ? 3 : 7;
    // One differing cell splits the run of equal rows 101-300 into three: 101-150, 151 and
    // 152-300. Severity 3 with a cutting critical is written as the letters CS after the 12 hits.
    t->celdas[indiceAtaque(151, 4)] = {12, corte, 3, {0, 0}};
    const std::string texto = exportarAtaque(*t);
    // The header helper ends in a bare newline, which is cut off and replaced, since the writer
    // ends its lines with CR LF.
    EXPECT_EQ(texto, cabeceraAtaque().substr(0, cabeceraAtaque().size() - 1) + "\r\n" +
                         "96-100,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3\r\n"
                         "101-150,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7\r\n"
                         "151,7,7,7,12CS,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7\r\n"
                         "152-300,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7\r\n");
    // A cell the format cannot hold is refused, not guessed.
    t->celdas[indiceAtaque(200, 1)] = {5, corte, 0, {0, 0}};
    // The cell set above has a critical type but severity 0, and the notation has only the letters
    // A to E for severities.
    std::string malo;
    EXPECT_FALSE(tablas::escribirAtaque(*t, malo));
}

// ---- Reading attack tables ----

TEST(LeerAtaque, RangosEnCualquierOrdenConFallosDebajoYLaUltimaFilaArriba) {
    // The highest range comes first, so the reader cannot rely on file order. "-5--1" runs from -5
    // to -1, where the first and last minus are signs and the middle one is the separator. Spaces
    // around a range and lowercase letters are accepted, and an empty cell means the same as 0.
    const std::string texto = cabeceraAtaque() + filaAtaque("101-300", "20EK") + filaAtaque("-5--1", "") +
                              filaAtaque("0", "0") + filaAtaque(" 1 - 100 ", "12cs");
    const auto t = conPatron<TipoTablaAtaque>();
    const tablas::Resultado r = tablas::leerAtaque(texto, *t);
    ASSERT_TRUE(r.valido()) << r.errores[0].texto;
    for (int total = totalMinimo; total <= totalMaximo; ++total)
        for (int ta = 1; ta <= 20; ++ta) {
            const TipoResultadoAtaque& c = t->celdas[indiceAtaque(total, ta)];
            // The zero branch covers three sources at once: totals below -5, which no row
            // mentions, the row of empty cells from -5 to -1, and the row of zeros at 0.
            const TipoResultadoAtaque esperado = total <= 0     ? TipoResultadoAtaque{0, 0, 0, {0, 0}}
                                                 : total <= 100 ? TipoResultadoAtaque{12, corte, 3, {0, 0}}
                                                                : TipoResultadoAtaque{20, aplastamiento, 5, {0, 0}};
            ASSERT_EQ(std::memcmp(&c, &esperado, sizeof c), 0) << total << " " << ta;
        }
    // The top row ending below 300 still serves every total above it.
    const auto u = conPatron<TipoTablaAtaque>();
    ASSERT_TRUE(tablas::leerAtaque(cabeceraAtaque() + filaAtaque("50-60", "4AP"), *u).valido());
    EXPECT_EQ(u->celdas[indiceAtaque(300, 20)].puntosVida, 4);
    EXPECT_EQ(u->celdas[indiceAtaque(300, 20)].tipoCritico, perforacion);
    // Total 49 lies just under the first row, so it is a miss and does not take over the 50-60
    // cells.
    EXPECT_EQ(u->celdas[indiceAtaque(49, 1)].puntosVida, 0);
}

// One malformed input per case, with the first message's line, cell and words.
struct Malformado {
    const char* caso;
    std::string contenido;
    tablas::Clase clase;
    // Both count from 1. Column 0 marks a message about the file or a whole set of rows instead of
    // one cell; the line may then be the one after the last, as when rolls are missing.
    int linea, columna;
    // A fragment that the message has to contain, so the rest of its wording can change freely.
    const char* dice;
};

std::vector<Malformado> malformados() {
    const std::string h = cabeceraAtaque();
    // The total plus 19 results makes 20 cells, one short of the 21 needed; the message is
    // expected at column 21, the first cell that is missing.
    std::string celdas19 = "100";
    for (int t = 1; t <= 19; ++t) celdas19 += ",1";
    // 250 characters is the longest text accepted, so this pair tests both sides of the limit.
    std::string texto251(251, 'x');
    std::string texto250(250, 'x');
    // With the header this makes 4097 rows, one past the limit. The rows all repeat total 1, which
    // would also be an overlap, but the expected first message is the one about the number of
    // rows.
    std::string largas = h;
    for (int i = 0; i < 4096; ++i) largas += filaAtaque("1", "1");
    return {
        {"vacío", "", tablas::Clase::ataque, 1, 0, "vacío"},
        {"demasiadas celdas", h + "1" + std::string(140, ',') + "1\n", tablas::Clase::ataque, 2, 65, "más de 64 celdas"},
        {"demasiadas filas", largas, tablas::Clase::ataque, 4097, 0, "más de 4096 filas"},
        {"solo blancos", "\n\n", tablas::Clase::critico, 1, 0, "vacío"},
        {"solo cabecera", h, tablas::Clase::ataque, 2, 0, "solo hay cabecera"},
        {"una fila de una celda", cabeceraCriticos + std::string("A"), tablas::Clase::critico, 2, 2, "1 celdas"},
        {"cabecera equivocada", "Total,TA 1,TA 2,TA 3,TA 4,TA 5,TA 6,TA 7,TA 8,TA 9,TA 10,TA 11,TA 12,TA 13,TA 14,"
                                "TA 15,TA 16,TA 17,TA 18,TA 19,TA 21\n" + filaAtaque("1", "1"),
         tablas::Clase::ataque, 1, 21, "TA 20"},
        {"faltan celdas", h + celdas19 + "\n", tablas::Clase::ataque, 2, 21, "20 celdas"},
        {"sobran celdas", h + filaAtaque("1", "1").substr(0, filaAtaque("1", "1").size() - 1) + ",9\n",
         tablas::Clase::ataque, 2, 22, "22 celdas"},
        {"no es un número", h + filaAtaque("1", "1") + filaAtaque("2", "doce"), tablas::Clase::ataque, 3, 2,
         "no es un resultado"},
        {"más de 32 bits", h + filaAtaque("1", "4294967296"), tablas::Clase::ataque, 2, 2, "32 bits"},
        {"muchas cifras", h + filaAtaque("1", "99999999999999999999999999"), tablas::Clase::ataque, 2, 2, "32 bits"},
        {"gravedad F", h + filaAtaque("1", "12FS"), tablas::Clase::ataque, 2, 2, "A a E"},
        {"tipo X", h + filaAtaque("1", "12CX"), tablas::Clase::ataque, 2, 2, "S (corte)"},
        {"sin tipo", h + filaAtaque("1", "12C"), tablas::Clase::ataque, 2, 2, "falta el tipo"},
        {"rango raro", h + filaAtaque("uno", "1"), tablas::Clase::ataque, 2, 1, "no es un rango"},
        {"rango fuera", h + filaAtaque("290-310", "1"), tablas::Clase::ataque, 2, 1, "-150 a 300"},
        {"rango al revés", h + filaAtaque("10-5", "1"), tablas::Clase::ataque, 2, 1, "5-10"},
        {"solape", h + filaAtaque("1-10", "1") + filaAtaque("10-20", "2"), tablas::Clase::ataque, 3, 1,
         "se solapa con el 1-10 de la línea 2"},
        {"hueco", h + filaAtaque("11-20", "2") + filaAtaque("1-8", "1"), tablas::Clase::ataque, 2, 1,
         "faltan los totales 9-10"},
        {"comilla sin cerrar", h + "1,\"2\n", tablas::Clase::ataque, 2, 2, "comilla"},
        {"texto tras la comilla", h + "1,\"2\"x,3\n", tablas::Clase::ataque, 2, 2, "tras la comilla"},
        {"marca de UTF-8 y bytes que no lo son", "\xEF\xBB\xBF" + h + filaAtaque("1", "1") + "2,1,1,\xE1,1\n",
         tablas::Clase::ataque, 3, 4, "marca de UTF-8"},
        {"UTF-16", "\xFF\xFEG\0", tablas::Clase::critico, 1, 1, "UTF-16"},
        {"gravedad de crítico", criticosCompletos("F,1,1,\"x\",0,0,0,0,0,0,-1,0\n"), tablas::Clase::critico, 2, 1,
         "A a E"},
        {"tirada fuera", criticosCompletos("A,0,1,\"x\",0,0,0,0,0,0,-1,0\n"), tablas::Clase::critico, 2, 2, "1 a 100"},
        {"hasta menor", criticosCompletos("A,9,1,\"x\",0,0,0,0,0,0,-1,0\n"), tablas::Clase::critico, 2, 3, "menor"},
        {"texto de 251", criticosCompletos("A,1,1,\"" + texto251 + "\",0,0,0,0,0,0,-1,0\n", 2), tablas::Clase::critico, 2, 4,
         "251 caracteres"},
        {"fuera de Windows-1252", criticosCompletos("A,1,1,\"ok \xF0\x9F\x98\x80\",0,0,0,0,0,0,-1,0\n", 2),
         tablas::Clase::critico, 2, 4, "U+1F600"},
        {"efecto no numérico", criticosCompletos("A,1,1,\"x\",0,0,0,0,mucha,0,-1,0\n", 2), tablas::Clase::critico, 2, 9,
         "Hemorragia"},
        {"efecto de 33 bits", criticosCompletos("A,1,1,\"x\",0,0,0,0,0,-2147483649,-1,0\n", 2), tablas::Clase::critico,
         2, 10, "32 bits"},
        {"muere en -2", criticosCompletos("A,1,1,\"x\",0,0,0,0,0,0,-2,0\n", 2), tablas::Clase::critico, 2, 11,
         "Muere en"},
        {"tirada repetida", criticosCompletos("B,50,50,\"x\",0,0,0,0,0,0,-1,0\n"), tablas::Clase::critico, 4, 2,
         "la tirada 50 de B ya está en la línea 2"},
        {"tiradas que faltan", criticosCompletos("", 3), tablas::Clase::critico, 7, 0, "faltan las tiradas 1-2 de A"},
        // The line of a cell after a text with line breaks is counted from the file.
        {"línea tras un texto de varias líneas",
         criticosCompletos("A,1,1,\"uno\r\ndos\ntres\",0,0,0,0,0,0,-1,0\nA,2,2,\"x\",0,0,0,0,0,0,-1,z\n", 3),
         tablas::Clase::critico, 5, 12, "Efecto adicional"},
        {"columna de grandes criaturas", std::string("Columna") + (cabeceraCriticos + 8) + "Azul,1,251,x,0,0,0,0,0,0,-1,0\n",
         tablas::Clase::criticoGC, 2, 1, "Normal, Mágica"},
        {"tirada 252", std::string("Columna") + (cabeceraCriticos + 8) + "Normal,1,252,x,0,0,0,0,0,0,-1,0\n",
         tablas::Clase::criticoGC, 2, 3, "1 a 251"},
        {"un texto de 250 vale; falta la tirada 2", criticosCompletos("A,1,1,\"" + texto250 + "\",0,0,0,0,0,0,-1,0\n", 3),
         tablas::Clase::critico, 8, 0, "faltan las tiradas 2 de A"},
    };
}

TEST(LeerTablas, CadaEntradaMalformadaDiceDondeYPorQue) {
    for (const Malformado& m : malformados()) {
        tablas::Resultado r;
        if (m.clase == tablas::Clase::ataque) {
            const auto t = conPatron<TipoTablaAtaque>();
            r = tablas::leerAtaque(m.contenido, *t);
        } else {
            std::vector<tablas::EntradaLeida> entradas;
            r = tablas::leerCriticos(m.contenido, m.clase, entradas);
            // A failed read must hand over no entries at all, so a caller cannot pick up part of a
            // bad file.
            EXPECT_TRUE(entradas.empty()) << m.caso;
        }
        // Has to come before front(), which is undefined on an empty list.
        ASSERT_FALSE(r.valido()) << m.caso;
        const tablas::Mensaje& primero = r.errores.front();
        EXPECT_EQ(primero.linea, m.linea) << m.caso << ": " << primero.texto;
        EXPECT_EQ(primero.columna, m.columna) << m.caso << ": " << primero.texto;
        EXPECT_NE(primero.texto.find(m.dice), std::string::npos) << m.caso << ": " << primero.texto;
    }
}

// A row left out for a bad cell does not also show as a gap between its neighbours.
TEST(LeerTablas, UnaFilaMalaNoDejaUnHuecoFalso) {
    const auto t = conPatron<TipoTablaAtaque>();
    const tablas::Resultado r =
        tablas::leerAtaque(cabeceraAtaque() + filaAtaque("1-10", "1") + filaAtaque("11-20", "x") + filaAtaque("21-30", "2") +
                          filaAtaque("25", "3"),
                      *t);
    ASSERT_EQ(r.errores.size(), 21u);  // 20 bad cells, and the overlap of 25 with 21-30, which is real
    EXPECT_EQ(r.errores.back().texto, "el rango 25 se solapa con el 21-30 de la línea 4");
}

TEST(LeerTablas, GuardaCadaError) {
    std::string texto = cabeceraAtaque();
    for (int t = 1; t <= 10; ++t) texto += filaAtaque(std::to_string(t), "x");
    const auto tabla = conPatron<TipoTablaAtaque>();
    const tablas::Resultado r = tablas::leerAtaque(texto, *tabla);
    ASSERT_EQ(r.errores.size(), 200u);
    EXPECT_EQ(r.errores.back().linea, 11);
    EXPECT_EQ(r.errores.back().columna, 21);
}

TEST(LeerTablas, AvisaDeLoLegalPeroSospechoso) {
    // TA 2 takes more than TA 1; column 3 falls from 10 to 9 and from severity B to A.
    std::string fila1 = "1-10,5,6,10BS";
    std::string fila2 = "11-20,5,5,9AS";
    // The remaining armour types get the same low value in both rows, so they add no warnings of
    // their own.
    for (int t = 4; t <= 20; ++t) {
        fila1 += ",1";
        fila2 += ",1";
    }
    const auto t = conPatron<TipoTablaAtaque>();
    const tablas::Resultado r = tablas::leerAtaque(cabeceraAtaque() + fila1 + "\n" + fila2 + "\n", *t);
    // Warnings leave the result valid; only errors make a table unusable.
    ASSERT_TRUE(r.valido());
    std::vector<std::string> vistos;
    for (const tablas::Mensaje& m : r.avisos) vistos.push_back(std::to_string(m.linea) + ":" + std::to_string(m.columna));
    // Column 1 is the range, so TA 2 is column 3 and TA 3 column 4. Comparisons along a row come
    // first: 6 over 5, 10 over 6, then 9 over 5 in the second row. Comparisons with the row above
    // follow: 5 under 6, 9 under 10, and severity A under B. The last two share cell 3:4 but are
    // separate warnings.
    ASSERT_EQ(vistos, (std::vector<std::string>{"2:3", "2:4", "3:4", "3:3", "3:4", "3:4"}));
    EXPECT_NE(r.avisos[0].texto.find("la TA 2 recibe más golpes (6) que la TA 1 (5)"), std::string::npos)
        << r.avisos[0].texto;
    EXPECT_NE(r.avisos[3].texto.find("los golpes bajan al subir el total: 5 aquí y 6 en 1-10 (línea 2)"),
              std::string::npos)
        << r.avisos[3].texto;
    EXPECT_NE(r.avisos[5].texto.find("gravedad del crítico baja al subir el total: A aquí y B"), std::string::npos)
        << r.avisos[5].texto;
}

// ---- Files and folders ----

TEST(LeerTabla, ArchivosQueNoSonTablas) {
    CarpetaTemporal c;
    const std::string carpeta = c.ruta().string();
    // Missing folder or file: silent.
    EXPECT_TRUE(tablas::leerTabla((c / "no-existe").string(), 0).ausente);
    EXPECT_TRUE(tablas::leerTabla(carpeta, 0).ausente);
    // An index outside the list is answered like a missing file, without an error.
    EXPECT_TRUE(tablas::leerTabla(carpeta, 99).ausente);

    std::filesystem::create_directory(c / "ataque-arco-compuesto.csv");
    // Opening a FIFO for reading normally blocks until someone writes to it, so a reader that did
    // not look at the file type first would hang here.
    ASSERT_EQ(::mkfifo((c / "ataque-arco-corto.csv").c_str(), 0600), 0);
    {
        // 100 MB, sparse: refused by its size before a byte is read.
        const int fd = ::open((c / "ataque-arco-largo.csv").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 100 * 1000 * 1000), 0);
        ::close(fd);
    }
    escribirTexto(c / "ataque-ballesta-ligera.csv", "");
    // The table numbers are the list positions of the four file names created above, and dice is
    // the expected part of the message.
    const struct {
        int tabla;
        const char* dice;
    } casos[] = {{0, "es una carpeta"}, {1, "no es un archivo normal"}, {2, "100000000 bytes"}, {3, "vacío"}};
    for (const auto& caso : casos) {
        const tablas::TablaLeida leida = tablas::leerTabla(carpeta, caso.tabla);
        // Present but unusable is a state of its own: an absent file is silent, while these must
        // carry an error that explains the refusal.
        EXPECT_FALSE(leida.ausente) << caso.dice;
        EXPECT_FALSE(leida.usable()) << caso.dice;
        ASSERT_FALSE(leida.resultado.errores.empty()) << caso.dice;
        EXPECT_NE(leida.resultado.errores[0].texto.find(caso.dice), std::string::npos)
            << leida.resultado.errores[0].texto;
    }
}

// ---- The provider ----

// The provider reads tablas/ of the working folder: a good file is used, a
// bad one leaves the built-in table, and every cell and entry is written.
TEST(Proveedor, UsaLosArchivosBuenosYLaIntegradaEnLugarDeLosMalos) {
    CarpetaTemporal c;
    std::filesystem::create_directory(c / "tablas");
    auto propia = ataqueIntegrado(7);
    // A single changed cell is enough to tell the file's table from the built-in one, both in the
    // buffer comparison below and in the report at the end.
    propia->celdas[indiceAtaque(80, 1)] = {77, perforacion, 4, {0, 0}};
    escribirTexto(c / "tablas" / "ataque-daga.csv", exportarAtaque(*propia));
    escribirTexto(c / "tablas" / "ataque-maza.csv", cabeceraAtaque() + filaAtaque("1", "doce"));
    // Roll 1 of severity A gets its own row, so the complete row for A starts at 2. The doubled
    // quotes inside the quoted cell stand for one quote each, and the comma there does not end the
    // cell.
    escribirTexto(c / "tablas" / "criticos-corte.csv",
                  criticosCompletos("A,1,1,\"Mi corte, \"\"propio\"\"\",3,1,0,0,2,-5,4,1\n", 2));
    escribirTexto(c / "tablas" / "criticos-perforacion.csv", criticosCompletos("", 2));  // roll 1 missing
    EnCarpeta en(c.ruta());

    for (int i = 0; i < tablas::numTablasAtaque; ++i) {
        const auto buffer = conPatron<TipoTablaAtaque>();
        procedimientosAtaque[i](buffer.get());
        const auto integrada = ataqueIntegrado(i);
        // Only the dagger is expected from its file. The mace at index 18 has a file too, but its
        // bad cell means the built-in table must come out whole.
        const TipoTablaAtaque* esperada = i == 7 ? propia.get() : integrada.get();
        EXPECT_EQ(std::memcmp(buffer.get(), esperada, sizeof(TipoTablaAtaque)), 0) << i;
    }
    const prueba::Criticos<TipoTablaCritico> corteLeido(&setCriticosCorte);
    EXPECT_STREQ(corteLeido->entrada(1, 1).texto, "Mi corte, \"propio\"");
    EXPECT_EQ(corteLeido->entrada(1, 1).muereEn, 4);
    EXPECT_EQ(corteLeido->entrada(1, 1).modificador, -5);
    // The row for E covers rolls 1 to 100 in one range, so its last roll shows that a range fills
    // up to its end.
    EXPECT_STREQ(corteLeido->entrada(5, 100).texto, "Golpe E");

    const prueba::Criticos<TipoTablaCritico> perforacionLeida(&setCriticosPerforacion);
    Integrados<TipoTablaCritico> integrada;
    generar(tablas::tablaPerforacion, integrada);
    // One missing roll rejects the complete file: none of its "Golpe" texts may be mixed into the
    // built-in entries.
    for (int k = 0; k < 500; ++k) ASSERT_STREQ(perforacionLeida->entradas[k].texto, integrada.tabla->entradas[k].texto);

    // What the console reports after loading through this provider.
    const auto cargadas = cargarTablas(proveedorReal());
    const tablas::InformeTablas informe = tablas::revisarTablas("tablas", *cargadas);
    // The report gives an absolute path although it was asked for a relative one. canonical
    // resolves symbolic links in the temporary path, so both sides are written the same way.
    EXPECT_EQ(informe.carpeta, (std::filesystem::canonical(c.ruta()) / "tablas").string());
    for (int i = 0; i < tablas::numTablas; ++i) {
        // Three outcomes: the file was used, the file was refused, or there was no file and the
        // table is simply the provider's.
        const tablas::Origen esperado = i == 7 || i == tablas::tablaCorte                 ? tablas::Origen::archivo
                                   : i == 18 || i == tablas::tablaPerforacion        ? tablas::Origen::rechazado
                                                                                : tablas::Origen::proveedor;
        const tablas::UsoTabla& uso = informe.usos[static_cast<std::size_t>(i)];
        EXPECT_EQ(uso.origen, esperado) << i << (uso.resultado.errores.empty() ? "" : uso.resultado.errores[0].texto);
    }
    EXPECT_TRUE(informe.hayRechazados());
    EXPECT_EQ(informe.usos[18].resultado.errores.at(0).linea, 2);
    EXPECT_EQ(informe.usos[7].ruta, informe.carpeta + "/ataque-daga.csv");

    // Another provider that ignores the folder: the good files are not what it loaded.
    ProveedorTablas otro = proveedorReal();
    // Replaces one procedure with one that generates the built-in dagger without looking at the
    // folder. The file is still valid, but its cell for total 80 and TA 1 differs from what was
    // loaded, so the report must not claim it as the origin.
    otro.setTablaDaga = [](TipoTablaAtaque* t) { tablas::generarTablaAtaque(tablas::Arma::daga, *t); };
    const auto otras = cargarTablas(otro);
    EXPECT_EQ(tablas::revisarTablas("tablas", *otras).usos[7].origen, tablas::Origen::noUsado);
}

}  // namespace
}  // namespace quelvard
