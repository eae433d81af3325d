#include "probabilidades/probabilidades.h"

#include <algorithm>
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

// How the enemy stands once everything has landed: out of the fight or not,
// and which of Fuera's parts it falls in.
enum class Estado : std::uint8_t { sinMirar, dentro, muerto, muriendo, aturdido };

Estado estado(const TipoEnemigo& e, std::int32_t aturdidoFuera) noexcept {
    if (!simulacion::fueraDeCombate(e, aturdidoFuera)) return Estado::dentro;
    if (mostradoMuerto(e)) return Estado::muerto;
    if (e.muereEn > 0) return Estado::muriendo;
    return Estado::aturdido;
}

void contar(Estado s, double peso, Fuera& f) noexcept {
    if (s == Estado::dentro) return;
    f.fuera += peso;
    if (s == Estado::muerto)
        f.muerto += peso;
    else if (s == Estado::muriendo)
        f.muriendo += peso;
    else
        f.aturdido += peso;
}

// One critical table (a kind and a severity, or a large creatures' column)
// over its rolls: tables give one effect to a range of rolls, so a run of
// equal effects stands for many rolls, and the same effect often comes back
// in another range: each different effect is played once per record.
struct Efectos {
    std::vector<TipoContenidoCritico> leidas;  // the entries of rolls 1..n as read, to see whether they still hold
    std::vector<TipoContenidoCritico> distintos;
    std::vector<std::uint16_t> cual;           // for each run, its effect in `distintos`
    std::vector<double> parte;                 // for each run, its share of the rolls
};

bool mismasLeidas(const Efectos& x, const TipoContenidoCritico* primera, std::size_t n) noexcept {
    return x.leidas.size() == n && std::memcmp(x.leidas.data(), primera, n * sizeof *primera) == 0;
}

// The entries of one table, rolls 1..n, lie one after the other in it.
Efectos leerEfectos(const TablasCombate& tablas, ClaseCritico clase, Gravedad gravedad) {
    Efectos x;
    const std::int32_t tiradas = tiradasDeClase(clase);
    const double parte = 1.0 / tiradas;
    x.leidas.reserve(static_cast<std::size_t>(tiradas));
    const TipoContenidoCritico* anterior = nullptr;
    for (std::int32_t r = 1; r <= tiradas; ++r) {
        const TipoContenidoCritico& e = entradaCritico(tablas, clase, gravedad, r);
        x.leidas.push_back(e);
        // A range of rolls with one effect is one row of the table's file.
        if (anterior != nullptr && mismosEfectos(*anterior, e)) {
            x.parte.back() += parte;
        } else {
            std::size_t i = 0;
            while (i < x.distintos.size() && !mismosEfectos(x.distintos[i], e)) ++i;
            if (i == x.distintos.size()) {
                x.distintos.push_back(e);
                x.distintos.back().texto = nullptr;  // its text is never read, and may be freed by a reload
            }
            x.cual.push_back(static_cast<std::uint16_t>(i));
            x.parte.push_back(parte);
        }
        anterior = &e;
    }
    return x;
}

constexpr int clavesCritico = 5 * 8;

int claveCritico(const std::optional<CriticoAnunciado>& k) {
    return k ? numero(k->clase) * 8 + numero(k->gravedad) : 0;
}

// One result of the attack: a cell's hits and its critical (claveCritico).
std::uint64_t claveCaso(std::int32_t puntosVida, int critico) noexcept {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(puntosVida)) << 8 | static_cast<std::uint64_t>(critico);
}

// The target's record before the attack, with what else the results read,
// and what each result of the attack leaves of it, worked out against it.
struct Registro {
    TipoEnemigo antes;
    std::int32_t opcionBD;
    std::int32_t aturdidoFuera;
    std::uint64_t uso;
    std::vector<std::pair<std::uint64_t, Fuera>> casos;  // in order of their key

    // The result of key `caso`, made (empty) when not there yet: second is true then.
    std::pair<Fuera*, bool> caso(std::uint64_t caso) {
        auto i = std::lower_bound(casos.begin(), casos.end(), caso,
                                  [](const std::pair<std::uint64_t, Fuera>& x, std::uint64_t k) { return x.first < k; });
        if (i != casos.end() && i->first == caso) return {&i->second, false};
        return {&casos.insert(i, {caso, Fuera{}})->second, true};
    }
};

