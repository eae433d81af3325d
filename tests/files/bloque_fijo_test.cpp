// Saving where a temporary file and a rename cannot work or would change the
// file, files that are not plain files, and what a killed save leaves behind.
#include "files/bloque_fijo.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "files/archivo_grupo.h"
#include "tests/comun/carpeta_temporal.h"
#include "tests/comun/otro_usuario.h"

using namespace quelvard;
using quelvard::prueba::CarpetaTemporal;
using quelvard::prueba::comoUsuario;
using quelvard::prueba::escribirBytes;
using quelvard::prueba::leerBytes;
using quelvard::prueba::Usuario;
using quelvard::prueba::usuarioCorriente;

namespace {

TipoGrupo grupoDe(const char* nombre) {
    TipoGrupo g{};
    for (int n = 1; n <= numRanuras; ++n) {
        g[n].pv = 10 * n;
        g[n].descripcion.asignar(nombre);
    }
    return g;
}

// The old file: a record of 0x11 and a tail of 0xEE that every save keeps.
std::vector<std::uint8_t> viejo() {
    std::vector<std::uint8_t> v(tamanyoArchivoGrupo + 100, 0xEE);
    std::fill_n(v.begin(), tamanyoArchivoGrupo, std::uint8_t{0x11});
    return v;
}

// What the file must hold after saving `g` over viejo().
std::vector<std::uint8_t> esperado(const TipoGrupo& g) {
    const ImagenGrupo imagen = codificarGrupo(g);
    std::vector<std::uint8_t> v(imagen.size() + 100, 0xEE);
    std::copy(imagen.begin(), imagen.end(), v.begin());
    return v;
}

struct stat estadoDe(const std::filesystem::path& p) {
    struct stat e {};
    if (::stat(p.c_str(), &e) != 0) e.st_ino = 0;
    return e;
}

// What a child reports: 0 saved, else the errno of the failure (250 when none).
int codigo(const ErrorES& e) { return !e ? 0 : e.codigoSistema > 0 && e.codigoSistema < 250 ? e.codigoSistema : 250; }

// Fails the test instead of hanging it when an open waits for ever.
class Vigilante {
public:
    Vigilante() { ::alarm(20); }
    ~Vigilante() { ::alarm(0); }
};

}  // namespace

// ---- In place, where the rename cannot work or would change the file ----

TEST(GuardarEnSitio, UnEnlaceDuroSigueSiendoElMismoArchivo) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "grupo.pnj";
    const auto otroNombre = carpeta / "copia.pnj";
    escribirBytes(archivo, viejo());
    ASSERT_EQ(::link(archivo.c_str(), otroNombre.c_str()), 0);
    const ino_t nodo = estadoDe(archivo).st_ino;

    const TipoGrupo g = grupoDe("Enlazado");
    ASSERT_FALSE(escribirArchivoGrupo(archivo, g));

    // Both names see the new record; the file is the same one, still with two names.
    EXPECT_EQ(leerBytes(archivo), esperado(g));
    EXPECT_EQ(leerBytes(otroNombre), esperado(g));
    EXPECT_EQ(estadoDe(archivo).st_ino, nodo);
    EXPECT_EQ(estadoDe(archivo).st_nlink, 2u);
    auto nombres = carpeta.contenido();
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"copia.pnj", "grupo.pnj"}));
}

TEST(GuardarEnSitio, CarpetaDeSoloLecturaConUnArchivoQueSePuedeEscribir) {
    Usuario u{};
    if (!usuarioCorriente(u)) GTEST_SKIP() << "no hay usuario nobody para dejar de ser root";
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "grupo.pnj";
    escribirBytes(archivo, viejo());
    ASSERT_EQ(::chown(archivo.c_str(), u.uid, u.gid), 0);
    ASSERT_EQ(::chmod(archivo.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(carpeta.ruta().c_str(), 0555), 0);
    const ino_t nodo = estadoDe(archivo).st_ino;

    const TipoGrupo g = grupoDe("Sin carpeta");
    const int r = comoUsuario(u, [&] {
        // The condition the save meets: the folder takes no new file.
        if (::access(carpeta.ruta().c_str(), W_OK) == 0) return 251;
        return codigo(escribirArchivoGrupo(archivo, g));
    });
    ::chmod(carpeta.ruta().c_str(), 0700);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(leerBytes(archivo), esperado(g));
    EXPECT_EQ(estadoDe(archivo).st_ino, nodo);
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"grupo.pnj"});
}

