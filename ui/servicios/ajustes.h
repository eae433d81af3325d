#pragma once
// What the console remembers of the game master's choices between runs (a
// window's place, a panel left open, an offer not to be shown again): one
// file in the user's data folder, never in the working folder.
#include <QSettings>
#include <memory>

namespace quelvard {

// carpetaDatos() + "/ajustes.ini", read and written as INI. With no data
// folder the settings live in memory for the run.
std::unique_ptr<QSettings> ajustes();

}  // namespace quelvard
