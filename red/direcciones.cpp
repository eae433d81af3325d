// Ordering the machine's addresses for the players.
#include "red/direcciones.h"

#include <algorithm>
#include <string_view>

namespace quelvard::red {

namespace {

bool ipv4Privada(const DireccionLocal& d) noexcept {
    const auto& b = d.bytes;
    return b[0] == 10 || (b[0] == 172 && (b[1] & 0xF0) == 16) || (b[0] == 192 && b[1] == 168);
}

// Names Linux, libvirt, Docker, LXD, VirtualBox, VMware and VPNs give the
// interfaces they make; a phone on the table's wifi reaches none of them.
bool interfazVirtual(const std::string& nombre) noexcept {
    for (const std::string_view prefijo : {"docker", "br-", "virbr", "veth", "vmnet", "vboxnet", "lxc", "lxd",
                                          "tun", "tap", "wg", "zt", "tailscale", "podman", "cni", "flannel"})
        if (std::string_view(nombre).substr(0, prefijo.size()) == prefijo) return true;
    return false;
}

int rango(const DireccionLocal& d) noexcept {
    int r = 0;
    if (d.ipv6)
        r += 400;
    else if (d.bytes[0] == 169 && d.bytes[1] == 254)
        r += 300;
    else if (!ipv4Privada(d))
        r += 100;
    if (interfazVirtual(d.interfaz))
        r += 40;
    else if (d.tipo == TipoInterfaz::cableada)
        r += 10;
    else if (d.tipo == TipoInterfaz::otra)
        r += 20;
    return r;
}

}  // namespace

bool alcanzable(const DireccionLocal& d) noexcept {
    const auto& b = d.bytes;
    if (!d.ipv6) {
        if (b[0] == 0 || b[0] == 127 || b[0] >= 224) return false;  // "this network", loopback, multicast and above
        return true;
    }
    if (b[0] == 0xFF) return false;                                       // multicast
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return false;              // link-local
    const bool ceros = std::all_of(b.begin(), b.begin() + 15, [](std::uint8_t x) { return x == 0; });
    if (ceros && (b[15] == 0 || b[15] == 1)) return false;                // "::" and loopback
    // IPv4 mapped ::ffff:a.b.c.d is never an interface's own address.
    return !(std::all_of(b.begin(), b.begin() + 10, [](std::uint8_t x) { return x == 0; }) && b[10] == 0xFF &&
             b[11] == 0xFF);
}

std::vector<DireccionLocal> ordenarParaJugadores(std::vector<DireccionLocal> direcciones) {
    std::erase_if(direcciones, [](const DireccionLocal& d) { return !alcanzable(d); });
    std::stable_sort(direcciones.begin(), direcciones.end(),
                     [](const DireccionLocal& a, const DireccionLocal& b) { return rango(a) < rango(b); });
    return direcciones;
}

}  // namespace quelvard::red
