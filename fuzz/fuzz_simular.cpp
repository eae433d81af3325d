// The options of "simular", as typed on a command line: one word per line of
// the input. Whatever the words, they are refused with a message or accepted
// within their ranges, and a short simulation with them plays and prints:
// every figure counts what was played, on the built-in tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/comun.h"
#include "herramienta_tablas/simular.h"
#include "model/importacion_tablas.h"
#include "model/visible.h"
#include "simulacion/simulacion.h"

using namespace quelvard;
using namespace quelvard::simulacion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    static const auto tablas = cargarTablas(proveedorReal());
    const std::vector<std::string> args = fuzz::palabrasPorLinea(datos, tam);

    herramienta::OpcionesSimular leidas;
    bool ayuda = false;
    std::string error;
    if (!herramienta::leerOpcionesSimular(args, leidas, ayuda, error)) {
        COMPROBAR(!error.empty());
        std::ostringstream out, err;
        COMPROBAR(herramienta::simular(args, *tablas, out, err) == 2);
        COMPROBAR(out.str().empty() && !err.str().empty());
        // What was typed is quoted with its control characters written out:
        // every line of the message can go to a terminal as it is.
        const std::string mensaje = err.str();
        std::size_t inicio = 0;
        for (std::size_t fin; (fin = mensaje.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
            COMPROBAR(sinControles(std::string_view(mensaje).substr(inicio, fin - inicio)));
        return 0;
    }
    Opciones& o = leidas.juego;
    COMPROBAR(o.taDesde >= 1 && o.taDesde <= o.taHasta && o.taHasta <= columnasAtaque);
    for (const int p : o.paginas) COMPROBAR(p >= 0 && p < numPaginasArma);
    COMPROBAR(o.ataques >= 1 && o.combates >= 0 && o.pv >= 1 && o.aturdidoFuera >= 1 && o.asaltosMaximos >= 1);

    // A short run with whatever bonuses, BD and enemy the words gave.
    o.ataques = std::min<std::int64_t>(o.ataques, 3);
    o.combates = std::min<std::int64_t>(o.combates, 3);
    o.asaltosMaximos = std::min(o.asaltosMaximos, 40);
    if (o.paginas.size() > 3) o.paginas.resize(3);
    const std::vector<CifrasArma> cifras = simularTablas(*tablas, o);
    COMPROBAR(cifras.size() == (o.paginas.empty() ? static_cast<std::size_t>(numPaginasArma) : o.paginas.size()));
    for (const CifrasArma& k : cifras) {
        for (const CifrasGrupo& g : k.grupos) {
            COMPROBAR(g.ataques == o.ataques);
            COMPROBAR(g.impactos >= 0 && g.impactos <= g.ataques);
            COMPROBAR(g.criticos >= 0 && g.criticos <= g.impactos);
            std::int64_t porGravedad = 0;
            for (const std::int64_t n : g.porGravedad) porGravedad += n;
            COMPROBAR(porGravedad == g.criticos);
            COMPROBAR(g.puntosVida >= g.impactos);
        }
        const CifrasCombates& c = k.combates;
        COMPROBAR(static_cast<std::int64_t>(c.asaltos.size()) == o.combates);
        std::int64_t finales = 0;
        for (const std::int64_t n : c.finales) finales += n;
        COMPROBAR(finales == o.combates);
        COMPROBAR(std::is_sorted(c.asaltos.begin(), c.asaltos.end()));
        COMPROBAR(c.mediana <= c.percentil90);
        for (const std::int32_t a : c.asaltos) COMPROBAR(a >= 1 && a <= o.asaltosMaximos + 1);
    }
    std::ostringstream tabla, csv;
    escribirTabla(tabla, cifras, o);
    escribirCsv(csv, cifras, o);
    COMPROBAR(!tabla.str().empty() && !csv.str().empty());
    return 0;
}
