/*
 * Tests the template table, its file and the editor values that become a template. The file is a
 * block of 25 records of 144 bytes, 3600 in all, and the table ends at its first free slot,
 * whatever follows. Most tests build a file image by hand, run it through reading or saving in a
 * temporary folder, and compare the table and the raw bytes afterwards. Reading can also report a
 * defect, which is separate from an error: the read succeeds and the table is the same as without
 * asking.
 */
#include "generation/patrones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;
using quelvard::prueba::CarpetaTemporal;
using quelvard::prueba::escribirBytes;
using quelvard::prueba::leerBytes;

namespace {

// Slots count from 1 as in the table, so slot 1 starts at byte 0 and slot 3 at 288.
constexpr std::size_t ranura(int k) { return static_cast<std::size_t>(k - 1) * 144; }

// Writes the lowest byte first whatever the machine's own order, as the file has it: 30 becomes 1E
// 00 00 00.
void ponerLE(std::vector<std::uint8_t>& v, std::size_t desde, std::uint32_t valor) {
    for (int i = 0; i < 4; ++i) v[desde + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(valor >> (8 * i));
}

// Slot k of a file image holding a template named `descripcion`.
void ponerPatron(std::vector<std::uint8_t>& v, int k, const std::string& descripcion, std::uint8_t usado = 1) {
    // The text must fit in 100 bytes: it starts at offset 44 of a 144-byte record, and a longer
    // one would run into the next slot. Fields not written here keep what the image had.
    const std::size_t r = ranura(k);
    ponerLE(v, r + 0, 30);           // pv
    ponerLE(v, r + 4, 2);            // nivel
    v[r + 36] = 16;                  // armaPrinc: Maza
    v[r + 42] = usado;
    v[r + 43] = static_cast<std::uint8_t>(descripcion.size());
    std::memcpy(&v[r + 44], descripcion.data(), descripcion.size());
}

// Fields other than raza and nivel keep the defaults of DatosPatron, so a test names just what it
// is about.
DatosPatron datos(std::string raza, std::int32_t nivel) {
    DatosPatron d;
    d.raza = std::move(raza);
    d.nivel = nivel;
    return d;
}

}  // namespace

TEST(CodecPatrones, LeeLosCamposEnSusPosiciones) {
    std::vector<std::uint8_t> imagen(3600, 0);
    // All bits set reads back as -1, which shows that pv is signed.
    ponerLE(imagen, 144 + 0, 0xFFFFFFFFu);   // slot 2 pv = -1
    ponerLE(imagen, 144 + 32, 12);           // slot 2 limSupAp
    imagen[144 + 37] = 9;                     // armaSec
    imagen[144 + 41] = 3;                     // criticosGC: non-zero is true
    imagen[144 + 42] = 1;                     // usado
    imagen[144 + 43] = 4;
    std::memcpy(&imagen[144 + 44], "Lobo", 4);
    const TablaPatrones t = decodificarPatrones(imagen.data());
    EXPECT_EQ(t[2].pv, -1);
    EXPECT_EQ(t[2].limSupAp, 12);
    EXPECT_EQ(t[2].armaSec, 9);
    EXPECT_TRUE(activa(t[2].criticosGC));
    EXPECT_EQ(t[2].descripcion.ver(), "Lobo");
    // decodificarPatrones still returns the contents of slot 2, but counting stops at the free
    // slot 1, so the table has no templates.
    EXPECT_EQ(primerLibre(t), 1);  // slot 1 is free, so slot 2 is no template
    EXPECT_EQ(numPatrones(t), 0);
}

TEST(CodecPatrones, CualquierContenidoVuelveIgual) {
    std::mt19937 azar(11);
    std::vector<std::uint8_t> bytes(3600);
    // Random bytes include flags other than 0 and 1 and text lengths above 100. They must survive
    // the round trip, so decoding may not tidy them up; activa and ver() do the interpreting.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(azar());
    const ImagenPatrones vuelta = codificarPatrones(decodificarPatrones(bytes.data()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), vuelta.begin()));
}

