// The main window's combat handlers: panels and selection, attack, critical,
// round end, undo and the adjustments of the selected enemy.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include "diario/diario.h"
#include "model/win1252.h"
#include "orden/turno.h"
#include "files/archivo_grupo.h"
#include "model/vocabulario.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/libro_paginas.h"
#include "ui/base/panel_texto.h"
#include "ui/base/texto.h"
#include "ui/ventanas/ventana_orden.h"

namespace quelvard {

namespace {
const char* textoSiguienteOrden(IniciativaSiguiente s) {
    switch (s) {
        case IniciativaSiguiente::Mantener: return "mantenidas";
        case IniciativaSiguiente::Borrar: return "borradas";
        case IniciativaSiguiente::TirarDeNuevo: return "tiradas de nuevo";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator is not handled.
    return "mantenidas";
}
}  // namespace

// ---- Panels and selection ----

int TInterfazPrincipal::enemigoSeleccionado() const {
    // Slots run from 1 and the array from 0, hence i - 1. The result 0 means that no enemy is
    // selected; an attack order then goes against a character.
    for (int i = numEnemigos; i >= 1; --i)
        if (botonesEnemigo[static_cast<std::size_t>(i - 1)]->isChecked()) return i;
    return 0;
}

void TInterfazPrincipal::mostrarEnemigo(int n) {
    const auto lineas = quelvard::mostrarEnemigo(estado_.grupo, n);
    // Callers pass 0 when no enemy is selected, and ponerTextoPanel would make index -1 of it, so
    // a slot without lines has to stop here.
    if (!lineas) return;
    QStringList lineasPanel;
    for (const std::string& linea : *lineas) lineasPanel << desdeWin1252(linea);
    ponerTextoPanel(n, lineasPanel.join(QLatin1Char('\n')));
}

void TInterfazPrincipal::ponerTextoPanel(int n, const QString& texto) {
    // The panel leaves an unchanged text alone: most commands change one enemy.
    panelesEnemigo[static_cast<std::size_t>(n - 1)]->setPlainText(texto);
    alRedibujarPanel(n);
}

void TInterfazPrincipal::mostrarEnemigos() {
    for (int n = 1; n <= numEnemigos; ++n) mostrarEnemigo(n);
}

void TInterfazPrincipal::BotonEnemigoxClick() {
    const DetalleSeleccion detalle = detalleSeleccion(estado_.grupo, enemigoSeleccionado());
    const QString ultimo = desdeWin1252(detalle.ultimoCritico);
    // Laying the box out again costs more than the rest of a round end: an
    // unchanged text is left as it is.
    if (EditUltimoCritico->toPlainText() != ultimo) EditUltimoCritico->setPlainText(ultimo);
    EditUltimoCritico->setToolTip(ultimo);
    // The six boxes are read, changed in the copy and written back together, so those that
    // fijarAturdido does not touch keep what the user ticked.
    CasillasEstado k = leerCasillas();
    fijarAturdido(k, detalle.aturdido);
    escribirCasillas(k);
}

void TInterfazPrincipal::mostrarAsalto() {
    // Replaces whatever the panel said, including an idle text; from then on estadoSinGrupo is
    // false.
    textoEstadoGrupo(QStringLiteral("  Asalto de combate número ") + QString::number(estado_.asalto.getAsalto()));
}

void TInterfazPrincipal::BottonTipoCriticoxClick(QAbstractButton* boton) {
    // A null button counts as any type other than BotonGC, so the labels fall back to "Crítico"
    // and the letter.
    const bool gc = boton != nullptr && boton->objectName() == QLatin1String("BotonGC");
    for (int g = 1; g <= 5; ++g) {
        // Dereferenced without a test, so gravedadCritico must have a value for each number from 1
        // to 5.
        const Gravedad gravedad = *gravedadCritico(g);
        const QString texto =
            gc ? desdeWin1252(textoColumnaGC(gravedad)) : QStringLiteral("Crítico ") + QLatin1Char(letraGravedad(gravedad));
        QToolButton* b = botonesGravedad[static_cast<std::size_t>(g - 1)];
        b->setText(texto);
        b->setAccessibleName(texto);
    }
}

void TInterfazPrincipal::LibroArmasChange(int pagina) {
    // Also after "Recargar tablas", which activates the page shown again.
    pedirProbabilidades();
    // Both boxes are enabled first because the page shown before may have disabled them; a page
    // for which activarPaginaArma returns true disables them again below.
    BoxFlanco->setEnabled(true);
    BoxEspalda->setEnabled(true);
    if (quelvard::activarPaginaArma(*tablas_, pagina)) {
        BoxFlanco->setEnabled(false);
        BoxEspalda->setEnabled(false);
        CasillasEstado k = leerCasillas();
        // Cleared and then passed on as if the user had unticked Flanco, so the other boxes follow
        // the same rules as after a real click.
        k.flanco = false;
        ajustarCasillas(k, Casilla::Flanco);
        escribirCasillas(k);
    }
}

void TInterfazPrincipal::mostrarGrupo() {
    cerrarBienvenida(false);
    // The qualified name calls the function on the group and the round, not this method. It runs
    // before the drawing, so the panels and the round text show the state it leaves.
    quelvard::mostrarGrupo(estado_.grupo, estado_.asalto);
    mostrarEnemigos();
    mostrarAsalto();
    ordenTrasOrden(MovimientoPila::Orden);
    // Opened from a file (or the wizard, which opens its file), else generated.
    const QString archivo = std::exchange(origenGrupo_, QString());
    anotar(entradaGrupo(archivo.isEmpty() ? "Generar Grupo" : "Abrir Grupo", archivo.toStdString(), estado_.grupo));
}

void TInterfazPrincipal::mostrarBotonesAtacantes(bool visibles) {
    for (int i = 0; i < numEnemigos; ++i) {
        QToolButton* enemigo = botonesEnemigo[static_cast<std::size_t>(i)];
        QToolButton* atacantes = botonesAtacantes[static_cast<std::size_t>(i)];
        // Without this test a repeated call would change the width again. For a button 100 wide,
        // showing gives 83 and hiding gives 100 back, but showing twice would give 66. isVisibleTo
        // also answers correctly while the main window is still hidden.
        if (visibles == atacantes->isVisibleTo(central)) continue;
        // The room the attacker button takes at the right of the enemy button.
        constexpr int hueco = 17;
        enemigo->resize(enemigo->width() + (visibles ? -hueco : hueco), enemigo->height());
        atacantes->setVisible(visibles);
    }
}

// ---- State boxes ----

CasillasEstado TInterfazPrincipal::leerCasillas() const {
    CasillasEstado k;
    k.aturdido = BoxAturdido->isChecked();
    k.sorprendido = BoxSorprendido->isChecked();
    k.caido = BoxCaido->isChecked();
    k.derribado = BoxDerribado->isChecked();
    k.flanco = BoxFlanco->isChecked();
    k.espalda = BoxEspalda->isChecked();
    return k;
}

void TInterfazPrincipal::escribirCasillas(const CasillasEstado& k) {
    BoxAturdido->setChecked(k.aturdido);
    BoxSorprendido->setChecked(k.sorprendido);
    BoxCaido->setChecked(k.caido);
    BoxDerribado->setChecked(k.derribado);
    BoxFlanco->setChecked(k.flanco);
    BoxEspalda->setChecked(k.espalda);
}

void TInterfazPrincipal::clickEnCasilla(Casilla casilla) {
    // The clicked box already has its new state when it is read here; ajustarCasillas is told
    // which one it was so that it can fit the others to it.
    CasillasEstado k = leerCasillas();
    ajustarCasillas(k, casilla);
    escribirCasillas(k);
}

void TInterfazPrincipal::BoxAturdidoClick() { clickEnCasilla(Casilla::Aturdido); }
void TInterfazPrincipal::BoxDerribadoClick() { clickEnCasilla(Casilla::Derribado); }
void TInterfazPrincipal::BoxCaidoClick() { clickEnCasilla(Casilla::Caido); }
void TInterfazPrincipal::BoxEspaldaClick() { clickEnCasilla(Casilla::Espalda); }
void TInterfazPrincipal::BoxFlancoClick() { clickEnCasilla(Casilla::Flanco); }

// ---- Attack ----

int TInterfazPrincipal::taPulsada() const {
    // Button t lies at index t - 1, for 1 to 20. With none pressed the result is 1, so an order
    // always carries a valid number.
    for (int t = 1; t <= 20; ++t)
        if (botonesTAPJ[static_cast<std::size_t>(t - 1)]->isChecked()) return t;
    return 1;
}

Gravedad TInterfazPrincipal::gravedadPulsada() const {
    // checkedId() is -1 when no button is pressed; a number without a severity falls back to A.
    return gravedadCritico(gravedades->checkedId()).value_or(Gravedad::A);
}

ClaseCritico TInterfazPrincipal::tipoPulsado() const {
    if (BotonK->isChecked()) return ClaseCritico::Aplastamiento;
    if (BotonP->isChecked()) return ClaseCritico::Perforacion;
    if (BotonGC->isChecked()) return ClaseCritico::GrandesCriaturas;
    // Stands for BotonS and also for no button pressed at all.
    return ClaseCritico::Corte;
}

OrdenAtaque TInterfazPrincipal::ordenActual() const {
    // Everything the attack needs is read in one go, before the attack changes any control. taPJ
    // is filled in even when an enemy is the target; enemigo tells which kind of target it is,
    // with 0 for a character.
    OrdenAtaque orden;
    orden.tirada = EditResultado->valor();
    orden.aturdido = BoxAturdido->isChecked();
    orden.sorprendido = BoxSorprendido->isChecked();
    orden.caido = BoxCaido->isChecked();
    orden.derribado = BoxDerribado->isChecked();
    orden.flanco = BoxFlanco->isChecked();
    orden.espalda = BoxEspalda->isChecked();
    orden.parapeto = parapetoDeItem(itemsParapeto->checkedId());
    orden.enemigo = enemigoSeleccionado();
    orden.taPJ = taPulsada();
    orden.pagina = LibroArmas->currentIndex();
    return orden;
}

void TInterfazPrincipal::BotonAtacarClick() {
    const OrdenAtaque orden = ordenActual();
    // Who strikes: the order's current line, when the attack is its kind of
    // attack (a character on an enemy, enemies on a character).
    const LineaAsalto* actor = ordenEnUso_ ? lineaQueAtaca(orden_, estado_.grupo, orden.enemigo) : nullptr;
    // Number and name are taken before the attack changes the group. The number 0 stands for no
    // actor, which skips the notes on the order further down.
    const std::int32_t idActor = actor != nullptr ? actor->id : 0;
    std::string nombreActor;
    if (actor != nullptr) nombreActor = utf8DesdeWin1252(nombreAtacante(*actor, estado_.grupo));
    // A full copy, because atacar works on estado_ itself and anotarAtaque needs the group before
    // and after the blow.
    const TipoGrupo antes = estado_.grupo;

    const ResultadoAtaqueOrden r = quelvard::atacar(estado_, tablas_->tablaActiva, orden);
    // With the roll selected, the next number typed replaces it.
    EditResultado->seleccionarTodo();
    ResultadoAtaque->setText(desdeWin1252(r.texto));
    mostrarDetalleAtaque(r.detalle);
    mostrarOrigenAtaque(r.detalle);
    if (r.critico) {
        if (r.botonGravedad) botonesGravedad[static_cast<std::size_t>(numero(*r.botonGravedad) - 1)]->setChecked(true);
        // The order must match numero() of the critical types, counted from 1: number 2 picks
        // index 1, BotonK. A button moved here would prepare the wrong type of critical.
        QToolButton* tipos[4] = {BotonS, BotonK, BotonP, BotonGC};
        if (r.botonTipo) {
            QToolButton* tipo = tipos[numero(*r.botonTipo) - 1];
            tipo->setChecked(true);
            // setChecked emits no click, so the severity labels are brought into line by a direct
            // call.
            BottonTipoCriticoxClick(tipo);
        }
        // A critical is usually rolled next, so Enter should reach it; BotonCriticoClick gives the
        // focus back to the attack roll.
        EditCritico->setFocus(Qt::OtherFocusReason);
    }
    mostrarEnemigo(orden.enemigo);
    actualizarDeshacer();
    EntradaDiario e = entradaAtaque(orden, r);
    // Empty when an enemy is the target, and also when the character has no name to show. The
    // tests on pj below depend on both cases.
    const std::string pj = orden.enemigo == 0 ? nombreObjetivoPJ(orden.taPJ) : std::string();
    if (!pj.empty()) e.enemigoTexto = pj;
    // Takes the enemy's name if there is one, then the character's, and last the text the journal
    // entry already has.
    std::string objetivo = orden.enemigo != 0 ? utf8DesdeWin1252(nombreEnemigo(estado_.grupo, orden.enemigo))
                                              : !pj.empty() ? pj : e.enemigoTexto;
    QString pista = ResultadoAtaque->toolTip();
    // With a known attacker, "X ataca a Y" goes in front of both the journal result and the tip.
    // With only the character's name known, just the tip gets a line.
    if (!nombreActor.empty()) {
        const std::string quien = nombreActor + " ataca a " + objetivo;
        e.resultado = quien + "\n" + e.resultado;
        pista = QString::fromStdString(quien) + QLatin1Char('\n') + pista;
    } else if (!pj.empty()) {
        pista = QStringLiteral("Contra ") + QString::fromStdString(pj) + QLatin1Char('\n') + pista;
    }
    ResultadoAtaque->setToolTip(pista);
    if (idActor != 0) {
        const std::vector<int> caidos =
            anotarAtaque(orden_, idActor, estado_.pilaDeshacer.getTamanyo(), antes, estado_.grupo);
        // One blow can bring several notices. The status bar shows a message for 15 seconds and a
        // later one replaces it, so only the journal entry keeps them all.
        for (const int n : caidos) {
            const std::string aviso =
                utf8DesdeWin1252(avisoGolpesSimultaneos(estado_.grupo, n, nombreAtacante(*actor, estado_.grupo)));
            e.resultado += "\n" + aviso;
            statusBar()->showMessage(QString::fromStdString(aviso), 15000);
        }
    }
    ordenTrasOrden(MovimientoPila::Orden);
    // The entry is moved from, so it cannot be used after this line. It is noted last because the
    // notices above still add to its result.
    anotar(std::move(e));
}

void TInterfazPrincipal::EditResultadoKeyDown(int tecla) {
    // Return is the main key and Enter the one on the numeric keypad; both attack.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) BotonAtacarClick();
}

void TInterfazPrincipal::EditResultadoEnter() { EditResultado->seleccionarTodo(); }

void TInterfazPrincipal::AtacantesxMouseDown(QAbstractButton* boton, Qt::MouseButton raton) {
    // The slot is the digit after "name".
    const QString nombre = boton != nullptr ? boton->objectName() : QString();
    // The name needs "name" and at least one more character, or at(4) would read past its end.
    // "name3" gives slot 3; a character that is no digit gives -1 and is refused by the range
    // test.
    if (!nombre.startsWith(QLatin1String("name")) || nombre.size() < 5) return;
    const int slot = nombre.at(4).digitValue();
    if (slot < 1 || slot > numEnemigos) return;
    // The left button adds an attacker and the right one takes one away. Any other button gives 0
    // but still goes through and is noted in the journal.
    const int direccion = raton == Qt::LeftButton ? 1 : raton == Qt::RightButton ? -1 : 0;
    quelvard::cambiarAtacantes(estado_, slot, direccion);
    mostrarAtacantes(slot);
    anotar(entradaOrden("Atacantes", slot, direccion > 0 ? "+1" : direccion < 0 ? "-1" : "0",
                        std::to_string(estado_.atacantes[static_cast<std::size_t>(slot - 1)])));
}

void TInterfazPrincipal::mostrarAtacantes(int n) {
    if (n < 1 || n > numEnemigos) return;
    const auto k = static_cast<std::size_t>(n - 1);
    const QString cuenta = QString::number(estado_.atacantes[k]);
    botonesAtacantes[k]->setText(cuenta);
    botonesAtacantes[k]->setAccessibleName(QStringLiteral("Atacantes del enemigo %1: %2").arg(n).arg(cuenta));
    // The count shares the enemy's BD of the next attack.
    pedirProbabilidades();
}

// ---- Critical ----

void TInterfazPrincipal::BotonCriticoClick() {
    OrdenCritico orden;
    orden.tirada = EditCritico->valor();
    orden.gravedad = gravedadPulsada();
    orden.tipo = tipoPulsado();
    orden.enemigo = enemigoSeleccionado();

    // Copied before the critical is applied, so that caidosPorGolpe can tell who fell because of
    // it.
    const TipoGrupo antes = estado_.grupo;
    const ResultadoCriticoOrden r = quelvard::tirarCritico(estado_, *tablas_, orden);
    // The roll comes back from the result, so the field and the note of its origin show the roll
    // that was used.
    EditCritico->setValor(r.tirada);
    ResultadoCritico->setPlainText(desdeWin1252(r.texto));
    mostrarOrigenCritico(orden, r.tirada);
    const QString ultimo = desdeWin1252(r.ultimoCritico);
    EditUltimoCritico->setPlainText(ultimo);
    EditUltimoCritico->setToolTip(ultimo);
    // Redraws the slot named by the result, not the selection.
    mostrarEnemigo(r.ranura);
    EditResultado->setFocus(Qt::OtherFocusReason);
    actualizarDeshacer();
    EntradaDiario e = entradaCritico(orden, r);
    // The critical is the rest of the current line's blow.
    if (const LineaAsalto* l = ordenEnUso_ ? lineaActual(orden_) : nullptr; l != nullptr && l->marcaAtaque != 0) {
        for (const int n : caidosPorGolpe(orden_, l->id, antes, estado_.grupo)) {
            const std::string aviso = utf8DesdeWin1252(avisoGolpesSimultaneos(estado_.grupo, n, nombreLinea(*l)));
            e.resultado += "\n" + aviso;
            statusBar()->showMessage(QString::fromStdString(aviso), 15000);
        }
    }
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(std::move(e));
}

void TInterfazPrincipal::EditCriticoKeyDown(int tecla) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        BotonCriticoClick();
    else if (tecla == Qt::Key_Tab)
        EditResultado->setFocus(Qt::TabFocusReason);
}

void TInterfazPrincipal::EditCriticoEnter() { EditCritico->seleccionarTodo(); }

// ---- Round end and undo ----

void TInterfazPrincipal::BotonEndAsaltoClick() {
    quelvard::otroAsalto(estado_);
    mostrarEnemigos();
    // The attacker counts matter only with option 1, the one that divides the BD; with any other
    // option their buttons are hidden.
    if (estado_.opcionBD == 1)
        for (int n = 1; n <= numEnemigos; ++n) mostrarAtacantes(n);
    // The stun of the selected enemy may have changed with the round, so its box is read again
    // from the group.
    BotonEnemigoxClick();
    mostrarAsalto();
    actualizarDeshacer();
    EntradaDiario e = entradaOrden("Otro Asalto", 0);
    if (ordenEnUso_) {
        // The order first catches up with the round that ended; only then does nuevoAsaltoOrden
        // build the lines of the next one.
        ordenTrasOrden(MovimientoPila::Orden, false);
        nuevoAsaltoOrden(orden_, siguienteOrden_, reglaOrden_, tiradas_, estado_.grupo);
        e.resultado = std::string("Orden del asalto: declaraciones llevadas, iniciativas ") +
                      textoSiguienteOrden(siguienteOrden_);
        // Runs after the new round is prepared, so it lists the new initiatives. Only lines that
        // take part and whose initiative was rolled are named; kept ones are covered by the
        // sentence above.
        for (const LineaAsalto& l : orden_.lineas)
            if (enOrden(l, estado_.grupo) && l.origen == OrigenIniciativa::Tirada)
                e.resultado += "\nIniciativa de " + utf8DesdeWin1252(nombreLinea(l)) + ": " +
                               utf8DesdeWin1252(textoIniciativa(l));
        mostrarOrden();
    }
    anotar(std::move(e));
}

void TInterfazPrincipal::actualizarDeshacer() {
    // The menu items do not follow the stacks by themselves: a handler that adds or removes a
    // snapshot has to call this afterwards.
    Editar_Deshacer->setEnabled(puedeDeshacer(estado_));
    Editar_Rehacer->setEnabled(puedeRehacer(estado_));
}

// The snapshot lies in the store and cannot be read back: the fight stays as it is.
void TInterfazPrincipal::noSePuedeLeer(const QString& orden) {
    Dialogos::error(this, orden,
                    QStringLiteral("No se puede %1: el paso guardado en el diario de combate no se puede leer. El "
                                   "combate sigue como estaba.")
                        .arg(orden.toLower()));
}

void TInterfazPrincipal::Editar_DeshacerClick() {
    // Only while the item is enabled (two snapshots or more): the start-up
    // snapshot is never restored, whoever calls.
    if (!puedeDeshacer(estado_)) {
        actualizarDeshacer();
        return;
    }
    const bool hecho = quelvard::deshacer(estado_);
    // Nothing has been restored, so neither the panels, the order nor the journal may move.
    if (!hecho) {
        noSePuedeLeer(QStringLiteral("Deshacer"));
        return;
    }
    mostrarAsalto();
    mostrarEnemigos();
    actualizarDeshacer();
    // Follows the restored group: the last critical and the stun box belong to the selected enemy
    // as it was then.
    BotonEnemigoxClick();
    // The direction is passed so that the order can step back with the group; with
    // MovimientoPila::Orden it would be handled as a new command.
    ordenTrasOrden(MovimientoPila::Deshacer);
    anotar(entradaDeshacer());
}

void TInterfazPrincipal::Editar_RehacerClick() {
    // The same guard as for undo: a call without anything to redo only corrects the menu items.
    if (!puedeRehacer(estado_)) {
        actualizarDeshacer();
        return;
    }
    const bool hecho = quelvard::rehacer(estado_);
    if (!hecho) {
        noSePuedeLeer(QStringLiteral("Rehacer"));
        return;
    }
    mostrarAsalto();
    mostrarEnemigos();
    actualizarDeshacer();
    BotonEnemigoxClick();
    ordenTrasOrden(MovimientoPila::Rehacer);
    anotar(entradaRehacer());
}

// ---- Adjustments ----

void TInterfazPrincipal::abrirPrompt(const char* campo, const QString& pregunta) {
    // One prompt serves all the fields. The name set here comes back unchanged through alAceptar
    // to aplicarValor, so each literal used by the handlers must be one that
    // quelvard::aplicarValor knows.
    TDiagPrompt* prompt = diagPrompt();
    prompt->setCampo(QLatin1String(campo));
    prompt->setPregunta(pregunta);
    // The prompt opens only for a selected enemy that is alive; otherwise the command ends without
    // a message.
    if (enemigoSeleccionadoVivo(estado_.grupo, enemigoSeleccionado())) prompt->exec();
}

void TInterfazPrincipal::BotonHemorragiaClick() {
    abrirPrompt("hemorragia", QStringLiteral("Introduce los puntos de vida que pierde por asalto."));
}
void TInterfazPrincipal::BotonAturdimientoClick() {
    abrirPrompt("aturdimiento", QStringLiteral("Introduce los asaltos de aturdimiento :"));
}
void TInterfazPrincipal::BotonModificadoresClick() {
    abrirPrompt("modificadores", QStringLiteral("Introduce los modificadores (Con - si son negativos)"));
}
void TInterfazPrincipal::BotonPVClick() { abrirPrompt("PV", QStringLiteral("Introduce los PV del Enemigo :")); }
void TInterfazPrincipal::VariarBDClick() { abrirPrompt("BD", QStringLiteral("Introduce la BD del Enemigo :")); }
void TInterfazPrincipal::Enemigo_BDFijaClick() {
    abrirPrompt("BDFija", QStringLiteral("Introduce la BD fija del Enemigo :"));
}
void TInterfazPrincipal::Enemigo_TAClick() { abrirPrompt("TA", QStringLiteral("Introduce la TA del Enemigo :")); }
void TInterfazPrincipal::Enemigo_BOClick() {
    abrirPrompt("BO", QStringLiteral("Introduce la BO del Enemigo con su actual arma :"));
}

void TInterfazPrincipal::aplicarValor(const QString& campo, std::int32_t valor) {
    const int n = enemigoSeleccionado();
    const std::optional<bool> aturdido = quelvard::aplicarValor(estado_, n, aWin1252(campo), valor);
    mostrarEnemigo(n);
    // An empty result leaves the boxes alone. A value, even false, is written to the stun box, so
    // test whether it is present and not what it says.
    if (aturdido) {
        CasillasEstado k = leerCasillas();
        fijarAturdido(k, *aturdido);
        escribirCasillas(k);
    }
    actualizarDeshacer();
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaAjuste(aWin1252(campo), valor, n));
}

