/*
 * Reports which source each combat table comes from and reloads the stored tables while the
 * program runs. revisarTablas only reads and compares, while recargarTablas also overwrites the
 * tables it is given; both fill an InformeTablas whose usos share their index with listaTablas.
 * The text functions then work from that report: resumenRecarga sums up a whole reload, and
 * origenAtaque and origenCritico look up the spreadsheet row behind one result. They depend on
 * filas, which is kept just for tables whose origin is archivo.
 */
#include "tablas/uso.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "tablas/llenado.h"

namespace quelvard::tablas {

bool InformeTablas::hayRechazados() const noexcept {
    for (const UsoTabla& u : usos)
        if (u.origen == Origen::rechazado) return true;
    return false;
}

namespace {

bool mismaEntrada(const EntradaLeida& e, const TipoContenidoCritico& c) {
    // A text is null when malloc failed as the table was filled. A std::string cannot be compared
    // with a null pointer, so null counts as empty.
    const char* texto = c.texto != nullptr ? c.texto : "";
    return e.texto == texto && e.puntosVida == c.puntosVida && e.asaltosAturdido == c.asaltosAturdido &&
           e.asaltosSinParar == c.asaltosSinParar && e.asaltosDebeParar == c.asaltosDebeParar &&
           e.hemorragia == c.hemorragia && e.modificador == c.modificador && e.muereEn == c.muereEn &&
           e.efectoAdicional == c.efectoAdicional;
}

template <typename Tabla>
bool mismosCriticos(const std::vector<EntradaLeida>& leidas, const Tabla& tabla) {
    if (leidas.size() != std::size(tabla.entradas)) return false;
    for (std::size_t i = 0; i < leidas.size(); ++i)
        if (!mismaEntrada(leidas[i], tabla.entradas[i])) return false;
    return true;
}

bool esLaCargada(const TablaLeida& leida, int indice, const TablasCombate& t) {
    // Attack tables are compared as raw bytes. The critical tables cannot be: their entries hold
    // pointers, and two copies of the same text have different addresses, so they go field by
    // field through mismosCriticos.
    if (indice < numTablasAtaque)
        return leida.ataque != nullptr &&
               std::memcmp(leida.ataque.get(), &t.tablasArma[indice], sizeof(TipoTablaAtaque)) == 0;
    switch (indice) {
        case tablaCorte: return mismosCriticos(leida.criticos, t.criticosCorte);
        case tablaAplastamiento: return mismosCriticos(leida.criticos, t.criticosAplastamiento);
        case tablaPerforacion: return mismosCriticos(leida.criticos, t.criticosPerforacion);
        default: return mismosCriticos(leida.criticos, t.criticosGCriaturas);
    }
}

// The folder as the report names it: absolute and without "." or "..".
std::string absoluta(const std::string& carpeta) {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem_error, and the folder
    // is then used as given. lexically_normal works on the text alone and does not resolve links:
    // /juego/./datos/../tablas becomes /juego/tablas.
    const std::filesystem::path ruta = std::filesystem::absolute(carpeta, ec);
    return ec ? carpeta : ruta.lexically_normal().string();
}

bool mismoTexto(const char* x, const char* y) { return std::strcmp(x != nullptr ? x : "", y != nullptr ? y : "") == 0; }

template <typename Tabla>
bool igualesCriticos(const Tabla& x, const Tabla& y) {
    for (std::size_t i = 0; i < std::size(x.entradas); ++i) {
        const TipoContenidoCritico& a = x.entradas[i];
        const TipoContenidoCritico& b = y.entradas[i];
        if (!mismoTexto(a.texto, b.texto) || a.puntosVida != b.puntosVida || a.asaltosAturdido != b.asaltosAturdido ||
            a.asaltosSinParar != b.asaltosSinParar || a.asaltosDebeParar != b.asaltosDebeParar ||
            a.hemorragia != b.hemorragia || a.modificador != b.modificador || a.muereEn != b.muereEn ||
            a.efectoAdicional != b.efectoAdicional)
            return false;
    }
    return true;
}

// Puts `nueva` in the place of `guardada`, whose texts are freed: the stored
// table owns its texts, `nueva` gives them up. True when the contents changed.
template <typename Tabla>
bool reemplazar(Tabla& guardada, Tabla& nueva) noexcept {
    // Compared first, because the next line frees the texts that the comparison reads.
    const bool cambia = !igualesCriticos(guardada, nueva);
    for (auto& e : guardada.entradas) std::free(e.texto);
    // Copies the pointers, not the characters, so for a moment both tables point at the same
    // texts. Clearing those of nueva leaves guardada as the one that frees them, and the buffer
    // can be filled again without losing a block.
    guardada = nueva;
    for (auto& e : nueva.entradas) e.texto = nullptr;
    return cambia;
}

template <typename Tabla>
std::unique_ptr<Tabla> tablaVacia() {
    auto t = std::make_unique<Tabla>();
    std::fill(std::begin(t->entradas), std::end(t->entradas), TipoContenidoCritico{});
    return t;
}

}  // namespace

InformeTablas revisarTablas(const std::string& carpeta, const TablasCombate& cargadas) {
    InformeTablas informe;
    informe.carpeta = absoluta(carpeta);
    informe.estadoCarpeta = revisarCarpeta(informe.carpeta);
    for (int i = 0; i < numTablas; ++i) {
        UsoTabla& uso = informe.usos[static_cast<std::size_t>(i)];
        // The path is set before the folder is checked, so the report names a file for each table
        // even when the folder cannot be read; origen then keeps its default, proveedor.
        uso.ruta = informe.carpeta + "/" + std::string(listaTablas[static_cast<std::size_t>(i)].archivo);
        if (!informe.estadoCarpeta.seLee()) continue;
        TablaLeida leida = leerTabla(informe.carpeta, i);
        if (leida.ausente) continue;
        // usable() is asked first because comparing contents means something only for a file
        // without errors. A valid file that differs from the loaded table gives noUsado, which
        // also happens when it was edited after loading.
        uso.origen = !leida.usable()                  ? Origen::rechazado
                     : esLaCargada(leida, i, cargadas) ? Origen::archivo
                                                       : Origen::noUsado;
        uso.resultado = std::move(leida.resultado);
        if (uso.origen == Origen::archivo) uso.filas = std::move(leida.filas);
    }
    return informe;
}

bool recargarTablas(const std::string& carpeta, TablasCombate& t, ClaseCritico tipo, Recarga& recarga) noexcept {
    // Whatever happens below, the active critical table ends on the stored
    // texts of now: the old ones may have been freed.
    struct Activa {
        TablasCombate& t;
        ClaseCritico tipo;
        // Runs on both ways out, since activa is declared outside the try. The assignment copies
        // the entries with their pointers, so criticosActivos shares the texts and must not free
        // them. GrandesCriaturas falls to the last branch, corte.
        ~Activa() {
            t.criticosActivos = tipo == ClaseCritico::Aplastamiento ? t.criticosAplastamiento
                                : tipo == ClaseCritico::Perforacion ? t.criticosPerforacion
                                                                    : t.criticosCorte;
        }
    } activa{t, tipo};
    try {
        // Built apart and moved into recarga at the end, so an exception on the way leaves the
        // caller's report as it was, although tables already put in place stay replaced.
        Recarga nueva;
        InformeTablas& informe = nueva.informe;
        informe.carpeta = absoluta(carpeta);
        informe.estadoCarpeta = revisarCarpeta(informe.carpeta);
        // One buffer of each kind, reused: a table at a time is read, filled
        // and put in place, so no more memory is taken than at start-up.
        auto ataque = std::make_unique_for_overwrite<TipoTablaAtaque>();
        auto criticos = tablaVacia<TipoTablaCritico>();
        auto gc = tablaVacia<TipoTablaCriticoGC>();
        for (int i = 0; i < numTablas; ++i) {
            const auto k = static_cast<std::size_t>(i);
            UsoTabla& uso = informe.usos[k];
            uso.ruta = informe.carpeta + "/" + std::string(listaTablas[k].archivo);
            TablaLeida leida;
            if (informe.estadoCarpeta.seLee()) leida = leerTabla(informe.carpeta, i);
            uso.origen = leida.ausente ? Origen::proveedor : leida.usable() ? Origen::archivo : Origen::rechazado;
            if (i < numTablasAtaque) {
                llenarAtaque(leida, i, ataque.get());
                // Must come before the copy, which would make both sides equal.
                nueva.cambiadas[k] = std::memcmp(ataque.get(), &t.tablasArma[i], sizeof(TipoTablaAtaque)) != 0;
                if (nueva.cambiadas[k]) t.tablasArma[i] = *ataque;
            } else if (i == tablaGC) {
                llenarCriticosGC(leida, gc.get());
                nueva.cambiadas[k] = reemplazar(t.criticosGCriaturas, *gc);
            } else {
                llenarCriticos(leida, i, criticos.get());
                // A reference, so reemplazar acts on the stored table and not on a copy, whose
                // pointers it would free under the original.
                TipoTablaCritico& guardada = i == tablaCorte           ? t.criticosCorte
                                             : i == tablaAplastamiento ? t.criticosAplastamiento
                                                                       : t.criticosPerforacion;
                nueva.cambiadas[k] = reemplazar(guardada, *criticos);
            }
            // The fill functions ask leida.usable(), so its parts are moved out only after them.
            uso.resultado = std::move(leida.resultado);
            if (uso.origen == Origen::archivo) uso.filas = std::move(leida.filas);
        }
        recarga = std::move(nueva);
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<std::string> resumenRecarga(const Recarga& recarga) {
    const InformeTablas& informe = recarga.informe;
    std::string deArchivo, rechazados, cambiadas;
    const auto anyadir = [](std::string& lista, std::string_view texto) {
        if (!lista.empty()) lista += ", ";
        lista += texto;
    };
    for (std::size_t i = 0; i < informe.usos.size(); ++i) {
        const UsoTabla& uso = informe.usos[i];
        const DescripcionTabla& d = listaTablas[i];
        if (uso.origen == Origen::archivo) anyadir(deArchivo, d.archivo);
        if (uso.origen == Origen::rechazado) anyadir(rechazados, d.archivo);
        // A rejected file counts as integrada too. A table whose file was removed since the last
        // load shows here with that word if its contents differ.
        if (recarga.cambiadas[i])
            anyadir(cambiadas, std::string(d.titulo) + " (" +
                                   (uso.origen == Origen::archivo ? std::string(d.archivo) : std::string("integrada")) +
                                   ")");
    }
    // The folder itself is left out: the journal is exported and shared, and
    // its whole path would carry the user's name.
    std::vector<std::string> lineas;
    lineas.push_back("De archivo: " + (deArchivo.empty() ? std::string("ninguna; todas son las integradas") : deArchivo) +
                     ".");
    if (!rechazados.empty()) lineas.push_back("Con errores, se usa la integrada: " + rechazados + ".");
    for (const AvisoCarpeta& a : informe.estadoCarpeta.avisos)
        if (a.error) lineas.push_back((a.ruta.empty() ? std::string("La carpeta") : a.ruta) + ": " + a.texto + ".");
    lineas.push_back("Cambian: " + (cambiadas.empty() ? std::string("ninguna") : cambiadas) + ".");
    return lineas;
}

namespace {

std::string sinArchivo(const UsoTabla& uso, std::size_t indice) {
    switch (uso.origen) {
        case Origen::rechazado: return "tabla integrada (" + std::string(listaTablas[indice].archivo) + " tiene errores)";
        case Origen::noUsado: return "tabla del proveedor";
        default: return "tabla integrada";
    }
}

}  // namespace

std::string origenAtaque(const InformeTablas& informe, int pagina, int total, int ta) {
    // Checked before the conversion to size_t, where -1 would become a huge index.
    if (pagina < 0 || pagina >= numTablasAtaque) return "tabla integrada";
    const auto indice = static_cast<std::size_t>(pagina);
    const UsoTabla& uso = informe.usos[indice];
    if (uso.origen != Origen::archivo || uso.filas.empty()) return sinArchivo(uso, indice);
    const std::string columna = ", TA " + std::to_string(ta);
    const std::string archivo(listaTablas[indice].archivo);
    // The first and last entries are taken as the lowest and highest ranges, so filas has to be in
    // order of totals, whatever the order of the rows in the file; fila carries the row number
    // shown to the user.
    const RangoFila& primera = uso.filas.front();
    if (total < primera.desde)
        return archivo + ", ninguna fila: el total " + std::to_string(total) + " queda por debajo de la primera (" +
               rango(primera.desde, primera.hasta) + "), sin golpes" + columna;
    for (const RangoFila& f : uso.filas)
        if (total >= f.desde && total <= f.hasta)
            return archivo + ", fila " + std::to_string(f.fila) + " (" + rango(f.desde, f.hasta) + ")" + columna;
    // Reached when the total is above the last range: with a last row of 151, a total of 180 is
    // credited to that row. This needs ranges without gaps, since a total inside a gap would also
    // end here.
    const RangoFila& ultima = uso.filas.back();
    return archivo + ", fila " + std::to_string(ultima.fila) + " (" + rango(ultima.desde, ultima.hasta) +
           ", la última, que vale para todo total mayor)" + columna;
}

std::string origenCritico(const InformeTablas& informe, ClaseCritico tipo, Gravedad columna, int tirada) {
    const int indice = tipo == ClaseCritico::Aplastamiento  ? tablaAplastamiento
                       : tipo == ClaseCritico::Perforacion  ? tablaPerforacion
                       : tipo == ClaseCritico::GrandesCriaturas ? tablaGC
                                                                : tablaCorte;
    const int gravedad = numero(columna);
    const auto i = static_cast<std::size_t>(indice);
    const UsoTabla& uso = informe.usos[i];
    if (uso.origen != Origen::archivo) return sinArchivo(uso, i);
    // Ranges repeat from one severity to another, so both have to match: a roll of 43 in column C
    // takes the row C, 41-45 and not the one that covers 43 for D.
    for (const RangoFila& f : uso.filas)
        if (f.gravedad == gravedad && tirada >= f.desde && tirada <= f.hasta)
            return std::string(listaTablas[i].archivo) + ", fila " + std::to_string(f.fila) + " (" +
                   nombreGravedad(gravedad, listaTablas[i].clase) + ", " + rango(f.desde, f.hasta) + ")";
    return std::string(listaTablas[i].archivo);
}

}  // namespace quelvard::tablas
