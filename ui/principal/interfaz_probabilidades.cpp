// The main window's side of the odds of the next attack: the panel
// "Probabilidades" beside the fight, shown from "Ver", what asks it to follow
// the table, and the attack gathered from the controls for the core.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDockWidget>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "orden/orden.h"
#include "orden/turno.h"
#include "probabilidades/textos.h"
#include "ui/base/texto.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/libro_paginas.h"
#include "ui/principal/interfaz.h"
#include "ui/principal/panel_probabilidades.h"
#include "ui/servicios/ajustes.h"

namespace quelvard {

namespace {

const QString ajusteVisible = QStringLiteral("probabilidades/visible");
const QString ajusteTirada = QStringLiteral("probabilidades/tirada");

}  // namespace

void TInterfazPrincipal::prepararProbabilidades() {
    // Everything on screen that the next attack reads: the weapon page (and
    // "Recargar tablas", through LibroArmasChange), the boxes, the cover, the
    // selection and the critical buttons a cell may leave as they are. The
    // records, the BD option and the attacker counts ask through their redraws.
    connect(LibroArmas, &LibroPaginas::currentChanged, this, [this] { pedirProbabilidades(); });
    for (QCheckBox* b : {BoxAturdido, BoxSorprendido, BoxCaido, BoxDerribado, BoxFlanco, BoxEspalda})
        connect(b, &QCheckBox::toggled, this, [this] { pedirProbabilidades(); });
    for (QButtonGroup* g : {itemsParapeto, tiposCritico, gravedades, seleccion})
        connect(g, &QButtonGroup::buttonToggled, this, [this] { pedirProbabilidades(); });
    if (ajustes()->value(ajusteVisible, false).toBool()) mostrarPanelProbabilidades(true);
}

bool TInterfazPrincipal::probabilidadesVisibles() const {
    return dockProbabilidades_ != nullptr && dockProbabilidades_->isVisibleTo(this);
}

void TInterfazPrincipal::Ver_ProbabilidadesClick() {
    const bool visible = !probabilidadesVisibles();
    mostrarPanelProbabilidades(visible);
    ajustes()->setValue(ajusteVisible, visible);
}

void TInterfazPrincipal::mostrarPanelProbabilidades(bool visible) {
    if (visible && dockProbabilidades_ == nullptr) {
        panelProbabilidades_ = new TPanelProbabilidades();
        panelProbabilidades_->setRegla(probabilidades::reglaDeNumero(ajustes()->value(ajusteTirada, 0).toInt()));
        if (boActor_) panelProbabilidades_->fijarBOActor(boActor_->first, boActor_->second);
        // Taller than the fight's area on a small font: it scrolls, never wider.
        auto* desplazable = new QScrollArea();
        desplazable->setObjectName(QStringLiteral("DesplazableProbabilidades"));
        desplazable->setWidget(panelProbabilidades_);
        desplazable->setWidgetResizable(true);
        desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        desplazable->setFrameShape(QFrame::NoFrame);
        desplazable->setFocusPolicy(Qt::NoFocus);
        desplazable->setFixedWidth(panelProbabilidades_->width() +
                                   desplazable->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        dockProbabilidades_ = new QDockWidget(QStringLiteral("Probabilidades"), this);
        dockProbabilidades_->setObjectName(QStringLiteral("DockProbabilidades"));
        dockProbabilidades_->setAccessibleName(QStringLiteral("Probabilidades del próximo ataque"));
        // Only "Ver" shows and hides it; it stays beside the fight.
        dockProbabilidades_->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dockProbabilidades_->setAllowedAreas(Qt::RightDockWidgetArea);
        dockProbabilidades_->setFocusPolicy(Qt::NoFocus);
        dockProbabilidades_->setWidget(desplazable);
        dockProbabilidades_->hide();
        addDockWidget(Qt::RightDockWidgetArea, dockProbabilidades_);
        connect(panelProbabilidades_, &TPanelProbabilidades::cambiado, this, [this] { pedirProbabilidades(); });
        connect(panelProbabilidades_, &TPanelProbabilidades::reglaElegida, this,
                [](probabilidades::ReglaTirada regla) { ajustes()->setValue(ajusteTirada, static_cast<int>(regla)); });
        connect(panelProbabilidades_, &TPanelProbabilidades::volverAlAtaque, this,
                [this] { EditResultado->setFocus(Qt::OtherFocusReason); });
    }
    if (dockProbabilidades_ == nullptr || visible == probabilidadesVisibles()) {
        if (Ver_Probabilidades != nullptr) Ver_Probabilidades->setChecked(visible);
        return;
    }
    // The fight keeps its place and size: the window grows by the panel and shrinks back.
    QWidget* foco = QApplication::focusWidget();
    if (visible) {
        anchoSinPanel_ = width();
        dockProbabilidades_->show();
        resize(anchoSinPanel_ + dockProbabilidades_->sizeHint().width(), height());
        refrescarProbabilidades();
    } else {
        dockProbabilidades_->hide();
        // The layout gives up the panel's room first, or the window could not shrink below it.
        if (layout() != nullptr) layout()->activate();
        if (anchoSinPanel_ > 0) resize(anchoSinPanel_, height());
        if (foco != nullptr && dockProbabilidades_->isAncestorOf(foco)) EditResultado->setFocus(Qt::OtherFocusReason);
    }
    Ver_Probabilidades->setChecked(visible);
}

probabilidades::Planteamiento TInterfazPrincipal::planteamientoActual() const {
    probabilidades::Planteamiento p;
    p.orden = ordenActual();
    p.gravedadPulsada = gravedadPulsada();
    p.tipoPulsado = tipoPulsado();
    if (panelProbabilidades_ != nullptr) {
        p.bo = panelProbabilidades_->bo();
        p.regla = panelProbabilidades_->regla();
        p.columnaGC = panelProbabilidades_->columnaGC();
    } else if (boActor_) {
        p.bo = boActor_->first;
    }
    return p;
}

void TInterfazPrincipal::pedirProbabilidades() {
    // A command changes many controls at once: the figures follow once it is done.
    if (probabilidadesPedidas_ || !probabilidadesVisibles()) return;
    probabilidadesPedidas_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            probabilidadesPedidas_ = false;
            if (probabilidadesVisibles()) refrescarProbabilidades();
        },
        Qt::QueuedConnection);
}

