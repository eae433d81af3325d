#pragma once
// Which of the machine's addresses a phone at the table can reach, the
// likeliest first. Plain values in: the window reads them from the system.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelvard::red {

enum class TipoInterfaz { inalambrica, cableada, otra };

struct DireccionLocal {
    std::string interfaz;  // the system's name ("wlp2s0", "eth0", "docker0")
    TipoInterfaz tipo = TipoInterfaz::otra;
    bool ipv6 = false;
    // IPv4 in the first four bytes; IPv6 all sixteen.
    std::array<std::uint8_t, 16> bytes{};
};

// False for what no phone can open: loopback, all-zero ("any"), multicast and
// broadcast addresses, and IPv6 link-local ones (they need the phone's own
// interface name in the address).
bool alcanzable(const DireccionLocal& d) noexcept;

// The reachable ones, the likeliest first: a home network's private IPv4
// before any other, wireless before wired before the rest, virtual machines'
// and containers' bridges and tunnels (by their usual names) after every real
// interface, IPv4 link-local (169.254/16) and IPv6 last. Equal ones keep the
// order they came in.
std::vector<DireccionLocal> ordenarParaJugadores(std::vector<DireccionLocal> direcciones);

}  // namespace quelvard::red
