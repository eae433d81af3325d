// The exact odds against the attacks that `quelvard-tablas simular` plays
// through the console's own commands: every weapon page, the five armour
// groups, the built-in tables, 200 000 attacks each with a fixed seed. Each
// figure must lie within three standard errors of the exact one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "engine/consola.h"
#include "model/importacion_tablas.h"
#include "probabilidades/probabilidades.h"
#include "simulacion/simulacion.h"

namespace quelvard::probabilidades {
namespace {

struct Exactas {
    double impacta = 0, critico = 0, pvMedios = 0, pvCuadrado = 0;
    std::array<double, gravedades> porGravedad{};
};

// What `simular` plays for one group: each attack draws an armour type of
// the group, so the exact figures are the mean of its four columns.
Exactas exactas(const TablasCombate& tablas, EstadoConsola& c, const simulacion::Opciones& o, int pagina, int grupo) {
    Exactas x;
    for (int i = 0; i < simulacion::armadurasPorGrupo; ++i) {
        const int ta = grupo * simulacion::armadurasPorGrupo + 1 + i;
        c.grupo[1] = simulacion::enemigoDePrueba(o.pv, o.bd, ta);
        Planteamiento p;
        p.orden.enemigo = 1;
        p.orden.pagina = pagina;
        p.bo = o.bo;
        const Probabilidades r = calcular(tablas, tablas.tablasArma[pagina], c, p);
        const double peso = 1.0 / simulacion::armadurasPorGrupo;
        x.impacta += peso * r.impacta;
        x.critico += peso * r.critico;
        x.pvMedios += peso * r.pvMedios;
        for (int g = 0; g < gravedades; ++g)
            for (int k = 0; k < 4; ++k)
                x.porGravedad[static_cast<std::size_t>(g)] +=
                    peso * r.criticos[static_cast<std::size_t>(k)][static_cast<std::size_t>(g)];
        for (int t = totalMinimo; t <= totalMaximo; ++t) {
            const double h = tablas.tablasArma[pagina].celda(t, ta).puntosVida;
            x.pvCuadrado += peso * r.totales[static_cast<std::size_t>(t - totalMinimo)] * h * h;
        }
    }
    return x;
}

// A share `medida` of `n` draws against its exact chance `p`.
void comprobarParte(double medida, double p, double n, const char* que) {
    const double error = std::sqrt(p * (1 - p) / n);
    if (error == 0)
        EXPECT_EQ(medida, p) << que;
    else
        EXPECT_LE(std::fabs(medida - p), 3 * error) << que << ": " << medida << " against " << p;
}

TEST(ContraSimular, CadaArmaYCadaGrupoDeArmaduras) {
    const auto tablas = cargarTablas(proveedorReal());
    simulacion::Opciones o;  // BO 75, BD 20, as the tool plays by default
    o.ataques = 200000;
    o.combates = 0;
    const auto cifras = simulacion::simularTablas(*tablas, o);
    ASSERT_EQ(cifras.size(), static_cast<std::size_t>(numPaginasArma));
    auto c = std::make_unique<EstadoConsola>();
    iniciarConsola(*c);
    const double n = static_cast<double>(o.ataques);
    for (const simulacion::CifrasArma& k : cifras) {
        for (int g = 0; g < simulacion::gruposArmadura; ++g) {
            SCOPED_TRACE(testing::Message() << "arma " << k.pagina << ", grupo " << g);
            const simulacion::CifrasGrupo& s = k.grupos[static_cast<std::size_t>(g)];
            ASSERT_EQ(s.ataques, o.ataques);
            const Exactas x = exactas(*tablas, *c, o, k.pagina, g);
            comprobarParte(static_cast<double>(s.impactos) / n, x.impacta, n, "impacta");
            comprobarParte(static_cast<double>(s.criticos) / n, x.critico, n, "critico");
            for (int v = 0; v < gravedades; ++v) {
                const double parte = x.porGravedad[static_cast<std::size_t>(v)] / x.critico;
                comprobarParte(static_cast<double>(s.porGravedad[static_cast<std::size_t>(v)]) /
                                   static_cast<double>(s.criticos),
                               parte, n * x.critico, "gravedad");
            }
            const double error = std::sqrt((x.pvCuadrado - x.pvMedios * x.pvMedios) / n);
            EXPECT_LE(std::fabs(static_cast<double>(s.puntosVida) / n - x.pvMedios), 3 * error)
                << "PV: " << static_cast<double>(s.puntosVida) / n << " against " << x.pvMedios;
        }
    }
}

// Out of the fight after one attack and its critical, against the console's
// commands played one by one: "Atacar" with an open roll, then, when it
// announces one, "Tirar Crítico" with a d100 (d251 for large creatures) on
// the buttons the attack pressed. An enemy of 20 PV, so that every way out
// comes up often; a large creature among them.
TEST(ContraSimular, FueraDeCombateComoLoDejanLasOrdenes) {
    const auto tablas = cargarTablas(proveedorReal());
    auto c = std::make_unique<EstadoConsola>();
    iniciarConsola(*c);
    std::mt19937_64 motor(7);
    auto azar = [&](std::uint64_t k) { return std::uniform_int_distribution<std::uint64_t>(0, k - 1)(motor); };
    constexpr int ataques = 100000;
    const struct {
        int pagina, ta;
        bool granCriatura;
    } casos[] = {{0, 1, false}, {7, 11, false}, {14, 18, false}, {10, 4, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << "arma " << caso.pagina << ", TA " << caso.ta);
        TipoEnemigo enemigo = simulacion::enemigoDePrueba(20, 10, caso.ta);
        enemigo.criticosGC = caso.granCriatura ? 1 : 0;
        c->grupo[1] = enemigo;
        Planteamiento p;
        p.orden.enemigo = 1;
        p.orden.pagina = caso.pagina;
        p.bo = 90;
        const Probabilidades r = calcular(*tablas, tablas->tablasArma[caso.pagina], *c, p);

        double fuera = 0, muerto = 0, muriendo = 0, aturdido = 0;
        for (int i = 0; i < ataques; ++i) {
            c->pilaDeshacer.vaciar();
            c->grupo[1] = enemigo;
            OrdenAtaque orden = p.orden;
            orden.tirada = simulacion::tiradaAbierta(azar) + p.bo;
            const ResultadoAtaqueOrden a = atacar(*c, tablas->tablasArma[caso.pagina], orden);
            if (a.critico) {
                OrdenCritico k;
                k.tipo = a.botonTipo.value_or(ClaseCritico::Corte);
                k.gravedad = a.botonGravedad.value_or(Gravedad::A);
                k.tirada = 1 + static_cast<std::int64_t>(azar(static_cast<std::uint64_t>(tiradasDeClase(k.tipo))));
                k.enemigo = 1;
                tirarCritico(*c, *tablas, k);
            }
            const TipoEnemigo& e = c->grupo[1];
            if (!simulacion::fueraDeCombate(e, p.aturdidoFuera)) continue;
            ++fuera;
            if (mostradoMuerto(e))
                ++muerto;
            else if (e.muereEn > 0)
                ++muriendo;
            else
                ++aturdido;
        }
        c->pilaDeshacer.vaciar();
        EXPECT_GT(r.resultado.fuera, 0.02);
        comprobarParte(fuera / ataques, r.resultado.fuera, ataques, "fuera");
        comprobarParte(muerto / ataques, r.resultado.muerto, ataques, "muerto");
        comprobarParte(muriendo / ataques, r.resultado.muriendo, ataques, "muriendo");
        comprobarParte(aturdido / ataques, r.resultado.aturdido, ataques, "aturdido");
    }
}

}  // namespace
}  // namespace quelvard::probabilidades
