/*
 * Measures the weapon tables by playing the console's own commands against a test enemy with
 * seeded random rolls, then writes the figures as a text table or as CSV. simularTablas works on a
 * private copy of the tables and a single console state. For each weapon page it makes that page
 * active, attacks every armour group, plays whole fights, and finally sorts the fight lengths to
 * read off the median and the 90th percentile. All the draws of one weapon come from one stream,
 * so adding, removing or reordering a draw changes every figure after it. The two writers only
 * format what was gathered.
 */
#include "simulacion/simulacion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string_view>

#include "engine/consola.h"
#include "model/columnas.h"
#include "model/csv.h"
#include "model/win1252.h"

namespace quelvard::simulacion {
namespace {

// ---------------------------------------------------------------------------
// Chance

// The standard engine has a fixed output on every platform; the draw from a
// range is ours, so the figures of a seed never change with the library.
class Azar {
public:
    explicit Azar(std::uint64_t semilla) : motor_(semilla) {}
    // Draws evenly from 0 to n - 1. `limite` is a multiple of n, and values from it upwards are
    // drawn again, since they would favour the low results. On a scale of 0 to 255 with n = 100
    // the limit would be 200: without it, 200 to 255 would make 0 to 55 come up more often. For n
    // of 0 or 1 the answer is 0 and the engine does not advance.
    std::uint64_t operator()(std::uint64_t n) {
        if (n <= 1) return 0;
        const std::uint64_t limite = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x;
        do x = motor_();
        while (x >= limite);
        return x % n;
    }

private:
    std::mt19937_64 motor_;
};

// ---------------------------------------------------------------------------
// Playing

// Every command leaves an undo snapshot; a simulation undoes nothing, so each
// one goes at once and its memory serves the next: a stack left to grow would
// take a fresh page for every command and cost more than the commands.
void olvidarDeshacer(EstadoConsola& c) {
    c.pilaDeshacer.vaciar();
    c.pilaRehacer.vaciar();
}

void atacarGrupos(EstadoConsola& c, const TipoTablaAtaque& tabla, int pagina, const Opciones& o, Azar& azar,
                  CifrasArma& cifras) {
    // Attacks only: a critical is counted here with its severity but not rolled, unlike in
    // combatir.
    for (int g = 0; g < gruposArmadura; ++g) {
        CifrasGrupo& k = cifras.grupos[static_cast<std::size_t>(g)];
        for (std::int64_t i = 0; i < o.ataques; ++i) {
            olvidarDeshacer(c);
            // A fresh enemy at i = 0, 512, 1024 and so on, so whatever the attacks leave on it
            // lasts for 512 of them at most, and each group starts with a new one.
            if (i % 512 == 0) c.grupo[1] = enemigoDePrueba(o.pv, o.bd, 1);
            TipoEnemigo& e = c.grupo[1];
            // Groups count from 0 and armour types from 1: with 4 types to a group, g = 2 would
            // draw from 9 to 12. grupoTexto prints the same range. The armour is drawn before the
            // roll, and that order is part of what a seed reproduces.
            e.ta = g * armadurasPorGrupo + 1 + static_cast<std::int32_t>(azar(armadurasPorGrupo));
            // The whole BD against every attack, as against the first one of a round.
            e.bdAtaque = o.bd;
            OrdenAtaque orden;
            orden.tirada = tiradaAbierta(azar) + o.bo;
            orden.enemigo = 1;
            orden.pagina = pagina;
            const ResultadoAtaqueOrden r = atacar(c, tabla, orden);
            ++k.ataques;
            const TipoResultadoAtaque& celda = r.detalle.celda;
            k.puntosVida += celda.puntosVida;
            if (celda.puntosVida > 0) ++k.impactos;
            // Every critical is counted, but its severity only when the result names one, so the
            // five shares can add up to less than 100 %. The severities number from 1, hence the -
            // 1 for the index.
            if (r.critico) {
                ++k.criticos;
                if (r.botonGravedad) ++k.porGravedad[static_cast<std::size_t>(numero(*r.botonGravedad) - 1)];
            }
        }
    }
}

// Nearest-rank percentile of a list that must already be sorted upwards. Adding 99 rounds the
// division up: for 5 values and 50 % it is 349 / 100 = 3, the third value; for 10 values and 90 %
// it is 999 / 100 = 9, the ninth. An empty list gives 0.
std::int32_t rangoCercano(const std::vector<std::int32_t>& ordenados, int porCiento) {
    if (ordenados.empty()) return 0;
    const std::size_t n = ordenados.size();
    const std::size_t rango = (n * static_cast<std::size_t>(porCiento) + 99) / 100;
    return ordenados[rango == 0 ? 0 : rango - 1];
}

// One fight: each round one attack, its critical if it brings one, then "Otro
// Asalto"; the buttons keep what the last attack pressed, as in the window.
void combatir(EstadoConsola& c, TablasCombate& tablas, int pagina, const Opciones& o, Azar& azar,
              CifrasCombates& k) {
    olvidarDeshacer(c);
    // Both ends of the range can come up, hence the + 1. When they are equal the draw is from 1
    // value and uses up no chance.
    const std::int32_t ta = o.taDesde + static_cast<std::int32_t>(azar(static_cast<std::uint64_t>(o.taHasta - o.taDesde + 1)));
    // The console state is shared by all the fights, so the enemy and the round are both reset
    // before the first attack.
    c.grupo[1] = enemigoDePrueba(o.pv, o.bd, ta);
    c.asalto.reiniciarAsalto();
    // These hold until an attack presses a button, and they live outside the loop so that a later
    // critical without a button of its own reuses the last choice.
    Gravedad gravedad = Gravedad::A;
    ClaseCritico tipo = ClaseCritico::Corte;
    // Looks at the enemy afresh on each call, since it captures by reference.
    auto fuera = [&] { return fueraDeCombate(c.grupo[1], o.aturdidoFuera); };
    for (std::int32_t asalto = 1; asalto <= o.asaltosMaximos; ++asalto) {
        OrdenAtaque orden;
        // Selecting a stunned enemy ticks "Aturdido", and the round end keeps it so.
        orden.aturdido = detalleSeleccion(c.grupo, 1).aturdido;
        orden.tirada = tiradaAbierta(azar) + o.bo;
        orden.enemigo = 1;
        orden.pagina = pagina;
        olvidarDeshacer(c);
        const ResultadoAtaqueOrden r = atacar(c, tablas.tablasArma[pagina], orden);
        if (r.critico) {
            if (r.botonGravedad) gravedad = *r.botonGravedad;
            if (r.botonTipo) tipo = *r.botonTipo;
            OrdenCritico critico;
            // The range of the roll depends on the critical's class, so `tipo` must already be
            // settled by the lines above. The draw starts at 0, and the 1 makes it 1 to the
            // maximum.
            critico.tirada = 1 + static_cast<std::int64_t>(azar(tipo == ClaseCritico::GrandesCriaturas ? tiradasGC : tiradasCritico));
            critico.gravedad = gravedad;
            critico.tipo = tipo;
            critico.enemigo = 1;
            olvidarDeshacer(c);
            tirarCritico(c, tablas, critico);
        }
        // Tested twice a round: after the attack and its critical, and again after otroAsalto. An
        // enemy put out by either counts for this round, and otroAsalto is not run on one already
        // out.
        std::optional<Final> f = fuera();
        if (!f) {
            olvidarDeshacer(c);
            otroAsalto(c);
            f = fuera();
        }
        if (f) {
            k.asaltos.push_back(asalto);
            ++k.finales[static_cast<std::size_t>(*f)];
            return;
        }
    }
    // An unfinished fight is stored as one round more than the maximum, so it sorts after all the
    // finished ones and still weighs in the percentiles. With a maximum of 50 it is 51, which
    // asaltosTexto shows as "> 50". Every fight adds exactly one entry, so the size of the list is
    // the number of fights.
    k.asaltos.push_back(o.asaltosMaximos + 1);
    ++k.finales[static_cast<std::size_t>(Final::sinAcabar)];
}

// The commands want tables they may change (the active ones); the caller's
// stay as they are. The copy shares the caller's texts, so it lets go of them
// before it goes.
TablasCombate* copiaDeTrabajo(const TablasCombate& t) {
    auto c = std::make_unique<TablasCombate>();
    for (int p = 0; p < numPaginasArma; ++p) c->tablasArma[p] = t.tablasArma[p];
    c->tablaActiva = t.tablaActiva;
    c->criticosCorte = t.criticosCorte;
    c->criticosAplastamiento = t.criticosAplastamiento;
    c->criticosPerforacion = t.criticosPerforacion;
    c->criticosGCriaturas = t.criticosGCriaturas;
    c->criticosActivos = t.criticosActivos;
    // Ownership passes to the caller, who must give the copy back through soltarCopia and not with
    // a plain delete.
    return c.release();
}
// Works for any table whose `entradas` have a `texto` pointer. It only clears the pointers and
// frees nothing, as the texts belong to the caller's tables.
template <typename Tabla>
void soltarTextos(Tabla& tabla) noexcept {
    for (auto& e : tabla.entradas) e.texto = nullptr;
}
// The deleter of the working copy; the four critical tables must drop their texts before the
// delete.
void soltarCopia(TablasCombate* c) {
    soltarTextos(c->criticosCorte);
    soltarTextos(c->criticosAplastamiento);
    soltarTextos(c->criticosPerforacion);
    soltarTextos(c->criticosGCriaturas);
    delete c;
}

// ---------------------------------------------------------------------------
// Writing

std::string porcentaje(std::int64_t parte, std::int64_t todo, char coma) {
    if (todo <= 0) return "-";
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", 100.0 * static_cast<double>(parte) / static_cast<double>(todo));
    std::string s = b;
    std::replace(s.begin(), s.end(), '.', coma);
    return s;
}
// A mean with two decimals, not a percentage: 7 points over 2 attacks give "3,50", and no attacks
// give "-".
std::string decimal(std::int64_t parte, std::int64_t todo, char coma) {
    if (todo <= 0) return "-";
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(parte) / static_cast<double>(todo));
    std::string s = b;
    std::replace(s.begin(), s.end(), '.', coma);
    return s;
}

std::string grupoTexto(int g) {
    return std::to_string(g * armadurasPorGrupo + 1) + "-" + std::to_string((g + 1) * armadurasPorGrupo);
}
std::string armaduraEnemigo(const Opciones& o) {
    return o.taDesde == o.taHasta ? std::to_string(o.taDesde)
                                  : std::to_string(o.taDesde) + "-" + std::to_string(o.taHasta);
}
// Anything above the maximum is the mark combatir leaves for an unfinished fight, so a median that
// falls on one is shown as "more than" the maximum.
std::string asaltosTexto(std::int32_t n, const Opciones& o) {
    return n > o.asaltosMaximos ? "> " + std::to_string(o.asaltosMaximos) : std::to_string(n);
}

}  // namespace

