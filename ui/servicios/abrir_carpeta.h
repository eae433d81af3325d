#pragma once
// Opening a folder in the desktop's file manager, and knowing whether it was
// opened. The desktop's "open" action (xdg-open) is run and watched here, not
// through QDesktopServices, which only says whether something was started:
// with no program for folders, xdg-open falls back on a web browser's bare
// listing of the files or on nothing at all, and its failure is never told.
#include <QString>
#include <functional>

class QObject;

namespace quelvard {

// The program the desktop opens folders with: the desktop file that
// `xdg-mime query default inode/directory` names. Empty when it names none,
// or when xdg-mime is missing, fails or has not answered within `esperaMs`
// milliseconds. Waits for it; abrirCarpeta asks the same without waiting.
QString programaParaCarpetas(int esperaMs = 5000);

// How the desktop took a folder to open.
enum class Apertura {
    abierta,      // xdg-open ended well, or still runs after the wait: the program it started runs under it
    sinPrograma,  // no program for folders (as programaParaCarpetas): nothing was started
    fallida,      // xdg-open is missing, could not be started, or ended with an error
};

// How long abrirCarpeta waits for xdg-open to end before counting the folder
// open. A file manager that xdg-open starts without detaching keeps it running
// as long as its window is open; a failure is told within a second or so.
inline constexpr int esperaApertura = 3000;

// Opens the folder `ruta` (an absolute path, which must exist) in the desktop's
// file manager, unless the desktop has no program for folders. Returns at once:
// `alTerminar` is called exactly once, later, from the event loop, with how it
// went; never if `contexto` is destroyed first. `esperaMs` bounds both the
// question to xdg-mime and the wait for xdg-open. A file manager started is
// the user's: neither this call nor the end of the console closes it.
void abrirCarpeta(const QString& ruta, QObject* contexto, std::function<void(Apertura)> alTerminar,
                  int esperaMs = esperaApertura);

}  // namespace quelvard
