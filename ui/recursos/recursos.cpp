#include "ui/recursos/recursos.h"

#include <QFile>

// The resources live in a static library: nothing would pull their object
// file into the program unless something calls into it, so they are
// registered here, once, before the first reading.
static void registrarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace quelvard::recursos {

QByteArray leer(const QString& ruta) {
    static const bool registrados = (registrarRecursos(), true);
    (void)registrados;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace quelvard::recursos
