// The main window's side of the combat journal: every command's entry,
// the recovery question at start-up and the journal window.
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "diario/diario.h"
#include "ui/dialogos.h"
#include "ui/interfaz.h"
#include "ui/registro_combate.h"
#include "ui/ventana_registro.h"

namespace quelvard {

// Packs the selection into one number: 1 to numEnemigos for an enemy, numEnemigos + t for armour
// type t, 0 for none. With eight enemies, type 3 gives 11. restaurarCombate unpacks it.
std::int32_t TInterfazPrincipal::seleccionRegistro() const {
    if (const int n = enemigoSeleccionado(); n != 0) return n;
    for (int t = 1; t <= 20; ++t)
        if (botonesTAPJ[static_cast<std::size_t>(t - 1)]->isChecked()) return numEnemigos + t;
    return 0;
}

void TInterfazPrincipal::anotar(EntradaDiario&& entrada) {
    if (registro_ != nullptr) registro_->anotar(estado_, seleccionRegistro(), entrada);
}

void TInterfazPrincipal::setRegistro(RegistroCombate* registro) {
    registro_ = registro;
    // An active journal is left as it is. vincular runs only when iniciar has returned true.
    if (registro_ != nullptr && !registro_->activo() && registro_->iniciar(estado_, seleccionRegistro()))
        registro_->vincular(estado_);
    if (ventanaRegistro_ != nullptr) ventanaRegistro_->setRegistro(registro_);
}

void TInterfazPrincipal::restaurarCombate(const Recuperacion& r) {
    // First, because the controls below are filled from estado_.
    const std::int32_t elegido = restaurarConsola(r, estado_);
    mostrarEnemigos();
    mostrarAsalto();
    for (int i = 0; i < numEnemigos; ++i)
        botonesAtacantes[static_cast<std::size_t>(i)]->setText(
            QString::number(estado_.atacantes[static_cast<std::size_t>(i)]));
    // Undoes seleccionRegistro: with eight enemies, 11 checks botonesTAPJ[2]. 0 or a number above
    // numEnemigos + 20 leaves the buttons as they are.
    if (elegido >= 1 && elegido <= numEnemigos)
        botonesEnemigo[static_cast<std::size_t>(elegido - 1)]->setChecked(true);
    else if (elegido > numEnemigos && elegido <= numEnemigos + 20)
        botonesTAPJ[static_cast<std::size_t>(elegido - numEnemigos - 1)]->setChecked(true);
    // Called outright: setChecked emits nothing when the button was already down.
    BotonEnemigoxClick();
    actualizarDeshacer();
}

void TInterfazPrincipal::ofrecerRecuperacion() {
    if (registro_ == nullptr) return;
    // Ahead of the pending test, so notices are told even when there is no fight to recover.
    for (const QString& aviso : registro_->avisos()) Dialogos::error(this, QStringLiteral("Registro de combate"), aviso);
    if (registro_->pendiente() == nullptr) return;
    QMessageBox pregunta(QMessageBox::Question, QStringLiteral("Quelvard Console"), registro_->preguntaRecuperar(),
                         QMessageBox::NoButton, this);
    pregunta.setObjectName(QStringLiteral("PreguntaRecuperar"));
    QPushButton* si = pregunta.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton* no = pregunta.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    si->setObjectName(QStringLiteral("BotonSi"));
    no->setObjectName(QStringLiteral("BotonNo"));
    pregunta.setDefaultButton(si);
    // Escape or closing the box counts as No, and so discards the pending fight.
    pregunta.setEscapeButton(no);
    pregunta.exec();
    if (pregunta.clickedButton() == si) {
        // adoptarPendiente can return nothing; the console then keeps its present state and
        // continuar goes on with that.
        if (const auto r = registro_->adoptarPendiente()) restaurarCombate(*r);
        registro_->continuar(estado_, seleccionRegistro());
        if (ventanaRegistro_ != nullptr) ventanaRegistro_->setRegistro(registro_);
    } else {
        registro_->descartarPendiente();
    }
}

TVentanaRegistro* TInterfazPrincipal::ventanaRegistro() {
    // Made at first use as the window's child, so Qt deletes it with the window.
    if (ventanaRegistro_ == nullptr) {
        ventanaRegistro_ = new TVentanaRegistro(this);
        ventanaRegistro_->setRegistro(registro_);
    }
    return ventanaRegistro_;
}

void TInterfazPrincipal::Ver_RegistroClick() {
    TVentanaRegistro* v = ventanaRegistro();
    v->show();
    v->raise();
    v->activateWindow();
}

void prepararRegistro(TInterfazPrincipal& principal, QObject* splash) {
    principal.setRegistro(new RegistroCombate(RegistroCombate::carpetaPorDefecto(), &principal));
    // The question comes once the splash is gone.
    QPointer<TInterfazPrincipal> p = &principal;
    // The zero timer moves the question to the event loop, out of the splash's destructor, which
    // emits destroyed. The window is the timer's context, so no call comes if it is deleted first.
    auto preguntar = [p] {
        QTimer::singleShot(0, p.data(), [p] {
            if (p) p->ofrecerRecuperacion();
        });
    };
    if (splash != nullptr)
        QObject::connect(splash, &QObject::destroyed, &principal, preguntar);
    else
        preguntar();
}

}  // namespace quelvard
