// The main window's menu "&Archivo", the other windows it shows, the exit,
// and the status bar.
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>

#include "diario/diario.h"
#include "files/archivo_grupo.h"
#include "ui/ventanas/about.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/ventanas/dialogo_grupo.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/mensajes.h"
#include "ui/base/texto.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/ventana_generacion.h"
#include "ui/ventanas/ventana_grupo.h"
#include "ui/ventanas/ventana_opciones.h"
#include "ui/ventanas/ventana_patrones.h"
#include "ui/vistas/ventana_vista_red.h"

namespace quelvard {

namespace {
// Both idle texts are compared whole with the status label in estadoSinGrupo and grupoAbierto, so
// the leading blanks count. Anything that puts the label in an idle state has to use these
// constants.
const QString textoAunSinGrupo = QStringLiteral("  No se ha abierto ningún grupo");
const QString textoSinGrupo = QStringLiteral("  No hay ningún grupo abierto");
const QString filtroGrupos = QStringLiteral("Grupos de PNJ's (*.pnj)");

// The file name as the file system spells it.
}  // namespace

// ---- The other windows ----

void TInterfazPrincipal::setDiagPrompt(TDiagPrompt* ventana) {
    diagPrompt_ = ventana;
    // The callback gets the field and the number but no enemy: aplicarValor looks up the selection
    // when the value is accepted, not when the prompt was opened.
    if (diagPrompt_ != nullptr)
        diagPrompt_->alAceptar = [this](const QString& campo, std::int32_t valor) { aplicarValor(campo, valor); };
}

// The pointers are kept as given and may be null; the menu handlers that use them test for that
// and then do nothing. Only the group window gets a callback, which leads back to abrirGrupo.
void TInterfazPrincipal::setVentanas(TDialogoGrupo* dialogoGrupo, TVentanaGrupo* ventanaGrupo,
                                     TVentanaGeneracion* ventanaGeneracion, TVentanaPatrones* ventanaPatrones) {
    dialogoGrupo_ = dialogoGrupo;
    ventanaGrupo_ = ventanaGrupo;
    ventanaGeneracion_ = ventanaGeneracion;
    ventanaPatrones_ = ventanaPatrones;
    if (ventanaGrupo_ != nullptr) ventanaGrupo_->alAbrirGrupo = [this](const QString& ruta) { abrirGrupo(ruta); };
}

TDiagSalir* TInterfazPrincipal::diagSalir() {
    // Made at first use and reused afterwards. This window is its Qt parent and so deletes it.
    if (diagSalir_ == nullptr) diagSalir_ = new TDiagSalir(this);
    return diagSalir_;
}

TDiagPrompt* TInterfazPrincipal::diagPrompt() {
    // Goes through setDiagPrompt rather than assigning the pointer, so that a prompt made here
    // also has alAceptar wired.
    if (diagPrompt_ == nullptr) setDiagPrompt(new TDiagPrompt(this));
    return diagPrompt_;
}

TVentanaOpciones* TInterfazPrincipal::ventanaOpciones() {
    if (ventanaOpciones_ == nullptr) setVentanaOpciones(new TVentanaOpciones(this));
    return ventanaOpciones_;
}

void TInterfazPrincipal::setVentanaOpciones(TVentanaOpciones* ventana) {
    // The previous window may outlive the change, and its signal must no longer set the option.
    // This also keeps a second call with the same window from connecting twice and running the
    // handler twice.
    if (ventanaOpciones_ != nullptr) disconnect(ventanaOpciones_, nullptr, this, nullptr);
    ventanaOpciones_ = ventana;
    if (ventana == nullptr) return;
    // The option is loaded before the connection is made, so a signal raised by this load cannot
    // come back into setOpcionBD.
    ventana->setVigente(getOpcionBD());
    connect(ventana, &TVentanaOpciones::opcionCambiada, this, [this](int opcion) {
        setOpcionBD(opcion);
        mostrarBotonesAtacantes(opcion == 1);
    });
}

TAboutBox* TInterfazPrincipal::aboutBox() {
    if (aboutBox_ == nullptr) aboutBox_ = new TAboutBox(this);
    return aboutBox_;
}

// ---- Status bar ----

QString TInterfazPrincipal::textoEstado(int panel) const {
    // The panels are numbered 0 to 2; any other number gives a null string instead of reading
    // outside the array.
    if (panel < 0 || panel > 2) return {};
    return panelesEstado[static_cast<std::size_t>(panel)]->text();
}

void TInterfazPrincipal::textoEstadoGrupo(const QString& texto) {
    panelesEstado[0]->setText(texto);
    panelesEstado[0]->setAccessibleName(texto);
}

void TInterfazPrincipal::estadoAunSinGrupo() { textoEstadoGrupo(textoAunSinGrupo); }

// True for the start-up text and for the text after closing. Any other text, such as a round
// number or the notice of a save, counts as a group on the table.
bool TInterfazPrincipal::estadoSinGrupo() const {
    const QString& texto = panelesEstado[0]->text();
    return texto == textoAunSinGrupo || texto == textoSinGrupo;
}

// Only the text left by CerrarGrupo1Click gives false. With the start-up text this returns true
// while estadoSinGrupo is true as well, so the two are not opposites and cannot be swapped.
bool TInterfazPrincipal::grupoAbierto() const { return panelesEstado[0]->text() != textoSinGrupo; }

// ---- Menu "&Archivo" ----

void TInterfazPrincipal::Archivo_CrearNuevoGrupoClick() {
    if (dialogoGrupo_ != nullptr) dialogoGrupo_->exec();
}

bool TInterfazPrincipal::abrirGrupo(const QString& ruta) {
    const ErrorES error = leerArchivoGrupo(rutaArchivo(ruta), estado_.grupo);
    // After a failed read the panels, the origin and the journal stay untouched; the user sees the
    // error with the path as it was given.
    if (error) {
        mostrarError(this, error, ruta);
        return false;
    }
    // Must be set before mostrarGrupo, which takes the name and empties it. With an empty name the
    // journal would say "Generar Grupo" instead of "Abrir Grupo".
    origenGrupo_ = QFileInfo(ruta).fileName();
    mostrarGrupo();
    return true;
}

void TInterfazPrincipal::Archivo_AbrirGrupoClick() {
    const auto ruta = Dialogos::abrirArchivo(this, QStringLiteral("Abrir Grupo de PNJ's"), filtroGrupos);
    if (!ruta) return;
    // The template files are looked up beside the last group opened.
    QDir::setCurrent(QFileInfo(*ruta).absolutePath());
    // The result can be dropped because abrirGrupo has already shown any error. The working folder
    // has moved by now and stays there even if the read fails.
    abrirGrupo(*ruta);
}

// Returns true only when the file was written. puedeTerminar relies on this to decide whether the
// console may close.
bool TInterfazPrincipal::Archivo_GuardarGrupoClick() {
    const auto ruta = Dialogos::guardarArchivo(this, QStringLiteral("Guardar Grupo de PNJ's"), filtroGrupos,
                                               QStringLiteral("pnj"));
    if (!ruta) return false;
    // Comes after the cancel test, so a cancelled save leaves the group alone, and before the
    // write, so the file holds the cleared group.
    limpiarEfectosAlGuardar(estado_.grupo);
    // The panels show the group as it now is: the screen never shows a state the fight does not have.
    mostrarEnemigos();
    // Brings the last critical and the stun box of the selected enemy up to date; with no enemy
    // selected they are left as they are.
    if (enemigoSeleccionado() != 0) BotonEnemigoxClick();
    const ErrorES error = escribirArchivoGrupo(rutaArchivo(*ruta), estado_.grupo);
    // The four counters are cleared in memory even when the write fails.
    anotar(entradaOrden("Guardar Grupo", 0, QFileInfo(*ruta).fileName().toStdString(),
                        error ? "no se pudo escribir" : "guardado"));
    if (error) {
        mostrarError(this, error, *ruta);
        return false;
    }
    textoEstadoGrupo(QStringLiteral("   Grupo guardado como \"") + *ruta + QLatin1Char('"'));
    // The notice stays until the timer fires and relojTimer puts the round text back. Starting a
    // running timer begins the interval again, so a second save shows its notice for the full
    // time.
    reloj_->start();
    return true;
}

void TInterfazPrincipal::setIntervaloReloj(int milisegundos) { reloj_->setInterval(milisegundos); }

void TInterfazPrincipal::relojTimer() {
    // Stopping here makes each start good for one tick, whatever mode the timer is in.
    reloj_->stop();
    mostrarAsalto();
}

void TInterfazPrincipal::CerrarGrupo1Click() {
    cerrarGrupo(estado_.grupo, estado_.asalto);
    // The panels are blanked directly because mostrarEnemigo leaves a panel unchanged when it gets
    // no lines for it.
    for (int n = 1; n <= numEnemigos; ++n) ponerTextoPanel(n, QString());
    // The hint of the last-critical box keeps its text.
    EditUltimoCritico->clear();
    ResultadoCritico->clear();
    ResultadoAtaque->clear();
    textoEstadoGrupo(textoSinGrupo);
    ordenTrasOrden(MovimientoPila::Orden);
    anotar(entradaGrupo("Cerrar Grupo", {}, estado_.grupo));
}

bool TInterfazPrincipal::puedeTerminar() {
    // The enabled state of the undo item is read from the menu, so the question depends on
    // actualizarDeshacer having kept that item up to date.
    if (decidirSalir(grupoAbierto(), Editar_Deshacer->isEnabled()) == DecisionSalir::salirYa) return true;
    switch (diagSalir()->exec()) {
        case TDiagSalir::Si:
            // Leaving after a cancelled or failed save would lose the changes:
            // the console stays open instead.
            return Archivo_GuardarGrupoClick();
        case TDiagSalir::No:
            return true;
        // Covers cancelling and also closing the dialog with Escape: the console stays open.
        default:
            return false;
    }
}

void TInterfazPrincipal::terminar() {
    // Set before close(), which can lead into closeEvent; without the flag the user would be asked
    // again and this method would be entered a second time.
    terminado_ = true;
    if (gestorDiario_ != nullptr) gestorDiario_->terminar();
    // No phone keeps a page of a console that has gone.
    if (ventanaVistaRed_ != nullptr) ventanaVistaRed_->close();
    close();
    // Queued, so the loop ends after this handler has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TInterfazPrincipal::Archivo_SalirClick() {
    if (puedeTerminar()) terminar();
}

void TInterfazPrincipal::closeEvent(QCloseEvent* evento) {
    // Reached when terminar itself closes the window: the answer has been given, so nothing is
    // asked.
    if (terminado_) {
        evento->accept();
        return;
    }
    // The close box asks exactly as "Salir" does.
    if (!puedeTerminar()) {
        evento->ignore();
        return;
    }
    evento->accept();
    // Needed when the close box started the exit, since terminar also ends the journal and queues
    // the quit. Its own close() cannot ask again, because the flag is set by then.
    terminar();
}

// ---- Generation, options, help ----

void TInterfazPrincipal::GenerarGrupoClick() {
    // Both generation commands open the same window and differ only in this mode, 0 here and 1 in
    // GeneraryguardarClick. It is set first because exec() does not return until the window
    // closes.
    modoGeneracion = 0;
    if (ventanaGeneracion_ != nullptr) ventanaGeneracion_->exec();
}

void TInterfazPrincipal::GeneraryguardarClick() {
    modoGeneracion = 1;
    if (ventanaGeneracion_ != nullptr) ventanaGeneracion_->exec();
}

void TInterfazPrincipal::crearPatronClick() {
    if (ventanaPatrones_ != nullptr) ventanaPatrones_->exec();
}

void TInterfazPrincipal::Archivo_OpcionesClick() {
    // Kept for the comparison after exec(), as the option changes while the window is open,
    // through the opcionCambiada connection. Changing it and going back to the old one leaves no
    // note.
    const std::int32_t antes = getOpcionBD();
    ventanaOpciones()->setVigente(antes);
    ventanaOpciones()->exec();
    // No undo takes the option back: a note in the journal, beside the fight.
    if (getOpcionBD() != antes)
        anotar(entradaNota("Opciones de BD", {getOpcionBD() == 1 ? "Asignar atacantes y dividir la BD en partes iguales"
                                                                 : "Aplicar toda la BD al primer atacante"}));
}

void TInterfazPrincipal::Ayuda_SobreClick() { aboutBox()->exec(); }

void TInterfazPrincipal::Ayuda_AyudadeQuelvardConsoleClick() { abrirDireccionWeb(direccionManual()); }

}  // namespace quelvard
