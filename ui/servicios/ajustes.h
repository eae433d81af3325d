#pragma once
// What the console remembers of the game master's choices from one run to
// the next (a panel shown, a roll rule): a settings file in the user's data
// folder, never in the working folder or beside the group files.
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace quelvard {

// carpetaDatos() + "/ajustes.ini"; empty when the system gives no data folder.
QString archivoAjustes();

// The value stored under `clave`, or `porDefecto` when none is (or there is no file).
QVariant leerAjuste(const QString& clave, const QVariant& porDefecto);
// Stores `valor` under `clave`, the folder made first when missing. Nothing
// happens when the system gives no data folder; a file that cannot be written
// keeps its old value (the choice then lasts this run only).
void guardarAjuste(const QString& clave, const QVariant& valor);

}  // namespace quelvard
