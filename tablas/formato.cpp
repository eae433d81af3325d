/*
 * Holds what reader and writer of the table files must agree on: the list of files, the header
 * rows, the size of the critical tables and the spelling of severities and ranges. A table is
 * known everywhere by its index in listaTablas, and its `clase` selects the header, the shape and
 * the severity names. Header texts are handed out as views, so their characters live in literals
 * or in statics built on first use.
 */
#include "tablas/formato.h"

#include "model/tablas_tipos.h"
#include "model/vocabulario.h"
#include "model/win1252.h"

namespace quelvard::tablas {

// The position of a row is its meaning: archivoIntegrado casts it to Arma, and tablaCorte to
// tablaGC are fixed numbers. Moving a row would put one table's contents under another's file
// name. A row too few would still compile and leave an empty one at the end.
const std::array<DescripcionTabla, numTablas> listaTablas = {{
    {"ataque-arco-compuesto.csv", "setTablaArcoCompuesto", "Arco Compuesto", Clase::ataque},
    {"ataque-arco-corto.csv", "setTablaArcoCorto", "Arco Corto", Clase::ataque},
    {"ataque-arco-largo.csv", "setTablaArcoLargo", "Arco Largo", Clase::ataque},
    {"ataque-ballesta-ligera.csv", "setTablaBallestaLigera", "Ballesta Ligera", Clase::ataque},
    {"ataque-ballesta-pesada.csv", "setTablaBallestaPesada", "Ballesta Pesada", Clase::ataque},
    {"ataque-baston-cayado.csv", "setTablaCayado", "Bastón / Cayado", Clase::ataque},
    {"ataque-cimitarra.csv", "setTablaCimitarra", "Cimitarra", Clase::ataque},
    {"ataque-daga.csv", "setTablaDaga", "Daga", Clase::ataque},
    {"ataque-espada-ancha.csv", "setTablaEspadaAncha", "Espada Ancha", Clase::ataque},
    {"ataque-espada-corta.csv", "setTablaEspadaCorta", "Espada Corta", Clase::ataque},
    {"ataque-espada-a-2-manos.csv", "setTablaEspadon", "Espada a 2 manos", Clase::ataque},
    {"ataque-estrella-de-la-manana.csv", "setTablaEstrellaManyana", "Estrella de la mañana", Clase::ataque},
    {"ataque-garrote.csv", "setTablaGarrote", "Garrote", Clase::ataque},
    {"ataque-hacha-de-mano.csv", "setTablaHacha", "Hacha de Mano", Clase::ataque},
    {"ataque-hacha-de-batalla.csv", "setTablaHachaBatalla", "Hacha de Batalla", Clase::ataque},
    {"ataque-lanza.csv", "setTablaLanzaCorta", "Lanza", Clase::ataque},
    {"ataque-lanza-de-caballeria.csv", "setTablaLanzaCaballeria", "Lanza de Caballería", Clase::ataque},
    {"ataque-martillo-de-guerra.csv", "setTablaMartilloGuerra", "Martillo de Guerra", Clase::ataque},
    {"ataque-maza.csv", "setTablaMaza", "Maza", Clase::ataque},
    {"criticos-corte.csv", "setCriticosCorte", "Críticos de corte", Clase::critico},
    {"criticos-aplastamiento.csv", "setCriticosAplastamiento", "Críticos de aplastamiento", Clase::critico},
    {"criticos-perforacion.csv", "setCriticosPerforacion", "Críticos de perforación", Clase::critico},
    {"criticos-grandes-criaturas.csv", "setCriticosGCriaturas", "Críticos contra grandes criaturas",
     Clase::criticoGC},
}};

// The match is exact, capitals and extension included.
int indiceTabla(std::string_view archivo) noexcept {
    for (std::size_t i = 0; i < listaTablas.size(); ++i)
        if (listaTablas[i].archivo == archivo) return static_cast<int>(i);
    return -1;
}

// The views point into `textos`, which is static so that they outlive the call. Armour type `a` is
// at index `a`, hence cell a + 1 when cells are counted from 1: TA 1 is cell 2.
std::vector<std::string_view> cabeceraAtaque() {
    static const std::array<std::string, columnasAtaque + 1> textos = [] {
        std::array<std::string, columnasAtaque + 1> t;
        t[0] = "Total";
        for (int a = 1; a <= columnasAtaque; ++a) t[static_cast<std::size_t>(a)] = "TA " + std::to_string(a);
        return t;
    }();
    return {textos.begin(), textos.end()};
}

// String literals last for the whole program, so these views need no storage. The two critical
// classes differ only in the first column.
std::vector<std::string_view> cabeceraCriticos(Clase clase) {
    return {clase == Clase::criticoGC ? "Columna" : "Gravedad",
            "Desde",
            "Hasta",
            "Texto",
            "PV extra",
            "Asaltos aturdido",
            "Asaltos sin parar",
            "Asaltos debe parar",
            "Hemorragia",
            "Modificador",
            "Muere en",
            "Efecto adicional"};
}

// 5 by 100 gives the 500 entries of a critical table, 5 by 251 the 1255 of the large creatures'.
FormaCriticos forma(Clase clase) noexcept {
    return clase == Clase::criticoGC ? FormaCriticos{columnasGC, tiradasGC} : FormaCriticos{gravedades, tiradasCritico};
}

namespace {

// The large-creature columns as the files name them (UTF-8).
const std::array<std::string, columnasGC>& nombresColumnaGC() {
    // Converted once, on the first call; column `c`, counted from 1, is kept at c - 1.
    static const std::array<std::string, columnasGC> nombres = [] {
        std::array<std::string, columnasGC> n;
        for (int c = 1; c <= columnasGC; ++c) n[static_cast<std::size_t>(c - 1)] = utf8DesdeWin1252(textoColumnaGC(static_cast<Gravedad>(c)));
        return n;
    }();
    return nombres;
}

}  // namespace

std::string nombreGravedad(int g, Clase clase) {
    // Keeps g - 1 inside the array of names below; any other number gives an empty name.
    if (g < 1 || g > 5) return {};
    return clase == Clase::criticoGC ? nombresColumnaGC()[static_cast<std::size_t>(g - 1)] : std::string(1, letraGravedad(static_cast<Gravedad>(g)));
}

// A negative end keeps its sign, so -5 and -1 give "-5--1", which leerRango reads back.
std::string rango(int desde, int hasta) {
    return desde == hasta ? std::to_string(desde) : std::to_string(desde) + "-" + std::to_string(hasta);
}

}  // namespace quelvard::tablas