TEST(ArchivoPatrones, UnArchivoQueFaltaSeCreaConVeinticincoHuecos) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    TablaPatrones t;
    // An error converts to true, so ASSERT_FALSE here means that the read succeeded. A missing
    // file counts as success and is created as 3600 zero bytes.
    ASSERT_FALSE(leerPatrones(archivo, t));
    EXPECT_EQ(numPatrones(t), 0);
    EXPECT_EQ(leerBytes(archivo), std::vector<std::uint8_t>(3600, 0));

    ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(datos("Orco", 3))));
    ASSERT_FALSE(leerPatrones(archivo, t));
    EXPECT_EQ(numPatrones(t), 1);
    EXPECT_EQ(t[1].descripcion.ver(), "Orco Nivel 3");
}

TEST(ArchivoPatrones, UnArchivoCortoEsUnaTablaVacia) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    // One byte less than the full block is enough to have the whole file read as empty, although
    // the record of slot 1 is complete.
    std::vector<std::uint8_t> corto(3599, 0);
    ponerPatron(corto, 1, "Orco Nivel 3");  // a template, but no whole record
    escribirBytes(archivo, corto);

    TablaPatrones t;
    ASSERT_FALSE(leerPatrones(archivo, t));
    EXPECT_EQ(numPatrones(t), 0);
    EXPECT_EQ(leerBytes(archivo), corto);  // reading does not touch it

    ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(datos("Lobo", 2))));
    const auto escrito = leerBytes(archivo);
    // Saving starts from the empty table that was read, so Lobo takes slot 1, the old Orco is gone
    // and the file has its full size again.
    ASSERT_EQ(escrito.size(), 3600u);
    EXPECT_EQ(escrito[ranura(1) + 42], 1);
    EXPECT_EQ(decodificarPatrones(escrito.data())[1].descripcion.ver(), "Lobo Nivel 2");
}

