/*
 * Checks how a group becomes a file and comes back. The codec tests pin the image: ten records of
 * 364 bytes, 3640 in all, with integers in little-endian order. The file tests write and read
 * through a temporary folder and look at what survives, above all when something fails. The last
 * tests cover clearing effects before a save, closing and showing a group, the question on
 * leaving, and the sample group.
 */
#include "files/archivo_grupo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;
using quelvard::prueba::CarpetaTemporal;
using quelvard::prueba::escribirBytes;
using quelvard::prueba::leerBytes;

namespace {

// The same seed gives the same bytes, so a test can rebuild its contents; each draw is cut to its
// low byte.
std::vector<std::uint8_t> bytesAzar(std::size_t n, unsigned semilla) {
    std::mt19937 azar(semilla);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(azar());
    return v;
}

void ponerLE(std::vector<std::uint8_t>& v, std::size_t desde, std::uint32_t valor) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12. The caller must leave four bytes of
    // room from `desde`.
    for (int i = 0; i < 4; ++i) v[desde + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(valor >> (8 * i));
}

// A group whose every slot holds distinct values, effects included.
TipoGrupo grupoDePrueba() {
    // Random bytes fill the fields that the loop does not set, so a field lost on the way to the
    // file would show. The effects get non-zero values to make clearing them visible.
    const auto bytes = bytesAzar(tamanyoArchivoGrupo, 7);
    TipoGrupo g = decodificarGrupo(bytes.data());
    for (int n = 1; n <= numRanuras; ++n) {
        g[n].asaltosAturdido = 2 + n;
        g[n].asaltosSinParar = 3;
        g[n].asaltosDebeParar = -1;
        g[n].efectoAdicional = 40 + n;
        g[n].descripcion.asignar("Orco " + std::to_string(n));
    }
    return g;
}

// Compares the encoded images, so the fields that reach the file decide and a difference in any
// slot counts.
bool mismosBytes(const TipoGrupo& a, const TipoGrupo& b) { return codificarGrupo(a) == codificarGrupo(b); }

}  // namespace

// ---- The record image ----

TEST(CodecGrupo, LeeLosCamposEnSusPosiciones) {
    // Slot n begins at (n - 1) * 364, so slot 2 starts at 364 and its `pv`, the first field, lies
    // right there.
    std::vector<std::uint8_t> imagen(tamanyoArchivoGrupo, 0);
    ponerLE(imagen, 364, 0x12345678u);                    // slot 2, pv
    // 437 = 364 + 73. Texts carry a length byte in front and no terminator, so the five letters
    // follow from 438.
    imagen[437] = 5;                                       // slot 2, descripcion length
    std::memcpy(&imagen[438], "Troll", 5);
    imagen[71] = 7;                                        // slot 1, vivo: any non-zero byte is true
    ponerLE(imagen, 8 * 364 + 56, 0xFFFFFFF6u);            // slot 9, bd = -10
    // `efectoNuevo` takes the last four bytes of the record, 360 to 363; in slot 10 that is the
    // end of the image.
    ponerLE(imagen, 9 * 364 + 360, 4u);                    // slot 10, efectoNuevo
    imagen[9 * 364 + 104] = 255;                           // slot 10, ultimoCritico length beyond 250

    const TipoGrupo g = decodificarGrupo(imagen.data());
    EXPECT_EQ(g[2].pv, 0x12345678);
    EXPECT_EQ(g[2].descripcion.ver(), "Troll");
    EXPECT_TRUE(activa(g[1].vivo));
    EXPECT_EQ(g[1].vivo, 7);
    EXPECT_EQ(g[9].bd, -10);
    EXPECT_EQ(g[10].efectoNuevo, 4);
    // The length byte says 255, but the view stops at the 250 bytes that the field holds.
    EXPECT_EQ(g[10].ultimoCritico.ver().size(), 250u);
}

TEST(CodecGrupo, EscribeEnterosEnLittleEndian) {
    TipoGrupo g{};
    g[2].pv = -2;
    g[1].armaActual = 16;
    g[10].efectoNuevo = 0x01020304;
    const ImagenGrupo imagen = codificarGrupo(g);
    // -2 is 0xFFFFFFFE, so FE comes first and FF last.
    EXPECT_EQ(imagen[364], 0xFE);
    EXPECT_EQ(imagen[367], 0xFF);
    EXPECT_EQ(imagen[70], 16);
    EXPECT_EQ(imagen[9 * 364 + 360], 0x04);
    EXPECT_EQ(imagen[9 * 364 + 363], 0x01);
}

