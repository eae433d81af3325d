#include "probabilidades/probabilidades.h"

#include <cstddef>
#include <cstring>

#include "model/enteros.h"
#include "simulacion/simulacion.h"

namespace quelvard::probabilidades {

namespace {

std::size_t indice(int total) { return static_cast<std::size_t>(total - totalMinimo); }

// An entry's effects, without its text: equal effects give equal records.
bool mismosEfectos(const TipoContenidoCritico& a, const TipoContenidoCritico& b) noexcept {
    return a.puntosVida == b.puntosVida && a.asaltosAturdido == b.asaltosAturdido &&
           a.asaltosSinParar == b.asaltosSinParar && a.asaltosDebeParar == b.asaltosDebeParar &&
           a.hemorragia == b.hemorragia && a.modificador == b.modificador && a.muereEn == b.muereEn &&
           a.efectoAdicional == b.efectoAdicional;
}

// How the enemy stands once everything has landed, in Fuera's parts (one of them, or none).
void contar(const TipoEnemigo& e, std::int32_t aturdidoFuera, double peso, Fuera& f) {
    if (!simulacion::fueraDeCombate(e, aturdidoFuera)) return;
    f.fuera += peso;
    if (mostradoMuerto(e))
        f.muerto += peso;
    else if (e.muereEn > 0)
        f.muriendo += peso;
    else
        f.aturdido += peso;
}

// The critical table of one kind and severity as the distinct effects of its
// rolls, each with its share of the rolls: tables give one effect to a range
// of rolls, so a handful stand for the 100 (or 251).
struct Efecto {
    const TipoContenidoCritico* entrada;
    double parte;
};

class Criticos {
public:
    explicit Criticos(const TablasCombate& tablas) : tablas_(tablas) {}

