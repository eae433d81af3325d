/*
 * Shows a combat journal as plain text and writes it as Markdown on request. setRegistro()
 * attaches a journal, whose anotado signal then drives alAnotar(). While the window is hidden an
 * entry only raises desfasada_, and showEvent() makes up for it with a single full recargar();
 * while it is visible the entry is appended or the whole text is rebuilt. Saving reads the store
 * afresh instead of reusing the text on screen.
 */
#include "ui/ventana_registro.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "diario/diario.h"
#include "ui/dialogos.h"
#include "ui/registro_combate.h"

namespace quelvard {

TVentanaRegistro::TVentanaRegistro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaRegistro"));
    setWindowTitle(QStringLiteral("Registro de combate"));
    setModal(false);
    resize(760, 420);

    auto* etiqueta = new QLabel(QStringLiteral("&Entradas (hora | asalto | enemigo | orden [tecleado] | resultado | cambios):"), this);
    lineas_ = new QPlainTextEdit(this);
    lineas_->setObjectName(QStringLiteral("TextoRegistro"));
    lineas_->setReadOnly(true);
    lineas_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lineas_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lineas_->setAccessibleName(QStringLiteral("Entradas del registro de combate"));
    etiqueta->setBuddy(lineas_);

    guardar_ = new QPushButton(QStringLiteral("&Guardar registro…"), this);
    guardar_->setObjectName(QStringLiteral("BotonGuardarRegistro"));
    guardar_->setAccessibleName(QStringLiteral("Guardar registro…"));
    // Push buttons in a QDialog are auto-default, so Enter could press one; with this off on both
    // buttons, Enter neither saves nor closes.
    guardar_->setAutoDefault(false);
    connect(guardar_, &QPushButton::clicked, this, &TVentanaRegistro::BotonGuardarClick);

    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("BotonCerrarRegistro"));
    cerrar->setAutoDefault(false);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);

    auto* botones = new QHBoxLayout;
    botones->addWidget(guardar_);
    botones->addStretch(1);
    botones->addWidget(cerrar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(etiqueta);
    columna->addWidget(lineas_, 1);
    columna->addLayout(botones);
}

void TVentanaRegistro::setRegistro(RegistroCombate* registro) {
    // Cuts every link from the previous journal before the pointer is replaced. Without it the old
    // journal would go on adding lines here, and setting the same journal twice would append each
    // entry twice. The old object must still exist at this point.
    if (registro_ != nullptr) disconnect(registro_, nullptr, this, nullptr);
    registro_ = registro;
    if (registro_ != nullptr) connect(registro_, &RegistroCombate::anotado, this, &TVentanaRegistro::alAnotar);
    desfasada_ = true;
    if (isVisible()) recargar();
}

void TVentanaRegistro::recargar() {
    desfasada_ = false;
    if (registro_ == nullptr || registro_->almacen() == nullptr) {
        lineas_->setPlainText(QStringLiteral("No hay registro de combate: la consola no pudo abrir su base de datos."));
        guardar_->setEnabled(false);
        return;
    }
    guardar_->setEnabled(true);
    QStringList texto;
    for (const EntradaDiario& e : registro_->almacen()->leerDiario()) texto << QString::fromStdString(lineaEntrada(e));
    lineas_->setPlainText(texto.join(QLatin1Char('\n')));
    // setPlainText() leaves the view at the top, so it is moved to the end, where the newest entry
    // is.
    lineas_->verticalScrollBar()->setValue(lineas_->verticalScrollBar()->maximum());
}

void TVentanaRegistro::alAnotar(const EntradaDiario& e) {
    if (!isVisible()) {
        desfasada_ = true;
        return;
    }
    // Appending is right only on top of text that is up to date: with desfasada_ set, the entries
    // missed meanwhile would be left out.
    if (desfasada_ || e.clase == ClaseEntrada::Deshacer || e.clase == ClaseEntrada::Rehacer) {
        recargar();
        return;
    }
    lineas_->appendPlainText(QString::fromStdString(lineaEntrada(e)));
}

void TVentanaRegistro::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (desfasada_) recargar();
}

QString TVentanaRegistro::texto() const { return lineas_->toPlainText(); }

void TVentanaRegistro::BotonGuardarClick() {
    if (registro_ == nullptr || registro_->almacen() == nullptr) return;
    const auto ruta = Dialogos::guardarArchivo(this, QStringLiteral("Guardar registro de combate"),
                                               QStringLiteral("Markdown (*.md)"), QStringLiteral("md"));
    if (!ruta) return;
    const std::string md = diarioMarkdown(registro_->almacen()->leerDiario(), QDateTime::currentMSecsSinceEpoch());
    QFile archivo(*ruta);
    // The steps run in order and stop at the first failure. The byte count catches a short write,
    // and flush() is needed because write() may only fill QFile's buffer, so a full disk might not
    // show until then.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        archivo.write(md.data(), static_cast<qint64>(md.size())) != static_cast<qint64>(md.size()) ||
        !archivo.flush()) {
        Dialogos::error(this, QStringLiteral("Registro de combate"),
                        QStringLiteral("No se ha podido escribir \"%1\": %2").arg(*ruta, archivo.errorString()));
    }
}

}  // namespace quelvard