TEST(GuardarEnSitio, ElDuenyoYElGrupoNoCambian) {
    Usuario u{};
    if (::geteuid() != 0 || !usuarioCorriente(u)) GTEST_SKIP() << "hace falta root para dar archivos a otro usuario";
    CarpetaTemporal carpeta;
    ASSERT_EQ(::chmod(carpeta.ruta().c_str(), 0777), 0);
    struct Caso {
        const char* nombre;
        uid_t duenyo;
        gid_t grupo;
        bool comoRoot;  // saved by root (who can give the new file away) or by the user
    };
    const Caso casos[] = {
        {"de_root.pnj", 0, 0, false},          // another user's file the user may write
        {"grupo_root.pnj", u.uid, 0, false},   // the user's file in a group the user is not in
        {"de_nobody.pnj", u.uid, u.gid, true}, // root saving the user's file: it stays the user's
    };
    for (const Caso& c : casos) {
        const auto archivo = carpeta / c.nombre;
        escribirBytes(archivo, viejo());
        ASSERT_EQ(::chown(archivo.c_str(), c.duenyo, c.grupo), 0);
        ASSERT_EQ(::chmod(archivo.c_str(), 0666), 0);
        const TipoGrupo g = grupoDe(c.nombre);
        const auto guardar = [&] { return codigo(escribirArchivoGrupo(archivo, g)); };
        const int r = c.comoRoot ? guardar() : comoUsuario(u, guardar);
        EXPECT_EQ(r, 0) << c.nombre;
        const struct stat despues = estadoDe(archivo);
        EXPECT_EQ(despues.st_uid, c.duenyo) << c.nombre;
        EXPECT_EQ(despues.st_gid, c.grupo) << c.nombre;
        EXPECT_EQ(despues.st_mode & 07777, 0666u) << c.nombre;
        EXPECT_EQ(leerBytes(archivo), esperado(g)) << c.nombre;
    }
    EXPECT_EQ(carpeta.contenido().size(), std::size(casos));
}

// A file the user may write but not read: its tail cannot be copied into a new
// file, and in place it stays where it is.
TEST(GuardarEnSitio, UnArchivoQueNoSePuedeLeerPeroSiEscribir) {
    Usuario u{};
    if (!usuarioCorriente(u)) GTEST_SKIP() << "no hay usuario nobody para dejar de ser root";
    CarpetaTemporal carpeta;
    ASSERT_EQ(::chmod(carpeta.ruta().c_str(), 0777), 0);
    const auto archivo = carpeta / "grupo.pnj";
    escribirBytes(archivo, viejo());
    ASSERT_EQ(::chown(archivo.c_str(), u.uid, u.gid), 0);
    ASSERT_EQ(::chmod(archivo.c_str(), 0222), 0);
    const ino_t nodo = estadoDe(archivo).st_ino;
    const TipoGrupo g = grupoDe("Solo escritura");
    const int r = comoUsuario(u, [&] {
        if (::access(archivo.c_str(), R_OK) == 0) return 251;
        return codigo(escribirArchivoGrupo(archivo, g));
    });
    ASSERT_EQ(r, 0);
    EXPECT_EQ(leerBytes(archivo), esperado(g));
    EXPECT_EQ(estadoDe(archivo).st_ino, nodo);
    EXPECT_EQ(estadoDe(archivo).st_mode & 07777, 0222u);
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"grupo.pnj"});
}

// Neither way works: the box names why, and the file stays as it was.
TEST(GuardarEnSitio, SiNingunCaminoSirveElArchivoQuedaComoEstaba) {
    Usuario u{};
    if (!usuarioCorriente(u)) GTEST_SKIP() << "no hay usuario nobody para dejar de ser root";
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "grupo.pnj";
    escribirBytes(archivo, viejo());
    ASSERT_EQ(::chmod(archivo.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(carpeta.ruta().c_str(), 0555), 0);
    const int r = comoUsuario(u, [&] { return codigo(escribirArchivoGrupo(archivo, grupoDe("Nada"))); });
    ::chmod(carpeta.ruta().c_str(), 0700);
    EXPECT_EQ(r, EACCES);
    EXPECT_EQ(leerBytes(archivo), viejo());
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"grupo.pnj"});
}

// ---- Files that are not plain files ----

TEST(NoRegulares, SeRechazanSinEsperarNiTocarNada) {
    CarpetaTemporal carpeta;
    const auto tuberia = carpeta / "tuberia.pnj";
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0666), 0);
    const auto subcarpeta = carpeta / "carpeta.pnj";
    std::filesystem::create_directory(subcarpeta);
    const auto enlaceCero = carpeta / "cero.pnj";
    std::filesystem::create_symlink("/dev/zero", enlaceCero);
    struct Caso {
        std::filesystem::path ruta;
        const char* clase;
    };
    const Caso casos[] = {
        {tuberia, "fifo"}, {subcarpeta, "carpeta"}, {"/dev/zero", "dispositivo"}, {enlaceCero, "dispositivo"}};

    Vigilante vigilante;
    const TipoGrupo original = grupoDe("Original");
    for (const Caso& c : casos) {
        TipoGrupo destino = original;
        const ErrorES e = leerArchivoGrupo(c.ruta, destino);
        EXPECT_EQ(e.tipo, ErrorES::Tipo::noRegular) << c.ruta;
        EXPECT_EQ(e.detalle, c.clase) << c.ruta;
        EXPECT_EQ(codificarGrupo(destino), codificarGrupo(original)) << c.ruta;
    }
    // Saving over a pipe or a folder; a device is never written to.
    for (const auto& ruta : {tuberia, subcarpeta}) {
        const ErrorES e = escribirArchivoGrupo(ruta, grupoDe("Nuevo"));
        EXPECT_EQ(e.tipo, ErrorES::Tipo::noRegular) << ruta;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(tuberia));
    EXPECT_TRUE(std::filesystem::is_directory(subcarpeta));
    EXPECT_TRUE(std::filesystem::is_empty(subcarpeta));
    EXPECT_EQ(carpeta.contenido().size(), 3u);
}

