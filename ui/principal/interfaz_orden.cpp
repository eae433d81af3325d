// The main window's side of the round's order and of the party: the menu
// entries, the order following every command, the attacks named after who
// makes them, the journal's notes and the options in the user's settings.
// Every rule is the core's (orden/orden.h); this file gathers and shows.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRandomGenerator>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>

#include "diario/diario.h"
#include "model/win1252.h"
#include "orden/turno.h"
#include "ui/base/dialogos.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/mensajes.h"
#include "ui/base/texto.h"
#include "ui/principal/interfaz.h"
#include "ui/servicios/ajustes.h"
#include "ui/servicios/carpeta_partida.h"
#include "ui/ventanas/ventana_jugadores.h"
#include "ui/ventanas/ventana_orden.h"
#include "ui/vistas/ventana_vista_red.h"
#include "ui/vistas/vista_jugadores.h"

namespace quelvard {

namespace {

// The order's options, in the user's settings ("orden/..."), never in the working folder.
QString clave(const char* nombre) { return QStringLiteral("orden/") + QLatin1String(nombre); }

}  // namespace

// An empty result means there is no data folder; prepararOrden then skips the reading, and
// setPartida tells the user that the party lasts only for this session.
QString TInterfazPrincipal::archivoJugadores() {
    const QString carpeta = carpetaDatos();
    return carpeta.isEmpty() ? QString() : carpeta + QLatin1Char('/') + QLatin1String(nombreArchivoJugadores);
}

// Meant to run once, after the TA buttons exist: a second run would connect each button's menu
// again and open it twice. The party is loaded before the tooltips are written, since they name
// its players.
void TInterfazPrincipal::prepararOrden() {
    tiradas_ = GeneradorTiradas(QRandomGenerator::system()->generate64());
    const std::unique_ptr<QSettings> s = ajustes();
    iniciativasAJugadores_ = s->value(clave("mostrarIniciativas"), false).toBool();
    // The user's settings can hold any number, so the stored values go through the core's
    // conversions and not through a bare cast.
    reglaOrden_ = reglaIniciativa(s->value(clave("regla"), 0).toInt());
    siguienteOrden_ = iniciativaSiguiente(s->value(clave("siguiente"), 0).toInt());
    // A missing key and an empty list differ: without the key orden_ keeps the phases it already
    // has, while a stored empty list means the user chose a round without phases.
    if (s->contains(clave("fases"))) {
        std::vector<std::string> fases;
        for (const QString& f : s->value(clave("fases")).toStringList()) fases.push_back(aWin1252(f));
        orden_.fases = fasesLimpias(fases);
    }
    const QString archivo = archivoJugadores();
    if (!archivo.isEmpty()) {
        // Read into a separate object and moved only on success, so a file that fails halfway
        // leaves partida_ untouched.
        Jugadores leida;
        if (const ErrorES e = leerArchivoJugadores(rutaArchivo(archivo), leida)) {
            statusBar()->showMessage(QStringLiteral("No se puede leer el archivo de jugadores %1: los jugadores "
                                                    "empiezan vacíos. %2")
                                         .arg(archivo, textoError(e, archivo)),
                                     20000);
        } else {
            partida_ = std::move(leida);
        }
    }
    for (int t = 1; t <= 20; ++t) {
        QToolButton* b = botonesTAPJ[static_cast<std::size_t>(t - 1)];
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // The party is looked up at each right click, so the menu follows later changes without
        // new connections. With fewer than two players on that TA there is nothing to choose and
        // no menu opens.
        connect(b, &QWidget::customContextMenuRequested, this, [this, t, b](const QPoint& donde) {
            const std::vector<std::size_t> quienes = jugadoresConTA(partida_, t);
            if (quienes.size() < 2) return;
            QMenu menu(this);
            for (const std::size_t i : quienes) {
                QAction* a = menu.addAction(desdeWin1252(nombreConTA(partida_[i])));
                a->setCheckable(true);
                a->setChecked(jugadorConTA(t) == i);
                connect(a, &QAction::triggered, this, [this, i] { elegirJugador(i); });
            }
            menu.exec(b->mapToGlobal(donde));
        });
    }
    actualizarPistasTA();
}

TVentanaJugadores* TInterfazPrincipal::ventanaJugadores() {
    if (ventanaJugadores_ == nullptr) ventanaJugadores_ = new TVentanaJugadores(this);
    return ventanaJugadores_;
}

void TInterfazPrincipal::Ver_JugadoresClick() {
    TVentanaJugadores* v = ventanaJugadores();
    // Loaded again at every opening, so edits from a cancelled dialog do not reappear the next
    // time.
    v->setJugadores(partida_);
    if (v->exec() == QDialog::Accepted) setPartida(v->jugadores());
}

// An unchanged party costs neither a write nor a journal note. A changed one is taken into use
// before it is saved, so a failed write is reported but does not undo it. Tooltips, order and
// journal are then brought up to date.
void TInterfazPrincipal::setPartida(const Jugadores& partida) {
    if (partida == partida_) return;
    partida_ = partida;
    const QString archivo = archivoJugadores();
    // mkpath also succeeds when the folder already exists, so this branch means there is no folder
    // or it cannot be made.
    if (archivo.isEmpty() || !QDir().mkpath(QFileInfo(archivo).absolutePath())) {
        Dialogos::error(this, QStringLiteral("Jugadores"),
                        QStringLiteral("No hay carpeta de datos donde guardar los jugadores: se usan en esta sesión."));
    } else if (const ErrorES e = escribirArchivoJugadores(rutaArchivo(archivo), partida_)) {
        // A refusal with no system error (a folder where the file belongs)
        // says what stands there, never "sin error".
        Dialogos::error(this, QStringLiteral("Jugadores"),
                        e.codigoSistema != 0
                            ? QStringLiteral("No se pueden guardar los jugadores en %1: %2.")
                                  .arg(archivo, QString::fromStdString(textoErrorSistema(e.codigoSistema)))
                            : textoError(e, archivo));
    }
    actualizarPistasTA();
    std::vector<std::string> lineas;
    // The core keeps names in Windows-1252 and the journal's notes take UTF-8, hence the
    // conversion on every text that goes into a note.
    for (const Jugador& j : partida_) lineas.push_back(utf8DesdeWin1252(nombreConTA(j)));
    if (lineas.empty()) lineas.emplace_back("Sin jugadores");
    // With the order in use its lines must match the new party before they are shown, and
    // ordenCambiado writes the note itself. Otherwise there is only the note to write, so each
    // path notes the change once.
    if (ordenEnUso_) {
        sincronizarOrden(orden_, partida_, estado_.grupo);
        ordenCambiado("Jugadores", std::move(lineas));
    } else {
        anotar(entradaNota("Jugadores", std::move(lineas)));
    }
}

// The remembered choice is an index into partida_, which a new party can leave out of date, so it
// counts only if that player still has this TA. Suppose players 2 and 5 have TA 7 and 5 was
// chosen: the result is 5. If player 5 moves to TA 9, the result for TA 7 falls back to 2.
std::optional<std::size_t> TInterfazPrincipal::jugadorConTA(int ta) const {
    const std::vector<std::size_t> quienes = jugadoresConTA(partida_, ta);
    if (quienes.empty()) return std::nullopt;
    const std::size_t elegido = ta >= 1 && ta <= 20 ? elegidoPorTA_[static_cast<std::size_t>(ta - 1)] : 0;
    for (const std::size_t i : quienes)
        if (i == elegido) return i;
    return quienes.front();
}

void TInterfazPrincipal::elegirJugador(std::size_t i) {
    if (i >= partida_.size()) return;
    // Relies on the player's ta being 1 to 20, which holds for the menu since it offers only
    // players found under one of the twenty buttons. Choosing a player with TA 7 writes slot 6.
    elegidoPorTA_[static_cast<std::size_t>(partida_[i].ta - 1)] = i;
    actualizarPistasTA();
}

std::string TInterfazPrincipal::nombreObjetivoPJ(int ta) const {
    if (const auto i = jugadorConTA(ta)) return utf8DesdeWin1252(nombreConTA(partida_[*i]));
    return {};
}

void TInterfazPrincipal::actualizarPistasTA() {
    for (int t = 1; t <= 20; ++t) {
        QToolButton* b = botonesTAPJ[static_cast<std::size_t>(t - 1)];
        const std::vector<std::size_t> quienes = jugadoresConTA(partida_, t);
        const QString& teclaTA = teclasTAPJ[static_cast<std::size_t>(t - 1)];
        QString pista;
        if (quienes.empty()) {
            pista = QStringLiteral("Atacar a un PJ con TA %1 (%2)").arg(t).arg(teclaTA);
        } else {
            // The list is not empty here, so jugadorConTA is sure to give a player and can be
            // dereferenced.
            pista = QStringLiteral("Atacar a ") + desdeWin1252(nombreConTA(partida_[*jugadorConTA(t)])) +
                    QStringLiteral(" (%1)").arg(teclaTA);
            if (quienes.size() > 1) pista += QStringLiteral(" (clic derecho: elegir otro personaje con esta TA)");
        }
        if (b->toolTip() != pista) {
            b->setToolTip(pista);
            b->setAccessibleDescription(pista);
        }
    }
}

// No value means the order has no BO to offer, which is not the same as a BO of 0.
std::optional<std::int32_t> TInterfazPrincipal::boActual() const {
    if (!ordenEnUso_) return std::nullopt;
    return boLineaActual(orden_, estado_.grupo, partida_);
}

// ---- The order's window ----

void TInterfazPrincipal::conectarVentanaOrden() {
    // Called once, when the window is built. Most handlers share one pattern: the core function
    // changes orden_ and says whether anything changed, and only then does ordenCambiado redraw
    // and write the note. A request with no effect leaves no trace in the journal.
    TVentanaOrden* v = ventanaOrden_;
    // The lambdas capture the group itself, not this local name, so they see its current contents
    // and stay valid for as long as estado_ does.
    const TipoGrupo& g = estado_.grupo;
    auto nombre = [this](std::int32_t id) {
        const LineaAsalto* l = buscarLinea(orden_, id);
        return l != nullptr ? utf8DesdeWin1252(nombreLinea(*l)) : std::string();
    };
    connect(v, &TVentanaOrden::siguientePedido, this, &TInterfazPrincipal::Orden_SiguienteClick);
    connect(v, &TVentanaOrden::declarado, this, [this, &g, nombre](std::int32_t id, std::int32_t fase) {
        // buscarLinea is dereferenced only after declarar has accepted the id, so the line is
        // known to exist. The note takes the phase from the changed line, not from the number
        // received.
        if (declarar(orden_, id, fase, g))
            ordenCambiado("Declaraci\xC3\xB3n",
                          {nombre(id) + ": " + utf8DesdeWin1252(nombreFase(orden_, *buscarLinea(orden_, id)))});
    });
    // Shared by typing, erasing and rolling. It must follow a successful change, because it
    // dereferences the line and notes the initiative that resulted.
    auto iniciativa = [this, nombre](std::int32_t id) {
        ordenCambiado("Iniciativa", {nombre(id) + ": " + utf8DesdeWin1252(textoIniciativa(*buscarLinea(orden_, id)))});
    };
    connect(v, &TVentanaOrden::iniciativaTecleada, this, [this, &g, iniciativa](std::int32_t id, std::int32_t valor) {
        if (teclearIniciativa(orden_, id, valor, g)) iniciativa(id);
    });
    connect(v, &TVentanaOrden::iniciativaBorrada, this, [this, &g, iniciativa](std::int32_t id) {
        if (borrarIniciativa(orden_, id, g)) iniciativa(id);
    });
    connect(v, &TVentanaOrden::tirarPedido, this, [this, &g, iniciativa](std::int32_t id) {
        if (tirarLinea(orden_, id, reglaOrden_, tiradas_, g)) iniciativa(id);
    });
    connect(v, &TVentanaOrden::bonoCambiado, this, [this, &g, nombre](std::int32_t id, std::int32_t bono) {
        // The note gives the initiative along with the bonus, since changing one can move the
        // other.
        if (ponerBono(orden_, id, bono, g))
            ordenCambiado("Bono de iniciativa", {nombre(id) + ": " + std::to_string(bono) + "; iniciativa " +
                                                 utf8DesdeWin1252(textoIniciativa(*buscarLinea(orden_, id)))});
    });
    connect(v, &TVentanaOrden::tirarEnemigosPedido, this, [this, &g] {
        // A count of 0 means no roll was made, so nothing is noted. Otherwise the note lists every
        // enemy line in the order with its initiative, not just those rolled now.
        if (tirarEnemigos(orden_, reglaOrden_, tiradas_, g) == 0) return;
        std::vector<std::string> lineas;
        for (const LineaAsalto& l : orden_.lineas)
            if (l.clase == ClaseLinea::Enemigos && enOrden(l, g))
                lineas.push_back(utf8DesdeWin1252(nombreLinea(l)) + ": " + utf8DesdeWin1252(textoIniciativa(l)));
        ordenCambiado("Iniciativa", std::move(lineas));
    });
    connect(v, &TVentanaOrden::marcado, this, [this, &g, nombre](std::int32_t id, bool hecha) {
        if (marcar(orden_, id, hecha, g)) ordenCambiado(hecha ? "Hecho" : "Pendiente", {nombre(id)});
    });
    connect(v, &TVentanaOrden::separarPedido, this, [this, &g, nombre](std::int32_t id) {
        // The name is taken before the split, because afterwards this id may no longer stand for
        // the same group of enemies. Joining does the reverse and notes the name of the united
        // line.
        const std::string antes = nombre(id);
        if (separarLinea(orden_, id, g)) ordenCambiado("Separar", {antes});
    });
    connect(v, &TVentanaOrden::unirPedido, this, [this, &g, nombre](std::int32_t id) {
        if (unirLineas(orden_, id, g)) ordenCambiado("Unir", {nombre(id)});
    });
    connect(v, &TVentanaOrden::fasesPedidas, this, [this, &g](const std::vector<std::string>& fases) {
        cambiarFases(orden_, fases, g);
        QStringList lista;
        // The list is taken back from orden_.fases, so what is saved and noted is what the core
        // kept, not what was typed. An empty list is saved too, and prepararOrden reads it as a
        // round without phases.
        for (const std::string& f : orden_.fases) lista << desdeWin1252(f);
        ajustes()->setValue(clave("fases"), lista);
        ordenCambiado("Fases del asalto",
                      {lista.isEmpty() ? std::string("Sin fases: un solo orden por iniciativa")
                                       : lista.join(QStringLiteral(", ")).toStdString()});
    });
    // Options are not part of the fight, so they are saved without a journal note. The players'
    // views are refreshed at once because one option decides whether they see the initiatives.
    connect(v, &TVentanaOrden::opcionesCambiadas, this, [this] {
        reglaOrden_ = ventanaOrden_->regla();
        siguienteOrden_ = ventanaOrden_->iniciativaSiguiente();
        iniciativasAJugadores_ = ventanaOrden_->mostrarIniciativas();
        guardarOpcionesOrden();
        mostrarOrdenEnVistas();
    });
    connect(v, &TVentanaOrden::usarArmaPedido, this, &TInterfazPrincipal::alUsarArma);
}

void TInterfazPrincipal::guardarOpcionesOrden() {
    const std::unique_ptr<QSettings> s = ajustes();
    s->setValue(clave("regla"), static_cast<int>(reglaOrden_));
    s->setValue(clave("siguiente"), static_cast<int>(siguienteOrden_));
    s->setValue(clave("mostrarIniciativas"), iniciativasAJugadores_);
}

// Opening the window for the first time is also what puts the order in use: the lines are made
// from the party and the enemies, and the journal notes them. Later openings only show it again.
void TInterfazPrincipal::Ver_OrdenClick() {
    if (ventanaOrden_ == nullptr) {
        ventanaOrden_ = new TVentanaOrden(this);
        ventanaOrden_->setWindowIcon(windowIcon());
        ventanaOrden_->setOpciones(reglaOrden_, siguienteOrden_, iniciativasAJugadores_);
        ventanaOrden_->setAtajoSiguiente(Orden_Siguiente->shortcut());
        // "Siguiente" also from the order's window.
        ventanaOrden_->addAction(Orden_Siguiente);
        // Connected after the options are filled in, so setting them cannot come back as a change
        // by the user and be saved again.
        conectarVentanaOrden();
    }
    if (!ordenEnUso_) {
        ordenEnUso_ = true;
        Orden_Siguiente->setEnabled(true);
        sincronizarOrden(orden_, partida_, estado_.grupo);
        std::vector<std::string> lineas;
        for (const LineaAsalto& l : orden_.lineas)
            if (enOrden(l, estado_.grupo)) lineas.push_back(utf8DesdeWin1252(nombreLinea(l)));
        ordenCambiado("Orden del asalto", std::move(lineas));
    }
    ventanaOrden_->show();
    // After show(), because mostrarOrden fills the window only when it is visible.
    mostrarOrden();
    ventanaOrden_->raise();
    ventanaOrden_->activateWindow();
}

void TInterfazPrincipal::Orden_SiguienteClick() {
    if (!ordenEnUso_) return;
    const LineaAsalto* antes = lineaActual(orden_);
    const std::string hecha = antes != nullptr ? utf8DesdeWin1252(nombreLinea(*antes)) : std::string();
    siguiente(orden_, estado_.grupo);
    std::vector<std::string> lineas;
    if (!hecha.empty()) lineas.push_back("Ha actuado: " + hecha);
    const LineaAsalto* ahora = lineaActual(orden_);
    lineas.push_back(ahora != nullptr ? "Le toca a: " + utf8DesdeWin1252(nombreLinea(*ahora))
                                      : std::string("Todos han actuado"));
    ordenCambiado("Siguiente", std::move(lineas));
}

void TInterfazPrincipal::alUsarArma() {
    const LineaAsalto* l = lineaActual(orden_);
    if (l == nullptr || l->clase != ClaseLinea::Enemigos) return;
    const int n = atacanteDeLinea(*l, estado_.grupo);
    if (n == 0) return;
    // A weapon without a page of its own leaves the book where it is. The order is then shown
    // again so that its offer to use the weapon goes away once that page is open.
    if (const auto pagina = paginaDeArma(estado_.grupo[n].armaActual)) LibroArmas->setCurrentIndex(*pagina);
    mostrarOrden();
}

void TInterfazPrincipal::ordenCambiado(const std::string& titulo, std::vector<std::string> lineas) {
    mostrarOrden();
    anotar(entradaNota(titulo, std::move(lineas)));
}

// Keeps the order in step with the fight after a command, an undo or a redo. With mostrar false
// only the data is updated, and the caller is left to show it.
void TInterfazPrincipal::ordenTrasOrden(MovimientoPila movimiento, bool mostrar) {
    if (!ordenEnUso_) return;
    const std::int32_t tam = estado_.pilaDeshacer.getTamanyo();
    // A movement of kind Orden that still leaves something to redo does not go through
    // seguirPilas; the other kinds go whatever the redo state. The lines are matched to the party
    // and the enemies in both cases.
    if (movimiento != MovimientoPila::Orden || !puedeRehacer(estado_))
        seguirPilas(orden_, movimiento, tam, estado_.grupo);
    sincronizarOrden(orden_, partida_, estado_.grupo);
    if (mostrar) mostrarOrden();
}

void TInterfazPrincipal::mostrarOrden() {
    if (Orden_Siguiente != nullptr) Orden_Siguiente->setEnabled(ordenEnUso_);
    if (!ordenEnUso_) return;
    // Before the visibility test, so the probabilities follow the order even while its window is
    // closed.
    boDelOrdenEnProbabilidades();
    if (ventanaOrden_ != nullptr && ventanaOrden_->isVisible()) {
        OfertaAtaque oferta;
        if (const LineaAsalto* l = lineaActual(orden_)) {
            if (l->clase == ClaseLinea::Enemigos) {
                // With no attacker left for the line, n is 0 and the offer stays empty, so the
                // window shows no attack to make.
                if (const int n = atacanteDeLinea(*l, estado_.grupo); n != 0) {
                    const TipoEnemigo& e = estado_.grupo[n];
                    // arg() applies just to the last literal and fills both places: with a BO of
                    // 60 it reads "BO 60" and "la tirada + 60". The names are joined outside it,
                    // so a percent sign in them is left alone.
                    oferta.texto = desdeWin1252(nombreAtacante(*l, estado_.grupo)) + QStringLiteral(" ataca con ") +
                                   desdeWin1252(textoArma(e.armaActual)) + QStringLiteral(", BO %1: elige la TA del "
                                                                                          "personaje atacado y teclea "
                                                                                          "la tirada + %1.")
                                                                               .arg(e.bo);
                    const auto pagina = paginaDeArma(e.armaActual);
                    // The weapon is offered only if it has a page and that page is not already
                    // open.
                    oferta.usarArma = pagina.has_value() && *pagina != LibroArmas->currentIndex();
                }
            } else {
                oferta.texto = desdeWin1252(nombreAtacante(*l, estado_.grupo)) + QStringLiteral(" ataca: elige al enemigo; su ataque se anota como suyo.");
                if (const auto bo = boLineaActual(orden_, estado_.grupo, partida_))
                    oferta.texto += QStringLiteral(" BO %1.").arg(*bo);
            }
        }
        ventanaOrden_->mostrar(orden_, estado_.grupo, estado_.asalto.getAsalto(), oferta);
    }
    mostrarOrdenEnVistas();
}

// The lines are worked out once, and only if the players' screen is visible or the network view is
// listening. Both get the same list, with initiatives included or not as the user chose.
void TInterfazPrincipal::mostrarOrdenEnVistas() {
    if (!ordenEnUso_) return;
    const bool enPantalla = vistaJugadores_ != nullptr && vistaJugadores_->isVisible();
    const bool enRed = ventanaVistaRed_ != nullptr && ventanaVistaRed_->escuchando();
    if (!enPantalla && !enRed) return;
    const std::vector<LineaVisible> lineas = ordenVisible(orden_, estado_.grupo, iniciativasAJugadores_);
    if (enPantalla) vistaJugadores_->mostrarOrden(lineas);
    if (enRed) ventanaVistaRed_->mostrarOrden(lineas);
}

void TInterfazPrincipal::aplicarOrdenGuardado(const std::vector<std::uint8_t>& anexo) {
    if (anexo.empty()) return;
    // Decoded apart from orden_, so an anexo that cannot be read leaves the present order and its
    // in-use flag as they were.
    auto leido = leerOrden(anexo);
    if (!leido) return;
    orden_ = std::move(*leido);
    // Opened again as it was, without a note (the order is in use before the
    // window opens): the journal has its lines.
    ordenEnUso_ = true;
    // The players come from their own file, which may have changed since the fight was saved, so
    // the restored lines are matched to the present party and enemies.
    sincronizarOrden(orden_, partida_, estado_.grupo);
    if (ventanaOrden_ == nullptr) {
        Ver_OrdenClick();  // builds the window and shows it with the order
    } else {
        // An existing window is shown without being raised or activated. Here, as in the other
        // branch, it is mostrarOrden that enables Orden_Siguiente, since the flag set above skips
        // that step of Ver_OrdenClick.
        ventanaOrden_->show();
        mostrarOrden();
    }
}

}  // namespace quelvard
