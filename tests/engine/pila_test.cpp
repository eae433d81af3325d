/*
 * Exercises CPila, a last-in first-out stack of whole console states, first purely in memory and
 * then with a backing store. Once a store is set, only the newest states up to a limit stay in
 * memory, and older ones are read back by position when they are popped. The stack does not fill
 * the store: the tests add each state to both, in the same order, so that positions agree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "accesorios.h"
#include "engine/deshacer.h"

namespace quelvard {
namespace {

// Makes each state recognisable by its round: estado(3) has round 3 and pv 30 in slot 1. The text
// in slot 10 shows whether the last slot was copied too.
TipoEstado estado(std::int32_t asalto) {
    TipoEstado e{};
    e.asalto = asalto;
    e.enemigos[1].pv = asalto * 10;
    e.enemigos[10].descripcion.asignar("ranura 10");
    return e;
}

TEST(CPila, EmpiezaVacia) {
    CPila p;
    EXPECT_TRUE(p.estaVacia());
    EXPECT_EQ(p.getTamanyo(), 0);
}

TEST(CPila, DevuelveEnOrdenInversoCopiasIntactas) {
    CPila p;
    for (std::int32_t i = 1; i <= 3; ++i) {
        TipoEstado e = estado(i);
        p.apilar(e);
        e.enemigos[1].pv = -999;  // the stack keeps its own copy
    }
    EXPECT_EQ(p.getTamanyo(), 3);
    for (std::int32_t i = 3; i >= 1; --i) {
        const TipoEstado e = p.desapilar();
        const TipoEstado esperado = estado(i);
        EXPECT_EQ(e.asalto, i);
        EXPECT_TRUE(prueba::mismoGrupo(e.enemigos, esperado.enemigos));
        EXPECT_EQ(p.getTamanyo(), i - 1);
    }
    EXPECT_TRUE(p.estaVacia());
}

TEST(CPila, VaciarYVolverAUsar) {
    CPila p;
    for (int i = 0; i < 5; ++i) p.apilar(estado(i));
    p.vaciar();
    EXPECT_TRUE(p.estaVacia());
    EXPECT_EQ(p.getTamanyo(), 0);
    p.vaciar();  // emptying an empty stack is harmless
    p.apilar(estado(7));
    EXPECT_EQ(p.getTamanyo(), 1);
    EXPECT_EQ(p.desapilar().asalto, 7);
}

TEST(CPila, MuchosNodosSinLimite) {
    CPila p;
    constexpr int cuantos = 20000;
    for (int i = 0; i < cuantos; ++i) p.apilar(estado(i));
    EXPECT_EQ(p.getTamanyo(), cuantos);
    EXPECT_EQ(p.desapilar().asalto, cuantos - 1);
    // The destructor frees the rest (the sanitizer build checks for leaks).
}

TEST(CPilaDeathTest, DesapilarVaciaEsUnErrorDelPrograma) {
    CPila p;
    // The empty pattern accepts whatever is printed; only the abort counts. Callers must check
    // estaVacia before popping.
    EXPECT_DEATH(p.desapilar(), "");
}

// A backing store that has every snapshot pushed, by position, and counts reads.
class RespaldoPrueba : public RespaldoPila {
public:
    // The index is the position in the stack, with 0 the oldest.
    std::vector<TipoEstado> estados;
    // May be shorter than estados; positions beyond its end are readable.
    std::vector<bool> ilegibles;
    int lecturas = 0;
    std::optional<TipoEstado> leer(std::int32_t posicion) override {
        // Counted before the checks, so a read that fails counts as well.
        ++lecturas;
        const auto i = static_cast<std::size_t>(posicion);
        if (posicion < 0 || i >= estados.size() || (i < ilegibles.size() && ilegibles[i])) return std::nullopt;
        return estados[i];
    }
};

TEST(CPila, ConRespaldoSoloLasMasNuevasEnMemoria) {
    RespaldoPrueba r;
    CPila p;
    // The stack is given the address of r, which is declared first and therefore outlives it.
    p.setRespaldo(&r, 3);
    for (std::int32_t i = 0; i < 10; ++i) {
        r.estados.push_back(estado(i));
        p.apilar(estado(i));
        EXPECT_LE(p.enMemoria(), 3);
    }
    EXPECT_EQ(p.getTamanyo(), 10);
    EXPECT_EQ(p.enMemoria(), 3);
    // The top three from memory, the rest read back, all in order.
    for (std::int32_t i = 9; i >= 0; --i) {
        ASSERT_FALSE(p.estaVacia());
        const TipoEstado e = p.desapilar();
        EXPECT_EQ(e.asalto, i);
        EXPECT_TRUE(prueba::mismoGrupo(e.enemigos, estado(i).enemigos));
    }
    EXPECT_TRUE(p.estaVacia());
    // Ten states less the three held in memory leave seven reads.
    EXPECT_EQ(r.lecturas, 7);
    // Pushing again after reading back: memory holds the new top again.
    p.apilar(estado(40));
    // The store still has rounds 0 and 1 at these two positions, so getting 41 and 40 back proves
    // that they came from memory.
    p.apilar(estado(41));
    EXPECT_EQ(p.desapilar().asalto, 41);
    EXPECT_EQ(p.desapilar().asalto, 40);
}

TEST(CPila, ConRespaldoUnaInstantaneaIlegibleSeSalta) {
    RespaldoPrueba r;
    CPila p;
    p.setRespaldo(&r, 1);
    for (std::int32_t i = 0; i < 4; ++i) {
        r.estados.push_back(estado(i));
        p.apilar(estado(i));
    }
    r.ilegibles = {false, false, true, false};
    EXPECT_EQ(p.desapilar().asalto, 3);
    EXPECT_EQ(p.desapilar().asalto, 1);  // position 2 could not be read
    // Four states less the two returned and the one skipped: a skipped state leaves the count too.
    EXPECT_EQ(p.getTamanyo(), 1);
    EXPECT_EQ(p.desapilar().asalto, 0);
    EXPECT_TRUE(p.estaVacia());
}

TEST(CPila, PonerRespaldoRecortaLaMemoria) {
    RespaldoPrueba r;
    CPila p;
    for (std::int32_t i = 0; i < 6; ++i) {
        r.estados.push_back(estado(i));
        p.apilar(estado(i));
    }
    EXPECT_EQ(p.enMemoria(), 6);
    // The four oldest states leave memory here, so the store must already hold them.
    p.setRespaldo(&r, 2);
    EXPECT_EQ(p.enMemoria(), 2);
    for (std::int32_t i = 5; i >= 0; --i) EXPECT_EQ(p.desapilar().asalto, i);
}

}  // namespace
}  // namespace quelvard
