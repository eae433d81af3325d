#include "diario/diario.h"

#include <ctime>

#include "diario/cambios.h"

namespace quelvard {

EstadoCombate estadoCombate(const EstadoConsola& c, std::int32_t seleccion) {
    EstadoCombate e;
    e.estado.enemigos = c.grupo;
    e.estado.asalto = c.asalto.getAsalto();
    e.seleccion = seleccion;
    e.atacantes = c.atacantes;
    return e;
}

bool DiarioCombate::comenzar(const EstadoConsola& c, std::int32_t seleccion, std::int64_t momento) {
    ultimo_ = estadoCombate(c, seleccion);
    EntradaDiario e = entradaOrden("Consola iniciada", 0);
    e.clase = ClaseEntrada::Inicio;
    e.momento = momento;
    return anotar(c, seleccion, e);
}

void DiarioCombate::continuar(const EstadoConsola& c, std::int32_t seleccion) { ultimo_ = estadoCombate(c, seleccion); }

bool DiarioCombate::anotar(const EstadoConsola& c, std::int32_t seleccion, EntradaDiario& e) {
    const EstadoCombate despues = estadoCombate(c, seleccion);
    e.asalto = despues.estado.asalto;
    if (e.enemigoTexto.empty() && e.enemigo >= 1 && e.enemigo <= numEnemigos)
        e.enemigoTexto = utf8DesdeWin1252(c.grupo[e.enemigo].descripcion.ver());
    e.cambios.clear();
    for (const Cambio& k : cambiosGrupo(ultimo_.estado.enemigos, despues.estado.enemigos)) {
        if (!e.cambios.empty()) e.cambios += '\n';
        e.cambios += textoCambio(k, despues.estado.enemigos);
    }
    if (ultimo_.estado.asalto != despues.estado.asalto) {
        if (!e.cambios.empty()) e.cambios += '\n';
        e.cambios += "Asalto " + std::to_string(ultimo_.estado.asalto) + " \xE2\x86\x92 " +
                     std::to_string(despues.estado.asalto);
    }
    // A stack that grew holds the snapshot the command pushed on top; when
    // memory could not keep it, it is the state the command replaced.
    const TipoEstado* cimas[2] = {c.pilaDeshacer.verCima(), c.pilaRehacer.verCima()};
    for (const TipoEstado*& cima : cimas)
        if (cima == nullptr) cima = &ultimo_.estado;
    const bool bien = almacen_.registrar(e, despues, cimas, c.pilaDeshacer.getTamanyo(), c.pilaRehacer.getTamanyo());
    ultimo_ = despues;
    return bien;
}

std::int32_t restaurarConsola(const Recuperacion& r, EstadoConsola& c) {
    c.grupo = r.estado.estado.enemigos;
    c.asalto.setAsalto(r.estado.estado.asalto);
    c.atacantes = r.estado.atacantes;
    c.pilaDeshacer.restaurar(r.deshacer.tamanyo, r.deshacer.estados);
    c.pilaRehacer.restaurar(r.rehacer.tamanyo, r.rehacer.estados);
    return r.estado.seleccion;
}

// ---- Texts ----

EntradaDiario entradaOrden(std::string orden, int enemigo, std::string tecleado, std::string resultado) {
    EntradaDiario e;
    e.momento = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
    e.orden = std::move(orden);
    e.enemigo = enemigo;
    e.tecleado = std::move(tecleado);
    e.resultado = std::move(resultado);
    return e;
}

EntradaDiario entradaDeshacer() {
    EntradaDiario e = entradaOrden("Deshacer", 0);
    e.clase = ClaseEntrada::Deshacer;
    return e;
}

EntradaDiario entradaRehacer() {
    EntradaDiario e = entradaOrden("Rehacer", 0);
    e.clase = ClaseEntrada::Rehacer;
    return e;
}

EntradaDiario entradaAtaque(const OrdenAtaque& orden, const ResultadoAtaqueOrden& r) {
    EntradaDiario e = entradaOrden("Atacar", r.detalle.enemigo, std::to_string(orden.tirada),
                                   utf8DesdeWin1252(textoDetalleAtaque(r.detalle)) + ". Resultado: " +
                                       utf8DesdeWin1252(r.texto));
    if (r.detalle.enemigo == 0) e.enemigoTexto = "PJ con TA " + std::to_string(r.detalle.columna);
    return e;
}

EntradaDiario entradaCritico(const OrdenCritico& orden, const ResultadoCriticoOrden& r) {
    static const char* const tipos[5] = {"", "S (corte)", "K (aplastamiento)", "P (perforaci\xC3\xB3n)",
                                         "GC (grandes criaturas)"};
    static const char* const nombresColumnaGC[5] = {"Normal", "M\xC3\xA1gica", "Mithril", "Sagrada", "Exterm."};
    const int tipo = orden.tipo >= 1 && orden.tipo <= 4 ? orden.tipo : 1;
    const int gravedad = orden.gravedad >= 1 && orden.gravedad <= 5 ? orden.gravedad : 1;
    std::string resultado = "Tirada " + std::to_string(r.tirada) + "; tipo " + tipos[tipo] + "; " +
                            (tipo == 4 ? std::string("columna ") + nombresColumnaGC[gravedad - 1]
                                       : std::string("gravedad ") + static_cast<char>('A' + gravedad - 1)) +
                            "; " + utf8DesdeWin1252(r.texto);
    EntradaDiario e = entradaOrden("Tirar Cr\xC3\xADtico", r.ranura <= numEnemigos ? r.ranura : 0,
                                   std::to_string(orden.tirada), std::move(resultado));
    if (r.ranura == ranuraCriticoSinEnemigo) e.enemigoTexto = "ninguno (ranura 10)";
    return e;
}

EntradaDiario entradaAjuste(std::string_view campo, std::int32_t valor, int enemigo) {
    struct Nombre {
        std::string_view campo;
        const char* orden;
    };
    static constexpr Nombre nombres[] = {
        {"hemorragia", "Variar hemorragia"}, {"aturdimiento", "Variar Aturdimiento"},
        {"modificadores", "Variar modificadores"}, {"PV", "Modificar puntos de vida"},
        {"BD", "Variar BD"}, {"BDFija", "Variar BD fija"}, {"TA", "Variar TA"}, {"BO", "Variar BO del arma actual"},
    };
    std::string orden = std::string(campo);
    for (const Nombre& n : nombres)
        if (n.campo == campo) orden = n.orden;
    return entradaOrden(std::move(orden), enemigo, std::to_string(valor));
}

std::string horaLocal(std::int64_t momento) {
    const std::time_t t = static_cast<std::time_t>(momento / 1000);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return "--:--:--";
    char texto[16];
    if (std::strftime(texto, sizeof texto, "%H:%M:%S", &tm) == 0) return "--:--:--";
    return texto;
}

namespace {
std::string enUnaLinea(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '\n' || c == '\r') c = ' ';
    return r;
}

std::string cabecera(const EntradaDiario& e) {
    std::string t = horaLocal(e.momento) + " | asalto " + std::to_string(e.asalto) + " | ";
    if (e.enemigo >= 1 && e.enemigo <= numEnemigos)
        t += "Enemigo " + std::to_string(e.enemigo) + " (" + e.enemigoTexto + ")";
    else
        t += e.enemigoTexto.empty() ? std::string("-") : e.enemigoTexto;
    t += " | " + e.orden;
    if (!e.tecleado.empty()) t += " [" + e.tecleado + "]";
    return t;
}
}  // namespace