// A file too short for the table, or whose templates hold bytes no template
// file holds, is read as the rules say (the same templates as ever) and the
// reading says what it found, for the game master to be told.
TEST(ArchivoPatrones, UnArchivoCortoOAjenoSeDice) {
    using Tipo = DefectoPatrones::Tipo;
    using Campo = DefectoPatrones::Campo;
    const auto con = [](const std::function<void(std::vector<std::uint8_t>&)>& cambio, std::size_t tam = 3600) {
        // The image is built at full size first, so that cambio can write to any slot, and is cut
        // or extended to tam afterwards.
        std::vector<std::uint8_t> v(std::max<std::size_t>(tam, 3600), 0);
        ponerPatron(v, 1, "Orco Nivel 3");
        ponerPatron(v, 2, "Troll Nivel 9");
        cambio(v);
        v.resize(tam);
        return v;
    };
    std::mt19937 azar(5);
    // The fixed seed gives the same bytes on every run, so a failure here can be repeated.
    std::vector<std::uint8_t> azarosos(3600);
    for (auto& b : azarosos) b = static_cast<std::uint8_t>(azar());
    azarosos[42] = 200;  // slot 1 in use, as 255 of every 256 random files have it
    std::vector<std::uint8_t> azarososLibre = azarosos;
    // With slot 1 marked free the table is empty, and the random bytes behind it are no longer
    // looked at for defects.
    azarososLibre[42] = 0;
    // tam is compared just for short files, and ranura, campo and valor just for foreign ones, so
    // the other rows can leave them at their defaults.
    struct Caso {
        const char* que;
        std::vector<std::uint8_t> bytes;
        Tipo tipo;
        int patrones;  // as the reading rules give them
        std::uintmax_t tam = 0;
        int ranura = 0;
        Campo campo = Campo::usado;
        int valor = 0;
    };
    const auto nada = [](std::vector<std::uint8_t>&) {};
    // The rows mark the borders: a text length of 100 passes and 101 does not, and a flag may be 0
    // or 1 but not 2. A foreign byte does not remove its template, so the count stays at 2.
    const Caso casos[] = {
        {"vacío", {}, Tipo::corto, 0, 0},
        {"un byte", {1}, Tipo::corto, 0, 1},
        {"cortado", con(nada, 3599), Tipo::corto, 0, 3599},
        {"sin patrones", std::vector<std::uint8_t>(3600, 0), Tipo::ninguno, 0},
        {"dos patrones", con(nada), Tipo::ninguno, 2},
        {"con bytes tras la tabla", con(nada, 5000), Tipo::ninguno, 2},
        {"descripción de 100", con([](auto& v) { v[ranura(2) + 43] = 100; }), Tipo::ninguno, 2},
        {"basura tras el primer hueco", con([](auto& v) { std::fill(v.begin() + ranura(4), v.begin() + 3600, 0xEE); }),
         Tipo::ninguno, 2},
        {"marca de uso 37", con([](auto& v) { v[ranura(1) + 42] = 37; }), Tipo::ajeno, 2, 0, 1, Campo::usado, 37},
        {"arma principal 20", con([](auto& v) { v[ranura(2) + 36] = 20; }), Tipo::ajeno, 2, 0, 2, Campo::armaPrinc, 20},
        {"arma secundaria 255", con([](auto& v) { v[ranura(1) + 37] = 255; }), Tipo::ajeno, 2, 0, 1, Campo::armaSec, 255},
        {"escudo 2", con([](auto& v) { v[ranura(2) + 38] = 2; }), Tipo::ajeno, 2, 0, 2, Campo::escudo, 2},
        {"aturdible 9", con([](auto& v) { v[ranura(1) + 39] = 9; }), Tipo::ajeno, 2, 0, 1, Campo::aturdible, 9},
        {"hemorragias 128", con([](auto& v) { v[ranura(2) + 40] = 128; }), Tipo::ajeno, 2, 0, 2, Campo::hemorragias, 128},
        {"críticos GC 3", con([](auto& v) { v[ranura(1) + 41] = 3; }), Tipo::ajeno, 2, 0, 1, Campo::criticosGC, 3},
        {"descripción de 101", con([](auto& v) { v[ranura(2) + 43] = 101; }), Tipo::ajeno, 2, 0, 2,
         Campo::longitudDescripcion, 101},
        // The first byte that gives it away, in the record's order.
        {"dos a la vez", con([](auto& v) { v[ranura(1) + 43] = 250; v[ranura(1) + 39] = 7; }), Tipo::ajeno, 2, 0, 1,
         Campo::aturdible, 7},
        {"al azar", azarosos, Tipo::ajeno, -1, 0, 1},
        // A free first slot means an empty table whatever the rest holds: nothing to tell.
        {"al azar con el primer hueco libre", azarososLibre, Tipo::ninguno, 0},
    };
    for (const Caso& c : casos) {
        CarpetaTemporal carpeta;
        const auto archivo = carpeta / "Patrones.qvl";
        escribirBytes(archivo, c.bytes);
        TablaPatrones t;
        DefectoPatrones d;
        // Starting from a wrong value proves that reading resets the report, also when there is
        // nothing to tell.
        d.tipo = Tipo::ajeno;  // overwritten
        ASSERT_FALSE(leerPatrones(archivo, t, &d)) << c.que;
        EXPECT_EQ(d.tipo, c.tipo) << c.que;
        EXPECT_EQ(static_cast<bool>(d), c.tipo != Tipo::ninguno) << c.que;
        // -1 marks the random file, where the count depends on the use bytes of the later slots.
        // Its field and value are skipped below too, since a byte before the use mark may be
        // reported first.
        if (c.patrones >= 0) {
            EXPECT_EQ(numPatrones(t), c.patrones) << c.que;
        }
        EXPECT_EQ(leerBytes(archivo), c.bytes) << c.que;  // reading touches nothing
        if (c.tipo == Tipo::corto) {
            EXPECT_EQ(d.bytes, c.tam) << c.que;
        }
        if (c.tipo == Tipo::ajeno) {
            EXPECT_EQ(d.ranura, c.ranura) << c.que;
            if (c.patrones >= 0) {
                EXPECT_EQ(d.campo, c.campo) << c.que;
                EXPECT_EQ(d.valor, c.valor) << c.que;
            }
        }
        // The same table as without asking.
        TablaPatrones sinPreguntar;
        // The report is optional, and asking for it must not change how the table is read.
        ASSERT_FALSE(leerPatrones(archivo, sinPreguntar));
        EXPECT_EQ(codificarPatrones(t), codificarPatrones(sinPreguntar)) << c.que;
    }
    // A missing file is created whole: nothing to tell.
    CarpetaTemporal carpeta;
    TablaPatrones t;
    DefectoPatrones d;
    // The folder is new and empty, so this read creates the file and finds the full 3600 bytes.
    ASSERT_FALSE(leerPatrones(carpeta / "Patrones.qvl", t, &d));
    EXPECT_FALSE(d);
}