// The titles are held in Windows-1252 and everything written here is UTF-8. The page is not
// checked: it must be a valid index, as those simularTablas lets through are.
std::string tituloArma(int pagina) {
    return utf8DesdeWin1252(paginasArma[static_cast<std::size_t>(pagina)].titulo);
}

TipoEnemigo enemigoDePrueba(std::int32_t pv, std::int32_t bd, std::int32_t ta) {
    // The braces zero every field that is not set below, so no enemy inherits a leftover from the
    // one before.
    TipoEnemigo e{};
    e.pv = pv;
    e.pvMax = pv;
    e.ta = ta;
    e.muereEn = -1;
    e.bd = bd;
    e.bdAtaque = bd;
    e.vivo = 1;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
    e.descripcion.asignar("Enemigo de prueba");
    return e;
}

std::vector<CifrasArma> simularTablas(const TablasCombate& originales, const Opciones& o) {
    // The deleter is tied to the pointer, so the copy lets go of the shared texts even if an
    // exception ends the simulation early.
    const std::unique_ptr<TablasCombate, void (*)(TablasCombate*)> copia(copiaDeTrabajo(originales), &soltarCopia);
    TablasCombate& tablas = *copia;
    std::vector<int> paginas = o.paginas;
    // An empty choice means every weapon page, in order.
    if (paginas.empty())
        for (int p = 0; p < numPaginasArma; ++p) paginas.push_back(p);
    std::vector<CifrasArma> cifras;
    auto c = std::make_unique<EstadoConsola>();
    iniciarConsola(*c);
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        const int p = paginas[i];
        // A page out of range is skipped without a word, so the result can be shorter than the
        // list asked for.
        if (p < 0 || p >= numPaginasArma) continue;
        // Each weapon has its own stream of chance, so playing one weapon alone
        // gives the same figures as playing it among all the others.
        Azar azar(o.semilla * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(p));
        CifrasArma k;
        k.pagina = p;
        // Has to come before atacarGrupos, which is handed the active table.
        activarPaginaArma(tablas, p);
        atacarGrupos(*c, tablas.tablaActiva, p, o, azar, k);
        // The fights go on with the stream where the attacks left it, so changing the number of
        // attacks changes the fights of the same seed too.
        for (std::int64_t f = 0; f < o.combates; ++f) combatir(*c, tablas, p, o, azar, k.combates);
        olvidarDeshacer(*c);
        // rangoCercano needs the list in order; without fights it is empty and both figures are 0.
        std::sort(k.combates.asaltos.begin(), k.combates.asaltos.end());
        k.combates.mediana = rangoCercano(k.combates.asaltos, 50);
        k.combates.percentil90 = rangoCercano(k.combates.asaltos, 90);
        cifras.push_back(std::move(k));
    }
    return cifras;
}