void TInterfazPrincipal::refrescarProbabilidades() {
    if (panelProbabilidades_ == nullptr) return;
    const probabilidades::Planteamiento p = planteamientoActual();
    // The active table is the page shown, as "Atacar" reads it; the critical
    // tables are those "Tirar Crítico" copies from: a reload is followed at once.
    probabilidades::Probabilidades r =
        probabilidades::calcular(*tablas_, tablas_->tablaActiva, estado_, p, memoriaProbabilidades_);
    // The texts are made of the figures, the page, the roll rule, the BO, the
    // rounds of stun, the BD option and the target's name: the same ones show the same.
    const int n = r.objetivo.enemigo;
    const TextoW1252 descripcion = n != 0 ? estado_.grupo[n].descripcion.cadena() : TextoW1252();
    if (const ProbabilidadesMostradas* m = probabilidadesMostradas_ ? &*probabilidadesMostradas_ : nullptr;
        m != nullptr && probabilidades::mismasCifras(m->cifras, r) && m->planteamiento.orden.pagina == p.orden.pagina &&
        m->planteamiento.regla == p.regla && m->planteamiento.bo == p.bo &&
        m->planteamiento.aturdidoFuera == p.aturdidoFuera && m->opcionBD == estado_.opcionBD &&
        m->descripcion == descripcion)
        return;
    panelProbabilidades_->mostrar(probabilidades::textos(r, p, estado_), r.objetivo.granCriatura);
    probabilidadesMostradas_ = ProbabilidadesMostradas{std::move(r), p, descripcion, estado_.opcionBD};
}

void TInterfazPrincipal::boDelOrdenEnProbabilidades() {
    const LineaAsalto* l = ordenEnUso_ ? lineaActual(orden_) : nullptr;
    const std::optional<std::int32_t> bo = boActual();
    if (l == nullptr || !bo) return;
    // Who attacks, as "Atacar" names them: the character, or the enemy of the line that strikes.
    const QString quien = desdeWin1252(nombreAtacante(*l, estado_.grupo));
    // The same attacker with the same BO leaves alone a BO the game master typed over it.
    if (boActor_ && boActor_->first == *bo && boActor_->second == quien) return;
    fijarBOActor(*bo, quien);
}

void TInterfazPrincipal::fijarBOActor(std::int32_t bo, const QString& quien) {
    boActor_.emplace(bo, quien);
    if (panelProbabilidades_ != nullptr) panelProbabilidades_->fijarBOActor(bo, quien);
}

}  // namespace quelvard
