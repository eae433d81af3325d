#include <gtest/gtest.h>

#include "accesorios.h"
#include "engine/deshacer.h"

namespace quelvard {
namespace {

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
    EXPECT_DEATH(p.desapilar(), "");
}

}  // namespace
}  // namespace quelvard
