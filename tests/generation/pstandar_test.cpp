/*
 * Writes small pattern files into a temporary folder and checks what leerPatronEstandar makes of
 * them: the caption and value lines under a race's header, turned into one TipoPatron. valoresOrco
 * gives a good set of values, a test changes one by its index, and seccion turns the set into
 * text. The failure tests fill the structure with centinela and compare it through igual
 * afterwards, because a failed read has to leave the caller's pattern as it was. leerEntero is
 * also tested alone, and the last test reads the project's own data file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "generation/generacion.h"
#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;
using quelvard::prueba::CarpetaTemporal;
using quelvard::prueba::escribirTexto;

namespace {

// The 15 value lines of a section, in file order.
std::vector<std::string> valoresOrco() {
    // The order is the format: indices 0 to 8 are integers, 9 and 10 weapon names, 11 to 14 yes/no
    // flags. Tests replace values by index, so moving one here changes what they test.
    return {"40", "2", "45", "25", "15", "9", "5", "3", "12", "Cimitarra", "Arco Corto", "si", "si", "no", "no"};
}

// A header followed by the caption/value pairs; `fin` ends every line.
std::string seccion(const std::string& cabecera, const std::vector<std::string>& valores,
                    const std::string& fin = "\n") {
    // The captions are made up ("Rotulo 1", "Rotulo 2" and so on) and the reads still succeed, so
    // values are found by position and not by caption.
    std::string texto = cabecera + fin;
    int par = 1;
    for (const std::string& v : valores) texto += "Rotulo " + std::to_string(par++) + fin + v + fin;
    return texto;
}

TipoPatron centinela() {
    TipoPatron t;
    // Fills the object with a pattern that no test expects as a value, so a field the reader
    // skipped cannot pass for one it wrote. Writing over the bytes needs TipoPatron to stay
    // trivially copyable.
    std::memset(&t, 0x5A, sizeof t);
    return t;
}

// Compares the whole object, so a read that fails half way and has already stored the first fields
// is noticed too.
bool igual(const TipoPatron& a, const TipoPatron& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Race indices as the reader takes them: 2 looks for "[Orco]" and 4 for "[Troll]".
constexpr int orco = 2;
constexpr int troll = 4;

}  // namespace

TEST(PatronEstandar, LeeLasQuincePareja) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    // The lines before the header must be skipped, and "[Troll]" comes right after the last value,
    // so the reader has to stop after pair 15.
    escribirTexto(archivo, "; comentario\n[Hombre]\nnada\n\n" + seccion("[Orco]", valoresOrco()) + "[Troll]\n");
    TipoPatron t = centinela();
    // An ErrorES tests true when something failed, so ASSERT_FALSE means the read succeeded.
    ASSERT_FALSE(leerPatronEstandar(archivo, orco, t));
    EXPECT_EQ(t.pv, 40);
    EXPECT_EQ(t.nivel, 2);
    EXPECT_EQ(t.boPrinc, 45);
    EXPECT_EQ(t.boSec, 25);
    EXPECT_EQ(t.bd, 15);
    EXPECT_EQ(t.ta, 9);
    EXPECT_EQ(t.bdFija, 5);
    EXPECT_EQ(t.limInfAp, 3);
    EXPECT_EQ(t.limSupAp, 12);
    // Weapon names are stored as numbers: "Cimitarra" becomes 18 and "Arco Corto" 9.
    EXPECT_EQ(t.armaPrinc, 18);
    EXPECT_EQ(t.armaSec, 9);
    EXPECT_EQ(t.escudo, 1);
    EXPECT_EQ(t.aturdible, 1);
    EXPECT_EQ(t.hemorragias, 0);
    EXPECT_EQ(t.criticosGC, 0);
    EXPECT_EQ(t.descripcion.ver(), "Orco Nivel 2");
}

TEST(PatronEstandar, LaDescripcionEsLaCabeceraSinCorchetes) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    auto valores = valoresOrco();
    // Index 1 is the level, which the description repeats after the race name.
    valores[1] = "4";
    escribirTexto(archivo, seccion("[Hombre Alto]", valores, "\r\n"));  // CRLF line ends
    TipoPatron t{};
    ASSERT_FALSE(leerPatronEstandar(archivo, 1, t));
    EXPECT_EQ(t.descripcion.ver(), "Hombre Alto Nivel 4");
    EXPECT_EQ(t.armaPrinc, 18);
    EXPECT_EQ(t.hemorragias, 0);  // "no\r" is "no"
}

TEST(PatronEstandar, SoloNoEnMinusculasEsFalso) {
    // Only the exact text "no" gives 0. Nothing is trimmed or folded to lower case, so "no " and
    // an empty line count as true.
    const std::pair<const char*, int> casos[] = {{"no", 0}, {"No", 1}, {"NO", 1}, {"", 1}, {"si", 1}, {"no ", 1}, {" no", 1}};
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    for (const auto& [linea, esperado] : casos) {
        auto valores = valoresOrco();
        valores[11] = linea;  // pair 12: shield
        escribirTexto(archivo, seccion("[Orco]", valores));
        TipoPatron t{};
        ASSERT_FALSE(leerPatronEstandar(archivo, orco, t));
        EXPECT_EQ(t.escudo, esperado) << '"' << linea << '"';
    }
}

TEST(PatronEstandar, LasArmasSeNombranExactamente) {
    // Names must match in case, spacing and the accented byte. An unknown name is no error: the
    // read succeeds and the weapon is 0, the same as for "Sin Arma".
    const std::pair<const char*, int> casos[] = {
        {"Hacha de mano", 0}, {"Hacha", 15}, {"Bast\xF3n / Cayado", 13}, {"Bast\xF3n/Cayado", 0},
        {"Espada 2 Manos", 4}, {"Espada a 2 Manos", 0}, {"maza", 0}, {"Maza", 16}, {"Maza ", 0},
        {"Ballesta Ligera", 11}, {"Sin Arma", 0}, {"", 0},
    };
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    for (const auto& [linea, esperado] : casos) {
        auto valores = valoresOrco();
        valores[9] = linea;
        escribirTexto(archivo, seccion("[Orco]", valores));
        TipoPatron t{};
        ASSERT_FALSE(leerPatronEstandar(archivo, orco, t));
        EXPECT_EQ(t.armaPrinc, esperado) << '"' << linea << '"';
    }
}

TEST(PatronEstandar, QueEsUnEntero) {
    struct Caso {
        const char* linea;
        bool valido;
        std::int32_t valor;
    };
    // Blanks and one sign may come before the digits, but nothing may follow them. The values next
    // to both 32-bit limits show that an overflow is refused and not wrapped or clamped.
    const Caso casos[] = {
        {"  -12", true, -12}, {"+7", true, 7}, {"0", true, 0}, {"\t5", true, 5}, {"007", true, 7},
        {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
        {"12 ", false, 0}, {"", false, 0}, {"   ", false, 0}, {"-", false, 0}, {"+", false, 0},
        {"99999999999", false, 0}, {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"1 2", false, 0}, {"0x10", false, 0}, {"12a", false, 0}, {"- 3", false, 0}, {"--3", false, 0},
        {"99999999999999999999999999999999", false, 0},
    };
    for (const Caso& c : casos) {
        // 77 stands for the caller's old value, which a refused text must leave alone.
        std::int32_t v = 77;
        EXPECT_EQ(leerEntero(c.linea, v), c.valido) << '"' << c.linea << '"';
        EXPECT_EQ(v, c.valido ? c.valor : 77) << '"' << c.linea << '"';
    }
}

TEST(PatronEstandar, UnValorNoEnteroCitaLaLinea) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    auto valores = valoresOrco();
    valores[5] = "12 ";  // pair 6: armour type
    escribirTexto(archivo, seccion("[Orco]", valores, "\r\n"));
    TipoPatron t = centinela();
    const ErrorES e = leerPatronEstandar(archivo, orco, t);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::noEntero);
    // The file line is "12 \r\n". The detail has lost the carriage return but kept the space that
    // made the value invalid.
    EXPECT_EQ(e.detalle, "12 ");
    EXPECT_TRUE(igual(t, centinela()));
}

TEST(PatronEstandar, SoloCuentaLaPrimeraCabecera) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    auto otros = valoresOrco();
    otros[0] = "999";
    // "[Orco] " with its space and "[orco]" are not the header sought. Of the two exact ones the
    // first wins, which gives 40 and not 999.
    escribirTexto(archivo, "[Orco] \n[orco]\n" + seccion("[Orco]", valoresOrco()) + seccion("[Orco]", otros));
    TipoPatron t{};
    ASSERT_FALSE(leerPatronEstandar(archivo, orco, t));
    EXPECT_EQ(t.pv, 40);
}

TEST(PatronEstandar, UnArchivoQueAcabaDentroDeLaSeccion) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    auto valores = valoresOrco();

    // Ends after pair 5: the value line of pair 6 is empty, which is no integer.
    escribirTexto(archivo, seccion("[Orco]", {valores.begin(), valores.begin() + 5}));
    TipoPatron t = centinela();
    ErrorES e = leerPatronEstandar(archivo, orco, t);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::noEntero);
    EXPECT_EQ(e.detalle, "");
    EXPECT_TRUE(igual(t, centinela()));

    // Ends after the integers: weapons empty ("Sin Arma"), flags empty (true).
    std::string texto = seccion("[Orco]", {valores.begin(), valores.begin() + 9});
    texto.pop_back();  // and without a last line end
    escribirTexto(archivo, texto);
    // t still holds the sentinel from the failed read above, so the zeros and ones below were
    // really written.
    ASSERT_FALSE(leerPatronEstandar(archivo, orco, t));
    EXPECT_EQ(t.limSupAp, 12);
    EXPECT_EQ(t.armaPrinc, 0);
    EXPECT_EQ(t.armaSec, 0);
    EXPECT_EQ(t.escudo, 1);
    EXPECT_EQ(t.criticosGC, 1);
}

TEST(PatronEstandar, UnaSeccionQueFalta) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    // An empty file and one that holds another race give the same error, with the header sought as
    // its detail.
    for (const std::string& texto : {std::string(), seccion("[Orco]", valoresOrco())}) {
        escribirTexto(archivo, texto);
        TipoPatron t = centinela();
        const ErrorES e = leerPatronEstandar(archivo, troll, t);
        EXPECT_EQ(e.tipo, ErrorES::Tipo::sinSeccion);
        EXPECT_EQ(e.detalle, "[Troll]");
        EXPECT_TRUE(igual(t, centinela()));
    }
    TipoPatron t = centinela();
    // Index 7 is beyond the six races and must end as a missing section.
    EXPECT_EQ(leerPatronEstandar(archivo, 7, t).tipo, ErrorES::Tipo::sinSeccion);
    EXPECT_TRUE(igual(t, centinela()));
}

TEST(PatronEstandar, UnArchivoQueFaltaSeCreaVacio) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "pstandar.ini";
    TipoPatron t = centinela();
    // The failed open is still reported, although the call leaves an empty file behind.
    const ErrorES e = leerPatronEstandar(archivo, orco, t);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::abrir);
    EXPECT_EQ(e.codigoSistema, ENOENT);
    EXPECT_TRUE(igual(t, centinela()));
    ASSERT_TRUE(std::filesystem::exists(archivo));
    EXPECT_EQ(std::filesystem::file_size(archivo), 0u);
    // The next attempt finds the empty file: no section.
    EXPECT_EQ(leerPatronEstandar(archivo, orco, t).tipo, ErrorES::Tipo::sinSeccion);
}

TEST(PatronEstandar, UnaCarpetaNoSeLee) {
    CarpetaTemporal carpeta;
    std::filesystem::create_directory(carpeta / "pstandar.ini");
    TipoPatron t = centinela();
    const ErrorES e = leerPatronEstandar(carpeta / "pstandar.ini", orco, t);
    EXPECT_TRUE(e);
    // Any system code will do here, since opening or reading a directory fails differently from
    // one platform to another.
    EXPECT_NE(e.codigoSistema, 0);
    EXPECT_TRUE(igual(t, centinela()));
}

TEST(Datos, ElArchivoEstandarTieneLasSeisRazas) {
    const auto archivo = std::filesystem::path(QUELVARD_DATOS) / "pstandar.ini";
    // The position in this list is the race index, so numRazasEstandar must not grow past these
    // six names without a new entry here.
    const char* nombres[] = {"Hombre", "Hombre Alto", "Orco", "Uruk-hai", "Troll", "Olog-hai"};
    for (int raza = 0; raza < numRazasEstandar; ++raza) {
        TipoPatron t{};
        ASSERT_FALSE(leerPatronEstandar(archivo, raza, t)) << raza;
        EXPECT_EQ(t.descripcion.ver(), std::string(nombres[raza]) + " Nivel " + std::to_string(t.nivel));
        EXPECT_GE(t.ta, 1);
        EXPECT_LE(t.ta, 20);
        EXPECT_GE(t.pv, 1);
        EXPECT_GE(t.limInfAp, 1);
        EXPECT_LE(t.limInfAp, t.limSupAp);
        EXPECT_LE(t.bdFija, t.bd);
        EXPECT_NE(t.armaPrinc, 0) << raza;  // every race carries a named weapon
    }
    TipoPatron hombre{};
    ASSERT_FALSE(leerPatronEstandar(archivo, 0, hombre));
    EXPECT_EQ(hombre.armaSec, 13);  // "Bast\xF3n / Cayado" in Windows-1252
}