void TInterfazPrincipal::BotonMatarClick() {
    // Read once, so that the change, the panel and the journal line all speak of the same enemy.
    // The other commands on the selected enemy do the same.
    const int n = enemigoSeleccionado();
    quelvard::matar(estado_, n);
    mostrarEnemigo(n);
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaOrden("Matar enemigo", n));
}

void TInterfazPrincipal::Enemigo_ResucitarClick() {
    const int n = enemigoSeleccionado();
    quelvard::resucitar(estado_, n);
    mostrarEnemigo(n);
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaOrden("Resucitar Enemigo", n));
}

void TInterfazPrincipal::Button2Click() {
    // Stops the bleeding in the usual sequence: change the state, redraw the panel, refresh the
    // undo items, let the order follow, then write the journal.
    const int n = enemigoSeleccionado();
    quelvard::detenerHemorragia(estado_, n);
    mostrarEnemigo(n);
    actualizarDeshacer();
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaOrden("Detener hemorragia", n));
}

void TInterfazPrincipal::BotonDesaturdirClick() {
    const int n = enemigoSeleccionado();
    // Changes the enemy's data and its panel; the stun box of the attack form is not rewritten
    // here.
    quelvard::quitarAturdimiento(estado_, n);
    mostrarEnemigo(n);
    actualizarDeshacer();
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaOrden("Quitar aturdimiento", n));
}

void TInterfazPrincipal::BotonArmaClick() {
    const int n = enemigoSeleccionado();
    quelvard::cambiarArma(estado_, n);
    mostrarEnemigo(n);
    actualizarDeshacer();
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaOrden("Arma", n));
}

void TInterfazPrincipal::Enemigo_EscudoClick() {
    const int n = enemigoSeleccionado();
    // One command both gives and takes away the shield, so the journal line reads the same in
    // either direction.
    quelvard::alternarEscudo(estado_, n);
    mostrarEnemigo(n);
    actualizarDeshacer();
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaOrden("Variar Escudo", n));
}

}  // namespace quelvard
