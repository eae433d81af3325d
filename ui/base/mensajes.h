#pragma once
// Spanish texts of the error boxes for file failures.
#include <QString>

#include "model/error_es.h"

class QWidget;

namespace quelvard {

// `archivo` is the file's name as the user chose or the program names it.
QString textoError(const ErrorES& error, const QString& archivo);
// Shows the error box for `error` (nothing when there is no error).
void mostrarError(QWidget* padre, const ErrorES& error, const QString& archivo);

}  // namespace quelvard
