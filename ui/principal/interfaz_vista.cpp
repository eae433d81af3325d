// The main window's menu "&Ver" and what explains the fight as it goes: the
// players' view (on a second screen and on the phones), the preview of the round end in the hint of "Otro Asalto",
// and the calculation of the last attack in the hint of its result.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QStatusBar>
#include <QStringList>
#include <QFontMetrics>
#include <QToolButton>
#include <functional>
#include <utility>

#include "engine/estado_visible.h"
#include "engine/prevision.h"
#include "ui/principal/interfaz.h"
#include "ui/base/texto.h"
#include "ui/vistas/ventana_vista_red.h"
#include "ui/vistas/vista_jugadores.h"

namespace quelvard {

namespace {

// Saving clears the effect counters without a redraw: the preview is worked
// out again whenever it is about to be read, besides after every redraw.
class FiltroPrevision : public QObject {
public:
    FiltroPrevision(QObject* padre, std::function<void()> refrescar)
        : QObject(padre), refrescar_(std::move(refrescar)) {}

protected:
    // Before the button itself, which shows its status line on Enter.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::ToolTip || evento->type() == QEvent::Enter) refrescar_();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> refrescar_;
};

}  // namespace

void TInterfazPrincipal::prepararVistas() {
    BotonEndAsalto->installEventFilter(new FiltroPrevision(this, [this] { refrescarPrevision(true); }));
    refrescarPrevision();

    // The result box is emptied when the group is closed: its hint goes with it.
    connect(ResultadoAtaque, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty()) ResultadoAtaque->setToolTip(QString());
    });

    // "Derribado" and "Caído" describe the enemy under attack: its card follows
    // the selection and the two boxes.
    connect(seleccion, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* boton, bool) {
        for (int n = 1; n <= numEnemigos; ++n)
            if (botonesEnemigo[static_cast<std::size_t>(n - 1)] == boton) mostrarEnVista(n);
    });
    for (QCheckBox* casilla : {BoxDerribado, BoxCaido})
        connect(casilla, &QCheckBox::toggled, this, [this] { mostrarEnVista(enemigoSeleccionado()); });
}

void TInterfazPrincipal::alRedibujarPanel(int n) {
    mostrarEnVista(n);
    refrescarPrevision();
    pedirProbabilidades();
}

void TInterfazPrincipal::mostrarEnVista(int n) {
    const bool enPantalla = vistaJugadores_ != nullptr && vistaJugadores_->isVisible();
    const bool enRed = ventanaVistaRed_ != nullptr && ventanaVistaRed_->escuchando();
    if ((!enPantalla && !enRed) || n < 1 || n > numEnemigos) return;
    Postura postura;
    if (n == enemigoSeleccionado()) {
        postura.derribado = BoxDerribado->isChecked();
        postura.caido = BoxCaido->isChecked();
    }
    const EstadoVisible estado = estadoVisible(estado_.grupo[n], postura);
    if (enPantalla) vistaJugadores_->mostrar(n, estado);
    if (enRed) ventanaVistaRed_->mostrar(n, estado);
}

void TInterfazPrincipal::Ver_VistaJugadoresClick() {
    if (vistaJugadores_ == nullptr) {
        // Not a child of this window, which would keep it above the console
        // on a shared screen; it goes when this window goes.
        vistaJugadores_ = new TVistaJugadores();
        vistaJugadores_->setAttribute(Qt::WA_QuitOnClose, false);
        vistaJugadores_->setWindowIcon(windowIcon());
        connect(this, &QObject::destroyed, vistaJugadores_, [vista = vistaJugadores_] { delete vista; });
    }
    vistaJugadores_->abrirJuntoA(*this);
    for (int n = 1; n <= numEnemigos; ++n) mostrarEnVista(n);
    mostrarOrdenEnVistas();
    vistaJugadores_->raise();
    vistaJugadores_->activateWindow();
}

TVentanaVistaRed* TInterfazPrincipal::ventanaVistaRed() {
    if (ventanaVistaRed_ == nullptr) {
        ventanaVistaRed_ = new TVentanaVistaRed(this);
        ventanaVistaRed_->setWindowIcon(windowIcon());
    }
    return ventanaVistaRed_;
}

void TInterfazPrincipal::Ver_VistaRedClick() {
    if (!ventanaVistaRed()->abrir()) return;
    for (int n = 1; n <= numEnemigos; ++n) mostrarEnVista(n);
    mostrarOrdenEnVistas();
}

void TInterfazPrincipal::refrescarPrevision(bool alLeerla) {
    const PrevisionAsalto prevision = preverFinDeAsalto(estado_.grupo, estado_.asalto);
    QStringList lineas;
    for (const std::string& linea : textoPrevision(prevision)) lineas << desdeWin1252(linea);
    const QString pista = lineas.join(QLatin1Char('\n'));
    const bool cambia = BotonEndAsalto->toolTip() != pista;
    if (!cambia && !alLeerla) return;
    if (cambia) BotonEndAsalto->setToolTip(pista);
    const QString linea = previsionQueCabe(lineas, prevision);
    BotonEndAsalto->setStatusTip(linea);
    if (BotonEndAsalto->underMouse()) {
        QStatusTipEvent aviso(linea);
        QCoreApplication::sendEvent(BotonEndAsalto, &aviso);
    }
}

QString TInterfazPrincipal::previsionQueCabe(const QStringList& lineas, const PrevisionAsalto& prevision) const {
    // The status bar has one line: the heading, then the enemies one after
    // another; where that runs past the bar, the summary, the whole text
    // staying one hover away in the button's hint.
    QString entera = lineas.value(0);
    if (lineas.size() > 1) entera += QLatin1Char(' ') + lineas.mid(1).join(QStringLiteral(" | "));
    const QStatusBar* barra = statusBar();
    const QFontMetrics medida(barra->font());
    // The bar draws its message 6 pixels in from each side.
    const int ancho = barra->width() - 12;
    const QString candidatas[] = {entera, desdeWin1252(resumenPrevision(prevision, true)),
                                  desdeWin1252(resumenPrevision(prevision, false))};
    for (const QString& c : candidatas)
        if (medida.horizontalAdvance(c) <= ancho) return c;
    return medida.elidedText(candidatas[2], Qt::ElideRight, ancho);
}

void TInterfazPrincipal::mostrarDetalleAtaque(const DetalleAtaque& detalle) {
    // One step per line in the hint; the journal keeps the same text on one line.
    QString pasos = desdeWin1252(textoDetalleAtaque(detalle));
    ResultadoAtaque->setToolTip(pasos.replace(QStringLiteral("; "), QStringLiteral("\n")));
}

}  // namespace quelvard
