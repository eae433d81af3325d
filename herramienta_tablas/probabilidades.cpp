/*
 * Turns the options of one command line into rows, one per weapon page and armour type, and prints
 * them as an aligned table or as CSV. mostrarProbabilidades drives it: the options are read in
 * full, calcularFilas sets up an enemy and an attack for each row and has probabilidades::calcular
 * work out the chances, and one of two writers prints the finished rows. Each row carries its
 * question beside its answer, so the writers need neither the TablasCombate nor the console state
 * again. Typed words and Windows-1252 captions are both folded before they are compared, and
 * captions are turned into UTF-8 on their way out.
 */
#include "herramienta_tablas/probabilidades.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <string_view>

#include "herramienta_tablas/palabras.h"
#include "model/columnas.h"
#include "model/csv.h"
#include "model/visible.h"
#include "model/vocabulario.h"
#include "model/win1252.h"
#include "probabilidades/textos.h"
#include "simulacion/simulacion.h"

namespace quelvard::herramienta {

namespace {

using detalle::clave;
using detalle::claveW1252;
using detalle::entero;
using detalle::rango;
using probabilidades::ReglaTirada;

// The boxes of "Estado del Oponente" by the words of --estado.
struct PalabraCasilla {
    std::string_view palabra;
    // A pointer to member, so that one search in leerEstado can tick whichever box the word names.
    bool CasillasEstado::*casilla;
};
// The words must stand here as clave leaves them, in lower case without accents or spaces, since
// they are compared with its result; an entry written "caído" would match nothing.
constexpr PalabraCasilla palabrasCasillas[] = {
    {"aturdido", &CasillasEstado::aturdido}, {"sorprendido", &CasillasEstado::sorprendido},
    {"caido", &CasillasEstado::caido},       {"derribado", &CasillasEstado::derribado},
    {"flanco", &CasillasEstado::flanco},     {"espalda", &CasillasEstado::espalda},
};

// Starts from no boxes, so a second --estado replaces the first instead of adding to it. On
// failure `k` may already hold the boxes read before the wrong word.
bool leerEstado(std::string_view lista, CasillasEstado& k, std::string& error) {
    k = CasillasEstado{};
    if (clave(lista) == "ninguno" || clave(lista) == "ninguna") return true;
    std::size_t desde = 0;
    // With "aturdido,flanco" the first pass takes 0..7 and sets `desde` to 9, the second ends at
    // 15 and sets it to 16, past the size, which stops the loop. The <= gives an empty last word
    // its own pass, so "flanco," is refused, as is an empty list.
    while (desde <= lista.size()) {
        std::size_t coma = lista.find(',', desde);
        if (coma == std::string_view::npos) coma = lista.size();
        const std::string palabra = clave(lista.substr(desde, coma - desde));
        desde = coma + 1;
        const auto* p = std::find_if(std::begin(palabrasCasillas), std::end(palabrasCasillas),
                                     [&](const PalabraCasilla& x) { return x.palabra == palabra; });
        if (p == std::end(palabrasCasillas)) {
            error = "--estado: no hay ninguna casilla \"" + std::string(lista) +
                    "\" (aturdido, sorprendido, caido, derribado, flanco, espalda, separadas por comas, o ninguna)";
            return false;
        }
        k.*p->casilla = true;
    }
    // The window never shows two of these ticked: ticking one unticks the others.
    if (int{k.aturdido} + int{k.caido} + int{k.derribado} > 1) {
        error = "--estado: aturdido, ca\xC3\xAD" "do y derribado no van juntos (marcar una quita las otras)";
        return false;
    }
    // A back attack ticks the flank box too, as the window's rule does.
    if (k.espalda) ajustarCasillas(k, Casilla::Espalda);
    return true;
}

// Accepts the item number 0..4 or the caption, with or without its leading "parapeto". `p` is
// written only on success, so a refused word leaves the earlier choice in place.
bool leerParapeto(std::string_view texto, Parapeto& p) {
    std::int64_t n = 0;
    if (entero(texto, 0, 4, n)) {
        p = parapetoDeItem(static_cast<int>(n));
        return true;
    }
    const std::string k = clave(texto);
    for (int i = 0; i <= 4; ++i) {
        const Parapeto x = parapetoDeItem(i);
        std::string nombre = claveW1252(textoParapeto(x));
        // Cuts the 8 letters of "parapeto" off the folded caption: one that folds to
        // "parapetomedioblando" becomes "medioblando", which is also what a typed "medio-blando"
        // folds to. A caption without that prefix is compared whole.
        if (nombre.rfind("parapeto", 0) == 0) nombre.erase(0, 8);
        if (k == nombre || k == claveW1252(textoParapeto(x))) {
            p = x;
            return true;
        }
    }
    return false;
}

// Only the typed side is folded here, so palabraRegla has to give its words already in the form
// clave produces.
bool leerRegla(std::string_view texto, ReglaTirada& r) {
    for (int i = 0; i < probabilidades::numReglasTirada; ++i) {
        const ReglaTirada x = probabilidades::reglaDeNumero(i);
        if (clave(texto) == probabilidades::palabraRegla(x)) {
            r = x;
            return true;
        }
    }
    return false;
}

// Columns are counted from 1, both as typed and for gravedadCritico. Its result is dereferenced
// without a test, which relies on it having an answer for each number in 1..columnasGC; entero and
// the loop keep within those bounds.
bool leerColumnaGC(std::string_view texto, Gravedad& g) {
    std::int64_t n = 0;
    if (entero(texto, 1, columnasGC, n)) {
        g = *gravedadCritico(static_cast<int>(n));
        return true;
    }
    for (int i = 1; i <= columnasGC; ++i) {
        const Gravedad x = *gravedadCritico(i);
        // The empty test stops a value made only of punctuation from matching a caption that would
        // fold to nothing.
        if (!clave(texto).empty() && clave(texto) == claveW1252(textoColumnaGC(x))) {
            g = x;
            return true;
        }
    }
    return false;
}

std::string utf8(std::string_view w1252) { return utf8DesdeWin1252(w1252); }

// A chance for a spreadsheet: a percentage with a point, four decimals.
std::string pct(double p) {
    // A chance of 0.25 comes out as "25.0000". The point depends on the C numeric locale being the
    // default one, and snprintf cuts the text to the buffer if it were ever longer.
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", 100 * p);
    return b;
}
// A number for a spreadsheet: a point, four decimals.
std::string decimalCsv(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// Lists the ticked boxes in this fixed order, whatever order they were typed in, with the parapet
// last. The result is empty when there is nothing to name, which the caller tests to leave out the
// separator too.
std::string casillasTexto(const CasillasEstado& k, Parapeto parapeto) {
    std::string t;
    const auto poner = [&](std::string_view w) {
        if (!t.empty()) t += ", ";
        t += utf8(w);
    };
    if (k.aturdido) poner(palabraAturdido);
    if (k.sorprendido) poner(palabraSorprendido);
    if (k.caido) poner(palabraCaido);
    if (k.derribado) poner(palabraDerribado);
    if (k.flanco) poner(palabraFlanco);
    if (k.espalda) poner(palabraEspalda);
    if (parapeto != Parapeto::Ninguno) poner(textoParapeto(parapeto));
    return t;
}

}  // namespace

// The defaults in brackets repeat the initial values of OpcionesProbabilidades, and the limits
// repeat those the readers check; a change there has to be made here as well.
std::string ayudaProbabilidades() {
    return "Uso: probabilidades [opciones]\n"
           "Las probabilidades exactas del pr\xC3\xB3ximo ataque antes de tirar, con las tablas en uso:\n"
           "sin efecto, solo golpes, cr\xC3\xADtico de cada clase y gravedad, PV de media, fuera de combate\n"
           "y muerte del enemigo, y el total tecleado (tirada + BO) en que empieza cada resultado.\n"
           "  --arma NOMBRE|N         solo esa arma (nombre de su p\xC3\xA1gina o n\xC3\xBamero 0-18); se puede repetir\n"
           "  --ta N | --ta A-B       armadura del defensor; una fila por cada una (9-12)\n"
           "  --bo N                  BO del atacante (75)\n"
           "  --bd N                  BD del enemigo en este ataque (20)\n"
           "  --pv N                  PV del enemigo (40)\n"
           "  --pj                    ataque a un personaje jugador: sin BD, nadie queda fuera de combate\n"
           "  --grandes-criaturas     el enemigo recibe cr\xC3\xADticos contra grandes criaturas\n"
           "  --columna-gc NOMBRE|N   columna en que se tiran (Normal, M\xC3\xA1gica, Mithril, Sagrada, Exterm.; Normal)\n"
           "  --estado LISTA          casillas marcadas, separadas por comas: aturdido, sorprendido, caido,\n"
           "                          derribado, flanco, espalda (ninguna)\n"
           "  --parapeto NOMBRE|N     ninguno, medio-blando, completo-blando, medio-duro, completo-duro o 0-4\n"
           "  --tirada REGLA          abierta (96-100 se tira otra vez y se suma), ambas (tambi\xC3\xA9n 01-05\n"
           "                          se tira otra vez y se resta) o cerrada (abierta)\n"
           "  --aturdido N            asaltos de aturdimiento que lo dejan fuera de combate (6)\n"
           "  --csv                   salida CSV para una hoja de c\xC3\xA1lculo\n"
           "  --ayuda                 este texto\n";
}

// Goes through the words once, from left to right. For a repeated option the last value stands,
// except --arma, which adds a page each time. Options read before a failure stay in `o`, so the
// caller should not use it after a false.
bool leerOpcionesProbabilidades(const std::vector<std::string>& args, OpcionesProbabilidades& o, bool& ayuda,
                                std::string& error) {
    ayuda = false;
    // An option whose value is a whole number: its inclusive limits and the field it fills. The
    // limits must fit in 32 bits, because the value is read as 64 and then narrowed into
    // `destino`.
    struct Numero {
        std::string_view nombre;
        std::int64_t desde, hasta;
        std::int32_t* destino;
    };
    // Built on each call because the entries point into this caller's `o`. A new numeric option
    // needs just a line here and one in the help.
    const Numero numeros[] = {
        {"--bo", -10000, 10000, &o.bo},
        {"--bd", -10000, 10000, &o.bd},
        {"--pv", 1, 1'000'000, &o.pv},
        {"--aturdido", 1, 1000, &o.aturdidoFuera},
    };
    // Each name here needs its own branch in the chain below. Without one it would reach the
    // numeric loop, match nothing there, and its value would be dropped with no message.
    const std::string_view conPalabra[] = {"--arma", "--ta", "--estado", "--parapeto", "--tirada", "--columna-gc"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ayuda" || a == "-h" || a == "--help") {
            // Reading goes on after the help option, so a wrong word later on the line still makes
            // the whole call fail.
            ayuda = true;
            continue;
        }
        if (a == "--csv" || a == "--pj" || a == "--grandes-criaturas") {
            (a == "--csv" ? o.csv : a == "--pj" ? o.personaje : o.granCriatura) = true;
            continue;
        }
        // Settled before the value is fetched, since valorDeOpcion reports a name found in neither
        // list as unknown, even when it is the last word on the line.
        const bool conValor =
            std::any_of(std::begin(conPalabra), std::end(conPalabra), [&](std::string_view n) { return a == n; }) ||
            std::any_of(std::begin(numeros), std::end(numeros), [&](const Numero& n) { return a == n.nombre; });
        // `i` now stands on the value, while `a` still refers to the option's name, which the
        // branches and messages below use.
        const std::string* tras = detalle::valorDeOpcion(args, i, conValor, error);
        if (tras == nullptr) return false;
        const std::string& v = *tras;
        if (a == "--arma") {
            const std::optional<int> p = detalle::paginaDeArma(v);
            if (!p) {
                error = "--arma: no hay ninguna arma \"" + v + "\"";
                return false;
            }
            o.paginas.push_back(*p);
        } else if (a == "--ta") {
            if (!detalle::leerArmadura(v, o.taDesde, o.taHasta)) {
                error = "--ta espera una armadura de 1 a 20 o un tramo como 9-12, no \"" + v + "\"";
                return false;
            }
        } else if (a == "--estado") {
            if (!leerEstado(v, o.casillas, error)) return false;
        } else if (a == "--parapeto") {
            if (!leerParapeto(v, o.parapeto)) {
                error = "--parapeto espera ninguno, medio-blando, completo-blando, medio-duro, completo-duro o 0-4, no \"" +
                        v + "\"";
                return false;
            }
        } else if (a == "--tirada") {
            if (!leerRegla(v, o.regla)) {
                error = "--tirada espera abierta, ambas o cerrada, no \"" + v + "\"";
                return false;
            }
        } else if (a == "--columna-gc") {
            if (!leerColumnaGC(v, o.columnaGC)) {
                error = "--columna-gc espera Normal, M\xC3\xA1gica, Mithril, Sagrada, Exterm. o 1-5, no \"" + v + "\"";
                return false;
            }
        } else {
            // conValor was true and the word options were dealt with above, so `a` is one of these
            // names and exactly one entry takes the value.
            for (const Numero& n : numeros) {
                if (a != n.nombre) continue;
                std::int64_t valor = 0;
                if (!entero(v, n.desde, n.hasta, valor)) {
                    error = a + " espera un n\xC3\xBamero entero entre " + rango(n.desde, n.hasta) + ", no \"" + v + "\"";
                    return false;
                }
                *n.destino = static_cast<std::int32_t>(valor);
            }
        }
    }
    return true;
}

// Rows follow the order in which the pages were given, and a page given twice yields its rows
// twice. With no page chosen, all of them are used in number order.
std::vector<FilaProbabilidades> calcularFilas(const TablasCombate& tablas, const OpcionesProbabilidades& o) {
    std::vector<int> paginas = o.paginas;
    if (paginas.empty())
        for (int p = 0; p < numPaginasArma; ++p) paginas.push_back(p);
    // One console state serves the whole call: it is initialised once, and the loop below replaces
    // only slot 1 of its group before each calculation.
    auto c = std::make_unique<EstadoConsola>();
    iniciarConsola(*c);
    std::vector<FilaProbabilidades> filas;
    // `k` is copied from the options anew for each page, so the boxes a missile page clears are
    // back for the next weapon.
    for (const int pagina : paginas) {
        // Options filled in by code rather than by the parser may hold any number, so this has to
        // come before paginasArma and tablasArma are indexed.
        if (pagina < 0 || pagina >= numPaginasArma) continue;
        // The boxes as the window holds them on this page: a missile page clears the flank and the back.
        CasillasEstado k = o.casillas;
        if (paginasArma[static_cast<std::size_t>(pagina)].proyectil) k.flanco = k.espalda = false;
        // Both ends count: 9 and 12 give four rows. If taDesde were above taHasta, the page would
        // give none.
        for (std::int32_t ta = o.taDesde; ta <= o.taHasta; ++ta) {
            TipoEnemigo e = simulacion::enemigoDePrueba(o.pv, o.bd, ta);
            e.criticosGC = bandera(o.granCriatura);
            c->grupo[1] = e;
            FilaProbabilidades f{pagina, ta, {}, {}, {}};
            // `p` is a reference into the row, so what is set here travels with it; the CSV later
            // reads the rule and the BO back from there. It must be complete before calcular is
            // called.
            probabilidades::Planteamiento& p = f.planteamiento;
            p.orden.aturdido = k.aturdido;
            p.orden.sorprendido = k.sorprendido;
            p.orden.caido = k.caido;
            p.orden.derribado = k.derribado;
            p.orden.flanco = k.flanco;
            p.orden.espalda = k.espalda;
            p.orden.parapeto = o.parapeto;
            // 0 stands for an attack on a player character, 1 for the enemy just placed in
            // grupo[1]. The armour type is given both ways, in that enemy and in taPJ, so the
            // row's `ta` is set in either case.
            p.orden.enemigo = o.personaje ? 0 : 1;
            p.orden.taPJ = ta;
            p.orden.pagina = pagina;
            p.bo = o.bo;
            p.regla = o.regla;
            p.columnaGC = o.columnaGC;
            p.aturdidoFuera = o.aturdidoFuera;
            f.cifras = probabilidades::calcular(tablas, tablas.tablasArma[pagina], *c, p);
            // The texts are made from the figures, so this has to follow calcular.
            f.textos = probabilidades::textos(f.cifras, p, *c);
            filas.push_back(std::move(f));
        }
    }
    return filas;
}

// Writes the conditions, then one line of figures per row, then the bands of each row. Columns for
// an enemy's fate are left out against a player character, and the two tests of o.personaje around
// the columns must agree or headings and figures would shift.
void escribirTablaProbabilidades(std::ostream& out, const std::vector<FilaProbabilidades>& filas,
                                 const OpcionesProbabilidades& o) {
    using probabilidades::porcentaje;
    out << "Antes de la tirada: " << utf8(probabilidades::textoRegla(o.regla)) << " + BO " << o.bo;
    const std::string casillas = casillasTexto(o.casillas, o.parapeto);
    if (!casillas.empty()) out << "; " << casillas;
    if (o.personaje)
        out << "; contra un personaje jugador (sin BD).\n";
    else
        out << "; BD " << o.bd << "; enemigo de " << o.pv << " PV"
            << (o.granCriatura ? std::string(", grandes criaturas (cr\xC3\xADticos en la columna ") +
                                     utf8(textoColumnaGC(o.columnaGC)) + ")"
                               : std::string())
            << ".\n";
    // Testing the flank alone is enough for options read by leerEstado, where ticking the back
    // ticks the flank too. The note appears only if some row is for a missile page.
    if (o.casillas.flanco &&
        std::any_of(filas.begin(), filas.end(), [](const FilaProbabilidades& f) {
            return paginasArma[static_cast<std::size_t>(f.pagina)].proyectil;
        }))
        out << "Con las armas de proyectil no cuentan el flanco ni la espalda (la ventana las desmarca).\n";
    out << "Partes de los ataques. PV: puntos de vida por ataque, de media.";
    if (!o.personaje)
        out << " Fuera: fuera de combate con este ataque y su cr\xC3\xADtico (muerto, muriendo o aturdido " << o.aturdidoFuera
            << " asaltos o m\xC3\xA1s).";
    out << "\n\n";

    // 4 is the length of "Arma", the least the column can be; the widest title raises it and 2
    // more leave a gap. A widest title of 20 gives a column of 22.
    std::size_t anchoArma = 4;
    for (const FilaProbabilidades& f : filas) anchoArma = std::max(anchoArma, anchura(simulacion::tituloArma(f.pagina)));
    anchoArma += 2;
    // Headings must keep the order in which the figures are pushed below. The five letters A to E
    // are fixed text, while the figures run to `gravedades`, so the two line up only while that is
    // 5.
    std::vector<std::string> cabeceras = {"TA", "Sin efecto", "Golpes", "Cr\xC3\xADtico", "A", "B", "C", "D", "E", "GC", "PV"};
    if (!o.personaje)
        for (const char* c : {"Fuera", "Muerto", "Muriendo", "Aturdido"}) cabeceras.emplace_back(c);
    constexpr std::size_t ancho = 10;
    out << aIzquierda("Arma", anchoArma) << aIzquierda(cabeceras[0], 4);
    for (std::size_t i = 1; i < cabeceras.size(); ++i) out << aDerecha(cabeceras[i], ancho);
    out << '\n';
    for (const FilaProbabilidades& f : filas) {
        const probabilidades::Probabilidades& r = f.cifras;
        out << aIzquierda(simulacion::tituloArma(f.pagina), anchoArma) << aIzquierda(std::to_string(f.ta), 4);
        std::vector<double> v = {r.sinEfecto, r.golpes, r.critico};
        for (int g = 0; g < gravedades; ++g) v.push_back(probabilidades::criticosDeGravedad(r, g));
        v.push_back(probabilidades::criticosGC(r));
        for (const double x : v) out << aDerecha(porcentaje(x), ancho);
        // The mean of hit points is not a chance, so it stays out of `v`, whose members are all
        // printed as percentages.
        out << aDerecha(probabilidades::decimal(r.pvMedios), ancho);
        if (!o.personaje)
            for (const double x : {r.resultado.fuera, r.resultado.muerto, r.resultado.muriendo, r.resultado.aturdido})
                out << aDerecha(porcentaje(x), ancho);
        out << '\n';
    }
    out << "\nD\xC3\xB3nde empieza cada resultado, por el total tecleado (tirada + BO):\n";
    // The bands get lines of their own because their number varies from row to row and would not
    // fit the fixed columns.
    for (const FilaProbabilidades& f : filas) {
        out << simulacion::tituloArma(f.pagina) << ", TA " << f.ta << ": ";
        for (std::size_t i = 0; i < f.textos.bandas.size(); ++i) out << (i > 0 ? "; " : "") << utf8(f.textos.bandas[i]);
        out << '\n';
    }
}

// Gathers two tables in one text, the chances and then the bands, and writes it in one go. Every
// row has to give as many cells as its header, in the same order, since nothing checks that they
// agree.
void escribirCsvProbabilidades(std::ostream& out, const std::vector<FilaProbabilidades>& filas) {
    std::string t;
    const auto fila = [&t](const std::vector<std::string>& celdas) { csv::escribirFila(t, celdas, ',', "\n"); };
    std::vector<std::string> cabecera = {"arma", "ta", "tirada", "bo", "bd", "modificador", "sin_efecto_pct",
                                         "golpes_pct", "critico_pct", "impacta_pct"};
    // Headers count severities from 1, as gravedadCritico does, while the cells below index them
    // from 0: g = 1 here heads the cell of g = 0 there.
    for (int g = 1; g <= gravedades; ++g) cabecera.push_back(std::string(1, letraGravedad(*gravedadCritico(g))) + "_pct");
    for (int k = 1; k <= 3; ++k)
        for (int g = 1; g <= gravedades; ++g)
            cabecera.push_back(std::string(1, letraTipoCritico(*claseCritico(k))) + "_" +
                               letraGravedad(*gravedadCritico(g)) + "_pct");
    // These head the fourth row of `criticos`, after the three classes above. The cells of that
    // row run to `gravedades`, so the columns match only while columnasGC equals it.
    for (int g = 1; g <= columnasGC; ++g)
        cabecera.push_back(std::string("GC_") + detalle::claveW1252(textoColumnaGC(*gravedadCritico(g))) + "_pct");
    for (const char* c : {"pv_medios", "fuera_pct", "muerto_pct", "muriendo_pct", "aturdido_pct"}) cabecera.emplace_back(c);
    fila(cabecera);
    for (const FilaProbabilidades& f : filas) {
        const probabilidades::Probabilidades& r = f.cifras;
        std::vector<std::string> celdas = {simulacion::tituloArma(f.pagina),
                                           std::to_string(f.ta),
                                           std::string(probabilidades::palabraRegla(f.planteamiento.regla)),
                                           std::to_string(f.planteamiento.bo),
                                           std::to_string(r.objetivo.bd),
                                           std::to_string(r.modificador),
                                           pct(r.sinEfecto),
                                           pct(r.golpes),
                                           pct(r.critico),
                                           pct(r.impacta)};
        for (int g = 0; g < gravedades; ++g) celdas.push_back(pct(probabilidades::criticosDeGravedad(r, g)));
        for (int k = 0; k < 4; ++k)
            for (int g = 0; g < gravedades; ++g)
                celdas.push_back(pct(r.criticos[static_cast<std::size_t>(k)][static_cast<std::size_t>(g)]));
        celdas.push_back(decimalCsv(r.pvMedios));
        if (r.conEnemigo) {
            for (const double x : {r.resultado.fuera, r.resultado.muerto, r.resultado.muriendo, r.resultado.aturdido})
                celdas.push_back(pct(x));
        } else {
            // Four empty cells keep the row as long as the header when there is no enemy whose
            // fate could be told; a zero would read as a chance worked out.
            celdas.insert(celdas.end(), 4, std::string());
        }
        fila(celdas);
    }
    // An empty line parts the two tables, which have different headers.
    t += '\n';
    fila({"arma", "ta", "desde_tecleado", "hasta_tecleado", "fila_tabla", "resultado", "pv_min", "pv_max"});
    for (const FilaProbabilidades& f : filas) {
        const auto& bandas = f.cifras.bandas;
        for (std::size_t i = 0; i < bandas.size(); ++i) {
            const probabilidades::Banda& b = bandas[i];
            // A band ends one below the start of the next: starts of 60 and 81 give 60 to 80. The
            // last band has no upper end, nor does one whose successor has no start, and the cell
            // is then left empty, as it is for a missing start.
            const bool hayHasta = i + 1 < bandas.size() && bandas[i + 1].desde;
            fila({simulacion::tituloArma(f.pagina), std::to_string(f.ta), b.desde ? std::to_string(*b.desde) : std::string(),
                  hayHasta ? std::to_string(*bandas[i + 1].desde - 1) : std::string(), std::to_string(b.totalTabla),
                  utf8(probabilidades::textoBanda(b)), std::to_string(b.pvMin), std::to_string(b.pvMax)});
        }
    }
    out << t;
}

int mostrarProbabilidades(const std::vector<std::string>& args, const TablasCombate& tablas, std::ostream& out,
                          std::ostream& err) {
    OpcionesProbabilidades o;
    bool ayuda = false;
    std::string error;
    // Tested before the help flag, so "--ayuda" together with a wrong option counts as misuse: the
    // message and the help go to `err` and the result is 2.
    if (!leerOpcionesProbabilidades(args, o, ayuda, error)) {
        err << "probabilidades: " << textoVisible(error) << "\n" << ayudaProbabilidades();
        return 2;
    }
    if (ayuda) {
        out << ayudaProbabilidades();
        return 0;
    }
    // All rows are worked out before the first one is written.
    const std::vector<FilaProbabilidades> filas = calcularFilas(tablas, o);
    if (o.csv)
        escribirCsvProbabilidades(out, filas);
    else
        escribirTablaProbabilidades(out, filas, o);
    // A stream that failed stays failed until it is cleared, so this one test covers the writes
    // made above.
    return out ? 0 : 1;
}

}  // namespace quelvard::herramienta
