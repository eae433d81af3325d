// The main window's side of the game master's table files: where a result
// came from, in the hints of the results, and the window "Tablas en uso…"
// with "Recargar tablas".
#include <QLineEdit>
#include <QTextEdit>

#include "diario/diario.h"
#include "ui/principal/interfaz.h"
#include "ui/base/texto.h"
#include "ui/base/libro_paginas.h"
#include "ui/ventanas/ventana_tablas.h"

namespace quelvard {


namespace {
const QString origen = QStringLiteral("Origen: ");
}  // namespace

void TInterfazPrincipal::prepararTablas() {
    // The critical's box is emptied when the group is closed: its hint goes with it.
    connect(ResultadoCritico, &QTextEdit::textChanged, this, [this] {
        if (ResultadoCritico->document()->isEmpty()) ResultadoCritico->setToolTip(QString());
    });
}

void TInterfazPrincipal::mostrarOrigenAtaque(const DetalleAtaque& detalle) {
    // Below the steps of the calculation, which the hint already holds.
    const QString linea = origen + desdeUtf8(tablas::origenAtaque(informeTablas(), detalle.pagina, detalle.total, detalle.columna));
    const QString pasos = ResultadoAtaque->toolTip();
    ResultadoAtaque->setToolTip(pasos.isEmpty() ? linea : pasos + QLatin1Char('\n') + linea);
}

void TInterfazPrincipal::mostrarOrigenCritico(const OrdenCritico& orden, std::int32_t tirada) {
    ResultadoCritico->setToolTip(origen + desdeUtf8(tablas::origenCritico(informeTablas(), orden.tipo, orden.gravedad, tirada)));
}

TVentanaTablas* TInterfazPrincipal::crearVentanaTablas() {
    auto* ventana = new TVentanaTablas(this);
    TVentanaTablas::Acciones acciones;
    acciones.revisar = [this] {
        informeTablas();  // the start-up's reading is over before the tables are read again
        informeTablas_ = tablas::revisarTablas(informeTablas_->carpeta, *tablas_);
        return *informeTablas_;
    };
    acciones.recargar = [this]() -> std::optional<tablas::InformeTablas> {
        if (!recargarTablas()) return std::nullopt;
        return informeTablas();
    };
    ventana->setAcciones(std::move(acciones));
    return ventana;
}

bool TInterfazPrincipal::recargarTablas() {
    // The start-up's second reading compares with the tables: it ends first.
    const std::string carpeta = informeTablas().carpeta;
    tablas::Recarga recarga;
    const bool hecho = tablas::recargarTablas(carpeta, *tablas_, tipoPulsado(), recarga);
    // As when the game master shows the page: its new table, and the flank
    // and back boxes by the page's rule (some tables may be new even when
    // memory ran out on the way).
    LibroArmasChange(LibroArmas->currentIndex());
    if (!hecho) return false;
    std::vector<std::string> resumen = tablas::resumenRecarga(recarga);
    informeTablas_ = std::move(recarga.informe);
    // A note, not a command: no undo takes a reload back.
    anotar(entradaNota("Tablas recargadas", std::move(resumen)));
    return true;
}

}  // namespace quelvard