void escribirTabla(std::ostream& out, const std::vector<CifrasArma>& cifras, const Opciones& o) {
    constexpr char coma = ',';
    // Starts at the 4 letters of the heading "Arma" and grows to the widest title, plus 2 for the
    // gap. anchura measures the titles because size() would count an accented letter as two.
    std::size_t anchoArma = 4;
    for (const CifrasArma& k : cifras) anchoArma = std::max(anchoArma, anchura(tituloArma(k.pagina)));
    anchoArma += 2;

    // The \x escapes spell accented letters as UTF-8 bytes. Such an escape takes in every
    // hexadecimal digit after it, so the next letter must not be one of a to f, as the "t" here is
    // not.
    out << "Ataques: tirada d100 abierta (96-100: se tira otra vez y se suma) + BO " << o.bo << " - BD " << o.bd
        << "; " << o.ataques << " por arma y grupo de armaduras; semilla " << o.semilla << ".\n"
        << "A-E: parte de los cr\xC3\xADticos de cada gravedad. PV: puntos de vida medios por ataque.\n\n";
    // Widths and headings pair up by index, and the rows below repeat the same widths as literals:
    // a change here must be made there too.
    const int anchos[] = {7, 9, 9, 7, 7, 7, 7, 7, 7};
    const char* cabeceras[] = {"TA", "Impacta", "Cr\xC3\xADtico", "A", "B", "C", "D", "E", "PV"};
    out << aIzquierda("Arma", anchoArma);
    for (std::size_t i = 0; i < std::size(anchos); ++i)
        out << (i == 0 ? aIzquierda(cabeceras[i], 7) : aDerecha(cabeceras[i], static_cast<std::size_t>(anchos[i])));
    out << '\n';
    for (const CifrasArma& k : cifras) {
        for (int g = 0; g < gruposArmadura; ++g) {
            const CifrasGrupo& x = k.grupos[static_cast<std::size_t>(g)];
            // The title stands only in the first row of its weapon; the other groups get blanks of
            // the same width.
            out << aIzquierda(g == 0 ? tituloArma(k.pagina) : std::string(), anchoArma) << aIzquierda(grupoTexto(g), 7)
                << aDerecha(porcentaje(x.impactos, x.ataques, coma) + " %", 9)
                << aDerecha(porcentaje(x.criticos, x.ataques, coma) + " %", 9);
            // Shares of the criticals, not of the attacks: 5 A among 20 criticals is "25,0"
            // however many attacks missed. A group without criticals shows "-".
            for (std::size_t s = 0; s < 5; ++s) out << aDerecha(porcentaje(x.porGravedad[s], x.criticos, coma), 7);
            out << aDerecha(decimal(x.puntosVida, x.ataques, coma), 7) << '\n';
        }
    }
    if (o.combates <= 0) return;

    out << "\nCombates: enemigo de " << o.pv << " PV, BD " << o.bd << ", TA " << armaduraEnemigo(o)
        << ", un ataque por asalto (con su cr\xC3\xADtico y \"Otro Asalto\"); " << o.combates
        << " combates por arma.\n"
        << "Acaba cuando muere o queda muriendo, cuando sus PV llegan a 0, o cuando queda aturdido " << o.aturdidoFuera
        << " asaltos o m\xC3\xA1s.\n"
        << "Asaltos hasta el final: mediana y percentil 90; parte de los combates acabados de cada manera.\n\n";
    out << aIzquierda("Arma", anchoArma) << aDerecha("Mediana", 9) << aDerecha("Perc. 90", 10) << aDerecha("Muere", 9)
        << aDerecha("Sin PV", 9) << aDerecha("Aturdido", 10) << aDerecha("Sin acabar", 12) << '\n';
    for (const CifrasArma& k : cifras) {
        const CifrasCombates& x = k.combates;
        const auto n = static_cast<std::int64_t>(x.asaltos.size());
        out << aIzquierda(tituloArma(k.pagina), anchoArma) << aDerecha(asaltosTexto(x.mediana, o), 9)
            << aDerecha(asaltosTexto(x.percentil90, o), 10);
        // The order of `finales` must match the headings Muere, Sin PV, Aturdido, Sin acabar, and
        // the widths 9, 9, 10 and 12 are theirs.
        for (std::size_t f = 0; f < 4; ++f)
            out << aDerecha(porcentaje(x.finales[f], n, coma) + " %", f == 2 ? 10 : f == 3 ? 12 : 9);
        out << '\n';
    }
}

