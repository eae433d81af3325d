#pragma once
// The program's start-up sequence: title, main window, splash, the other
// windows once each, then the event loop.
#include <QtGlobal>
#include <cstdint>
#include <functional>

class QApplication;

namespace quelvard {

struct ProveedorTablas;
class TAboutBox;
class TDiagPrompt;
class TDialogoGrupo;
class TInterfazPrincipal;
class TSplashForm;
class TVentanaGeneracion;
class TVentanaGrupo;
class TVentanaOpciones;
class TVentanaPatrones;

struct Opciones {
    const ProveedorTablas* proveedor = nullptr;  // nullptr: the linked table provider
    std::function<qint64()> reloj;               // milliseconds; empty: a monotonic clock
};

// The splash stays up at least this long, counted from before the other
// windows are created.
inline constexpr std::int64_t esperaSplash = 2500;
// Milliseconds the splash still has to stay up (0 or less: none).
std::int64_t restoSplash(std::int64_t t0, std::int64_t ahora) noexcept;
// Starts the splash's timer with `resto`, or closes the splash at once when
// nothing is left.
void terminarSplash(TSplashForm& splash, std::int64_t resto);

// The windows the main window shows when needed, created once each in the
// start-up order, children of `principal` (destroyed with it) and handed to it.
struct Ventanas {
    TVentanaGrupo* ventanaGrupo;
    TDialogoGrupo* dialogoGrupo;
    TVentanaGeneracion* ventanaGeneracion;
    TDiagPrompt* diagPrompt;
    TVentanaOpciones* ventanaOpciones;
    TAboutBox* aboutBox;
    TVentanaPatrones* ventanaPatrones;
};
Ventanas crearOtrasVentanas(TInterfazPrincipal& principal);

// Qt's own texts (standard buttons, file dialogs) in Spanish.
void cargarTraduccion(QApplication& aplicacion);

// Builds and shows everything, runs the event loop and returns its result.
int arrancar(QApplication& aplicacion, const Opciones& opciones = {});

}  // namespace quelvard
