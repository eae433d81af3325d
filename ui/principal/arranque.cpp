#include "ui/principal/arranque.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "model/importacion_tablas.h"
#include "ui/ventanas/about.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/ventanas/dialogo_grupo.h"
#include "ui/principal/interfaz.h"
#include "ui/base/interfaz_dibujos.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/splash.h"
#include "ui/ventanas/ventana_generacion.h"
#include "ui/ventanas/ventana_grupo.h"
#include "ui/ventanas/ventana_opciones.h"
#include "ui/ventanas/ventana_patrones.h"
#include "ui/ventanas/ventana_tablas.h"

namespace quelvard {

std::int64_t restoSplash(std::int64_t t0, std::int64_t ahora) noexcept { return esperaSplash - (ahora - t0); }

void terminarSplash(TSplashForm& splash, std::int64_t resto) {
    if (resto > 0) {
        splash.relojSplash()->setInterval(static_cast<int>(resto < esperaSplash ? resto : esperaSplash));
        splash.relojSplash()->start();
    } else {
        splash.relojSplashTimer();
    }
}

Ventanas crearOtrasVentanas(TInterfazPrincipal& principal) {
    Ventanas v{};
    TInterfazPrincipal* p = &principal;
    v.ventanaGrupo = new TVentanaGrupo(p);
    v.dialogoGrupo = new TDialogoGrupo(v.ventanaGrupo, p);
    v.ventanaGeneracion = new TVentanaGeneracion(
        principal.grupo(), [p] { return p->getGeneracion(); }, [p] { p->mostrarGrupo(); }, p);
    v.diagPrompt = new TDiagPrompt(p);
    v.ventanaOpciones = new TVentanaOpciones(p);
    v.aboutBox = new TAboutBox(p);
    TVentanaGeneracion* generacion = v.ventanaGeneracion;
    // The editor has told what it found in the file when it read it to save.
    v.ventanaPatrones = new TVentanaPatrones([generacion] { generacion->cargarPatrones(false); }, p);

    principal.setVentanas(v.dialogoGrupo, v.ventanaGrupo, v.ventanaGeneracion, v.ventanaPatrones);
    principal.setDiagPrompt(v.diagPrompt);
    principal.setVentanaOpciones(v.ventanaOpciones);
    principal.setAboutBox(v.aboutBox);
    return v;
}

void cargarTraduccion(QApplication& aplicacion) {
    auto* traduccion = new QTranslator(&aplicacion);
    if (traduccion->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traduccion);
    else
        delete traduccion;
}

int arrancar(QApplication& aplicacion, const Opciones& opciones) {
    QElapsedTimer monotono;
    monotono.start();
    const std::function<qint64()> reloj = opciones.reloj ? opciones.reloj : [&monotono] { return monotono.elapsed(); };

    cargarTraduccion(aplicacion);
    // The task-bar entry's name. A display name would be appended by the window
    // system's integration to every title; without one, titles are the captions.
    QApplication::setApplicationName(QStringLiteral("Quelvrad Console"));
    QApplication::setWindowIcon(QIcon(dibujos::iconoPrograma(32)));

    auto principal = std::make_unique<TInterfazPrincipal>(opciones.proveedor != nullptr ? *opciones.proveedor
                                                                                         : proveedorReal());
    QPointer<TSplashForm> splash = new TSplashForm();
    principal->setDiagSalir(new TDiagSalir(principal.get()));
    const qint64 t0 = reloj();
    const Ventanas ventanas = crearOtrasVentanas(*principal);
    principal->show();
    // The main window comes up beneath the splash, which stays on top until it goes.
    if (splash) splash->raise();
    terminarSplash(*splash, restoSplash(t0, reloj()));
    // Table files with errors are told once, in one box, when the splash no
    // longer covers it (by then the files have long been read); then what is
    // wrong with the template file, read when the generation window was made.
    {
        TInterfazPrincipal* p = principal.get();
        TVentanaGeneracion* generacion = ventanas.ventanaGeneracion;
        const auto avisar = [p, generacion] {
            avisarTablasRechazadas(p, p->informeTablas());
            generacion->avisarPatrones(p);
        };
        if (splash && splash->relojSplash()->isActive())
            QObject::connect(splash.data(), &QObject::destroyed, p, avisar, Qt::QueuedConnection);
        else
            QTimer::singleShot(0, p, avisar);
    }
    prepararDiario(*principal, splash.data());

    const int resultado = QApplication::exec();
    // The windows go before the application object, which still holds them;
    // the tables' texts are freed with the main window.
    principal.reset();
    delete splash.data();
    return resultado;
}

}  // namespace quelvard