void escribirCsv(std::ostream& out, const std::vector<CifrasArma>& cifras, const Opciones& o) {
    constexpr char punto = '.';
    std::string t;
    // Rows gather in `t`, which goes to the stream in one piece at the end.
    const auto fila = [&t](const std::vector<std::string>& celdas) { csv::escribirFila(t, celdas, ',', "\n"); };
    fila({"arma", "ta", "ataques", "impacta_pct", "critico_pct", "A_pct_criticos", "B_pct_criticos", "C_pct_criticos",
          "D_pct_criticos", "E_pct_criticos", "pv_por_ataque"});
    for (const CifrasArma& k : cifras) {
        for (int g = 0; g < gruposArmadura; ++g) {
            const CifrasGrupo& x = k.grupos[static_cast<std::size_t>(g)];
            std::vector<std::string> celdas = {tituloArma(k.pagina), grupoTexto(g), std::to_string(x.ataques),
                                               porcentaje(x.impactos, x.ataques, punto),
                                               porcentaje(x.criticos, x.ataques, punto)};
            for (std::size_t s = 0; s < 5; ++s) celdas.push_back(porcentaje(x.porGravedad[s], x.criticos, punto));
            celdas.push_back(decimal(x.puntosVida, x.ataques, punto));
            fila(celdas);
        }
    }
    if (o.combates > 0) {
        // The second table has other columns than the first, so a blank line and its own heading
        // row part them; a reader has to split the text there.
        t += '\n';
        fila({"arma", "combates", "pv", "bd", "ta", "mediana_asaltos", "percentil90_asaltos", "muere_pct", "sin_pv_pct",
              "aturdido_pct", "sin_acabar_pct"});
        for (const CifrasArma& k : cifras) {
            const CifrasCombates& x = k.combates;
            const auto n = static_cast<std::int64_t>(x.asaltos.size());
            // The round counts are bare numbers here, without asaltosTexto: with a maximum of 50,
            // a median of 51 means that fight was not finished.
            std::vector<std::string> celdas = {tituloArma(k.pagina),      std::to_string(n),
                                               std::to_string(o.pv),  std::to_string(o.bd),
                                               armaduraEnemigo(o),    std::to_string(x.mediana),
                                               std::to_string(x.percentil90)};
            for (std::size_t f = 0; f < 4; ++f) celdas.push_back(porcentaje(x.finales[f], n, punto));
            fila(celdas);
        }
    }
    out << t;
}

}  // namespace quelvard::simulacion
