#pragma once
// What is wrong with "Patrones.qvl" when it is read (leerPatrones' `defecto`),
// told in Spanish in an error box: the template editor and the generation
// window both read the file, and both tell it the same way.
#include <QString>

#include "generation/patrones.h"

class QWidget;

namespace quelvard {

// The message, naming the file as `archivo` gives it; empty when there is nothing to tell.
QString textoDefectoPatrones(const DefectoPatrones& defecto, const QString& archivo);
// The error box with it, naming the file by its whole path in the working
// folder; nothing when there is nothing to tell.
void avisarDefectoPatrones(QWidget* padre, const DefectoPatrones& defecto);

}  // namespace quelvard
