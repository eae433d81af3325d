// The first start: "Para empezar" over the empty panels, with the ways onto
// the table, until a group is on it or the game master closes it.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/principal/bienvenida.h"
#include "ui/principal/interfaz.h"
#include "ui/servicios/ajustes.h"
#include "ui/servicios/carpeta_partida.h"

namespace quelvard {

namespace {

const QString claveNoMostrar = QStringLiteral("bienvenida/noVolverAMostrar");
const QString archivoEjemplo = QStringLiteral("grupo-de-ejemplo.pnj");

}  // namespace

void TInterfazPrincipal::ofrecerBienvenida() {
    // Nothing on the table: the status bar still says so, as at start-up or
    // after "Cerrar Grupo".
    if (bienvenida_ != nullptr || !estadoSinGrupo() || combateRecuperado_) return;
    if (ajustes()->value(claveNoMostrar, false).toBool()) return;
    auto* b = new TBienvenida(central);
    // Over the eight panels, which say only "No disponible o" until a group comes.
    b->setGeometry(3, 16, 792, 153);
    connect(b, &TBienvenida::abrirEjemplo, this, [this] {
        // The sample reaches the working folder as the other samples do; an
        // installed console that could not seed it still has it among them.
        QString ruta = QDir::current().absoluteFilePath(archivoEjemplo);
        const QString muestras = carpetaMuestras(QCoreApplication::applicationDirPath());
        if (!QFileInfo(ruta).isFile() && !muestras.isEmpty() && QFileInfo(muestras + QLatin1Char('/') + archivoEjemplo).isFile())
            ruta = muestras + QLatin1Char('/') + archivoEjemplo;
        abrirGrupo(ruta);
    });
    connect(b, &TBienvenida::generar, this, [this] {
        cerrarBienvenida(false);
        GenerarGrupoClick();
    });
    connect(b, &TBienvenida::asistente, this, [this] {
        cerrarBienvenida(false);
        Archivo_CrearNuevoGrupoClick();
    });
    connect(b, &TBienvenida::manual, this, &TInterfazPrincipal::Ayuda_ManualClick);
    connect(b, &TBienvenida::cerrar, this, [this] { cerrarBienvenida(true); });
    b->show();
    b->raise();
    bienvenida_ = b;
}

void TInterfazPrincipal::cerrarBienvenida(bool guardar) {
    if (bienvenida_ == nullptr) return;
    auto* b = static_cast<TBienvenida*>(bienvenida_);
    // What the box says is kept however the offer goes.
    if (guardar || b->noVolverAMostrar()) ajustes()->setValue(claveNoMostrar, b->noVolverAMostrar());
    bienvenida_ = nullptr;
    b->hide();
    b->deleteLater();
}

}  // namespace quelvard