// Includes bytes that make no sense as fields, such as text lengths over the limit or flags other
// than 0 and 1. The codec must carry them through unchanged, or opening and saving would alter a
// file.
TEST(CodecGrupo, CualquierContenidoVuelveIgual) {
    for (unsigned semilla = 1; semilla <= 20; ++semilla) {
        const auto bytes = bytesAzar(tamanyoArchivoGrupo, semilla);
        const ImagenGrupo vuelta = codificarGrupo(decodificarGrupo(bytes.data()));
        ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), vuelta.begin())) << "semilla " << semilla;
    }
}

// ---- Reading and writing files ----

TEST(ArchivoGrupo, GuardarYAbrirConservaTodoMenosLosEfectos) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "grupo.pnj";
    TipoGrupo g = grupoDePrueba();
    const TipoGrupo antes = g;

    // Clearing is a step of its own before the write: escribirArchivoGrupo stores the group as it
    // gets it, effects included.
    limpiarEfectosAlGuardar(g);
    // An ErrorES tests true when something failed, so ASSERT_FALSE means the write went well.
    ASSERT_FALSE(escribirArchivoGrupo(archivo, g));
    EXPECT_EQ(std::filesystem::file_size(archivo), 3640u);

    TipoGrupo leido{};
    ASSERT_FALSE(leerArchivoGrupo(archivo, leido));
    EXPECT_TRUE(mismosBytes(leido, g));
    for (int n = 1; n <= numRanuras; ++n) {
        EXPECT_EQ(leido[n].asaltosAturdido, 0) << n;
        EXPECT_EQ(leido[n].asaltosSinParar, 0) << n;
        EXPECT_EQ(leido[n].asaltosDebeParar, 0) << n;
        EXPECT_EQ(leido[n].efectoAdicional, 0) << n;
        // Everything else, the hidden slots 9 and 10 included, as it was.
        TipoEnemigo esperado = antes[n];
        esperado.asaltosAturdido = esperado.asaltosSinParar = esperado.asaltosDebeParar = 0;
        esperado.efectoAdicional = 0;
        EXPECT_EQ(0, std::memcmp(&esperado, &leido[n], sizeof esperado)) << n;
    }
    // Nothing but the saved file is in the folder, so no temporary file stays behind.
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"grupo.pnj"});
}

TEST(ArchivoGrupo, UnArchivoMasLargoConservaSuCola) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "largo.pnj";
    // 4000 bytes are the 3640 of the group plus a tail of 360 that belongs to no record.
    auto viejo = bytesAzar(4000, 3);
    escribirBytes(archivo, viejo);

    TipoGrupo leido{};
    ASSERT_FALSE(leerArchivoGrupo(archivo, leido));  // the first 3640 bytes only
    EXPECT_TRUE(std::equal(viejo.begin(), viejo.begin() + 3640, codificarGrupo(leido).begin()));

    const TipoGrupo g = grupoDePrueba();
    ASSERT_FALSE(escribirArchivoGrupo(archivo, g));
    const auto nuevo = leerBytes(archivo);
    ASSERT_EQ(nuevo.size(), 4000u);
    const ImagenGrupo imagen = codificarGrupo(g);
    EXPECT_TRUE(std::equal(imagen.begin(), imagen.end(), nuevo.begin()));
    // Saving replaces the first 3640 bytes and keeps the tail, so data after the group is not
    // lost.
    EXPECT_TRUE(std::equal(viejo.begin() + 3640, viejo.end(), nuevo.begin() + 3640));
}

TEST(ArchivoGrupo, LecturaFallidaNoTocaElDestino) {
    CarpetaTemporal carpeta;
    const TipoGrupo original = grupoDePrueba();
    struct Caso {
        const char* nombre;
        std::size_t bytes;  // size of the file written; SIZE_MAX: no file
        ErrorES::Tipo esperado;
    };
    // 3639 is one byte short of a group. An empty file counts as too short, not as one that cannot
    // be opened.
    const Caso casos[] = {
        {"vacio.pnj", 0, ErrorES::Tipo::corto},
        {"uno.pnj", 1, ErrorES::Tipo::corto},
        {"casi.pnj", 3639, ErrorES::Tipo::corto},
        {"no_existe.pnj", SIZE_MAX, ErrorES::Tipo::abrir},
    };
    for (const Caso& c : casos) {
        const auto archivo = carpeta / c.nombre;
        if (c.bytes != SIZE_MAX) escribirBytes(archivo, bytesAzar(c.bytes, 9));
        // Starts from a filled group, so a partial read that reached the destination would be
        // noticed.
        TipoGrupo destino = original;
        const ErrorES e = leerArchivoGrupo(archivo, destino);
        EXPECT_EQ(e.tipo, c.esperado) << c.nombre;
        EXPECT_TRUE(mismosBytes(destino, original)) << c.nombre;
    }

    TipoGrupo destino = original;
    const ErrorES e = leerArchivoGrupo(carpeta.ruta(), destino);  // a folder
    // For a folder the kind of error is left open; what counts is that there is one and that it
    // carries a system code.
    EXPECT_TRUE(e);
    EXPECT_NE(e.codigoSistema, 0);
    EXPECT_TRUE(mismosBytes(destino, original));
}

