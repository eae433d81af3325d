// The options of "probabilidades", as typed on a command line: one word per
// line of the input. Whatever the words, they are refused with a message or
// accepted within their ranges, and the odds they ask for (a few rows of
// them) are a distribution: every chance between 0 and 1, the results adding
// up to 1, the ways out of the fight adding up to it; the bands in order, each
// beginning at the typed total from which "Atacar" reads its first row.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/consola.h"
#include "fuzz/comun.h"
#include "herramienta_tablas/probabilidades.h"
#include "model/importacion_tablas.h"
#include "simulacion/simulacion.h"

using namespace quelvard;
using namespace quelvard::herramienta;

namespace {

bool casiUno(double x) { return std::fabs(x - 1) < 1e-9; }
bool parte(double x) { return x >= 0 && x <= 1 + 1e-12; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    static const auto tablas = cargarTablas(proveedorReal());
    const std::vector<std::string> args = fuzz::palabrasPorLinea(datos, tam);

    OpcionesProbabilidades o;
    bool ayuda = false;
    std::string error;
    if (!leerOpcionesProbabilidades(args, o, ayuda, error)) {
        COMPROBAR(!error.empty());
        std::ostringstream out, err;
        COMPROBAR(mostrarProbabilidades(args, *tablas, out, err) == 2);
        COMPROBAR(out.str().empty() && !err.str().empty());
        return 0;
    }
    COMPROBAR(o.taDesde >= 1 && o.taDesde <= o.taHasta && o.taHasta <= columnasAtaque);
    for (const int p : o.paginas) COMPROBAR(p >= 0 && p < numPaginasArma);
    COMPROBAR(o.pv >= 1 && o.aturdidoFuera >= 1);
    COMPROBAR(int{o.casillas.aturdido} + int{o.casillas.caido} + int{o.casillas.derribado} <= 1);
    COMPROBAR(!o.casillas.espalda || o.casillas.flanco);

    // A few rows, whatever the words asked for.
    if (o.paginas.size() > 2) o.paginas.resize(2);
    if (o.paginas.empty()) o.paginas.push_back(static_cast<int>(tam % numPaginasArma));
    o.taHasta = std::min(o.taHasta, o.taDesde + 1);
    const std::vector<FilaProbabilidades> filas = calcularFilas(*tablas, o);
    COMPROBAR(filas.size() == o.paginas.size() * static_cast<std::size_t>(o.taHasta - o.taDesde + 1));

    auto c = std::make_unique<EstadoConsola>();
    iniciarConsola(*c);
    for (const FilaProbabilidades& f : filas) {
        const probabilidades::Probabilidades& r = f.cifras;
        double suma = 0;
        for (const double q : r.totales) {
            COMPROBAR(parte(q));
            suma += q;
        }
        COMPROBAR(casiUno(suma));
        COMPROBAR(parte(r.sinEfecto) && parte(r.golpes) && parte(r.critico) && parte(r.impacta));
        COMPROBAR(casiUno(r.sinEfecto + r.golpes + r.critico));
        double criticos = 0;
        for (const auto& clase : r.criticos)
            for (const double q : clase) {
                COMPROBAR(parte(q));
                criticos += q;
            }
        COMPROBAR(std::fabs(criticos - r.critico) < 1e-9);
        COMPROBAR(r.conEnemigo == !o.personaje);
        const probabilidades::Fuera& x = r.resultado;
        COMPROBAR(parte(x.fuera) && parte(x.muerto) && parte(x.muriendo) && parte(x.aturdido));
        COMPROBAR(std::fabs(x.muerto + x.muriendo + x.aturdido - x.fuera) < 1e-9);
        if (!o.granCriatura) COMPROBAR(r.criticos[3][0] + r.criticos[3][1] + r.criticos[3][2] + r.criticos[3][3] + r.criticos[3][4] == 0);

        // The bands cover the table in order, and "Atacar" reads each one's
        // first row from its typed total and the row before from one less.
        COMPROBAR(!r.bandas.empty() && !r.bandas.front().desde && r.bandas.front().totalTabla == totalMinimo);
        c->grupo[1] = simulacion::enemigoDePrueba(o.pv, o.bd, f.ta);
        c->grupo[1].criticosGC = bandera(o.granCriatura);
        for (std::size_t i = 1; i < r.bandas.size(); ++i) {
            const probabilidades::Banda& b = r.bandas[i];
            COMPROBAR(b.desde && b.totalTabla > r.bandas[i - 1].totalTabla && b.pvMin <= b.pvMax);
            for (const std::int64_t tecleado : {*b.desde, *b.desde - 1}) {
                OrdenAtaque orden = f.planteamiento.orden;
                orden.tirada = tecleado;
                const TipoEnemigo antes = c->grupo[1];
                c->pilaDeshacer.vaciar();
                const ResultadoAtaqueOrden a = atacar(*c, tablas->tablasArma[f.pagina], orden);
                c->grupo[1] = antes;
                COMPROBAR(a.totalAtaque == (tecleado == *b.desde ? b.totalTabla : b.totalTabla - 1));
            }
        }
        c->pilaDeshacer.vaciar();
        COMPROBAR(f.textos.bandas.size() == r.bandas.size());
        COMPROBAR(f.textos.barra.size() == static_cast<std::size_t>(probabilidades::numPartes));
    }
    std::ostringstream tabla, csv;
    escribirTablaProbabilidades(tabla, filas, o);
    escribirCsvProbabilidades(csv, filas);
    COMPROBAR(!tabla.str().empty() && !csv.str().empty());
    return 0;
}
