// The records of the store: what they keep, and that a torn or garbled copy
// is never taken for a state or a table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diario/estado_guardado.h"

using namespace quelvard;

namespace {

TipoEstado ejemplo() {
    TipoEstado e{};
    for (int n = 1; n <= numRanuras; ++n) {
        e.enemigos[n].pv = 10 * n;
        e.enemigos[n].descripcion.asignar("Orco");
    }
    e.asalto = 7;
    return e;
}

EstadoMesa mesaEjemplo() {
    EstadoMesa m;
    m.seleccion = 3;
    m.opcionBD = 1;
    m.atacantes = {1, 2, 3, 4, 5, 6, 7, 8};
    m.pagina = 11;
    m.casillas.derribado = true;
    m.casillas.flanco = true;
    m.casillas.espalda = true;
    m.parapeto = 3;
    m.tirada = -45;
    m.tiradaCritico = 87;
    m.tipoCritico = 4;
    m.gravedadCritico = 2;
    return m;
}

template <typename Guardado>
std::vector<std::uint8_t> bytes(const Guardado& r) {
    const auto b = bytesDe(r);
    return {b.begin(), b.end()};
}

// Every length short of the record, one more byte, and one bit changed at
// every seventh byte (signature, version, values and the sum itself).
template <typename Leer>
void rechazaLoAlterado(const std::vector<std::uint8_t>& bien, Leer leer) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{8}, bien.size() - 1})
        EXPECT_FALSE(leer({bien.data(), n})) << n << " bytes";
    std::vector<std::uint8_t> largo = bien;
    largo.push_back(0);
    EXPECT_FALSE(leer(largo));
    for (std::size_t i = 0; i < bien.size(); i += 7) {
        std::vector<std::uint8_t> malo = bien;
        malo[i] ^= 0x10;
        EXPECT_FALSE(leer(malo)) << "byte " << i;
    }
}

}  // namespace

TEST(EstadoGuardado, CrcDeReferencia) {
    const char* t = "123456789";
    EXPECT_EQ(crc32({reinterpret_cast<const std::uint8_t*>(t), 9}), 0xCBF43926U);
    EXPECT_EQ(crc32({}), 0U);
}

TEST(EstadoGuardado, IdaYVuelta) {
    const TipoEstado e = ejemplo();
    const auto leido = leerInstantanea(bytes(codificarInstantanea(e)));
    ASSERT_TRUE(leido);
    EXPECT_EQ(std::memcmp(&leido->enemigos, &e.enemigos, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(leido->asalto, 7);

    const EstadoMesa m = mesaEjemplo();
    const auto mesa = leerMesa(bytes(codificarMesa(m)));
    ASSERT_TRUE(mesa);
    EXPECT_TRUE(*mesa == m);
    // A table is no snapshot, nor a snapshot a table.
    EXPECT_FALSE(leerInstantanea(bytes(codificarMesa(m))));
    EXPECT_FALSE(leerMesa(bytes(codificarInstantanea(e))));
}

// A feature's annex is part of the table as compared.
TEST(EstadoGuardado, ElAnexoCuentaEnLaMesa) {
    EstadoMesa otra = mesaEjemplo();
    otra.anexo = {1};
    EXPECT_FALSE(otra == mesaEjemplo());
}

// The first version kept the selection and the counts inside the state: its
// records still read, as a snapshot and, whole, with what they kept of the table.
TEST(EstadoGuardado, LaPrimeraVersionSeSigueLeyendo) {
    const TipoEstado e = ejemplo();
    const std::vector<std::uint8_t> v1 = bytes(codificarEstadoV1(e, mesaEjemplo()));
    const auto instantanea = leerInstantanea(v1);
    ASSERT_TRUE(instantanea);
    EXPECT_EQ(std::memcmp(&instantanea->enemigos, &e.enemigos, sizeof(TipoGrupo)), 0);
    const auto entero = leerEstadoV1(v1);
    ASSERT_TRUE(entero);
    EXPECT_EQ(entero->mesa.seleccion, 3);
    EXPECT_EQ(entero->mesa.atacantes, mesaEjemplo().atacantes);
    // It kept no BD option: counts set mean the attacker buttons were shown.
    EXPECT_EQ(entero->mesa.opcionBD, 1);
    EstadoMesa sinCuentas = mesaEjemplo();
    sinCuentas.atacantes = {};
    EXPECT_EQ(leerEstadoV1(bytes(codificarEstadoV1(e, sinCuentas)))->mesa.opcionBD, 0);
}

TEST(EstadoGuardado, CortadoOAlteradoSeRechaza) {
    rechazaLoAlterado(bytes(codificarInstantanea(ejemplo())), [](std::span<const std::uint8_t> b) {
        return leerInstantanea(b).has_value();
    });
    rechazaLoAlterado(bytes(codificarMesa(mesaEjemplo())), [](std::span<const std::uint8_t> b) {
        return leerMesa(b).has_value();
    });
    rechazaLoAlterado(bytes(codificarEstadoV1(ejemplo(), mesaEjemplo())), [](std::span<const std::uint8_t> b) {
        return leerEstadoV1(b).has_value();
    });
}