    const std::vector<Efecto>& de(ClaseCritico clase, Gravedad gravedad) {
        std::vector<Efecto>& v = efectos_[static_cast<std::size_t>(numero(clase) - 1)]
                                         [static_cast<std::size_t>(numero(gravedad) - 1)];
        if (!v.empty()) return v;
        const std::int32_t tiradas = tiradasDeClase(clase);
        const double parte = 1.0 / tiradas;
        for (std::int32_t r = 1; r <= tiradas; ++r) {
            const TipoContenidoCritico& e = entradaCritico(tablas_, clase, gravedad, r);
            // A range of rolls with one effect is one row of the table's file.
            if (!v.empty() && mismosEfectos(*v.back().entrada, e))
                v.back().parte += parte;
            else
                v.push_back({&e, parte});
        }
        return v;
    }

private:
    const TablasCombate& tablas_;
    std::array<std::array<std::vector<Efecto>, gravedades>, 4> efectos_;
};

// What one result of the attack (a cell's hits and its critical, if any)
// leaves of the enemy, worked out once for each such result.
struct Caso {
    std::int32_t puntosVida;
    int critico;  // 0 none, else kind * 8 + severity
    Fuera fuera;
};

int claveCritico(const std::optional<CriticoAnunciado>& k) {
    return k ? numero(k->clase) * 8 + numero(k->gravedad) : 0;
}

OrigenBD origenBD(const EstadoConsola& c, int n, std::int32_t& atacantes) {
    atacantes = 0;
    if (n == 0) return OrigenBD::personaje;
    const TipoEnemigo& e = c.grupo[n];
    const std::int32_t cuenta = c.atacantes[static_cast<std::size_t>(n - 1)];
    if (c.opcionBD == 1 && cuenta > 0 && e.bdAtaque == bdRepartida(e, cuenta)) {
        atacantes = cuenta;
        return OrigenBD::repartida;
    }
    if (e.bdAtaque == e.bd) return OrigenBD::toda;
    if (c.opcionBD == 0 && e.bdAtaque == e.bdFija) return OrigenBD::fija;
    return OrigenBD::otra;
}

}  // namespace

std::optional<CriticoAnunciado> criticoDeCelda(const TipoResultadoAtaque& celda, bool granCriatura,
                                               const Planteamiento& p) noexcept {
    const AnuncioCritico a = anuncioCritico(celda, granCriatura);
    if (!a.critico) return std::nullopt;
    CriticoAnunciado k{a.botonTipo.value_or(p.tipoPulsado), a.botonGravedad.value_or(p.gravedadPulsada)};
    // The attack presses "GC" and "Normal"; the game master may take another column before rolling.
    if (k.clase == ClaseCritico::GrandesCriaturas && granCriatura) k.gravedad = p.columnaGC;
    return k;
}

Probabilidades calcular(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                        const Planteamiento& p) {
    Probabilidades r;
    r.objetivo = objetivoAtaque(c.grupo, p.orden);
    r.origenBD = origenBD(c, r.objetivo.enemigo, r.atacantes);
    r.modificador = modificadorEstado(p.orden);
    // The typed total is the roll plus the BO: the attack's sum with a roll of 0 is what the roll is added to.
    r.desplazamiento = sumaAtaque(p.bo, r.modificador, r.objetivo.bd);
    r.totales = repartoTotales(p.regla, r.desplazamiento);
    r.conEnemigo = r.objetivo.enemigo != 0;

    TipoEnemigo antes{};
    if (r.conEnemigo) {
        antes = c.grupo[r.objetivo.enemigo];
        r.yaFuera = simulacion::fueraDeCombate(antes, p.aturdidoFuera).has_value();
    }
    Criticos criticos(tablas);
    std::vector<Caso> casos;
    // What the enemy is left with after `celda` and its critical `k`, over the critical's rolls.
    auto fuera = [&](std::int32_t puntosVida, const std::optional<CriticoAnunciado>& k) -> Fuera {
        const int clave = claveCritico(k);
        // Neighbouring totals mostly share their cell: the last case first.
        for (auto i = casos.rbegin(); i != casos.rend(); ++i)
            if (i->puntosVida == puntosVida && i->critico == clave) return i->fuera;
        Caso caso{puntosVida, clave, {}};
        // "Atacar" on the record, then "Tirar Crítico", each with the panel's redraw.
        TipoEnemigo golpeado = antes;
        recibirAtaque(golpeado, puntosVida, c.opcionBD);
        reglaDelPanel(golpeado);
        if (!k) {
            contar(golpeado, p.aturdidoFuera, 1, caso.fuera);
        } else {
            for (const Efecto& efecto : criticos.de(k->clase, k->gravedad)) {
                TipoEnemigo e = golpeado;
                aplicarCritico(e, *efecto.entrada);
                reglaDelPanel(e);
                contar(e, p.aturdidoFuera, efecto.parte, caso.fuera);
            }
        }
        casos.push_back(caso);
        return caso.fuera;
    };

    Banda banda;
    bool hayBanda = false;
    const TipoResultadoAtaque* anterior = nullptr;
    std::optional<CriticoAnunciado> k;
    for (int t = totalMinimo; t <= totalMaximo; ++t) {
        const TipoResultadoAtaque& celda = tabla.celda(t, r.objetivo.columna);
        const double w = r.totales[indice(t)];
        // Neighbouring rows mostly hold the same cell: its critical is read once.
        if (anterior == nullptr || std::memcmp(anterior, &celda, sizeof celda) != 0)
            k = criticoDeCelda(celda, r.objetivo.granCriatura, p);
        anterior = &celda;
        const Desenlace d = k ? Desenlace::critico : celda.puntosVida > 0 ? Desenlace::golpes : Desenlace::sinEfecto;
        switch (d) {
            case Desenlace::sinEfecto: r.sinEfecto += w; break;
            case Desenlace::golpes: r.golpes += w; break;
            case Desenlace::critico:
                r.critico += w;
                r.criticos[static_cast<std::size_t>(numero(k->clase) - 1)][static_cast<std::size_t>(numero(k->gravedad) - 1)] += w;
                break;
        }
        if (celda.puntosVida > 0) r.impacta += w;
        r.pvMedios += w * celda.puntosVida;

        // The bands follow the table itself, whatever the roll can reach.
        const bool misma = hayBanda && banda.desenlace == d &&
                           (d != Desenlace::critico || (banda.clase == k->clase && banda.gravedad == k->gravedad));
        if (misma) {
            if (celda.puntosVida < banda.pvMin) banda.pvMin = celda.puntosVida;
            if (celda.puntosVida > banda.pvMax) banda.pvMax = celda.puntosVida;
        } else {
            if (hayBanda) r.bandas.push_back(banda);
            banda = Banda{};
            hayBanda = true;
            // The typed total that lands on row t: t - modifier + BD.
            if (t > totalMinimo) banda.desde = static_cast<std::int64_t>(t) - r.modificador + r.objetivo.bd;
            banda.totalTabla = t;
            banda.desenlace = d;
            if (k) {
                banda.clase = k->clase;
                banda.gravedad = k->gravedad;
            }
            banda.pvMin = banda.pvMax = celda.puntosVida;
        }

        if (r.conEnemigo && w > 0) {
            const Fuera f = fuera(celda.puntosVida, k);
            r.resultado.fuera += w * f.fuera;
            r.resultado.muerto += w * f.muerto;
            r.resultado.muriendo += w * f.muriendo;
            r.resultado.aturdido += w * f.aturdido;
        }
    }
    if (hayBanda) r.bandas.push_back(banda);
    return r;
}

}  // namespace quelvard::probabilidades