std::string lineaEntrada(const EntradaDiario& e) {
    std::string t = e.deshecha ? "(deshecha) " : "";
    t += cabecera(e);
    if (!e.resultado.empty()) t += " | " + enUnaLinea(e.resultado);
    if (!e.cambios.empty()) {
        std::string cambios = e.cambios;
        for (std::size_t p = 0; (p = cambios.find('\n', p)) != std::string::npos;) cambios.replace(p, 1, "; ");
        t += " | " + cambios;
    }
    return t;
}

std::string diarioMarkdown(const std::vector<EntradaDiario>& entradas, std::int64_t momentoExportado) {
    std::string md = "# Registro de combate\n\nExportado a las " + horaLocal(momentoExportado) + ". " +
                     std::to_string(entradas.size()) + " entradas; las deshechas van tachadas.\n\n";
    for (const EntradaDiario& e : entradas) {
        const std::string titulo = cabecera(e);
        md += e.deshecha ? "- ~~" + titulo + "~~ (deshecha)\n" : "- " + titulo + "\n";
        if (!e.resultado.empty()) md += "  - Resultado: " + enUnaLinea(e.resultado) + "\n";
        std::size_t inicio = 0;
        while (inicio < e.cambios.size()) {
            std::size_t fin = e.cambios.find('\n', inicio);
            if (fin == std::string::npos) fin = e.cambios.size();
            md += "  - " + e.cambios.substr(inicio, fin - inicio) + "\n";
            inicio = fin + 1;
        }
    }
    return md;
}

}  // namespace quelvard