TEST(ArchivoGrupo, GuardarEnUnaCarpetaImposibleNoCreaNada) {
    CarpetaTemporal carpeta;
    const auto normal = carpeta / "normal.txt";
    escribirBytes(normal, {1, 2, 3});
    const TipoGrupo g = grupoDePrueba();

    // A regular file used as a folder, and a folder that does not exist (root
    // ignores permission bits, so these are the folders nobody can write).
    ErrorES e = escribirArchivoGrupo(normal / "grupo.pnj", g);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::abrir);
    EXPECT_EQ(e.codigoSistema, ENOTDIR);
    e = escribirArchivoGrupo(carpeta / "no_existe" / "grupo.pnj", g);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::abrir);
    EXPECT_EQ(e.codigoSistema, ENOENT);

    EXPECT_EQ(leerBytes(normal), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"normal.txt"});
}

// The target exists but is a folder, which has its own error kind. It must neither be replaced nor
// get a temporary file beside it.
TEST(ArchivoGrupo, GuardarSobreUnaCarpetaEsUnError) {
    CarpetaTemporal carpeta;
    std::filesystem::create_directory(carpeta / "grupo.pnj");
    const ErrorES e = escribirArchivoGrupo(carpeta / "grupo.pnj", grupoDePrueba());
    EXPECT_EQ(e.tipo, ErrorES::Tipo::noRegular);
    EXPECT_EQ(e.codigoSistema, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(carpeta / "grupo.pnj"));
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"grupo.pnj"});
}

// A write that fails half-way (here: the file size limit, as on a full disk)
// leaves the old file exactly as it was and no temporary file behind.
TEST(ArchivoGrupo, EscrituraFallidaDejaElArchivoViejoIntacto) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "viejo.pnj";
    const auto viejo = bytesAzar(4000, 5);
    escribirBytes(archivo, viejo);

    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG and the error can be checked.
    const auto senyal = std::signal(SIGXFSZ, SIG_IGN);
    // Copies the old limits so the hard one stays the same; an unprivileged process could not
    // raise it again afterwards.
    rlimit corto = antes;
    // 1000 bytes is less than the 3640 of a group, so the write begins and then fails.
    corto.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &corto), 0);
    const ErrorES e = escribirArchivoGrupo(archivo, grupoDePrueba());
    ::setrlimit(RLIMIT_FSIZE, &antes);
    // The limit and the signal belong to the whole process, so both are put back before the
    // checks; a failed one cannot leave them changed for later tests.
    std::signal(SIGXFSZ, senyal);

    EXPECT_EQ(e.tipo, ErrorES::Tipo::escribir);
    EXPECT_EQ(e.codigoSistema, EFBIG);
    EXPECT_EQ(leerBytes(archivo), viejo);
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"viejo.pnj"});
}

TEST(ArchivoGrupo, ConservaLosPermisosYSigueLosEnlaces) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "grupo.pnj";
    escribirBytes(archivo, bytesAzar(3640, 1));
    std::filesystem::permissions(archivo, std::filesystem::perms(0640));
    const auto enlace = carpeta / "enlace.pnj";
    // The link is relative, so it resolves inside the temporary folder.
    std::filesystem::create_symlink("grupo.pnj", enlace);

    const TipoGrupo g = grupoDePrueba();
    ASSERT_FALSE(escribirArchivoGrupo(enlace, g));

    // The write has to reach the file behind the link. Renaming a new file over the link itself
    // would turn it into a regular file and leave the target with its old contents.
    EXPECT_TRUE(std::filesystem::is_symlink(enlace));
    EXPECT_EQ(std::filesystem::status(archivo).permissions(), std::filesystem::perms(0640));
    TipoGrupo leido{};
    ASSERT_FALSE(leerArchivoGrupo(archivo, leido));
    EXPECT_TRUE(mismosBytes(leido, g));
}

// ---- Life cycle on the open group ----

TEST(CicloGrupo, LimpiarEfectosSoloTocaCuatroCampos) {
    TipoGrupo g = grupoDePrueba();
    // The comparison covers the whole image, so clearing anything beyond the four fields fails as
    // well.
    TipoGrupo esperado = g;
    limpiarEfectosAlGuardar(g);
    for (int n = 1; n <= numRanuras; ++n) {
        esperado[n].asaltosAturdido = esperado[n].asaltosSinParar = esperado[n].asaltosDebeParar = 0;
        esperado[n].efectoAdicional = 0;
    }
    EXPECT_TRUE(mismosBytes(g, esperado));
}

