/*
 * Turns figures already worked out for an attack into the Spanish texts shown for it, without
 * computing any chance beyond summing cells of the critical table. Everything passes through
 * textos, which reads the result, the attack setup and the console state, changes none of them,
 * and fills one struct with the heading, the bar, the figures, the out-of-fight line and the
 * bands. The small formatters keep percentages, hit ranges and critical names worded alike
 * throughout. Accented letters are written as Windows-1252 bytes in hex escapes, so the strings
 * are not UTF-8.
 */
#include "probabilidades/textos.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "model/tablas.h"
#include "model/vocabulario.h"

namespace quelvard::probabilidades {

namespace {

// Texts joined in one go: gcc 12 at -O2 warns (-Wrestrict) about the copy
// that a literal followed by a temporary string makes.
std::string unir(std::initializer_list<std::string_view> partes) {
    // The views may point at temporaries such as a to_string result, which live until the caller's
    // full expression ends; copying them here into an owned string is what makes the result safe
    // to keep.
    std::string t;
    for (const std::string_view p : partes) t += p;
    return t;
}

// The BD option matters only for the whole BD, where it tells apart the two reasons for it: nobody
// assigned under option 1, or the first attack of the round otherwise.
std::string textoBD(const Probabilidades& r, const EstadoConsola& c) {
    const std::string bd = unir({"BD ", std::to_string(r.objetivo.bd)});
    switch (r.origenBD) {
        case OrigenBD::personaje: return "sin BD (un personaje jugador)";
        case OrigenBD::toda:
            return bd + (c.opcionBD == 1 ? " (toda: sin atacantes asignados)" : " (toda: primer ataque del asalto)");
        case OrigenBD::fija: return bd + " (la fija: ya atacado en este asalto)";
        case OrigenBD::repartida:
            return unir({bd, " (repartida entre ", std::to_string(r.atacantes),
                         r.atacantes == 1 ? " atacante)" : " atacantes)"});
        // No known reason to give, so the bare number is returned below.
        case OrigenBD::otra: break;
    }
    return bd;
}

// Starts with a space so callers can append it directly: 3 to 7 gives " (3-7 PV)", 5 to 5 gives "
// (5 PV)", and 0 to 0 gives nothing at all.
std::string rangoPV(const Banda& b) {
    if (b.pvMin == 0 && b.pvMax == 0) return {};
    std::string t = unir({" (", std::to_string(b.pvMin)});
    if (b.pvMax != b.pvMin) t += unir({"-", std::to_string(b.pvMax)});
    return t + " PV)";
}

}  // namespace

// g counts from 0 (A). Only the first three kinds are added, because row 3 holds large-creature
// columns, which are not severities.
double criticosDeGravedad(const Probabilidades& r, int g) {
    double v = 0;
    for (int k = 0; k < 3; ++k) v += r.criticos[static_cast<std::size_t>(k)][static_cast<std::size_t>(g)];
    return v;
}
double criticosGC(const Probabilidades& r) {
    double v = 0;
    for (const double x : r.criticos[3]) v += x;
    return v;
}

// One decimal with a comma. If the C locale already prints a comma, the replacement finds nothing
// to change.
TextoW1252 decimal(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    std::string s = b;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// "0 %" and "100 %" are kept for the exact ends. A chance of 0.0002 would round to 0,0 and one of
// 0.9998 to 100,0, so both get a bound instead; 0.125 gives "12,5 %".
TextoW1252 porcentaje(double p) {
    if (p <= 0) return "0 %";
    if (p >= 1) return "100 %";
    if (p < 0.0005) return "< 0,1 %";
    if (p > 0.9995) return "> 99,9 %";
    return decimal(100 * p) + " %";
}

TextoW1252 textoBanda(const Banda& b) {
    switch (b.desenlace) {
        case Desenlace::sinEfecto: return "sin efecto";
        case Desenlace::golpes: return unir({"golpes", rangoPV(b)});
        case Desenlace::critico: break;
    }
    std::string t = "cr\xEDtico";
    // For a large creature the severity field holds a column, so it must be worded as one.
    if (b.clase == ClaseCritico::GrandesCriaturas) {
        t += " contra grandes criaturas, ";
        t += textoColumnaGC(b.gravedad);
    } else {
        t += textoGravedadCritico(b.gravedad);
        t += textoTipoCritico(b.clase);
    }
    return t + rangoPV(b);
}

TextosProbabilidades textos(const Probabilidades& r, const Planteamiento& p, const EstadoConsola& c) {
    TextosProbabilidades x;

    // Who, with what.
    const int n = r.objetivo.enemigo;
    // Number 0 means the target is a player character, who has no entry to name in the group.
    if (n != 0)
        x.ataque = unir({c.grupo[n].descripcion.cadena(), " (", std::to_string(n), "), TA ",
                         std::to_string(r.objetivo.columna)});
    else
        x.ataque = unir({"Personaje jugador de TA ", std::to_string(r.objetivo.columna)});
    if (r.objetivo.granCriatura) x.ataque += ", grandes criaturas";
    // A page outside the table is left out of the heading; the check also guards the index below.
    if (p.orden.pagina >= 0 && p.orden.pagina < numPaginasArma) {
        x.ataque += ", ";
        x.ataque += paginasArma[static_cast<std::size_t>(p.orden.pagina)].titulo;
    }
    x.tirada = "Tirada: ";
    x.tirada += textoRegla(p.regla);
    x.tirada += unir({" + BO ", std::to_string(p.bo)});
    x.modificadores = unir({"Estado y parapeto ", conSigno(r.modificador), "; ", textoBD(r, c)});

    // The bar: every part, in order.
    const char* nombres[numPartes] = {"Sin efecto", "Solo golpes", "Cr\xEDtico A", "Cr\xEDtico B", "Cr\xEDtico C",
                                      "Cr\xEDtico D", "Cr\xEDtico E", "Cr\xEDtico contra grandes criaturas"};
    // The remaining six start at zero and are filled next: severities A to E at 2 to 6, large
    // creatures at 7. This order must match both the names above and the values of Parte, since
    // the index is cast to it.
    double partes[numPartes] = {r.sinEfecto, r.golpes};
    for (int g = 0; g < gravedades; ++g) partes[2 + g] = criticosDeGravedad(r, g);
    partes[7] = criticosGC(r);
    for (int i = 0; i < numPartes; ++i) {
        x.barra.push_back({static_cast<Parte>(i), partes[i], unir({nombres[i], " ", porcentaje(partes[i])})});
        // Parts with no chance are still listed, so the bar always has numPartes entries.
        if (i > 0) x.barraEnTexto += "; ";
        x.barraEnTexto += x.barra.back().texto;
    }

    // The figures beside it: each part, the criticals by kind, the mean hits.
    x.figuras.push_back(unir({"Sin efecto: ", porcentaje(r.sinEfecto)}));
    x.figuras.push_back(unir({"Solo golpes: ", porcentaje(r.golpes)}));
    for (int g = 0; g < gravedades; ++g) {
        std::string linea = unir({nombres[2 + g], ": ", porcentaje(partes[2 + g])});
        std::string clases;
        for (int k = 0; k < 3; ++k) {
            const double v = r.criticos[static_cast<std::size_t>(k)][static_cast<std::size_t>(g)];
            // Kinds that cannot come up are dropped, and with none left the brackets go too.
            if (v <= 0) continue;
            if (!clases.empty()) clases += ", ";
            // Rows count from 0 but the kinds from 1, hence the + 1.
            clases += letraTipoCritico(static_cast<ClaseCritico>(k + 1));
            clases += unir({" ", porcentaje(v)});
        }
        if (!clases.empty()) linea += unir({" (", clases, ")"});
        x.figuras.push_back(linea);
    }
    // Large-creature criticals get a line when the target is one, even at 0 %, or whenever they
    // have some chance.
    if (r.objetivo.granCriatura || partes[7] > 0) {
        std::string linea = unir({nombres[7], ": ", porcentaje(partes[7])});
        std::string columnas;
        for (int g = 0; g < gravedades; ++g) {
            const double v = r.criticos[3][static_cast<std::size_t>(g)];
            if (v <= 0) continue;
            if (!columnas.empty()) columnas += ", ";
            columnas += unir({textoColumnaGC(static_cast<Gravedad>(g + 1)), " ", porcentaje(v)});
        }
        if (!columnas.empty()) linea += unir({" (", columnas, ")"});
        x.figuras.push_back(linea);
    }
    x.figuras.push_back(unir({"PV por ataque, de media: ", decimal(r.pvMedios)}));

    if (r.conEnemigo) {
        // An enemy out beforehand gets a plain statement, since this attack cannot be credited
        // with it. For a player character the text stays as it was constructed.
        if (r.yaFuera) {
            x.fuera = "Ya est\xE1 fuera de combate.";
        } else {
            const Fuera& f = r.resultado;
            // Each figure is rounded separately, so the printed parts may differ slightly from the
            // printed total.
            x.fuera = unir({"Fuera de combate con este ataque: ", porcentaje(f.fuera), " (muere ", porcentaje(f.muerto),
                            ", queda muriendo ", porcentaje(f.muriendo), ", aturdido ", std::to_string(p.aturdidoFuera),
                            " asaltos o m\xE1s ", porcentaje(f.aturdido), ")"});
        }
    }

    // The bands, by the total typed into "Ataque".
    for (std::size_t i = 0; i < r.bandas.size(); ++i) {
        const Banda& b = r.bandas[i];
        std::string desde;
        // A band shows only its start, as "41+", and ends where the next begins. The first has no
        // start, so it borrows its end from the following one: if that starts at 41, it reads
        // "hasta 40". A lone band covers every total.
        if (b.desde)
            desde = unir({std::to_string(*b.desde), "+"});
        else if (i + 1 < r.bandas.size() && r.bandas[i + 1].desde)
            desde = unir({"hasta ", std::to_string(*r.bandas[i + 1].desde - 1)});
        else
            desde = "todo total";
        x.bandas.push_back(unir({desde, ": ", textoBanda(b)}));
    }
    return x;
}

}  // namespace quelvard::probabilidades