// Saving into such a file goes on as ever: a short one is written whole, and
// then has nothing to tell; a foreign one gets the template after its own.
TEST(ArchivoPatrones, GuardarEnUnArchivoCortoOAjeno) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    escribirBytes(archivo, std::vector<std::uint8_t>(1000, 0));
    ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(datos("Lobo", 2))));
    TablaPatrones t;
    DefectoPatrones d;
    ASSERT_FALSE(leerPatrones(archivo, t, &d));
    EXPECT_FALSE(d);
    EXPECT_EQ(numPatrones(t), 1);

    std::vector<std::uint8_t> ajeno(3600, 0);
    // A use mark of 5 is foreign, but it is not zero, so slot 1 counts as taken and the new
    // template goes to slot 2.
    ponerPatron(ajeno, 1, "Orco Nivel 3", 5);
    escribirBytes(archivo, ajeno);
    ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(datos("Lobo", 2))));
    ASSERT_FALSE(leerPatrones(archivo, t, &d));
    // Saving does not correct the foreign byte: slot 1 is still reported after the file has been
    // rewritten.
    EXPECT_EQ(d.tipo, DefectoPatrones::Tipo::ajeno);
    EXPECT_EQ(d.ranura, 1);
    EXPECT_EQ(numPatrones(t), 2);
    EXPECT_EQ(t[2].descripcion.ver(), "Lobo Nivel 2");
}

TEST(ArchivoPatrones, ElPrimerHuecoCortaLaTabla) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    std::vector<std::uint8_t> imagen(3600, 0);
    ponerPatron(imagen, 1, "Orco Nivel 3");
    ponerPatron(imagen, 2, "Troll Nivel 9");
    ponerPatron(imagen, 4, "Fantasma Nivel 5");  // after the free slot 3: not a template
    escribirBytes(archivo, imagen);

    TablaPatrones t;
    ASSERT_FALSE(leerPatrones(archivo, t));
    EXPECT_EQ(numPatrones(t), 2);
    // Unlike plain decoding, leerPatrones clears the use mark of slots behind the first free one.
    EXPECT_FALSE(activa(t[4].usado));

    ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(datos("Lobo", 2))));
    const TablaPatrones escrito = decodificarPatrones(leerBytes(archivo).data());
    EXPECT_EQ(escrito[3].descripcion.ver(), "Lobo Nivel 2");
    EXPECT_TRUE(activa(escrito[3].usado));
    // If slot 4 kept its mark, filling slot 3 would close the gap and bring Fantasma back as a
    // template.
    for (int k = 4; k <= 25; ++k) EXPECT_FALSE(activa(escrito[k].usado)) << k;
    EXPECT_EQ(escrito[1].descripcion.ver(), "Orco Nivel 3");
    EXPECT_EQ(escrito[2].descripcion.ver(), "Troll Nivel 9");
}

