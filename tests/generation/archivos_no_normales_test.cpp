// The template file and the standard races file chosen as something that is not
// a plain file, or far too big, and free template slots written as zeros.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "generation/generacion.h"
#include "generation/patrones.h"
#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;
using quelvard::prueba::CarpetaTemporal;
using quelvard::prueba::escribirBytes;
using quelvard::prueba::escribirTexto;
using quelvard::prueba::leerBytes;

namespace {

constexpr int orco = 2;

// Fails the test instead of hanging it when an open waits for ever.
class Vigilante {
public:
    Vigilante() { ::alarm(20); }
    ~Vigilante() { ::alarm(0); }
};

TipoPatron patron(const char* descripcion) {
    TipoPatron t;
    std::memset(&t, 0, sizeof t);
    t.pv = 10;
    t.ta = 3;
    t.usado = 1;
    t.descripcion.asignar(descripcion);
    return t;
}

struct NoNormal {
    std::filesystem::path ruta;
    const char* clase;
};

// A pipe, a folder and the endless device, each where a data file belongs.
std::vector<NoNormal> noNormales(const CarpetaTemporal& carpeta, const std::string& nombre) {
    const auto tuberia = carpeta / ("tuberia_" + nombre);
    if (::mkfifo(tuberia.c_str(), 0666) != 0) std::abort();
    const auto subcarpeta = carpeta / ("carpeta_" + nombre);
    std::filesystem::create_directory(subcarpeta);
    return {{tuberia, "fifo"}, {subcarpeta, "carpeta"}, {"/dev/zero", "dispositivo"}};
}

}  // namespace

TEST(ArchivosNoNormales, PatronesQueNoSonUnArchivo) {
    CarpetaTemporal carpeta;
    Vigilante vigilante;
    for (const NoNormal& e : noNormales(carpeta, "Patrones.qvl")) {
        TablaPatrones t = tablaVacia();
        t[1] = patron("Antes");
        const ErrorES leido = leerPatrones(e.ruta, t);
        EXPECT_EQ(leido.tipo, ErrorES::Tipo::noRegular) << e.ruta;
        EXPECT_EQ(leido.detalle, e.clase) << e.ruta;
        EXPECT_EQ(numPatrones(t), 1) << e.ruta;
        if (e.ruta != "/dev/zero") {
            EXPECT_EQ(guardarPatron(e.ruta, patron("Lobo")).tipo, ErrorES::Tipo::noRegular) << e.ruta;
        }
    }
    EXPECT_EQ(carpeta.contenido().size(), 2u);
}

TEST(ArchivosNoNormales, PstandarQueNoEsUnArchivo) {
    CarpetaTemporal carpeta;
    Vigilante vigilante;
    for (const NoNormal& e : noNormales(carpeta, "pstandar.ini")) {
        TipoPatron t = patron("Antes");
        const ErrorES leido = leerPatronEstandar(e.ruta, orco, t);
        EXPECT_EQ(leido.tipo, ErrorES::Tipo::noRegular) << e.ruta;
        EXPECT_EQ(leido.detalle, e.clase) << e.ruta;
        EXPECT_EQ(t.descripcion.cadena(), "Antes") << e.ruta;
    }
}

// The bound on what is read of the races file: a file up to it is read whole,
// one byte more is refused with the limit named.
TEST(ArchivosNoNormales, PstandarDemasiadoGrande) {
    CarpetaTemporal carpeta;
    std::string seccion = "[Orco]\n";
    const char* valores[] = {"40", "2", "45", "25", "15", "9", "5", "3", "12",
                             "Cimitarra", "Arco Corto", "si", "si", "no", "no"};
    for (const char* v : valores) seccion += std::string("Rotulo\n") + v + "\n";
    std::string relleno(maximoArchivoEstandar - seccion.size(), '#');
    const auto archivo = carpeta / "pstandar.ini";

    escribirTexto(archivo, seccion + relleno);
    ASSERT_EQ(std::filesystem::file_size(archivo), maximoArchivoEstandar);
    TipoPatron t = patron("Antes");
    ASSERT_FALSE(leerPatronEstandar(archivo, orco, t));
    EXPECT_EQ(t.pv, 40);

    escribirTexto(archivo, seccion + relleno + "#");
    t = patron("Antes");
    const ErrorES e = leerPatronEstandar(archivo, orco, t);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::demasiadoGrande);
    EXPECT_EQ(e.detalle, std::to_string(maximoArchivoEstandar));
    EXPECT_EQ(t.descripcion.cadena(), "Antes");
}

// A free slot means nothing but its usado byte: a save writes it as zeros,
// whatever it held before.
TEST(ArchivosNoNormales, LasRanurasLibresSeEscribenComoCeros) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    TablaPatrones t = tablaVacia();
    t[1] = patron("Orco Nivel 1");
    t[2] = patron("Resto viejo");
    t[2].usado = 0;  // slot 2 free, with old bytes in it
    t[5] = patron("Marcado pero tras el hueco");
    const ImagenPatrones imagen = codificarPatrones(t);
    std::vector<std::uint8_t> bytes(imagen.begin(), imagen.end());
    bytes.insert(bytes.end(), 10, 0xAB);
    escribirBytes(archivo, bytes);

    ASSERT_FALSE(guardarPatron(archivo, patron("Lobo Nivel 2")));
    const auto escrito = leerBytes(archivo);
    ASSERT_EQ(escrito.size(), tamanyoTablaPatrones + 10);
    const std::size_t finSegunda = 2 * sizeof(TipoPatron);
    for (std::size_t i = finSegunda; i < tamanyoTablaPatrones; ++i) ASSERT_EQ(escrito[i], 0) << "byte " << i;
    for (std::size_t i = tamanyoTablaPatrones; i < escrito.size(); ++i) EXPECT_EQ(escrito[i], 0xAB);
    TablaPatrones leida = tablaVacia();
    ASSERT_FALSE(leerPatrones(archivo, leida));
    EXPECT_EQ(numPatrones(leida), 2);
    EXPECT_EQ(leida[2].descripcion.cadena(), "Lobo Nivel 2");
}

// The template file behind a second hard link is written in place: both names
// see the new template.
TEST(ArchivosNoNormales, PatronesConDosNombres) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    const auto otro = carpeta / "copia.qvl";
    const ImagenPatrones vacia = codificarPatrones(tablaVacia());
    escribirBytes(archivo, std::vector<std::uint8_t>(vacia.begin(), vacia.end()));
    ASSERT_EQ(::link(archivo.c_str(), otro.c_str()), 0);
    ASSERT_FALSE(guardarPatron(archivo, patron("Lobo Nivel 2")));
    TablaPatrones leida = tablaVacia();
    ASSERT_FALSE(leerPatrones(otro, leida));
    EXPECT_EQ(numPatrones(leida), 1);
    EXPECT_EQ(leerBytes(archivo), leerBytes(otro));
}
