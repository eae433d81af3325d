// The main window's side of the combat journal: every command's entry, the
// table it keeps beside the fight, what a failing store shows, the recovery
// question at start-up and the journal window.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "diario/diario.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/libro_paginas.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/ventana_opciones.h"
#include "ui/ventanas/ventana_diario.h"

namespace quelvard {

// One number holds either kind of target: 1 to numEnemigos is an enemy, numEnemigos + t is the
// character button for TA t, and 0 is nothing selected. An enemy wins over a TA button. TA 5 is
// saved as numEnemigos + 5, and aplicarMesa takes off numEnemigos + 1 to get back to index 4 of
// botonesTAPJ.
std::int32_t TInterfazPrincipal::seleccionGuardada() const {
    if (const int n = enemigoSeleccionado(); n != 0) return n;
    for (int t = 1; t <= 20; ++t)
        if (botonesTAPJ[static_cast<std::size_t>(t - 1)]->isChecked()) return numEnemigos + t;
    return 0;
}

EstadoMesa TInterfazPrincipal::mesaActual() const {
    EstadoMesa m;
    m.seleccion = seleccionGuardada();
    m.opcionBD = estado_.opcionBD;
    m.atacantes = estado_.atacantes;
    // Saved by position in the book, so changing the order of the pages changes what an older
    // saved table opens.
    m.pagina = LibroArmas->currentIndex();
    m.casillas = leerCasillas();
    m.parapeto = itemsParapeto->checkedId();
    m.tirada = EditResultado->valor();
    m.tiradaCritico = EditCritico->valor();
    m.tipoCritico = numero(tipoPulsado());
    m.gravedadCritico = numero(gravedadPulsada());
    // The round's order travels with the table only once it is in use; aplicarOrdenGuardado takes
    // an empty anexo as "no order" and leaves everything as it is.
    if (ordenEnUso_) m.anexo = codificarOrden(orden_);
    return m;
}

// The way back from mesaActual. The steps depend on each other: page, selection and boxes each
// alter the controls set after them. Saved numbers used as an index are checked against their
// range first, and one outside it leaves its control as it stands.
void TInterfazPrincipal::aplicarMesa(const EstadoMesa& m) {
    // The BD option as "Aceptar" of its window leaves it, and that window shows it.
    const std::int32_t opcion = m.opcionBD == 1 ? 1 : 0;
    // Anything but 1 counts as option 0, so the state, the attackers' buttons and the options
    // window are all given the same valid value.
    setOpcionBD(opcion);
    mostrarBotonesAtacantes(opcion == 1);
    ventanaOpciones()->setVigente(opcion);
    ventanaOpciones()->elegirVigente();
    for (int n = 1; n <= numEnemigos; ++n) mostrarAtacantes(n);
    // The page first: a missile page disables and clears the flank boxes.
    if (m.pagina >= 0 && m.pagina < LibroArmas->count()) LibroArmas->setCurrentIndex(m.pagina);
    // Undoes the coding of seleccionGuardada. A 0 or a number past numEnemigos + 20 checks no
    // button.
    if (m.seleccion >= 1 && m.seleccion <= numEnemigos)
        botonesEnemigo[static_cast<std::size_t>(m.seleccion - 1)]->setChecked(true);
    else if (m.seleccion > numEnemigos && m.seleccion <= numEnemigos + 20)
        botonesTAPJ[static_cast<std::size_t>(m.seleccion - numEnemigos - 1)]->setChecked(true);
    // setChecked emits toggled but not clicked, so the click handler has to be called by hand for
    // the rest of the window to follow the selection.
    BotonEnemigoxClick();
    // The boxes as they were, which the selection's refresh may have changed.
    CasillasEstado k = m.casillas;
    // With the flank box disabled by the page, a saved tick for flank or back is dropped instead
    // of being written into a box the user could not clear.
    if (!BoxFlanco->isEnabled()) k.flanco = k.espalda = false;
    escribirCasillas(k);
    if (QAbstractButton* b = itemsParapeto->button(m.parapeto)) b->setChecked(true);
    EditResultado->setValor(m.tirada);
    EditCritico->setValor(m.tiradaCritico);
    QToolButton* tipos[4] = {BotonS, BotonK, BotonP, BotonGC};
    if (m.tipoCritico >= 1 && m.tipoCritico <= 4) {
        // Saved types count from 1 in the order of this array: 3 is BotonP, at index 2. As with
        // the selection, checking the button does not run its click handler, so that is called
        // next.
        tipos[m.tipoCritico - 1]->setChecked(true);
        BottonTipoCriticoxClick(tipos[m.tipoCritico - 1]);
    }
    if (m.gravedadCritico >= 1 && m.gravedadCritico <= 5)
        botonesGravedad[static_cast<std::size_t>(m.gravedadCritico - 1)]->setChecked(true);
    // Last, because showing the order compares the acting enemy's weapon page with the page open
    // in LibroArmas, which must already be the restored one.
    aplicarOrdenGuardado(m.anexo);
}

// Without a gestor the entry is dropped, so callers can note things without asking first whether
// there is a journal.
void TInterfazPrincipal::anotar(EntradaDiario&& entrada) {
    if (gestorDiario_ != nullptr) gestorDiario_->anotar(entrada);
}

// Must run once per window, since a second run would connect every signal twice; setGestorDiario
// ensures it by testing indicadorDiario_, which is created here. The lambda reads gestorDiario_ at
// each change, so the connections outlive a change of gestor.
void TInterfazPrincipal::vigilarMesa() {
    // Nothing of the table is a command: it is saved beside the fight when it changes.
    auto cambiada = [this] {
        if (gestorDiario_ != nullptr) gestorDiario_->mesaCambiada();
    };
    connect(LibroArmas, &LibroPaginas::currentChanged, this, cambiada);
    for (QCheckBox* b : {BoxAturdido, BoxSorprendido, BoxCaido, BoxDerribado, BoxFlanco, BoxEspalda})
        connect(b, &QCheckBox::toggled, this, cambiada);
    // buttonToggled comes for the button that goes up as well as for the one that goes down, and
    // also when code checks a button, as aplicarMesa does. One change of the table can therefore
    // call mesaCambiada more than once.
    for (QButtonGroup* g : {itemsParapeto, tiposCritico, gravedades, seleccion})
        connect(g, &QButtonGroup::buttonToggled, this, cambiada);
    for (CampoNumerico* campo : {EditResultado, EditCritico})
        connect(campo, &CampoNumerico::textChanged, this, cambiada);

    // Shown while the fight is not being saved.
    indicadorDiario_ = new QLabel(statusBar());
    indicadorDiario_->setObjectName(QStringLiteral("IndicadorDiario"));
    indicadorDiario_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(14, 14));
    indicadorDiario_->setAccessibleName(QStringLiteral("El combate no se guarda"));
    statusBar()->addPermanentWidget(indicadorDiario_);
    indicadorDiario_->hide();
}

