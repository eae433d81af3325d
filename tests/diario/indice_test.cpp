// The journal's index against the journal itself: after every command of a
// random session (undo and redo, groups opened and closed, a store that fills
// up and goes on in memory), what the index gives each entry alone equals
// what the whole journal gives: the rows of every filter with their dates,
// the filters' lists, the summary; and an index loaded from the store again
// equals the one kept up to date.
#include <gtest/gtest.h>

#include "diario/indice.h"
#include "sesion_diario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

std::string texto(const FilaDiario& f) {
    return std::to_string(f.id) + "|" + f.dia + "|" + f.fecha + "|" + f.hora + "|" + f.asalto + "|" + f.enemigo + "|" +
           f.orden + "|" + f.tecleado + "|" + f.resultado + "|" + f.cambios + "|" + f.detalle + "|" +
           (f.deshecha ? "d" : "") + (f.sinGuardar ? "s" : "");
}

std::string texto(const std::vector<ResumenEnemigo>& rs) {
    std::string t;
    for (const ResumenEnemigo& r : rs) {
        for (const std::string& c : filaResumen(r)) t += c + "|";
        t += std::to_string(r.momentoCaida) + "\n";
    }
    return t;
}

// What the index shows of `filtro`, in pieces as a window would ask for them.
std::vector<std::string> filasIndice(const IndiceDiario& i, const FiltroDiario& filtro, const IndiceDiario::Lector& leer) {
    std::vector<std::uint32_t> pos = i.posiciones(filtro);
    if (!filtro.busqueda.empty()) pos = i.buscar(pos, filtro.busqueda, leer);
    std::vector<std::string> r;
    for (std::size_t k = 0; k < pos.size(); k += 7) {
        const std::vector<std::uint32_t> trozo(pos.begin() + static_cast<std::ptrdiff_t>(k),
                                               pos.begin() + static_cast<std::ptrdiff_t>(std::min(k + 7, pos.size())));
        for (const FilaDiario& f : i.filas(trozo, k == 0 ? IndiceDiario::ninguna : pos[k - 1], leer)) r.push_back(texto(f));
    }
    return r;
}

std::vector<std::string> filasJournal(const std::vector<EntradaDiario>& es, const FiltroDiario& filtro) {
    std::vector<std::string> r;
    for (const FilaDiario& f : filasFiltradas(es, filtro)) r.push_back(texto(f));
    return r;
}

std::string diferencia(const IndiceDiario& i, DiarioCombate& d) {
    const IndiceDiario::Lector leer = [&](std::int64_t desde, std::int64_t hasta, bool textos) {
        return d.entradas(desde, hasta, textos);
    };
    const std::vector<EntradaDiario> es = d.entradas();
    if (i.tamanyo() != es.size()) return std::to_string(i.tamanyo()) + " entradas en lugar de " + std::to_string(es.size());
    if (i.enemigos() != enemigosDiario(es)) return "los enemigos del filtro";
    if (i.asaltos() != asaltosDiario(es)) return "los asaltos del filtro";
    if (texto(i.resumen()) != texto(resumenCombate(es))) return "el resumen:\n" + texto(i.resumen()) + "en lugar de\n" +
                                                               texto(resumenCombate(es));
    FiltroDiario uno, asalto, busqueda, todas;
    uno.enemigo = 2;
    asalto.asalto = 1;
    busqueda.busqueda = "DESHECHA";
    for (const FiltroDiario& filtro : {uno, asalto, busqueda, todas}) {
        const auto a = filasIndice(i, filtro, leer), b = filasJournal(es, filtro);
        if (a.size() != b.size()) return "filas: " + std::to_string(a.size()) + " en lugar de " + std::to_string(b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k]) return "fila " + std::to_string(k) + ":\n" + a[k] + "\nen lugar de\n" + b[k];
    }
    return {};
}

}  // namespace

TEST(IndiceDiario, SigueAlDiarioEntradaAEntrada) {
    auto tablas = tablasSesion();
    for (std::uint32_t semilla : {4U, 11U, 23U, 40U}) {
        SCOPED_TRACE("semilla " + std::to_string(semilla));
        CarpetaTemporal carpeta;
        DiarioCombate d(almacenPrueba(carpeta / "combate.db"));
        SesionAleatoria s(semilla, *tablas);
        IndiceDiario indice;
        const IndiceDiario::Lector leer = [&](std::int64_t desde, std::int64_t hasta, bool textos) {
            return d.entradas(desde, hasta, textos);
        };
        ASSERT_EQ(d.comenzar(s.c, s.mesa(), 0), DiarioCombate::Aviso::ninguno);
        indice.cargar(leer);
        const bool llenar = semilla % 2 == 0;
        for (int paso = 0; paso < 160; ++paso) {
            if (llenar && paso == 100) {
                bd::Conexion& db = d.almacen()->conexion();
                db.ejecutar("PRAGMA max_page_count=" + std::to_string(db.entero("PRAGMA page_count")));
            }
            EntradaDiario e = s.paso();
            // Days change now and then, so the dates show where they change.
            e.momento = 1'800'000'000'000LL + paso / 37 * 86'400'000LL + paso * 1000LL;
            const bool guardaba = d.guardando();
            d.anotar(s.c, s.mesa(), e);
            if (guardaba && !d.guardando()) {
                // The journal goes on in memory: the window loads it again once.
                indice.cargar(leer);
            } else {
                indice.anyadir(e);
                indice.marcar(e);
            }
            if (paso % 5 == 4 || paso > 150) {
                const std::string dif = diferencia(indice, d);
                ASSERT_EQ(dif, "") << "tras el paso " << paso;
            }
        }
        if (llenar) {
            EXPECT_FALSE(d.guardando());
        }
        IndiceDiario otro;
        otro.cargar(leer);
        EXPECT_EQ(diferencia(otro, d), "");
    }
}

TEST(IndiceDiario, FechasDeCualquierAnyo) {
    // A store may hold any moment: years of hundreds of millions either way
    // of year 0, a year past 9999, the same day twice in a row and a day apart.
    constexpr std::int64_t dia = 86'400'000LL;
    const std::int64_t momentos[] = {INT64_MAX,       INT64_MAX - 1000, INT64_MAX - dia, INT64_MIN,
                                     INT64_MIN + dia, INT64_MIN + dia,  -1,              0,
                                     253'402'300'800'000LL, 253'402'300'800'000LL + dia, 1'800'000'000'000LL};
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    DiarioCombate d(almacenPrueba(carpeta / "combate.db"));
    SesionAleatoria s(7, *tablas);
    IndiceDiario indice;
    const IndiceDiario::Lector leer = [&](std::int64_t desde, std::int64_t hasta, bool textos) {
        return d.entradas(desde, hasta, textos);
    };
    ASSERT_EQ(d.comenzar(s.c, s.mesa(), 0), DiarioCombate::Aviso::ninguno);
    indice.cargar(leer);
    for (std::size_t paso = 0; paso < 2 * std::size(momentos); ++paso) {
        EntradaDiario e = s.paso();
        e.momento = momentos[paso % std::size(momentos)];
        d.anotar(s.c, s.mesa(), e);
        indice.anyadir(e);
        indice.marcar(e);
        ASSERT_EQ(diferencia(indice, d), "") << "tras el paso " << paso;
    }
    IndiceDiario otro;
    otro.cargar(leer);
    EXPECT_EQ(diferencia(otro, d), "");
}