TEST(ArchivoPatrones, UnaTablaLlenaSeRechazaYElArchivoQuedaIgual) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    std::vector<std::uint8_t> imagen(3600, 0);
    for (int k = 1; k <= 25; ++k) ponerPatron(imagen, k, "Orco Nivel " + std::to_string(k));
    escribirBytes(archivo, imagen);

    // The full table is refused before anything is written: the bytes stay the same, and no extra
    // file is left in the folder.
    const ErrorES e = guardarPatron(archivo, patronDesdeEditor(datos("Lobo", 2)));
    EXPECT_EQ(e.tipo, ErrorES::Tipo::tablaLlena);
    EXPECT_EQ(leerBytes(archivo), imagen);
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"Patrones.qvl"});
    TablaPatrones t;
    ASSERT_FALSE(leerPatrones(archivo, t));
    EXPECT_EQ(numPatrones(t), 25);
    // 0 means that there is no free slot; it cannot be mistaken for one, since slots start at 1.
    EXPECT_EQ(primerLibre(t), 0);
}

TEST(ArchivoPatrones, GuardarConservaLosBytesTrasElBloqueFijo) {
    CarpetaTemporal carpeta;
    const auto archivo = carpeta / "Patrones.qvl";
    // 100 bytes of 0xAB follow an empty table. Saving replaces the block of 3600 and has to carry
    // this tail over unchanged.
    std::vector<std::uint8_t> imagen(3700, 0xAB);
    std::fill(imagen.begin(), imagen.begin() + 3600, 0);
    escribirBytes(archivo, imagen);
    ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(datos("Lobo", 2))));
    const auto escrito = leerBytes(archivo);
    ASSERT_EQ(escrito.size(), 3700u);
    EXPECT_TRUE(std::all_of(escrito.begin() + 3600, escrito.end(), [](std::uint8_t b) { return b == 0xAB; }));
}

TEST(ArchivoPatrones, ErroresDeApertura) {
    CarpetaTemporal carpeta;
    // "normal" is an ordinary file, so a path that uses it as a folder cannot be opened or
    // created.
    escribirBytes(carpeta / "normal", {1});
    TablaPatrones t = tablaVacia();
    // One template in the table beforehand shows whether a failed read leaves the caller's table
    // alone.
    t[1].usado = 1;
    // A folder that cannot exist: nothing is created, the table is untouched.
    ErrorES e = leerPatrones(carpeta / "normal" / "Patrones.qvl", t);
    EXPECT_EQ(e.tipo, ErrorES::Tipo::abrir);
    EXPECT_EQ(numPatrones(t), 1);
    e = leerPatrones(carpeta / "no_existe" / "Patrones.qvl", t);
    EXPECT_TRUE(e);
    EXPECT_EQ(numPatrones(t), 1);
    e = guardarPatron(carpeta / "no_existe" / "Patrones.qvl", patronDesdeEditor(datos("Lobo", 2)));
    EXPECT_TRUE(e);
    // Neither reading nor saving creates the missing folder; the one entry is still the file made
    // above.
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{"normal"});
}

TEST(Editor, ElPatronSeConstruyeDeLosValoresDelEditor) {
    DatosPatron d = datos("Orco", 3);
    d.pv = 40;
    d.boPrinc = 45;
    d.boSec = -5;
    d.bd = 15;
    d.ta = 9;
    d.bdFija = 5;
    d.limInfAp = 3;
    d.limSupAp = 12;
    // The editor's weapons are positions in its list, not the codes that the file stores: position
    // 19 becomes code 16, and position 10 becomes 1.
    d.armaPrinc = 19;  // "Maza"
    d.armaSec = 10;    // "Espada Bastarda"
    d.escudo = true;
    d.aturdible = false;
    d.hemorragias = true;
    d.criticosGC = true;
    const TipoPatron t = patronDesdeEditor(d);
    EXPECT_EQ(t.pv, 40);
    EXPECT_EQ(t.nivel, 3);
    EXPECT_EQ(t.boPrinc, 45);
    EXPECT_EQ(t.boSec, -5);
    EXPECT_EQ(t.bd, 15);
    EXPECT_EQ(t.ta, 9);
    EXPECT_EQ(t.bdFija, 5);
    EXPECT_EQ(t.limInfAp, 3);
    EXPECT_EQ(t.limSupAp, 12);
    EXPECT_EQ(t.armaPrinc, 16);
    EXPECT_EQ(t.armaSec, 1);
    EXPECT_EQ(t.escudo, 1);
    EXPECT_EQ(t.aturdible, 0);
    EXPECT_EQ(t.hemorragias, 1);
    EXPECT_EQ(t.criticosGC, 1);
    EXPECT_EQ(t.usado, 1);
    EXPECT_EQ(t.descripcion.ver(), "Orco Nivel 3");
}