TEST(NoRegulares, UnDispositivoPropioNoSeSustituye) {
    if (::geteuid() != 0) GTEST_SKIP() << "solo root crea dispositivos";
    CarpetaTemporal carpeta;
    const auto cero = carpeta / "cero.pnj";
    ASSERT_EQ(::mknod(cero.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    const ErrorES e = escribirArchivoGrupo(cero, grupoDe("Nuevo"));
    EXPECT_EQ(e.tipo, ErrorES::Tipo::noRegular);
    EXPECT_EQ(e.detalle, "dispositivo");
    EXPECT_TRUE(std::filesystem::is_character_file(cero));
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"cero.pnj"});
}

// ---- Temporary files ----

TEST(Temporales, LlevanElNombreDelArchivo) {
    EXPECT_EQ(rutaTemporal("/x/grupo.pnj", 1234, 56), std::filesystem::path("/x/.grupo.pnj.temporal-1234-56"));
    EXPECT_EQ(rutaTemporal("Patrones.qvl", 7, 0), std::filesystem::path("./.Patrones.qvl.temporal-7-0"));
}

// A save killed before its rename leaves its temporary file; the next save of
// the same file removes those whose process is gone, and no other file.
TEST(Temporales, LosDeGuardadosMuertosSeQuitanAlGuardarOtraVez) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "grupo.pnj";
    escribirBytes(archivo, viejo());

    // A process killed while its temporary file exists: the child makes one
    // as a save names it, half written, then waits on a pipe nobody writes.
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        const auto temporal = rutaTemporal(archivo, static_cast<long>(::getpid()), 1);
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        const std::vector<std::uint8_t> medio(1000, 0x22);
        if (fd >= 0) (void)!::write(fd, medio.data(), medio.size());
        ::close(canal[1]);
        char c;
        (void)!::read(canal[0], &c, 1);
        ::_exit(0);
    }
    ::close(canal[0]);
    const auto suyo = rutaTemporal(archivo, static_cast<long>(hijo), 1);
    for (int i = 0; i < 500 && !std::filesystem::exists(suyo); ++i) ::usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(suyo));
    ASSERT_EQ(::kill(hijo, SIGKILL), 0);
    ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo);
    ::close(canal[1]);

    escribirBytes(rutaTemporal(archivo, static_cast<long>(::getpid()), 2), {1});  // this process's, ended
    const auto vivo = rutaTemporal(archivo, 1, 3);              // process 1 is alive: a save in progress
    const auto deOtro = rutaTemporal(carpeta / "otro.pnj", static_cast<long>(hijo), 4);  // another file's
    escribirBytes(vivo, {1});
    escribirBytes(deOtro, {1});

    const TipoGrupo g = grupoDe("Tras el corte");
    ASSERT_FALSE(escribirArchivoGrupo(archivo, g));
    EXPECT_EQ(leerBytes(archivo), esperado(g));
    auto nombres = carpeta.contenido();
    std::sort(nombres.begin(), nombres.end());
    std::vector<std::string> quedan = {"grupo.pnj", vivo.filename().string(), deOtro.filename().string()};
    std::sort(quedan.begin(), quedan.end());
    EXPECT_EQ(nombres, quedan);
}

// A whole file (an exported text) replaces the old one entirely, by the same
// two ways: renamed over it, or written in place over a file with two names,
// which is then cut to its new length.
TEST(ArchivoEntero, NadaDelViejoQuedaDetras) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "diario.md";
    const auto otroNombre = carpeta / "copia.md";
    const std::vector<std::uint8_t> largo(10000, 'z');
    const std::vector<std::uint8_t> corto = {'h', 'o', 'l', 'a', '\n'};
    escribirBytes(archivo, largo);
    ASSERT_FALSE(escribirArchivo(archivo, corto.data(), corto.size()));
    EXPECT_EQ(leerBytes(archivo), corto);
    EXPECT_EQ(carpeta.contenido(), (std::vector<std::string>{"diario.md"}));

    escribirBytes(archivo, largo);
    ASSERT_EQ(::link(archivo.c_str(), otroNombre.c_str()), 0);
    ASSERT_FALSE(escribirArchivo(archivo, corto.data(), corto.size()));
    EXPECT_EQ(leerBytes(archivo), corto);
    EXPECT_EQ(leerBytes(otroNombre), corto);
    // A new file.
    const auto nuevo = carpeta / "nuevo.csv";
    ASSERT_FALSE(escribirArchivo(nuevo, corto.data(), corto.size()));
    EXPECT_EQ(leerBytes(nuevo), corto);
}