// The status bar text goes after 20 seconds, but the sign and its tooltip stay until
// alVolverAGuardar hides them.
void TInterfazPrincipal::alDejarDeGuardar(const QString& mensaje) {
    indicadorDiario_->setToolTip(mensaje);
    indicadorDiario_->setAccessibleDescription(mensaje);
    indicadorDiario_->show();
    statusBar()->showMessage(mensaje, 20000);
    // Once, after the command that found it has been shown.
    QTimer::singleShot(0, this, [this, mensaje] { Dialogos::error(this, QStringLiteral("Diario de combate"), mensaje); });
}

void TInterfazPrincipal::alNoHaberDiario(const QString& mensaje) {
    // The sign for the whole session; the message box comes with the start-up's messages.
    indicadorDiario_->setToolTip(mensaje);
    indicadorDiario_->setAccessibleDescription(mensaje);
    indicadorDiario_->show();
    statusBar()->showMessage(mensaje, 20000);
}

void TInterfazPrincipal::alVolverAGuardar(const QString& mensaje) {
    indicadorDiario_->hide();
    indicadorDiario_->setToolTip(QString());
    statusBar()->showMessage(mensaje, 10000);
    // Going over to a new store may have set the old one aside: said as at start-up.
    const QStringList avisos = gestorDiario_->avisos();
    if (!avisos.isEmpty())
        QTimer::singleShot(0, this, [this, avisos] {
            for (const QString& aviso : avisos) Dialogos::error(this, QStringLiteral("Diario de combate"), aviso);
        });
}

