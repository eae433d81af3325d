#include "diario/estado_guardado.h"

#include <cstring>

namespace quelvard {

namespace {
constexpr std::array<std::uint32_t, 256> tablaCrc = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

constexpr char firma[4] = {'Q', 'V', 'C', 'E'};

std::uint32_t sumaDe(const RegistroEstado& r) noexcept {
    return crc32({reinterpret_cast<const std::uint8_t*>(&r), offsetof(RegistroEstado, suma)});
}
}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> datos) noexcept {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const std::uint8_t b : datos) c = tablaCrc[(c ^ b) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

RegistroEstado codificarEstado(const EstadoCombate& e) noexcept {
    RegistroEstado r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.firma, firma, sizeof firma);
    r.version = versionRegistroEstado;
    r.grupo = e.estado.enemigos;
    r.asalto = e.estado.asalto;
    r.seleccion = e.seleccion;
    for (std::size_t i = 0; i < e.atacantes.size(); ++i) r.atacantes[i] = e.atacantes[i];
    r.suma = sumaDe(r);
    return r;
}

std::optional<EstadoCombate> leerEstado(std::span<const std::uint8_t> bytes) noexcept {
    if (bytes.size() != sizeof(RegistroEstado)) return std::nullopt;
    RegistroEstado r;
    std::memcpy(&r, bytes.data(), sizeof r);
    if (std::memcmp(r.firma, firma, sizeof firma) != 0 || r.version != versionRegistroEstado || r.suma != sumaDe(r))
        return std::nullopt;
    EstadoCombate e;
    e.estado.enemigos = r.grupo;
    e.estado.asalto = r.asalto;
    e.seleccion = r.seleccion;
    for (std::size_t i = 0; i < e.atacantes.size(); ++i) e.atacantes[i] = r.atacantes[i];
    return e;
}

}  // namespace quelvard