TEST(CicloGrupo, CerrarEscribeElMarcadorDeCierreEnLasDiezRanuras) {
    TipoGrupo g = grupoDePrueba();
    // Kept to tell the fields that closing writes from those it must leave alone.
    const TipoGrupo antes = g;
    Asalto asalto;
    asalto.setAsalto(7);
    cerrarGrupo(g, asalto);
    EXPECT_EQ(asalto.getAsalto(), 1);
    for (int n = 1; n <= numRanuras; ++n) {
        const TipoEnemigo& e = g[n];
        EXPECT_EQ(e.descripcion.ver(), "No disponible o") << n;
        EXPECT_EQ(e.pv, 0);
        EXPECT_EQ(e.ta, 1);
        EXPECT_EQ(e.muereEn, -1);
        EXPECT_FALSE(activa(e.vivo));
        EXPECT_EQ(e.efectoAdicional, 0);
        EXPECT_EQ(e.asaltosAturdido, 0);
        // Fields the closing placeholder does not name keep their values.
        EXPECT_EQ(e.pvMax, antes[n].pvMax);
        EXPECT_EQ(e.boPrinc, antes[n].boPrinc);
        EXPECT_EQ(e.bdFija, antes[n].bdFija);
        EXPECT_EQ(e.armaPrinc, antes[n].armaPrinc);
    }
}

TEST(CicloGrupo, MostrarGrupoMataLosSinPVVisiblesYReiniciaElAsalto) {
    TipoGrupo g{};
    // Slot 2 has a single point and survives; slots 1, 3 and 8 have none and are marked dead. Any
    // non-zero `vivo` counts as alive, such as the 9 in slot 3.
    g[1].pv = 0;   g[1].vivo = 1;
    g[2].pv = 1;   g[2].vivo = 1;
    g[3].pv = -5;  g[3].vivo = 9;
    g[8].pv = 0;   g[8].vivo = 1;
    g[9].pv = 0;   g[9].vivo = 1;   // hidden: not redrawn
    g[10].pv = 0;  g[10].vivo = 1;
    Asalto asalto;
    asalto.setAsalto(12);
    mostrarGrupo(g, asalto);
    EXPECT_EQ(asalto.getAsalto(), 1);
    EXPECT_FALSE(activa(g[1].vivo));
    EXPECT_TRUE(activa(g[2].vivo));
    EXPECT_FALSE(activa(g[3].vivo));
    EXPECT_FALSE(activa(g[8].vivo));
    EXPECT_TRUE(activa(g[9].vivo));
    EXPECT_TRUE(activa(g[10].vivo));
}

TEST(CicloGrupo, SalirPreguntaSoloConGrupoAbiertoYAlgoQueDeshacer) {
    EXPECT_EQ(decidirSalir(true, true), DecisionSalir::preguntar);
    EXPECT_EQ(decidirSalir(true, false), DecisionSalir::salirYa);
    EXPECT_EQ(decidirSalir(false, true), DecisionSalir::salirYa);
    EXPECT_EQ(decidirSalir(false, false), DecisionSalir::salirYa);
}

// The sample group the console ships, which a first start offers: five living
// enemies ready to fight, the other slots empty.
TEST(GrupoDeEjemplo, CincoEnemigosListos) {
    TipoGrupo g{};
    // Stops the test if the file cannot be read; the checks below would otherwise run on a blank
    // group.
    ASSERT_FALSE(leerArchivoGrupo(std::filesystem::path(QUELVARD_DATOS) / "grupo-de-ejemplo.pnj", g));
    const char* esperados[] = {"Jefe orco Nivel 5", "Orco Nivel 2", "Orco Nivel 2", "Orco arquero Nivel 2", "Lobo Nivel 3"};
    for (int n = 1; n <= 5; ++n) {
        // Adds the slot number to the failures inside the loop, which do not print it themselves.
        SCOPED_TRACE(n);
        EXPECT_EQ(g[n].descripcion.ver(), esperados[n - 1]);
        EXPECT_GT(g[n].pv, 0);
        EXPECT_EQ(g[n].pv, g[n].pvMax);
        EXPECT_TRUE(activa(g[n].vivo));
        EXPECT_EQ(g[n].muereEn, -1);
        EXPECT_GE(g[n].ta, 1);
        EXPECT_LE(g[n].ta, 20);
    }
    // The remaining visible slots must hold the exact empty marker, since a text that only
    // resembles it counts as an enemy.
    for (int n = 6; n <= numEnemigos; ++n) EXPECT_EQ(g[n].descripcion.ver(), marcaVacio);
}