// Accepts null, which leaves the window without a journal. The sign is made before anything is
// connected, because the three slots use it without a null check.
void TInterfazPrincipal::setGestorDiario(GestorDiario* gestor) {
    if (indicadorDiario_ == nullptr) vigilarMesa();
    // Cuts every signal from the former gestor to this window; otherwise it could still switch the
    // sign, and passing the same gestor twice would run each slot twice.
    if (gestorDiario_ != nullptr) disconnect(gestorDiario_, nullptr, this, nullptr);
    gestorDiario_ = gestor;
    if (gestorDiario_ != nullptr) {
        connect(gestorDiario_, &GestorDiario::dejaDeGuardar, this, &TInterfazPrincipal::alDejarDeGuardar);
        connect(gestorDiario_, &GestorDiario::vuelveAGuardar, this, &TInterfazPrincipal::alVolverAGuardar);
        connect(gestorDiario_, &GestorDiario::sinDiario, this, &TInterfazPrincipal::alNoHaberDiario);
        // Started after the connections, so a failure signalled while starting still reaches the
        // window. A gestor already active is not started again. The table is handed over as a
        // function, to be read when it is needed.
        if (!gestorDiario_->activo()) gestorDiario_->iniciar(estado_, [this] { return mesaActual(); });
    }
    if (ventanaDiario_ != nullptr) ventanaDiario_->setGestor(gestorDiario_);
}

void TInterfazPrincipal::restaurarCombate(const Recuperacion& r) {
    combateRecuperado_ = true;
    cerrarBienvenida(false);
    mostrarEnemigos();
    mostrarAsalto();
    aplicarMesa(r.estado.mesa);
    actualizarDeshacer();
}

