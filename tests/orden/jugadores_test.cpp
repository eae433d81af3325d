/*
 * Puts a party through its file and back: the characters are encoded into one record of fixed
 * size, written, read and compared, and the record is then spoilt to see what reading repairs and
 * what it refuses. An out-of-range TA or name length is brought within bounds, while a wrong size
 * or version yields no party. The file functions return an error that tests false on success and
 * otherwise carries a kind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/comun/carpeta_temporal.h"
#include "orden/jugadores.h"

namespace quelvard {
namespace {

// Between them the three cover bonus and BO, BO without bonus, and a negative bonus without BO.
// \xCD and \xF1 are single Windows-1252 bytes, not UTF-8.
const Jugadores tres = {{"Brena", 12, 5, 70}, {"Tork", 17, std::nullopt, 85}, {"\xCD\xF1igo", 1, -2, std::nullopt}};

TEST(Jugadores, ElArchivoVaYVuelve) {
    prueba::CarpetaTemporal carpeta;
    const auto archivo = carpeta / nombreArchivoJugadores;
    // Starts with somebody in it, so that the empty party below has to come from the read.
    Jugadores leida{{"antes", 3, {}, {}}};
    // None yet: an empty party.
    ASSERT_FALSE(leerArchivoJugadores(archivo, leida));
    EXPECT_TRUE(leida.empty());
    ASSERT_FALSE(escribirArchivoJugadores(archivo, tres));
    EXPECT_EQ(std::filesystem::file_size(archivo), sizeof(TipoArchivoJugadores));
    ASSERT_FALSE(leerArchivoJugadores(archivo, leida));
    EXPECT_EQ(leida, tres);
    // The file stands alone in the folder: writing leaves no temporary file behind.
    EXPECT_EQ(carpeta.contenido(), std::vector<std::string>{nombreArchivoJugadores});
}

TEST(Jugadores, UnJugadorLimpio) {
    const std::string largo(40, 'x');
    struct Caso { Jugador dado; Jugador limpio; };
    // The name is cut to largoNombreJugador and the TA held to 1..20, so -7 becomes 1 and 21
    // becomes 20; a negative bonus stays.
    for (const Caso& c : {Caso{{"Brena", 12, 5, 70}, {"Brena", 12, 5, 70}},
                          Caso{{largo, 0, {}, {}}, {largo.substr(0, largoNombreJugador), 1, {}, {}}},
                          Caso{{"Tork", -7, {}, 85}, {"Tork", 1, {}, 85}},
                          Caso{{"Lis", 21, -2, {}}, {"Lis", 20, -2, {}}},
                          Caso{{std::string(largoNombreJugador, 'y'), 20, {}, {}},
                               {std::string(largoNombreJugador, 'y'), 20, {}, {}}}})
        EXPECT_EQ(jugadorLimpio(c.dado), c.limpio) << c.dado.nombre << " " << c.dado.ta;
}

// An 8-byte header, then 44 bytes per character: name at 0, flags at 31, TA at 32, bonus at 36, BO
// at 40. Flag 1 means a bonus and 2 a BO, hence 3 for Brena.
TEST(Jugadores, ElRegistroByteAByte) {
    const TipoArchivoJugadores r = codificarJugadores(tres);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&r);
    EXPECT_EQ(std::memcmp(b, "QVJG\x01\0\0\0", 8), 0);
    // Brena: the counted name, the flags, TA 12, bonus 5, BO 70.
    EXPECT_EQ(b[8], 5);
    EXPECT_EQ(std::memcmp(b + 9, "Brena", 5), 0);
    EXPECT_EQ(b[8 + 31], 3);
    EXPECT_EQ(b[8 + 32], 12);
    EXPECT_EQ(b[8 + 36], 5);
    EXPECT_EQ(b[8 + 40], 70);
    // Tork has no bonus (flag 2 only); the fourth slot is all zero.
    EXPECT_EQ(b[8 + 44 + 31], 2);
    for (std::size_t i = 8 + 3 * 44; i < sizeof r; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(Jugadores, LecturaDeBytesCualesquiera) {
    TipoArchivoJugadores r = codificarJugadores(tres);
    // A view of r itself, so the changes made to r below show in the next call.
    auto bytes = [&] { return std::span(reinterpret_cast<const std::uint8_t*>(&r), sizeof r); };
    EXPECT_FALSE(leerJugadores(bytes().first(sizeof r - 1)));
    r.jugadores[0].ta = 99;           // brought into range
    r.jugadores[1].nombre.longitud = 255;  // never past its field
    r.jugadores[2].nombre.longitud = 0;    // an empty name is nobody
    const auto leida = leerJugadores(bytes());
    ASSERT_TRUE(leida);
    ASSERT_EQ(leida->size(), 2U);
    EXPECT_EQ((*leida)[0].ta, 20);
    EXPECT_EQ((*leida)[1].nombre.size(), largoNombreJugador);
    r.version = 2;
    EXPECT_FALSE(leerJugadores(bytes()));
}

TEST(Jugadores, UnArchivoQueNoEsDeJugadores) {
    prueba::CarpetaTemporal carpeta;
    const auto archivo = carpeta / nombreArchivoJugadores;
    prueba::escribirBytes(archivo, std::vector<std::uint8_t>(10, 'x'));
    Jugadores leida = tres;
    EXPECT_EQ(leerArchivoJugadores(archivo, leida).tipo, ErrorES::Tipo::corto);
    EXPECT_EQ(leida, tres);  // left as it was
    // Now the size is right, so the refusal comes from the content.
    prueba::escribirBytes(archivo, std::vector<std::uint8_t>(sizeof(TipoArchivoJugadores), 'x'));
    EXPECT_EQ(leerArchivoJugadores(archivo, leida).tipo, ErrorES::Tipo::leer);
    std::filesystem::create_directory(carpeta / "carpeta");
    EXPECT_EQ(leerArchivoJugadores(carpeta / "carpeta", leida).tipo, ErrorES::Tipo::noRegular);
}

TEST(Jugadores, NombresConTA) {
    EXPECT_EQ(nombreConTA(tres[0]), "Brena (TA 12)");
    Jugadores p = tres;
    p.push_back({"Mara", 12, {}, {}});
    // Positions in the party: Brena is 0, the added Mara 3.
    EXPECT_EQ(jugadoresConTA(p, 12), (std::vector<std::size_t>{0, 3}));
    EXPECT_TRUE(jugadoresConTA(p, 2).empty());
    // More than twelve: the first twelve are kept.
    Jugadores muchos(20, Jugador{"X", 1, {}, {}});
    const TipoArchivoJugadores r = codificarJugadores(muchos);
    EXPECT_EQ(leerJugadores(std::span(reinterpret_cast<const std::uint8_t*>(&r), sizeof r))->size(), 12U);
}

}  // namespace
}  // namespace quelvard
