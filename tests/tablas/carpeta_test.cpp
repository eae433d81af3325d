// The folder of the table files: names in the wrong place, a folder that is
// no folder or cannot be read; writing the editable tables without replacing
// a file; reloading them into a console's tables; where a result came from.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/error_es.h"
#include "tablas/carpeta.h"
#include "tablas/lectura.h"
#include "tablas/exportacion.h"
#include "tablas/uso.h"
#include "tests/comun/otro_usuario.h"
#include "archivos_comun.h"

namespace quelvard {
namespace {

using namespace prueba_archivos;
namespace fs = std::filesystem;

// Flattens each notice to one line so that a whole report can be compared at once. An error reads
// "name: text" and a mere warning "name: aviso: text"; a notice about the folder itself has an
// empty path and so begins with a colon.
std::vector<std::string> textos(const tablas::EstadoCarpeta& e) {
    std::vector<std::string> t;
    for (const tablas::AvisoCarpeta& aviso : e.avisos)
        t.push_back(aviso.ruta + (aviso.error ? ": " : ": aviso: ") + aviso.texto);
    return t;
}

TEST(Carpeta, NombresQueLaConsolaNoLee) {
    CarpetaTemporal c;
    const fs::path t = c / "tablas";
    // This tree needs a file system that tells capitals from small letters, because the two
    // spellings of the dagger's file must exist side by side.
    fs::create_directories(t / "viejas" / "mas");
    escribirTexto(t / "ataque-daga.csv", "");
    escribirTexto(t / "ATAQUE-MAZA.CSV", "");           // meant for the mace: not read
    escribirTexto(t / "Ataque-Daga.csv", "");           // the dagger's is read from its right name
    // A name that ends in .csv in any case but belongs to no table earns a warning, while
    // LEEME.txt below gets no notice at all.
    escribirTexto(t / "notas.CSV", "");
    escribirTexto(t / "LEEME.txt", "");
    escribirTexto(t / "viejas" / "criticos-corte.csv", "");
    escribirTexto(t / "viejas" / "mas" / "ataque-daga.csv", "");
    escribirTexto(t / "viejas" / "otra-cosa.csv", "");  // anything else in a sub-folder is the user's
    fs::create_symlink(t, t / "bucle");                  // a link to a folder is not followed
    const tablas::EstadoCarpeta e = tablas::revisarCarpeta(t.string());
    EXPECT_EQ(e.tipo, tablas::EstadoCarpeta::Tipo::carpeta);
    EXPECT_TRUE(e.seLee());
    // The comparison covers order as well as wording: capitals sort before small letters, and the
    // sub-folder's files come in their place by path. A misplaced file is an error when its table
    // has no properly named file in the folder, as with the mace, and a warning when it has one,
    // as with the dagger.
    EXPECT_EQ(textos(e),
              (std::vector<std::string>{
                  "ATAQUE-MAZA.CSV: el nombre debe ir en minúsculas, «ataque-maza.csv»: la consola no lee este archivo",
                  "Ataque-Daga.csv: aviso: el nombre debe ir en minúsculas, «ataque-daga.csv»: la consola no lee este "
                  "archivo; lee el «ataque-daga.csv» de la carpeta",
                  "notas.CSV: aviso: no es el nombre de ninguna tabla; la consola no lo lee",
                  "viejas/criticos-corte.csv: está en una subcarpeta: la consola solo lee los archivos que están "
                  "directamente en la carpeta de tablas",
                  "viejas/mas/ataque-daga.csv: aviso: está en una subcarpeta: la consola solo lee los archivos que "
                  "están directamente en la carpeta de tablas; lee el «ataque-daga.csv» de la carpeta",
              }));
    EXPECT_TRUE(e.hayErrores());
}

TEST(Carpeta, LoQueNoEsUnaCarpetaLeible) {
    CarpetaTemporal c;
    // A folder that does not exist is a state of its own and gives no notice, unlike the
    // unreadable and wrong kinds tested below.
    EXPECT_EQ(tablas::revisarCarpeta((c / "no-existe").string()).tipo, tablas::EstadoCarpeta::Tipo::ausente);
    EXPECT_TRUE(tablas::revisarCarpeta((c / "no-existe").string()).avisos.empty());

    escribirTexto(c / "tablas", "no soy una carpeta");
    const tablas::EstadoCarpeta archivo = tablas::revisarCarpeta((c / "tablas").string());
    EXPECT_EQ(archivo.tipo, tablas::EstadoCarpeta::Tipo::noCarpeta);
    EXPECT_EQ(textos(archivo), (std::vector<std::string>{": no es una carpeta sino un archivo: las tablas propias van "
                                                         "dentro de una carpeta con este nombre; se usan las tablas "
                                                         "integradas"}));

    // A loop of symbolic links, in Spanish whatever the C library would say.
    fs::create_symlink(c / "bucle-b", c / "bucle-a");
    // The two links point at each other, so following either never arrives anywhere. This must be
    // reported as unreadable and not as absent, since something with that name does exist.
    fs::create_symlink(c / "bucle-a", c / "bucle-b");
    const tablas::EstadoCarpeta bucle = tablas::revisarCarpeta((c / "bucle-a").string());
    EXPECT_EQ(bucle.tipo, tablas::EstadoCarpeta::Tipo::ilegible);
    EXPECT_EQ(textos(bucle), (std::vector<std::string>{": no se puede llegar a la carpeta (hay un bucle de enlaces "
                                                       "simbólicos): se usan las tablas integradas"}));
    // A table file that is such a loop is refused with the same words.
    fs::create_directory(c / "carpeta");
    // This link points at itself, which brings the same failure down to a single table inside a
    // folder that can be read.
    fs::create_symlink(c / "carpeta" / "criticos-corte.csv", c / "carpeta" / "criticos-corte.csv");
    const tablas::TablaLeida leida = tablas::leerTabla((c / "carpeta").string(), tablas::tablaCorte);
    ASSERT_FALSE(leida.usable());
    // Using at(0) turns an empty error list into an exception that fails the test, where plain
    // indexing would be undefined.
    EXPECT_EQ(leida.resultado.errores.at(0).texto, "no se puede abrir: hay un bucle de enlaces simbólicos");
    EXPECT_EQ(textoErrorSistema(ENOSPC), "no queda espacio en el disco");
    // A number without a known message still gives a Spanish text, with the number itself in it.
    EXPECT_EQ(textoErrorSistema(99999), "error del sistema 99999");
}

// A folder its user cannot enter: one message for the folder, and every
// table the built-in one, not 23 unreadable files.
TEST(Carpeta, UnaCarpetaSinPermisoEsUnSoloMensaje) {
    prueba::Usuario u{};
    if (!prueba::usuarioCorriente(u)) GTEST_SKIP() << "no hay un usuario corriente";
    CarpetaTemporal c;
    // The folder is filled first, while it can still be written, so that there are real files
    // behind the closed door and the single message is not due to an empty folder.
    ASSERT_TRUE(tablas::exportarTablas((c / "tablas").string(), false).completa());
    // Others may pass through the parent, but the inner folder is open to its owner alone. The
    // refusal therefore happens at the tables folder itself, the case whose message is checked.
    fs::permissions(c.ruta(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
    fs::permissions(c / "tablas", fs::perms::owner_all);
    const std::string carpeta = (c / "tablas").string();
    // Each condition returns a number of its own, so the value compared at the end tells which one
    // failed: 2 for the count of notices, 5 for a table that did not come from the provider. Only
    // 0 means that all held.
    const int resultado = prueba::comoUsuario(u, [&] {
        const auto cargadas = std::make_unique<TablasCombate>();
        const tablas::InformeTablas informe = tablas::revisarTablas(carpeta, *cargadas);
        if (informe.estadoCarpeta.tipo != tablas::EstadoCarpeta::Tipo::ilegible) return 1;
        if (informe.estadoCarpeta.avisos.size() != 1) return 2;
        if (informe.estadoCarpeta.avisos[0].texto !=
            "no se puede entrar en la carpeta (no hay permiso): no se lee ninguna de sus tablas; se usan las integradas")
            return 3;
        // Files that could not be reached are not counted as rejected; the notice about the folder
        // speaks for them, and hayQueAvisar must still be true further down.
        if (informe.hayRechazados()) return 4;
        for (const tablas::UsoTabla& uso : informe.usos)
            if (uso.origen != tablas::Origen::proveedor) return 5;
        return informe.hayQueAvisar() ? 0 : 6;
    });
    EXPECT_EQ(resultado, 0);
}

TEST(Exportacion, NuncaSustituyeUnArchivoSinQueSeLePida) {
    CarpetaTemporal c;
    const std::string carpeta = (c / "nueva" / "tablas").string();
    // Neither nueva nor the tablas folder inside it exists yet, so the export has to create both
    // levels.
    const tablas::Exportacion primera = tablas::exportarTablas(carpeta, false);
    EXPECT_TRUE(primera.completa());
    EXPECT_TRUE(primera.carpetaCreada);
    EXPECT_EQ(primera.escritos.size(), 24u);
    const std::string daga = (fs::path(carpeta) / "ataque-daga.csv").string();
    const auto bytes = prueba::leerBytes(daga);
    const std::string contenido(bytes.begin(), bytes.end());
    // Table 7 is the dagger, counting from 0 in page order. The file on disk must match the
    // built-in text byte for byte, which is also how a later export can tell an untouched file
    // from an edited one.
    EXPECT_EQ(contenido, tablas::archivoIntegrado(7));
    // The nine bytes are the three of the UTF-8 byte order mark and the six of the first heading
    // with its comma.
    EXPECT_EQ(contenido.substr(0, 9), "\xEF\xBB\xBFTotal,");

    // Again, nothing edited: every file is already as it would be written.
    const tablas::Exportacion otra = tablas::exportarTablas(carpeta, false);
    EXPECT_TRUE(otra.completa());
    EXPECT_TRUE(otra.escritos.empty());
    EXPECT_EQ(otra.iguales.size(), 24u);

    // An edited file is left as it is, and named; a missing one is written.
    escribirTexto(daga, "mi tabla\n");
    fs::remove(fs::path(carpeta) / "criticos-corte.csv");
    const tablas::Exportacion tercera = tablas::exportarTablas(carpeta, false);
    // One file left alone is enough to make the export incomplete, even though the missing one was
    // written.
    EXPECT_FALSE(tercera.completa());
    EXPECT_EQ(tercera.dejados, std::vector<std::string>{"ataque-daga.csv"});
    EXPECT_EQ(tercera.escritos, std::vector<std::string>{"criticos-corte.csv"});
    const auto despues = prueba::leerBytes(daga);
    EXPECT_EQ(std::string(despues.begin(), despues.end()), "mi tabla\n");

    // On purpose: replaced.
    const tablas::Exportacion cuarta = tablas::exportarTablas(carpeta, true);
    EXPECT_TRUE(cuarta.completa());
    // Permission to replace does not rewrite everything: the files that already match are not
    // listed as written, so just the edited one appears.
    EXPECT_EQ(cuarta.escritos, std::vector<std::string>{"ataque-daga.csv"});
    const auto repuesto = prueba::leerBytes(daga);
    EXPECT_EQ(std::string(repuesto.begin(), repuesto.end()), tablas::archivoIntegrado(7));
    // No temporary file is left beside them.
    std::size_t nombres = 0;
    // Counts whatever the folder holds, whatever its name, so a leftover would raise the total
    // above the 24 files exported.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(carpeta)) ++nombres;
    EXPECT_EQ(nombres, 24u);

    // A file where the folder should be.
    escribirTexto(c / "archivo", "x");
    const tablas::Exportacion mala = tablas::exportarTablas((c / "archivo").string(), false);
    ASSERT_EQ(mala.errores.size(), 1u);
    EXPECT_EQ(mala.errores[0], ": no es una carpeta, sino un archivo");
}

// The console's stored tables filled again from the folder: the file's table
// where it reads, the built-in one elsewhere; the old texts freed and the
// active critical table on the new ones.
TEST(Recarga, LlenaLasTablasSinElProveedor) {
    CarpetaTemporal c;
    fs::create_directory(c / "tablas");
    auto propia = ataqueIntegrado(7);
    // A single cell is changed, total 120 against armour 9, to 99 hits. That is above the 60 that
    // the tests of the attack tables allow, so the file's table cannot be mistaken for the
    // built-in one.
    propia->celdas[indiceAtaque(120, 9)] = {99, perforacion, 5, {0, 0}};
    escribirTexto(c / "tablas" / "ataque-daga.csv", exportarAtaque(*propia));
    // The word in place of a number makes the whole file unusable, so the mace must fall back to
    // its built-in table rather than take the rows that read well.
    escribirTexto(c / "tablas" / "ataque-maza.csv", cabeceraAtaque() + filaAtaque("1", "doce"));
    escribirTexto(c / "tablas" / "criticos-aplastamiento.csv",
                  criticosCompletos("A,1,1,\"Mi golpe\",3,1,0,0,2,-5,4,1\n", 2));
    const std::string carpeta = (c / "tablas").string();

    // A console whose tables are not the built-in ones: every one changes.
    auto t = std::make_unique<TablasCombate>();
    cargarTablas(proveedorReal(), *t);
    // Page 3, the light crossbow, is wiped in memory and has no file in the folder. Its return to
    // the built-in table proves that reloading also refills the tables without a file.
    std::memset(static_cast<void*>(&t->tablasArma[3]), 0, sizeof(TipoTablaAtaque));
    const char* textoViejo = t->criticosCorte.entradas[0].texto;
    tablas::Recarga recarga;
    ASSERT_TRUE(tablas::recargarTablas(carpeta, *t, ClaseCritico::Aplastamiento, recarga));

    EXPECT_EQ(std::memcmp(&t->tablasArma[7], propia.get(), sizeof(TipoTablaAtaque)), 0);
    EXPECT_EQ(std::memcmp(&t->tablasArma[18], ataqueIntegrado(18).get(), sizeof(TipoTablaAtaque)), 0);
    EXPECT_EQ(std::memcmp(&t->tablasArma[3], ataqueIntegrado(3).get(), sizeof(TipoTablaAtaque)), 0);
    EXPECT_STREQ(t->criticosAplastamiento.entrada(1, 1).texto, "Mi golpe");
    EXPECT_NE(t->criticosCorte.entradas[0].texto, textoViejo);  // the texts are new ones
    // The active table must hold the same addresses as the crushing one, the class asked for in
    // the call. A pointer left on the old texts would refer to memory freed by the reload.
    for (int k = 0; k < 500; ++k)
        ASSERT_EQ(t->criticosActivos.entradas[k].texto, t->criticosAplastamiento.entradas[k].texto) << k;
    std::vector<int> cambiadas;
    for (int i = 0; i < tablas::numTablas; ++i)
        if (recarga.cambiadas[static_cast<std::size_t>(i)]) cambiadas.push_back(i);
    // Changes are judged by content. The slashing texts were allocated again but say the same, so
    // that table is not listed; nor is the mace, 18, whose built-in table equals the one it
    // already had.
    EXPECT_EQ(cambiadas, (std::vector<int>{3, 7, tablas::tablaAplastamiento}));
    EXPECT_EQ(recarga.informe.usos[7].origen, tablas::Origen::archivo);
    EXPECT_EQ(recarga.informe.usos[18].origen, tablas::Origen::rechazado);
    EXPECT_EQ(recarga.informe.usos[0].origen, tablas::Origen::proveedor);
    EXPECT_EQ(tablas::resumenRecarga(recarga),
              (std::vector<std::string>{"De archivo: ataque-daga.csv, criticos-aplastamiento.csv.",
                                        "Con errores, se usa la integrada: ataque-maza.csv.",
                                        "Cambian: Ballesta Ligera (integrada), Daga (ataque-daga.csv), Críticos de "
                                        "aplastamiento (criticos-aplastamiento.csv)."}));

    // Again with nothing changed in the folder: nothing changes; large creatures down: corte active.
    ASSERT_TRUE(tablas::recargarTablas(carpeta, *t, ClaseCritico::GrandesCriaturas, recarga));
    // The same flags object is passed again, so the reload must also clear what the first one had
    // set.
    for (const bool cambia : recarga.cambiadas) EXPECT_FALSE(cambia);
    EXPECT_EQ(t->criticosActivos.entradas[0].texto, t->criticosCorte.entradas[0].texto);
    EXPECT_EQ(tablas::resumenRecarga(recarga).back(), "Cambian: ninguna.");
}

// Where a result came from: file, spreadsheet row, range and column.
TEST(Origen, ArchivoFilaYRango) {
    CarpetaTemporal c;
    fs::create_directory(c / "tablas");
    // The extra line break leaves row 3 blank, and it still counts, as in a spreadsheet: the
    // heading is row 1, 96-100 row 2, 101-150 row 4 and 10-95 row 5. The ranges are out of order
    // on purpose for the checks below.
    escribirTexto(c / "tablas" / "ataque-daga.csv",
                  cabeceraAtaque() + filaAtaque("96-100", "5") + "\n" + filaAtaque("101-150", "7") + filaAtaque("10-95", "1"));
    // The first eight characters of the usual heading are replaced by Columna. The quoted text of
    // the first entry contains a line break, yet it remains one row: Normal is row 2, the two
    // Mágica ranges are rows 3 and 4.
    escribirTexto(c / "tablas" / "criticos-grandes-criaturas.csv",
                  std::string("Columna") + (cabeceraCriticos + 8) + "Normal,1,251,\"uno\ndos\",0,0,0,0,0,0,-1,0\n" +
                      "Mágica,1,200,x,0,0,0,0,0,0,-1,0\nMágica,201,251,x,0,0,0,0,0,0,-1,0\n" +
                      "Mithril,1,251,x,0,0,0,0,0,0,-1,0\nSagrada,1,251,x,0,0,0,0,0,0,-1,0\n" +
                      "Exterm.,1,251,x,0,0,0,0,0,0,-1,0\n");
    escribirTexto(c / "tablas" / "ataque-maza.csv", "roto\n");
    auto t = std::make_unique<TablasCombate>();
    cargarTablas(proveedorReal(), *t);
    tablas::Recarga recarga;
    ASSERT_TRUE(tablas::recargarTablas((c / "tablas").string(), *t, ClaseCritico::Corte, recarga));
    const tablas::InformeTablas& i = recarga.informe;
    EXPECT_EQ(tablas::origenAtaque(i, 7, 97, 1), "ataque-daga.csv, fila 2 (96-100), TA 1");
    EXPECT_EQ(tablas::origenAtaque(i, 7, 10, 20), "ataque-daga.csv, fila 5 (10-95), TA 20");
    // Total 9 lies under the lowest range, 10-95. That range is the first by value although it is
    // the last one in the file.
    EXPECT_EQ(tablas::origenAtaque(i, 7, 9, 3),
              "ataque-daga.csv, ninguna fila: el total 9 queda por debajo de la primera (10-95), sin golpes, TA 3");
    // Above the highest range its row still applies. For total 300 that is 101-150 in row 4,
    // chosen by its totals and not by its place in the file.
    EXPECT_EQ(tablas::origenAtaque(i, 7, 300, 3),
              "ataque-daga.csv, fila 4 (101-150, la última, que vale para todo total mayor), TA 3");
    EXPECT_EQ(tablas::origenAtaque(i, 6, 97, 1), "tabla integrada");
    EXPECT_EQ(tablas::origenAtaque(i, 18, 97, 1), "tabla integrada (ataque-maza.csv tiene errores)");
    // For large creatures the severity selects the weapon column: A is Normal and B is Mágica.
    // Roll 201 is the first of the second Mágica range, so the answer is row 4 and not row 3.
    EXPECT_EQ(tablas::origenCritico(i, ClaseCritico::GrandesCriaturas, Gravedad::B, 201), "criticos-grandes-criaturas.csv, fila 4 (Mágica, 201-251)");
    EXPECT_EQ(tablas::origenCritico(i, ClaseCritico::GrandesCriaturas, Gravedad::A, 251), "criticos-grandes-criaturas.csv, fila 2 (Normal, 1-251)");
    EXPECT_EQ(tablas::origenCritico(i, ClaseCritico::Corte, Gravedad::A, 1), "tabla integrada");
    // At start-up, a file the provider did not use.
    tablas::InformeTablas otro = i;
    // A copy of the report is altered, so the one from the reload stays as it was. With this
    // origin the answer names the provider's table, although the folder has a file for the dagger.
    otro.usos[7].origen = tablas::Origen::noUsado;
    EXPECT_EQ(tablas::origenAtaque(otro, 7, 97, 1), "tabla del proveedor");
}

}  // namespace
}  // namespace quelvard
