#pragma once
// "Ayuda" > "Manual" (F1): the manual's pages in the default browser. An
// installed console (ui/carpeta_partida.h tells one by its samples folder)
// opens the copy installed with it; one run from the build tree opens the
// build's own copy. Nothing is read from the network.
#include <QString>

class QWidget;

namespace quelvard {

// The manual's first page for the console whose executable lies in
// `carpetaPrograma`: <prefix>/share/doc/quelvard-console/manual/index.html when
// it is installed under <prefix>, else the build tree's copy. The file may be
// missing; abrirManual says so.
QString rutaManual(const QString& carpetaPrograma);

// Opens rutaManual(carpetaPrograma) with the desktop's "open" action. When the
// file is missing, or the desktop has nothing to open it with, an error box
// says where the manual should be and what to do. True when it was handed to
// the desktop.
bool abrirManual(QWidget* padre, const QString& carpetaPrograma);

}  // namespace quelvard
