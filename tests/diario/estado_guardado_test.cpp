// The recovery record: what it keeps, and that a torn or garbled copy is never taken for a state.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diario/estado_guardado.h"

using namespace quelvard;

namespace {

EstadoCombate ejemplo() {
    EstadoCombate e;
    for (int n = 1; n <= numRanuras; ++n) {
        e.estado.enemigos[n].pv = 10 * n;
        e.estado.enemigos[n].descripcion.asignar("Orco");
    }
    e.estado.asalto = 7;
    e.seleccion = 3;
    e.atacantes = {1, 2, 3, 4, 5, 6, 7, 8};
    return e;
}

std::vector<std::uint8_t> bytes(const RegistroEstado& r) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    return {p, p + sizeof r};
}

}  // namespace

TEST(RegistroEstado, CrcDeReferencia) {
    const char* t = "123456789";
    EXPECT_EQ(crc32({reinterpret_cast<const std::uint8_t*>(t), 9}), 0xCBF43926U);
    EXPECT_EQ(crc32({}), 0U);
}

TEST(RegistroEstado, IdaYVuelta) {
    const EstadoCombate e = ejemplo();
    const auto leido = leerEstado(bytes(codificarEstado(e)));
    ASSERT_TRUE(leido);
    EXPECT_EQ(std::memcmp(&leido->estado.enemigos, &e.estado.enemigos, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(leido->estado.asalto, 7);
    EXPECT_EQ(leido->seleccion, 3);
    EXPECT_EQ(leido->atacantes, e.atacantes);
}

TEST(RegistroEstado, CortadoOAlteradoSeRechaza) {
    const std::vector<std::uint8_t> bien = bytes(codificarEstado(ejemplo()));
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{8}, bien.size() - 1})
        EXPECT_FALSE(leerEstado({bien.data(), n})) << n << " bytes";
    std::vector<std::uint8_t> largo = bien;
    largo.push_back(0);
    EXPECT_FALSE(leerEstado(largo));
    // One bit changed anywhere: signature, version, group, counters or the sum itself.
    for (std::size_t i = 0; i < bien.size(); i += 7) {
        std::vector<std::uint8_t> malo = bien;
        malo[i] ^= 0x10;
        EXPECT_FALSE(leerEstado(malo)) << "byte " << i;
    }
}
