#include "diario/diario.h"

#include <ctime>
#include <limits>

#include "diario/cambios.h"
#include "diario/textos.h"
#include "model/vocabulario.h"
#include "model/win1252.h"

namespace quelvard {

// The BD option and the attacker counts come from the console and replace those in `mesa`, so a
// caller may pass a table whose copies of them are out of date.
EstadoCombate estadoCombate(const EstadoConsola& c, const EstadoMesa& mesa) {
    EstadoCombate e;
    e.estado.enemigos = c.grupo;
    e.estado.asalto = c.asalto.getAsalto();
    e.mesa = mesa;
    e.mesa.opcionBD = c.opcionBD;
    e.mesa.atacantes = c.atacantes;
    return e;
}

TipoEstado estadoInicialConsola() {
    EstadoConsola c;
    iniciarConsola(c);
    return TipoEstado{c.grupo, c.asalto.getAsalto()};
}

// The stack backings take their pointer from almacen_, not from the parameter, which is null once
// moved from. This relies on almacen_ being declared before respaldos_ in the class.
DiarioCombate::DiarioCombate(std::unique_ptr<AlmacenCombate> almacen, ProveedorAlmacen* proveedor)
    : almacen_(std::move(almacen)),
      proveedor_(proveedor),
      respaldos_{{almacen_.get(), 0}, {almacen_.get(), 1}} {}

DiarioCombate::~DiarioCombate() = default;

DiarioCombate::Aviso DiarioCombate::comenzar(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento) {
    // Set before anotar runs, so the opening entry is compared with itself and lists no changes.
    ultimo_ = estadoCombate(c, mesa);
    EntradaDiario e = entradaOrden("Consola iniciada", 0);
    e.clase = ClaseEntrada::Inicio;
    // Replaces the clock reading entradaOrden took with the caller's time.
    e.momento = momento;
    return anotar(c, mesa, e);
}

void DiarioCombate::continuar(const EstadoConsola& c, const EstadoMesa& mesa) { ultimo_ = estadoCombate(c, mesa); }

void DiarioCombate::vincular(EstadoConsola& c, std::int32_t enMemoria) {
    vinculada_ = &c;
    // Kept even when enlazar does nothing, so that a later return to saving can link the stacks
    // with the same limit.
    enMemoria_ = enMemoria;
    enlazar();
}

void DiarioCombate::enlazar() {
    if (vinculada_ == nullptr || !guardando_ || !almacen_) return;
    vinculada_->pilaDeshacer.setRespaldo(&respaldos_[0], enMemoria_);
    vinculada_->pilaRehacer.setRespaldo(&respaldos_[1], enMemoria_);
}

void DiarioCombate::desvincular() {
    if (vinculada_ == nullptr) return;
    // What memory does not hold could not be read back any more: it comes in first.
    vinculada_->pilaDeshacer.traerTodo();
    vinculada_->pilaRehacer.traerTodo();
    vinculada_ = nullptr;
}

void DiarioCombate::dejarDeGuardar(EstadoConsola& c, const ErrorAlmacen& error) {
    if (!guardando_) return;
    guardando_ = false;
    motivo_ = motivoError(error);
    // The stacks stop relying on the store: what it holds of them comes into
    // memory now, while it can still be read; a snapshot it cannot give back
    // ends the history there.
    const std::int32_t cortadas[2] = {c.pilaDeshacer.traerTodo(), c.pilaRehacer.traerTodo()};
    perdidas_ = cortadas[0] + cortadas[1];
    ErrorAlmacen noLeida;
    sombra_ = almacen_ ? almacen_->sombra(cortadas, noLeida) : nullptr;
}

DiarioCombate::Aviso DiarioCombate::anotar(EstadoConsola& c, const EstadoMesa& mesa, EntradaDiario& e) {
    const EstadoCombate despues = estadoCombate(c, mesa);
    e.asalto = despues.estado.asalto;
    if (e.enemigoTexto.empty() && e.enemigo >= 1 && e.enemigo <= numEnemigos)
        e.enemigoTexto = utf8DesdeWin1252(c.grupo[e.enemigo].descripcion.ver());
    e.campos = cambiosCombate(ultimo_.estado, despues.estado);
    // A stack that grew holds the snapshot the command pushed on top; when
    // memory could not keep it, it is the state the command replaced.
    const TipoEstado* cimas[2] = {c.pilaDeshacer.verCima(), c.pilaRehacer.verCima()};
    for (const TipoEstado*& cima : cimas)
        if (cima == nullptr) cima = &ultimo_.estado;
    const std::int32_t tam[2] = {c.pilaDeshacer.getTamanyo(), c.pilaRehacer.getTamanyo()};

    Aviso aviso = Aviso::ninguno;
    if (guardando_) {
        ErrorAlmacen error = almacen_->falloSegundoPlano();
        if (!error) error = almacen_->registrar(e, despues, cimas, tam[0], tam[1]);
        if (!error) {
            ultimo_ = despues;
            return Aviso::ninguno;
        }
        // A file gone is why whatever failed failed: said as such.
        if (ErrorAlmacen perdido = almacen_->archivoPerdido()) error = std::move(perdido);
        perdido_ = error.tipo == ErrorAlmacen::perdido;
        dejarDeGuardar(c, error);
        aviso = Aviso::dejaDeGuardar;
    }
    e.sinGuardar = true;
    e.id = 0;
    std::int64_t idSombra = 0;
    if (sombra_) {
        // The shadow names what an undo takes back, as the store would.
        EntradaDiario enSombra = e;
        if (sombra_->registrar(enSombra, despues, cimas, tam[0], tam[1])) {
            sombra_.reset();
        } else {
            idSombra = enSombra.id;
            e.resultado = std::move(enSombra.resultado);
            e.tomadas = std::move(enSombra.tomadas);
        }
    }
    Pendiente p{e, despues, {}, {tam[0], tam[1]}, idSombra};
    for (int i = 0; i < 2; ++i) p.cimas[i] = *cimas[i];
    pendientes_.push_back(std::move(p));
    ultimo_ = despues;
    // Named as entradas() names it meanwhile: by its place in the copy in memory.
    e.id = idSombra;
    return aviso;
}

DiarioCombate::Aviso DiarioCombate::guardarMesa(EstadoConsola& c, const EstadoMesa& mesa) {
    // Only the table part moves. Taking the fight state too would hide a change from the next
    // anotar, which finds changes by comparing with ultimo_.estado.
    ultimo_.mesa = estadoCombate(c, mesa).mesa;
    if (!guardando_) return Aviso::ninguno;
    if (const ErrorAlmacen error = almacen_->guardarMesa(ultimo_.mesa)) {
        dejarDeGuardar(c, error);
        return Aviso::dejaDeGuardar;
    }
    return Aviso::ninguno;
}

DiarioCombate::Aviso DiarioCombate::revisar(EstadoConsola& c) {
    if (!guardando_) return Aviso::ninguno;
    ErrorAlmacen error = almacen_->archivoPerdido();
    if (!error && proveedor_ != nullptr) error = proveedor_->almacenPerdido();
    if (!error) error = almacen_->falloSegundoPlano();
    if (!error) return Aviso::ninguno;
    perdido_ = error.tipo == ErrorAlmacen::perdido;
    dejarDeGuardar(c, error);
    return Aviso::dejaDeGuardar;
}

ErrorAlmacen DiarioCombate::ponerseAlDia(const EstadoMesa& mesa) {
    // The log reaches the disk again before anything more is trusted to it.
    if (ErrorAlmacen error = almacen_->sincronizar()) return error;
    // Each record in its own transaction, in order: what gets written stays
    // written, and the store holds the fight up to there, whole.
    std::size_t hechos = 0;
    ErrorAlmacen error;
    for (Pendiente& p : pendientes_) {
        // Works on a copy, so an entry whose write fails stays marked as unsaved in the queue.
        EntradaDiario e = p.entrada;
        e.sinGuardar = false;
        const TipoEstado* cimas[2] = {p.cimas[0] ? &*p.cimas[0] : nullptr, p.cimas[1] ? &*p.cimas[1] : nullptr};
        error = almacen_->registrar(e, p.despues, cimas, p.tam[0], p.tam[1]);
        if (error) break;
        ++hechos;
    }
    // Drops just the written ones, so a later retry neither repeats nor skips a record. With five
    // waiting and the third failing, hechos is 2 and three remain, the failed one first.
    pendientes_.erase(pendientes_.begin(), pendientes_.begin() + static_cast<std::ptrdiff_t>(hechos));
    if (error) return error;
    if (!(mesa == ultimo_.mesa)) ultimo_.mesa = mesa;
    // The queued records carry the table as it stood at their commands; the present one goes in
    // last because guardarMesa may have changed it since.
    if (ErrorAlmacen e = almacen_->guardarMesa(ultimo_.mesa)) return e;
    return almacen_->sincronizar();
}

DiarioCombate::Aviso DiarioCombate::reintentar(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento) {
    if (guardando_) return Aviso::ninguno;
    ultimo_.mesa = estadoCombate(c, mesa).mesa;
    // The same store takes what it missed, unless part of the history could
    // not be read from it: then its stacks are no longer the console's.
    if (almacen_ && perdidas_ == 0 && !perdido_) {
        const ErrorAlmacen error = ponerseAlDia(ultimo_.mesa);
        if (!error) {
            guardando_ = true;
            motivo_.clear();
            sombra_.reset();
            enlazar();
            return Aviso::vuelveAGuardar;
        }
        // A full disk or a busy file may pass: the store is tried again later.
        if (pasajero(error)) return Aviso::ninguno;
    }
    return empezarOtro(c, ultimo_.mesa, momento);
}

DiarioCombate::Aviso DiarioCombate::empezarOtro(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento) {
    if (proveedor_ == nullptr) return Aviso::ninguno;
    ErrorAlmacen error;
    std::unique_ptr<AlmacenCombate> nuevo = proveedor_->almacenNuevo(error);
    if (!nuevo) return Aviso::ninguno;
    // The new store starts from the console as it is, with its whole history
    // and, from the shadow, the whole journal. Without the shadow its first
    // entry lists every enemy, so that its journal reads on its own.
    const EstadoCombate ahora = estadoCombate(c, mesa);
    EntradaDiario e = entradaNota("Diario reanudado");
    e.momento = momento;
    e.asalto = ahora.estado.asalto;
    const std::string faltan = std::to_string(pendientes_.size()) + " \xC3\xB3rdenes no quedaron en \xC3\xA9l";
    e.resultado = "El diario anterior dej\xC3\xB3 de guardarse (" + motivo_ + "); " + faltan +
                  (sombra_ ? " y siguen en este, con todo lo anterior." : ".");
    if (!sombra_) {
        e.clase = ClaseEntrada::Reanudado;
        e.campos = cambiosCombate(estadoInicialConsola(), ahora.estado);
    }
    if (nuevo->registrarTodo(e, ahora, c.pilaDeshacer, c.pilaRehacer, sombra_.get())) {
        proveedor_->descartar(std::move(nuevo));
        return Aviso::ninguno;
    }
    proveedor_->retirar(std::move(almacen_));
    almacen_ = std::move(nuevo);
    for (RespaldoAlmacen& r : respaldos_) r.setAlmacen(almacen_.get());
    pendientes_.clear();
    sombra_.reset();
    perdidas_ = 0;
    perdido_ = false;
    ultimo_ = ahora;
    guardando_ = true;
    motivo_.clear();
    enlazar();
    return Aviso::vuelveAGuardar;
}

std::vector<EntradaDiario> DiarioCombate::entradas(std::int64_t desde, std::int64_t hasta, bool textos) {
    if (sombra_ && !pendientes_.empty()) {
        std::vector<EntradaDiario> r = sombra_->leerDiario(desde, hasta, textos);
        const std::int64_t primera = pendientes_.front().idSombra;
        for (EntradaDiario& e : r) e.sinGuardar = e.id >= primera;
        return r;
    }
    std::vector<EntradaDiario> r = almacen_ ? almacen_->leerDiario(desde, hasta, textos) : std::vector<EntradaDiario>();
    // Without a copy in memory what waits has no id: it comes after everything.
    if (hasta == std::numeric_limits<std::int64_t>::max())
        for (const Pendiente& p : pendientes_) r.push_back(p.entrada);
    return r;
}

std::vector<EntradaDiario> DiarioCombate::entradas() {
    if (sombra_ && !pendientes_.empty()) {
        // What the store has not taken yet is what came from the first record
        // still waiting (the store takes them in order).
        std::vector<EntradaDiario> r = sombra_->leerDiario();
        const std::int64_t primera = pendientes_.front().idSombra;
        for (EntradaDiario& e : r) e.sinGuardar = e.id >= primera;
        return r;
    }
    std::vector<EntradaDiario> r = almacen_ ? almacen_->leerDiario() : std::vector<EntradaDiario>();
    for (const Pendiente& p : pendientes_) r.push_back(p.entrada);
    return r;
}

ErrorAlmacen DiarioCombate::terminar() {
    if (!almacen_) return {};
    // Whatever waits in memory gets one last chance.
    if (!guardando_ && perdidas_ == 0 && !perdido_) ponerseAlDia(ultimo_.mesa);
    return almacen_->marcarTerminado();
}

void restaurarConsola(const Recuperacion& r, EstadoConsola& c) {
    c.grupo = r.estado.estado.enemigos;
    c.asalto.setAsalto(r.estado.estado.asalto);
    // Any stored value other than 1 becomes 0, so the console never receives an option outside
    // those two.
    c.opcionBD = r.estado.mesa.opcionBD == 1 ? 1 : 0;
    c.atacantes = r.estado.mesa.atacantes;
    // The size counts the whole stack and can exceed the snapshots given; the deeper ones are
    // reachable only once vincular has attached the store.
    c.pilaDeshacer.restaurar(r.deshacer.tamanyo, r.deshacer.estados);
    c.pilaRehacer.restaurar(r.rehacer.tamanyo, r.rehacer.estados);
}

// ---- Entries ----

EntradaDiario entradaOrden(std::string orden, int enemigo, std::string tecleado, std::string resultado) {
    EntradaDiario e;
    // Whole seconds turned into milliseconds, so entries made within the same second share a time
    // and their order must come from elsewhere.
    e.momento = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
    e.orden = std::move(orden);
    e.enemigo = enemigo;
    e.tecleado = std::move(tecleado);
    e.resultado = std::move(resultado);
    return e;
}

EntradaDiario entradaNota(std::string titulo, std::vector<std::string> lineas) {
    EntradaDiario e = entradaOrden(std::move(titulo), 0);
    e.clase = ClaseEntrada::Nota;
    for (const std::string& l : lineas) {
        if (!e.cambios.empty()) e.cambios += '\n';
        e.cambios += l;
    }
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

EntradaDiario entradaGrupo(std::string orden, std::string_view archivo, const TipoGrupo& grupo) {
    // `orden` is copied here rather than moved, because it is compared again below.
    EntradaDiario e = entradaOrden(orden, 0, nombreArchivo(archivo));
    e.clase = ClaseEntrada::Grupo;
    std::vector<std::string> nombres;
    for (int n = 1; n <= numEnemigos; ++n)
        if (grupo[n].descripcion.ver() != marcaVacio) nombres.push_back(utf8DesdeWin1252(grupo[n].descripcion.ver()));
    if (orden == "Cerrar Grupo") {
        e.resultado = "Grupo cerrado";
        return e;
    }
    // Any order other than "Abrir Grupo" reads as generated. One enemy gives "Grupo generado, 1
    // enemigo: Orco"; an empty group gives "Grupo generado, 0 enemigos" with no colon.
    std::string t = orden == "Abrir Grupo" ? "Grupo abierto: " + e.tecleado + ", " : std::string("Grupo generado, ");
    t += std::to_string(nombres.size()) + (nombres.size() == 1 ? " enemigo" : " enemigos");
    for (std::size_t i = 0; i < nombres.size(); ++i) t += (i == 0 ? ": " : ", ") + nombres[i];
    e.resultado = std::move(t);
    return e;
}

EntradaDiario entradaAtaque(const OrdenAtaque& orden, const ResultadoAtaqueOrden& r) {
    // The result as the window showed it, then how it came about.
    std::string resultado = utf8DesdeWin1252(r.texto);
    while (!resultado.empty() && resultado.back() == ' ') resultado.pop_back();
    EntradaDiario e = entradaOrden("Atacar", r.detalle.enemigo, std::to_string(orden.tirada),
                                   resultado + "\n" + utf8DesdeWin1252(textoDetalleAtaque(r.detalle)));
    // Enemy 0 is a player character as target, known only by its armour column; anotar would find
    // no slot to describe it from.
    if (r.detalle.enemigo == 0) e.enemigoTexto = "PJ con TA " + std::to_string(r.detalle.columna);
    return e;
}

EntradaDiario entradaCritico(const OrdenCritico& orden, const ResultadoCriticoOrden& r) {
    const ClaseCritico tipo = claseCritico(numero(orden.tipo)).value_or(ClaseCritico::Corte);
    const Gravedad gravedad = gravedadCritico(numero(orden.gravedad)).value_or(Gravedad::A);
    const bool gc = tipo == ClaseCritico::GrandesCriaturas;
    // "S (corte)" .. "GC (grandes criaturas)", as the kind buttons say them.
    const std::string letras = gc ? std::string("GC") : std::string(1, letraTipoCritico(tipo));
    std::string resultado = utf8DesdeWin1252(r.texto) + "\nTirada " + std::to_string(r.tirada) + "; tipo " + letras +
                            " (" + utf8DesdeWin1252(nombreTipoCritico(tipo)) + "); " +
                            (gc ? "columna " + utf8DesdeWin1252(textoColumnaGC(gravedad))
                                : std::string("gravedad ") + letraGravedad(gravedad));
    EntradaDiario e = entradaOrden(std::string(ordenCritico), r.ranura <= numEnemigos ? r.ranura : 0,
                                   std::to_string(orden.tirada), std::move(resultado));
    if (r.ranura == ranuraCriticoSinEnemigo) e.enemigoTexto = "ning\xC3\xBAn enemigo";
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
    // A selector missing from the table names the entry itself; "BD" with 15 gives the order
    // "Variar BD" and the typed text "15".
    std::string orden = std::string(campo);
    for (const Nombre& n : nombres)
        if (n.campo == campo) orden = n.orden;
    return entradaOrden(std::move(orden), enemigo, std::to_string(valor));
}

}  // namespace quelvard
