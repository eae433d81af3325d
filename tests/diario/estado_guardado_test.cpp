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

// A stack's snapshot as a difference: whole, or against the whole one below
// it; an ordinary command's is tens of bytes; only the right base gives it.
TEST(EstadoGuardado, DiferenciaIdaYVuelta) {
    const TipoEstado base = ejemplo();
    TipoEstado despues = base;
    despues.enemigos[2].pv -= 13;
    despues.enemigos[2].asaltosAturdido = 2;
    despues.asalto = 8;
    struct Caso {
        const char* nombre;
        const TipoEstado* contra;
        std::uint32_t distancia;
        std::size_t maximo;  // bytes of the record at most
    };
    const TipoEstado cero{};
    TipoEstado lleno;
    std::memset(&lleno, 0xA5, sizeof lleno);
    std::vector<std::uint8_t> r;
    for (const Caso& c : {Caso{"entera", nullptr, 0, 600}, Caso{"diferencia", &base, 3, 40},
                          Caso{"contra ceros", &cero, 1, 600}, Caso{"contra todo distinto", &lleno, 31, 4000}}) {
        SCOPED_TRACE(c.nombre);
        codificarDiferencia(despues, c.contra, c.distancia, r);
        EXPECT_LE(r.size(), c.maximo);
        EXPECT_EQ(distanciaDiferencia(r), c.contra != nullptr ? c.distancia : 0U);
        const auto leido = leerDiferencia(r, c.contra);
        ASSERT_TRUE(leido);
        EXPECT_EQ(std::memcmp(&*leido, &despues, sizeof despues), 0);
        if (c.contra != nullptr) {
            // Another base is another snapshot: its checksum tells.
            TipoEstado otra = *c.contra;
            otra.asalto ^= 1;
            EXPECT_FALSE(leerDiferencia(r, &otra));
            EXPECT_FALSE(leerDiferencia(r, nullptr));
        }
        rechazaLoAlterado(r, [&](std::span<const std::uint8_t> b) {
            return distanciaDiferencia(b).has_value() || leerDiferencia(b, c.contra).has_value();
        });
        // The old readers take no difference, nor the new one an old record.
        EXPECT_FALSE(leerInstantanea(r));
        EXPECT_FALSE(distanciaDiferencia(bytes(codificarInstantanea(base))));
    }
    // An unchanged snapshot is one run of zeros.
    codificarDiferencia(base, &base, 1, r);
    EXPECT_LE(r.size(), sizeof(DiferenciaGuardada) + 4);
}

// Runs that a sound checksum could still carry wrong: past the snapshot's
// end, short of it, empty, a count that never ends.
TEST(EstadoGuardado, DiferenciaConRachasMalasSeRechaza) {
    const TipoEstado base = ejemplo();
    auto conRachas = [](std::vector<std::uint8_t> rachas) {
        std::vector<std::uint8_t> r;
        codificarDiferencia(TipoEstado{}, nullptr, 0, r);
        DiferenciaGuardada h;
        std::memcpy(&h, r.data(), sizeof h);
        r.resize(sizeof h);
        r.insert(r.end(), rachas.begin(), rachas.end());
        h.largo = static_cast<std::uint32_t>(rachas.size());
        std::vector<std::uint8_t> cuerpo(reinterpret_cast<const std::uint8_t*>(&h),
                                         reinterpret_cast<const std::uint8_t*>(&h) + offsetof(DiferenciaGuardada, suma));
        cuerpo.insert(cuerpo.end(), rachas.begin(), rachas.end());
        h.suma = crc32(cuerpo);
        std::memcpy(r.data(), &h, sizeof h);
        return r;
    };
    const std::size_t n = sizeof(TipoEstado);
    const std::uint8_t alto = static_cast<std::uint8_t>((n & 0x7F) | 0x80), bajo = static_cast<std::uint8_t>(n >> 7);
    // All zeros in one run: the record of an empty snapshot, which reads.
    EXPECT_TRUE(leerDiferencia(conRachas({alto, bajo, 0}), &base));
    for (const auto& malas : std::vector<std::vector<std::uint8_t>>{
             {},                                  // nothing
             {0, 0},                              // an empty run, forever
             {alto, bajo, 0, 0, 0},               // bytes after the end
             {alto, static_cast<std::uint8_t>(bajo + 1), 0},  // past the end
             {10, 0},                             // short of it
             {0x80, 0x80, 0x80, 0x80},            // a count that never ends
             {0, 5, 1, 2}})                       // fewer bytes than it says
        EXPECT_FALSE(leerDiferencia(conRachas(malas), &base)) << malas.size() << " bytes";
}
