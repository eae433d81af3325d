// The template file: any bytes as "Patrones.qvl", read as the console reads
// it, a group generated from every template in it, and a new template saved
// into a copy of it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>

#include "fuzz/comun.h"
#include "generation/generacion.h"
#include "generation/patrones.h"
#include "model/tablas.h"

using namespace quelvard;

namespace {

bool mismoPatron(const TipoPatron& a, const TipoPatron& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A group to generate over: the start-up placeholders with the input's bytes
// in the hidden slots, which generation must leave alone.
TipoGrupo grupoBase(FuzzedDataProvider& fdp) {
    TipoGrupo g{};
    for (int n = 1; n <= numEnemigos; ++n) marcarVacioInicio(g[n]);
    for (const int n : {9, 10}) {
        const auto bytes = fdp.ConsumeBytes<std::uint8_t>(sizeof(TipoEnemigo));
        if (!bytes.empty()) std::memcpy(&g[n], bytes.data(), bytes.size());
    }
    return g;
}

DatosPatron datosEditor(FuzzedDataProvider& fdp) {
    DatosPatron d;
    d.raza = fdp.ConsumeRandomLengthString(130);
    d.nivel = fdp.ConsumeIntegral<std::int32_t>();
    d.pv = fdp.ConsumeIntegral<std::int32_t>();
    d.boPrinc = fdp.ConsumeIntegral<std::int32_t>();
    d.boSec = fdp.ConsumeIntegral<std::int32_t>();
    d.bd = fdp.ConsumeIntegral<std::int32_t>();
    d.ta = fdp.ConsumeIntegral<std::int32_t>();
    d.bdFija = fdp.ConsumeIntegral<std::int32_t>();
    d.limInfAp = fdp.ConsumeIntegral<std::int32_t>();
    d.limSupAp = fdp.ConsumeIntegral<std::int32_t>();
    d.armaPrinc = fdp.ConsumeIntegralInRange<int>(-2, 21);
    d.armaSec = fdp.ConsumeIntegralInRange<int>(-2, 21);
    d.escudo = fdp.ConsumeBool();
    d.aturdible = fdp.ConsumeBool();
    d.hemorragias = fdp.ConsumeBool();
    d.criticosGC = fdp.ConsumeBool();
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    const std::filesystem::path archivo = fuzz::carpetaTemporal() / "Patrones.qvl";
    fuzz::escribirArchivo(archivo, datos, tam);

    TablaPatrones tabla;
    std::memset(&tabla, 0x5A, sizeof tabla);
    COMPROBAR(!leerPatrones(archivo, tabla));
    // Reading never changes an existing file.
    COMPROBAR(fuzz::leerArchivo(archivo) == std::vector<std::uint8_t>(datos, datos + tam));

    const int n = numPatrones(tabla);
    if (tam < tamanyoTablaPatrones) {
        COMPROBAR(n == 0);
        COMPROBAR(codificarPatrones(tabla) == codificarPatrones(tablaVacia()));
    } else {
        // The record as it stands, but every slot from the first free one on free.
        TablaPatrones esperada = decodificarPatrones(datos);
        const int libre = primerLibre(esperada);
        COMPROBAR(n == (libre == 0 ? numRanurasPatron : libre - 1));
        if (libre != 0)
            for (int k = libre; k <= numRanurasPatron; ++k) esperada[k].usado = 0;
        COMPROBAR(codificarPatrones(tabla) == codificarPatrones(esperada));
    }
    for (int k = 1; k <= numRanurasPatron; ++k) COMPROBAR(activa(tabla[k].usado) == (k <= n));

    // What the reading tells of the file, and the same table as without asking.
    TablaPatrones otra;
    DefectoPatrones defecto;
    COMPROBAR(!leerPatrones(archivo, otra, &defecto));
    COMPROBAR(codificarPatrones(otra) == codificarPatrones(tabla));
    COMPROBAR((defecto.tipo == DefectoPatrones::Tipo::corto) == (tam < tamanyoTablaPatrones));
    if (defecto.tipo == DefectoPatrones::Tipo::corto) COMPROBAR(defecto.bytes == tam);
    if (tam >= tamanyoTablaPatrones) {
        // Ajeno exactly when a template (a slot before the first free one)
        // holds a byte no template file holds; the first such slot is named.
        int primeraAjena = 0;
        for (int k = 1; k <= n && primeraAjena == 0; ++k) {
            const std::uint8_t* p = datos + static_cast<std::size_t>(k - 1) * sizeof(TipoPatron);
            const bool mal = p[36] > 19 || p[37] > 19 || p[38] > 1 || p[39] > 1 || p[40] > 1 || p[41] > 1 ||
                             p[42] > 1 || p[43] > 100;
            if (mal) primeraAjena = k;
        }
        COMPROBAR((defecto.tipo == DefectoPatrones::Tipo::ajeno) == (primeraAjena != 0));
        if (primeraAjena != 0) COMPROBAR(defecto.ranura == primeraAjena && defecto.valor > 1);
    }

    FuzzedDataProvider fdp(datos, tam);
    const TipoGrupo base = grupoBase(fdp);
    for (int k = 1; k <= n; ++k) {
        const TipoPatron& patron = tabla[k];
        fuzz::generarConTodo(patron, base, fdp.ConsumeIntegral<std::uint32_t>(), fdp.ConsumeIntegral<std::int32_t>());

        // The generation window's "Otros..." with list position k - 1 gives the same group.
        OpcionesGeneracion o;
        o.radioRaza = razaOtros;
        o.comboIndice = k - 1;
        o.lider = fdp.ConsumeBool();
        o.tamanyo = fdp.ConsumeIntegralInRange<int>(0, 3);
        o.spinTamanyo = fdp.ConsumeIntegralInRange<std::int32_t>(-1, 51);
        const std::uint32_t sorteo = fdp.ConsumeIntegral<std::uint32_t>();
        TipoGrupo generado = base;
        fuzz::AleatorioFijo a1(sorteo);
        const ResultadoGeneracion r = generar(generado, o, tabla, fuzz::carpetaTemporal() / "no-hay.ini", a1);
        COMPROBAR(!r.error && r.generado);
        TipoGrupo aMano = base;
        fuzz::AleatorioFijo a2(sorteo);
        rellenarGrupo(aMano, patron, calcularTamanyo(patron, o.tamanyo, o.spinTamanyo, a2), o.lider);
        COMPROBAR(fuzz::mismoGrupo(generado, aMano));
    }
    // A list position past the templates, or none, generates nothing.
    for (const int indice : {-1, n}) {
        OpcionesGeneracion o;
        o.radioRaza = razaOtros;
        o.comboIndice = indice;
        TipoGrupo g = base;
        fuzz::AleatorioFijo a(0);
        const ResultadoGeneracion r = generar(g, o, tabla, fuzz::carpetaTemporal() / "no-hay.ini", a);
        COMPROBAR(!r.error && !r.generado && fuzz::mismoGrupo(g, base));
    }

    // Saving a template into a copy: the next free slot, nothing else moved,
    // the bytes after the record kept; a full table refuses and stays as it was.
    const std::filesystem::path copia = fuzz::carpetaTemporal() / "copia.qvl";
    fuzz::escribirArchivo(copia, datos, tam);
    const TipoPatron nuevo = patronDesdeEditor(datosEditor(fdp));
    COMPROBAR(nuevo.usado == 1 && nuevo.descripcion.longitud <= 100);
    COMPROBAR(nuevo.pv >= 1 && nuevo.pv <= 2000 && nuevo.ta >= 1 && nuevo.ta <= 20);
    COMPROBAR(nuevo.armaPrinc <= 19 && nuevo.armaSec <= 19);
    const ErrorES guardado = guardarPatron(copia, nuevo);
    const std::vector<std::uint8_t> escrito = fuzz::leerArchivo(copia);
    if (n == numRanurasPatron) {
        COMPROBAR(guardado.tipo == ErrorES::Tipo::tablaLlena);
        COMPROBAR(escrito == std::vector<std::uint8_t>(datos, datos + tam));
        return 0;
    }
    COMPROBAR(!guardado);
    COMPROBAR(escrito.size() == std::max(tam, tamanyoTablaPatrones));
    if (tam > tamanyoTablaPatrones)
        COMPROBAR(std::equal(escrito.begin() + tamanyoTablaPatrones, escrito.end(), datos + tamanyoTablaPatrones));
    // The free slots after the new template are written as zeros.
    for (std::size_t i = static_cast<std::size_t>(n + 1) * sizeof(TipoPatron); i < tamanyoTablaPatrones; ++i)
        COMPROBAR(escrito[i] == 0);
    TablaPatrones despues;
    COMPROBAR(!leerPatrones(copia, despues));
    COMPROBAR(numPatrones(despues) == n + 1);
    for (int k = 1; k <= n; ++k) COMPROBAR(mismoPatron(despues[k], tabla[k]));
    COMPROBAR(mismoPatron(despues[n + 1], nuevo));
    return 0;
}
