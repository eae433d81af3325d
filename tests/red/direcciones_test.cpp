// Which of the machine's addresses the window shows first.
#include "red/direcciones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelvard::red {
namespace {

DireccionLocal v4(const char* interfaz, TipoInterfaz tipo, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                  std::uint8_t d) {
    DireccionLocal r;
    r.interfaz = interfaz;
    r.tipo = tipo;
    // The address takes the first four of the sixteen bytes; `ipv6` keeps its default, which has
    // to mean IPv4.
    r.bytes = {a, b, c, d};
    return r;
}

DireccionLocal v6(const char* interfaz, std::array<std::uint8_t, 16> bytes) {
    DireccionLocal r;
    r.interfaz = interfaz;
    // Wireless is the kind that wins among the IPv4 addresses, so the kind cannot be why IPv6 ends
    // up last.
    r.tipo = TipoInterfaz::inalambrica;
    r.ipv6 = true;
    r.bytes = bytes;
    return r;
}

std::vector<std::string> nombres(const std::vector<DireccionLocal>& ds) {
    std::vector<std::string> r;
    // The first byte tells apart two addresses of one interface: "wlan0:10" and "wlan0:253", 0xfd
    // being 253.
    for (const DireccionLocal& d : ds) r.push_back(d.interfaz + ":" + std::to_string(d.bytes[0]));
    return r;
}

TEST(Direcciones, LaRedDeCasaPrimero) {
    using T = TipoInterfaz;
    const std::vector<DireccionLocal> entrada = {
        v6("wlan0", {0xfd, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}),
        v4("docker0", T::cableada, 172, 17, 0, 1),
        v4("eth0", T::cableada, 192, 168, 1, 20),
        v4("enp0s3", T::otra, 169, 254, 3, 3),
        v4("tailscale0", T::otra, 100, 101, 1, 2),
        v4("wlan0", T::inalambrica, 10, 0, 0, 7),
        v4("virbr0", T::cableada, 192, 168, 122, 1),
        v4("eth1", T::cableada, 203, 0, 113, 9),
        v4("eth2", T::cableada, 172, 20, 0, 4),
    };
    // Wireless before wired, then the virtual bridges, the public address, the 100.x one, the
    // link-local one and IPv6. docker0 and virbr0 are marked `cableada` and have private addresses
    // just like eth0, so neither fact can place them; within a group the input order stays.
    EXPECT_EQ(nombres(ordenarParaJugadores(entrada)),
              (std::vector<std::string>{"wlan0:10", "eth0:192", "eth2:172", "docker0:172", "virbr0:192",
                                        "eth1:203", "tailscale0:100", "enp0s3:169", "wlan0:253"}));
}

TEST(Direcciones, LoQueNingunMovilPuedeAbrir) {
    using T = TipoInterfaz;
    // fe80:: is dropped here, although 169.254.x.x keeps a place in the order above, the last
    // among IPv4. An IPv4-mapped address is dropped as well.
    const std::vector<DireccionLocal> fuera = {
        v4("lo", T::otra, 127, 0, 0, 1),
        v4("eth0", T::cableada, 0, 0, 0, 0),
        v4("eth0", T::cableada, 224, 0, 0, 251),
        v4("eth0", T::cableada, 255, 255, 255, 255),
        v6("lo", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
        v6("eth0", {}),
        v6("wlan0", {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
        v6("wlan0", {0xff, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
        v6("wlan0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 168, 1, 2}),
    };
    // Cast to int, as a std::uint8_t would be printed as a character.
    for (const DireccionLocal& d : fuera) EXPECT_FALSE(alcanzable(d)) << d.interfaz << int(d.bytes[0]);
    EXPECT_TRUE(ordenarParaJugadores(fuera).empty());
    EXPECT_TRUE(alcanzable(v4("eth0", T::cableada, 192, 168, 1, 20)));
    EXPECT_TRUE(alcanzable(v6("wlan0", {0x2a, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9})));
}

TEST(Direcciones, IgualesEnElOrdenEnQueVinieron) {
    using T = TipoInterfaz;
    const std::vector<DireccionLocal> entrada = {v4("eth0", T::cableada, 192, 168, 1, 20),
                                                 v4("eth1", T::cableada, 10, 1, 1, 1)};
    // Both are private and wired, so they tie; 10 is lower than 192 and still stays second, which
    // needs a stable order.
    EXPECT_EQ(nombres(ordenarParaJugadores(entrada)), (std::vector<std::string>{"eth0:192", "eth1:10"}));
}

}  // namespace
}  // namespace quelvard::red