TEST(Editor, LaDescripcionSeCortaACien) {
    // 92 characters plus the 9 of " Nivel 12" make 101, so the last digit is cut and the text ends
    // in level 1. The nivel field is stored apart from the text.
    const std::string raza(92, 'r');
    const TipoPatron t = patronDesdeEditor(datos(raza, 12));
    EXPECT_EQ(t.descripcion.ver(), raza + " Nivel 1");
    EXPECT_EQ(t.descripcion.ver().size(), 100u);
    EXPECT_EQ(patronDesdeEditor(datos(std::string(150, 'r'), 1)).descripcion.ver(), std::string(100, 'r'));
    // A negative level is written with its sign and is not raised to a minimum.
    EXPECT_EQ(patronDesdeEditor(datos("Orco", -4)).descripcion.ver(), "Orco Nivel -4");
}

TEST(Editor, LosCamposSeLimitanComoLosDeLaVentana) {
    DatosPatron d = datos("Orco", 1);
    // Values outside a field's range move to the nearest limit and are not refused: pv 0 becomes 1
    // and ta 30 becomes 20.
    d.pv = 0;
    d.ta = 30;
    d.limInfAp = 0;
    d.limSupAp = 200000;
    const TipoPatron t = patronDesdeEditor(d);
    EXPECT_EQ(t.pv, 1);
    EXPECT_EQ(t.ta, 20);
    EXPECT_EQ(t.limInfAp, 1);
    EXPECT_EQ(t.limSupAp, 100000);
}

TEST(Editor, LaRazaNoPuedeEstarVacia) {
    EXPECT_FALSE(razaValida(""));
    // Just the empty text is refused; a single space passes, so blanks are not trimmed first.
    EXPECT_TRUE(razaValida(" "));
    EXPECT_TRUE(razaValida("Orco"));
}

TEST(Datos, ElArchivoDeMuestraTieneSusPatrones) {
    const auto bytes = leerBytes(std::filesystem::path(QUELVARD_DATOS) / "Patrones.qvl");
    // The size is asserted before decoding, because decodificarPatrones gets a bare pointer and
    // cannot know how many bytes are behind it.
    ASSERT_EQ(bytes.size(), 3600u);
    const TablaPatrones t = decodificarPatrones(bytes.data());
    ASSERT_GE(numPatrones(t), 3);
    for (int k = 1; k <= numPatrones(t); ++k) {
        const TipoPatron& p = t[k];
        EXPECT_GE(p.ta, 1);
        EXPECT_LE(p.ta, 20);
        EXPECT_LE(p.limInfAp, p.limSupAp);
        // The text must end in the level that the nivel field holds. Without " Nivel " in it, find
        // returns npos and substr throws, which also fails the test.
        EXPECT_EQ(p.descripcion.ver().substr(p.descripcion.ver().find(" Nivel ")), " Nivel " + std::to_string(p.nivel));
    }
    EXPECT_EQ(t[1].descripcion.ver(), "Lobo Nivel 2");
    for (int k = numPatrones(t) + 1; k <= 25; ++k) EXPECT_FALSE(activa(t[k].usado));
}