// Runs in three stages: warnings, then one question per unfinished fight until a "Sí", then the
// adoption. If nothing is pending, or every fight is refused, it returns before the adoption.
void TInterfazPrincipal::ofrecerRecuperacion() {
    if (gestorDiario_ == nullptr) return;
    for (const QString& aviso : gestorDiario_->avisos()) Dialogos::error(this, QStringLiteral("Diario de combate"), aviso);
    if (gestorDiario_->pendiente() == nullptr) return;
    // Every unfinished fight is offered, the newest first, the others named
    // with it; after a "No" the next one.
    for (;;) {
        // Built anew on each pass, since both the question and the list of others depend on the
        // fight now pending.
        QMessageBox pregunta(QMessageBox::Question, QStringLiteral("Quelvard Console"), gestorDiario_->preguntaRecuperar(),
                             QMessageBox::NoButton, this);
        pregunta.setObjectName(QStringLiteral("PreguntaRecuperar"));
        if (const QString otros = gestorDiario_->otrosSinTerminar(); !otros.isEmpty())
            pregunta.setInformativeText(QStringLiteral("También quedaron sin terminar: %1. Si responde «No», se le "
                                                       "ofrecerá el siguiente.")
                                            .arg(otros));
        QPushButton* si = pregunta.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        QPushButton* no = pregunta.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        si->setObjectName(QStringLiteral("BotonSi"));
        no->setObjectName(QStringLiteral("BotonNo"));
        pregunta.setDefaultButton(si);
        // Escape or closing the box counts as "No", so that fight is discarded and the next one
        // offered.
        pregunta.setEscapeButton(no);
        pregunta.exec();
        // The buttons are custom ones, so the answer is told by the pointer of the clicked button
        // and not by what exec() returns.
        if (pregunta.clickedButton() == si) break;
        gestorDiario_->descartarPendiente();
        for (const QString& aviso : gestorDiario_->avisos()) Dialogos::error(this, QStringLiteral("Diario de combate"), aviso);
        if (!gestorDiario_->ofrecerSiguiente()) return;
    }
    // The ones not taken stay, ended, with their journals: said, not left in silence.
    if (const QString otros = gestorDiario_->otrosSinTerminar(); !otros.isEmpty())
        Dialogos::informar(this, QStringLiteral("Diario de combate"),
                           QStringLiteral("Quedan guardados como terminados, con su diario, los otros combates sin "
                                          "terminar: %1.")
                               .arg(otros));
    // An empty result restores nothing, but the warnings below are still shown and the gestor
    // still goes on.
    if (const auto r = gestorDiario_->adoptarPendiente()) {
        restaurarCombate(*r);
        QStringList faltan;
        if (r->perdidas > 0)
            faltan << QStringLiteral("%1 pasos del historial para deshacer no se pueden leer: se puede deshacer hasta "
                                     "donde empiezan.")
                          .arg(r->perdidas);
        if (!r->mesaLeida)
            faltan << QStringLiteral("La mesa (opción de BD, atacantes, arma, casillas, parapeto y tiradas) no se puede "
                                     "leer: vuelve a como está al empezar.");
        if (!faltan.isEmpty())
            Dialogos::informar(this, QStringLiteral("Diario de combate"),
                               QStringLiteral("El combate se ha recuperado, pero no entero. ") + faltan.join(QLatin1Char(' ')));
    }
    // Asked for again because adopting the fight may have raised new warnings since the last time.
    for (const QString& aviso : gestorDiario_->avisos()) Dialogos::error(this, QStringLiteral("Diario de combate"), aviso);
    gestorDiario_->continuar();
    if (ventanaDiario_ != nullptr) ventanaDiario_->setGestor(gestorDiario_);
}

// Created on first use and then kept, owned by this window. Callers that only want to update an
// open journal test ventanaDiario_ themselves, so they do not create it.
TVentanaDiario* TInterfazPrincipal::ventanaDiario() {
    if (ventanaDiario_ == nullptr) {
        ventanaDiario_ = new TVentanaDiario(this);
        ventanaDiario_->setGestor(gestorDiario_);
    }
    return ventanaDiario_;
}

void TInterfazPrincipal::Ver_DiarioClick() {
    TVentanaDiario* v = ventanaDiario();
    v->show();
    v->raise();
    v->activateWindow();
}

// The main window is the gestor's parent, so Qt deletes the gestor with it.
void prepararDiario(TInterfazPrincipal& principal, QObject* splash) {
    principal.setGestorDiario(new GestorDiario(GestorDiario::carpetaPorDefecto(), &principal));
    // The question comes once the splash is gone.
    QPointer<TInterfazPrincipal> p = &principal;
    // When destroyed is emitted the splash is still inside its destructor, so the question waits
    // for the next turn of the event loop. The QPointer turns null if the window goes first.
    // Recovery comes before the welcome, as restaurarCombate closes the welcome and sets
    // combateRecuperado_.
    auto preguntar = [p] {
        QTimer::singleShot(0, p.data(), [p] {
            if (!p) return;
            p->ofrecerRecuperacion();
            p->ofrecerBienvenida();
        });
    };
    if (splash != nullptr)
        QObject::connect(splash, &QObject::destroyed, &principal, preguntar);
    else
        preguntar();
}

}  // namespace quelvard
