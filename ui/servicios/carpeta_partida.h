#pragma once
// Where the console works. The program reads its template file and its
// standard races file by bare name, so the working folder decides which ones
// it uses. Run from the build tree it stays where it was started (the run
// command starts it in partida/ under the sources); installed, it works in
// the user's own data folder, seeded with the samples the package ships.
#include <QString>

namespace quelvard {

// The program's file name: its data folder (~/.local/share/quelvard-console/),
// its desktop entry and its icon are named after it. The application's name,
// which the task bar shows, is "Quelvrad Console" (set at start-up), so the
// data folder is not left to follow that name.
inline constexpr char nombreAplicacion[] = "quelvard-console";

// Tells Qt the version and the desktop entry before anything asks for them.
void nombrarAplicacion();

// The user's data folder for the program: GenericDataLocation +
// "/quelvard-console" ($XDG_DATA_HOME or ~/.local/share); empty when the
// system gives none. Everything the console keeps of its own lives below it.
QString carpetaDatos();

// The folder of samples of an installed console: <prefix>/share/quelvard-console,
// found from the folder that holds the executable (<prefix>/games), so any prefix
// works. Empty when `carpetaPrograma` is not laid out that way (the build tree)
// or the folder holds no pstandar.ini.
QString carpetaMuestras(const QString& carpetaPrograma);

// carpetaDatos() + "/partida": the installed console's working folder;
// empty when the system gives no data folder.
QString carpetaPartida();

// Copies into `destino` (created if missing) every file of `muestras`, its
// sub-folders included, that `destino` lacks. A file already there is never
// replaced, whatever it holds. False when `destino` cannot be created or a
// missing file cannot be copied; what was copied stays.
bool sembrarCarpeta(const QString& muestras, const QString& destino);

// Moves the process into its working folder: for an installed console (see
// carpetaMuestras) the seeded carpetaPartida(); if that cannot be made, the
// samples' own folder, so the samples are still read and a save fails with
// its error box instead of writing elsewhere. Returns the folder entered, or
// an empty string when the console is not installed and stays where it is.
QString entrarEnCarpetaDeTrabajo(const QString& carpetaPrograma);

}  // namespace quelvard
