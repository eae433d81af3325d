// Who gets a place on the players' view: waiting connections apart from the
// places, the longest waiting making room, one address bounded.
#include "red/aforo.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelvard::red {
namespace {

Aforo::Direccion ip(std::uint8_t ultimo) {
    Aforo::Direccion d{};
    d[10] = d[11] = 0xFF;  // IPv4 mapped: 192.168.1.<ultimo>
    d[12] = 192;
    d[13] = 168;
    d[14] = 1;
    d[15] = ultimo;
    return d;
}

LimitesAforo pequenos() {
    LimitesAforo l;
    l.plazas = 3;
    l.esperando = 4;
    l.porDireccion = 2;
    l.despedidas = 2;
    return l;
}

TEST(Aforo, LosQueEsperanNoOcupanPlaza) {
    Aforo a(pequenos());
    // Four addresses connect and never send a whole head: they wait and hold no place.
    std::vector<Aforo::Id> quietas;
    for (std::uint8_t n = 1; n <= 4; ++n) {
        const Aforo::Llegada l = a.llegar(ip(n));
        ASSERT_TRUE(l.admitida);
        EXPECT_EQ(l.desalojada, 0u);
        quietas.push_back(l.id);
    }
    EXPECT_EQ(a.esperando(), 4);
    EXPECT_EQ(a.enPlaza(), 0);
    // A phone comes: the one that has waited longest makes room for it.
    const Aforo::Llegada movil = a.llegar(ip(50));
    ASSERT_TRUE(movil.admitida);
    EXPECT_EQ(movil.desalojada, quietas[0]);
    EXPECT_FALSE(a.conoce(quietas[0]));
    EXPECT_EQ(a.esperando(), 4);
    EXPECT_EQ(a.deDireccion(ip(1)), 0);
    // Its head is whole: it takes a place, and the three places are for heads only.
    EXPECT_TRUE(a.ocupar(movil.id));
    EXPECT_EQ(a.estado(movil.id), Aforo::Estado::enPlaza);
    EXPECT_EQ(a.esperando(), 3);
    EXPECT_EQ(a.enPlaza(), 1);
    // Answered: it leaves its place and closes.
    EXPECT_TRUE(a.despedir(movil.id));
    EXPECT_EQ(a.estado(movil.id), Aforo::Estado::despidiendose);
    EXPECT_EQ(a.enPlaza(), 0);
    EXPECT_EQ(a.deDireccion(ip(50)), 0);
    a.salir(movil.id);
    EXPECT_FALSE(a.conoce(movil.id));
    EXPECT_EQ(a.despidiendose(), 0);
}

TEST(Aforo, SinPlazaLaCabeceraEspera503) {
    Aforo a(pequenos());
    std::vector<Aforo::Id> canales;
    for (std::uint8_t n = 1; n <= 3; ++n) {
        const Aforo::Llegada l = a.llegar(ip(n));
        ASSERT_TRUE(a.ocupar(l.id));
        canales.push_back(l.id);
    }
    const Aforo::Llegada cuarto = a.llegar(ip(4));
    ASSERT_TRUE(cuarto.admitida);
    EXPECT_FALSE(a.ocupar(cuarto.id));  // the 503, then closing
    EXPECT_EQ(a.estado(cuarto.id), Aforo::Estado::esperando);
    EXPECT_TRUE(a.despedir(cuarto.id));
    EXPECT_EQ(a.esperando(), 0);
    // A channel closes: room again.
    a.salir(canales[1]);
    const Aforo::Llegada quinto = a.llegar(ip(5));
    EXPECT_TRUE(a.ocupar(quinto.id));
    EXPECT_EQ(a.enPlaza(), 3);
    // Only a waiting connection takes a place, and only once.
    EXPECT_FALSE(a.ocupar(quinto.id));
    EXPECT_FALSE(a.ocupar(cuarto.id));
    EXPECT_FALSE(a.ocupar(12345));
}

TEST(Aforo, UnaDireccionNoLoLlenaTodo) {
    Aforo a(pequenos());
    const Aforo::Llegada uno = a.llegar(ip(7));
    const Aforo::Llegada dos = a.llegar(ip(7));
    ASSERT_TRUE(uno.admitida && dos.admitida);
    EXPECT_TRUE(a.ocupar(uno.id));
    // Waiting or in a place, two is as many as one address may hold: the third is refused and closing.
    const Aforo::Llegada tres = a.llegar(ip(7));
    EXPECT_FALSE(tres.admitida);
    ASSERT_NE(tres.id, 0u);
    EXPECT_EQ(a.estado(tres.id), Aforo::Estado::despidiendose);
    EXPECT_EQ(a.deDireccion(ip(7)), 2);
    // Other addresses are not touched by it.
    EXPECT_TRUE(a.llegar(ip(8)).admitida);
    // When one of them goes, the address has room again; closing ones do not count toward it.
    a.salir(dos.id);
    EXPECT_TRUE(a.llegar(ip(7)).admitida);
    // The refused ones close while there is room to: then not even that.
    const Aforo::Llegada cuatro = a.llegar(ip(7));
    EXPECT_FALSE(cuatro.admitida);
    EXPECT_NE(cuatro.id, 0u);
    const Aforo::Llegada cinco = a.llegar(ip(7));
    EXPECT_FALSE(cinco.admitida);
    EXPECT_EQ(cinco.id, 0u);
    EXPECT_EQ(a.despidiendose(), 2);
}

TEST(Aforo, LasDespedidasTienenSuLimite) {
    Aforo a(pequenos());
    std::vector<Aforo::Id> ids;
    for (std::uint8_t n = 1; n <= 3; ++n) ids.push_back(a.llegar(ip(n)).id);
    EXPECT_TRUE(a.despedir(ids[0]));
    EXPECT_TRUE(a.despedir(ids[0]));  // already closing: still so
    EXPECT_TRUE(a.despedir(ids[1]));
    // A third closing one: no moment to read its end, it is forgotten at once.
    EXPECT_FALSE(a.despedir(ids[2]));
    EXPECT_FALSE(a.conoce(ids[2]));
    EXPECT_EQ(a.esperando(), 0);
    EXPECT_EQ(a.despidiendose(), 2);
    EXPECT_FALSE(a.despedir(999));
    a.salir(ids[0]);
    a.salir(ids[0]);  // twice: nothing more
    EXPECT_EQ(a.despidiendose(), 1);
}

// Any order of arrivals, heads, answers and departures keeps every count within its limit and true.
TEST(Aforo, CualquierOrdenCuadra) {
    Aforo a(pequenos());
    std::vector<Aforo::Id> vivos;
    std::uint32_t azar = 12345;
    const auto siguiente = [&azar] { return azar = azar * 1103515245u + 12345u, (azar >> 16) & 0x7FFF; };
    for (int paso = 0; paso < 20000; ++paso) {
        const std::uint32_t r = siguiente();
        if (r % 4 == 0 || vivos.empty()) {
            const Aforo::Llegada l = a.llegar(ip(static_cast<std::uint8_t>(siguiente() % 5)));
            if (l.desalojada != 0) std::erase(vivos, l.desalojada);
            if (l.id != 0) vivos.push_back(l.id);
        } else {
            const Aforo::Id id = vivos[siguiente() % vivos.size()];
            switch (r % 4) {
                case 1: a.ocupar(id); break;
                case 2:
                    if (!a.despedir(id)) std::erase(vivos, id);
                    break;
                default: a.salir(id); std::erase(vivos, id); break;
            }
        }
        int esperando = 0, enPlaza = 0, despidiendose = 0;
        for (const Aforo::Id id : vivos) {
            ASSERT_TRUE(a.conoce(id));
            switch (a.estado(id)) {
                case Aforo::Estado::esperando: ++esperando; break;
                case Aforo::Estado::enPlaza: ++enPlaza; break;
                case Aforo::Estado::despidiendose: ++despidiendose; break;
            }
        }
        ASSERT_EQ(esperando, a.esperando());
        ASSERT_EQ(enPlaza, a.enPlaza());
        ASSERT_EQ(despidiendose, a.despidiendose());
        ASSERT_LE(a.esperando(), 4);
        ASSERT_LE(a.enPlaza(), 3);
        ASSERT_LE(a.despidiendose(), 2);
        for (std::uint8_t n = 0; n < 5; ++n) ASSERT_LE(a.deDireccion(ip(n)), 2);
    }
}

}  // namespace
}  // namespace quelvard::red