constexpr std::size_t registrosGuardados = 16;
constexpr std::size_t casosPorRegistro = 4096;
constexpr std::size_t repartosGuardados = 8;

struct RepartoGuardado {
    ReglaTirada regla;
    std::int64_t desplazamiento;
    std::uint64_t uso;
    Reparto totales;
};

// A run of neighbouring rows of the target's column that hold the same cell,
// and the critical it announces as the buttons stand.
struct Tramo {
    int desde, hasta;  // table totals
    TipoResultadoAtaque celda;
    std::optional<CriticoAnunciado> k;
};

// A column of an attack table as runs, with what it was read from.
struct Columna {
    std::array<TipoResultadoAtaque, filasAtaque> celdas;
    int columna;
    bool granCriatura;
    ClaseCritico tipoPulsado;
    Gravedad gravedadPulsada, columnaGC;
    std::uint64_t uso;
    std::vector<Tramo> tramos;
};

constexpr std::size_t columnasGuardadas = 4;

OrigenBD origenBD(const EstadoConsola& c, int n, std::int32_t& atacantes) noexcept {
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

namespace {

// What an attack's results leave of a record: "Atacar" on it, then "Tirar
// Crítico" with each effect of the critical `x` over its rolls (none: no
// critical), each with the panel's redraw. `estados` is room to work in.
Fuera jugar(const TipoEnemigo& antes, std::int32_t puntosVida, const Efectos* x, std::int32_t opcionBD,
            std::int32_t aturdidoFuera, std::vector<Estado>& estados) {
    Fuera f;
    TipoEnemigo golpeado = antes;
    recibirAtaque(golpeado, puntosVida, opcionBD);
    reglaDelPanel(golpeado);
    if (x == nullptr) {
        contar(estado(golpeado, aturdidoFuera), 1, f);
        return f;
    }
    estados.assign(x->distintos.size(), Estado::sinMirar);
    // Between two effects only the numbers and flags are put back: the
    // record's two texts (its name and its last critical, most of its bytes)
    // are read neither by aplicarCritico nor by what is counted.
    TipoEnemigo e = golpeado;
    auto* destino = reinterpret_cast<unsigned char*>(&e);
    const auto* origen = reinterpret_cast<const unsigned char*>(&golpeado);
    constexpr std::size_t hasta = offsetof(TipoEnemigo, descripcion), tras = offsetof(TipoEnemigo, aturdible);
    static_assert(offsetof(TipoEnemigo, ultimoCritico) < tras && hasta < offsetof(TipoEnemigo, ultimoCritico));
    for (std::size_t i = 0; i < x->cual.size(); ++i) {
        Estado& s = estados[x->cual[i]];
        if (s == Estado::sinMirar) {
            std::memcpy(destino, origen, hasta);
            std::memcpy(destino + tras, origen + tras, sizeof(TipoEnemigo) - tras);
            aplicarCritico(e, x->distintos[x->cual[i]]);
            reglaDelPanel(e);
            s = estado(e, aturdidoFuera);
        }
        contar(s, x->parte[i], f);
    }
    return f;
}

// Where a small cache keeps what it has not kept yet: a new place while there
// is room, else the place used longest ago.
template <class Guardado>
Guardado& lugarNuevo(std::vector<Guardado>& guardados, std::size_t cuantos) {
    if (guardados.size() < cuantos) return guardados.emplace_back();
    return *std::min_element(guardados.begin(), guardados.end(),
                             [](const Guardado& a, const Guardado& b) { return a.uso < b.uso; });
}

}  // namespace

struct Memoria::Datos {
    std::array<std::optional<Efectos>, clavesCritico> efectos;
    std::vector<Registro> registros;
    std::vector<RepartoGuardado> repartos;
    std::vector<Columna> columnas;
    std::uint64_t reloj = 0;

    // The effects of a critical, read again when its table changed since;
    // then nothing worked out with the old ones stands. Once per call.
    const Efectos& efectosDe(const TablasCombate& tablas, ClaseCritico clase, Gravedad gravedad,
                             std::array<bool, clavesCritico>& mirada) {
        const auto clave = static_cast<std::size_t>(numero(clase) * 8 + numero(gravedad));
        std::optional<Efectos>& x = efectos[clave];
        if (!mirada[clave]) {
            mirada[clave] = true;
            const auto n = static_cast<std::size_t>(tiradasDeClase(clase));
            if (!x || !mismasLeidas(*x, &entradaCritico(tablas, clase, gravedad, 1), n)) {
                if (x) registros.clear();
                x = leerEfectos(tablas, clase, gravedad);
            }
        }
        return *x;
    }

    Registro* buscar(const TipoEnemigo& antes, std::int32_t opcionBD, std::int32_t aturdidoFuera) noexcept {
        for (Registro& g : registros)
            if (g.opcionBD == opcionBD && g.aturdidoFuera == aturdidoFuera &&
                std::memcmp(&g.antes, &antes, sizeof antes) == 0)
                return &g;
        return nullptr;
    }

    Registro& registro(const TipoEnemigo& antes, std::int32_t opcionBD, std::int32_t aturdidoFuera) {
        ++reloj;
        if (Registro* g = buscar(antes, opcionBD, aturdidoFuera)) {
            g->uso = reloj;
            if (g->casos.size() > casosPorRegistro) g->casos.clear();
            return *g;
        }
        Registro& g = lugarNuevo(registros, registrosGuardados);
        g.antes = antes;
        g.opcionBD = opcionBD;
        g.aturdidoFuera = aturdidoFuera;
        g.uso = reloj;
        g.casos.clear();
        return g;
    }

    // The target's column of `tabla` as runs, read again whenever a cell of it changed.
    const std::vector<Tramo>& tramos(const TipoTablaAtaque& tabla, const ObjetivoAtaque& o, const Planteamiento& p) {
        ++reloj;
        auto igual = [&](const Columna& g) {
            if (g.columna != o.columna || g.granCriatura != o.granCriatura || g.tipoPulsado != p.tipoPulsado ||
                g.gravedadPulsada != p.gravedadPulsada || g.columnaGC != p.columnaGC)
                return false;
            for (int t = totalMinimo; t <= totalMaximo; ++t)
                if (std::memcmp(&g.celdas[indice(t)], &tabla.celda(t, o.columna), sizeof(TipoResultadoAtaque)) != 0)
                    return false;
            return true;
        };
        for (Columna& g : columnas)
            if (igual(g)) {
                g.uso = reloj;
                return g.tramos;
            }
        Columna* g = &lugarNuevo(columnas, columnasGuardadas);
        g->columna = o.columna;
        g->granCriatura = o.granCriatura;
        g->tipoPulsado = p.tipoPulsado;
        g->gravedadPulsada = p.gravedadPulsada;
        g->columnaGC = p.columnaGC;
        g->uso = reloj;
        g->tramos.clear();
        for (int t = totalMinimo; t <= totalMaximo; ++t) {
            const TipoResultadoAtaque& celda = tabla.celda(t, o.columna);
            g->celdas[indice(t)] = celda;
            if (!g->tramos.empty() && std::memcmp(&g->tramos.back().celda, &celda, sizeof celda) == 0)
                g->tramos.back().hasta = t;
            else
                g->tramos.push_back({t, t, celda, criticoDeCelda(celda, o.granCriatura, p)});
        }
        return g->tramos;
    }

    const Reparto& reparto(ReglaTirada regla, std::int64_t desplazamiento) {
        ++reloj;
        for (RepartoGuardado& g : repartos)
            if (g.regla == regla && g.desplazamiento == desplazamiento) {
                g.uso = reloj;
                return g.totales;
            }
        RepartoGuardado* g = &lugarNuevo(repartos, repartosGuardados);
        g->regla = regla;
        g->desplazamiento = desplazamiento;
        g->uso = reloj;
        g->totales = repartoTotales(regla, desplazamiento);
        return g->totales;
    }
};

bool mismasCifras(const Probabilidades& a, const Probabilidades& b) noexcept {
    return a.objetivo.enemigo == b.objetivo.enemigo && a.objetivo.columna == b.objetivo.columna &&
           a.objetivo.bd == b.objetivo.bd && a.objetivo.granCriatura == b.objetivo.granCriatura &&
           a.origenBD == b.origenBD && a.atacantes == b.atacantes && a.modificador == b.modificador &&
           a.desplazamiento == b.desplazamiento && a.totales == b.totales && a.sinEfecto == b.sinEfecto &&
           a.golpes == b.golpes && a.critico == b.critico && a.impacta == b.impacta && a.criticos == b.criticos &&
           a.pvMedios == b.pvMedios && a.conEnemigo == b.conEnemigo && a.yaFuera == b.yaFuera &&
           a.resultado == b.resultado && a.bandas == b.bandas;
}

Memoria::Memoria() : d_(std::make_unique<Datos>()) {}
Memoria::~Memoria() = default;

Probabilidades calcular(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                        const Planteamiento& p) {
    Memoria m;
    return calcular(tablas, tabla, c, p, m);
}

namespace {

// Every critical this attack may announce, checked against its table before
// any result kept from before is taken.
void mirarCriticos(Memoria::Datos& m, const TablasCombate& tablas, const std::vector<Tramo>& tramos,
                   std::array<bool, clavesCritico>& mirada) {
    for (const Tramo& tramo : tramos)
        if (tramo.k) m.efectosDe(tablas, tramo.k->clase, tramo.k->gravedad, mirada);
}

}  // namespace

Probabilidades calcular(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                        const Planteamiento& p, Memoria& memoria) {
    Memoria::Datos& m = *memoria.d_;
    Probabilidades r;
    r.objetivo = objetivoAtaque(c.grupo, p.orden);
    r.origenBD = origenBD(c, r.objetivo.enemigo, r.atacantes);
    r.modificador = modificadorEstado(p.orden);
    // The typed total is the roll plus the BO: the attack's sum with a roll of 0 is what the roll is added to.
    r.desplazamiento = sumaAtaque(p.bo, r.modificador, r.objetivo.bd);
    r.totales = m.reparto(p.regla, r.desplazamiento);
    r.conEnemigo = r.objetivo.enemigo != 0;

    const std::vector<Tramo>& tramos = m.tramos(tabla, r.objetivo, p);
    TipoEnemigo antes{};
    std::array<bool, clavesCritico> mirada{};
    Registro* registro = nullptr;
    if (r.conEnemigo) {
        antes = c.grupo[r.objetivo.enemigo];
        r.yaFuera = simulacion::fueraDeCombate(antes, p.aturdidoFuera).has_value();
        mirarCriticos(m, tablas, tramos, mirada);
        registro = &m.registro(antes, c.opcionBD, p.aturdidoFuera);
    }
    std::vector<Estado> estados;
    // What the enemy is left with after `celda` and its critical `k`, over the critical's rolls.
    auto fuera = [&](std::int32_t puntosVida, const std::optional<CriticoAnunciado>& k) -> Fuera {
        const auto [caso, nuevo] = registro->caso(claveCaso(puntosVida, claveCritico(k)));
        if (nuevo)
            *caso = jugar(antes, puntosVida, k ? &m.efectosDe(tablas, k->clase, k->gravedad, mirada) : nullptr,
                                 c.opcionBD, p.aturdidoFuera, estados);
        return *caso;
    };

    Banda banda;
    bool hayBanda = false;
    for (const Tramo& tramo : tramos) {
        const TipoResultadoAtaque& celda = tramo.celda;
        const std::optional<CriticoAnunciado>& k = tramo.k;
        const Desenlace d = k ? Desenlace::critico : celda.puntosVida > 0 ? Desenlace::golpes : Desenlace::sinEfecto;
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
            if (tramo.desde > totalMinimo) banda.desde = static_cast<std::int64_t>(tramo.desde) - r.modificador + r.objetivo.bd;
            banda.totalTabla = tramo.desde;
            banda.desenlace = d;
            if (k) {
                banda.clase = k->clase;
                banda.gravedad = k->gravedad;
            }
            banda.pvMin = banda.pvMax = celda.puntosVida;
        }
        // Row by row, in the order of the totals, so every sum is the same to the bit.
        std::optional<Fuera> f;
        for (int t = tramo.desde; t <= tramo.hasta; ++t) {
            const double w = r.totales[indice(t)];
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
            if (r.conEnemigo && w > 0) {
                if (!f) f = fuera(celda.puntosVida, k);
                r.resultado.fuera += w * f->fuera;
                r.resultado.muerto += w * f->muerto;
                r.resultado.muriendo += w * f->muriendo;
                r.resultado.aturdido += w * f->aturdido;
            }
        }
    }
    if (hayBanda) r.bandas.push_back(banda);
    return r;
}


}  // namespace quelvard::probabilidades
