/*
 * Turns a file error into the sentence the user reads and shows it in a dialog. mostrarError stops
 * at once when there is no error; otherwise it passes the result of textoError to Dialogos::error.
 * textoError picks the sentence by e.tipo and fills in the file name, the system's reason from
 * causa or the contents of e.detalle, as that kind needs.
 */
#include "ui/base/mensajes.h"

#include "ui/base/dialogos.h"
#include "ui/base/texto.h"

namespace quelvard {

namespace {
// The space and parentheses belong to the reason, so that code 0 adds nothing and the sentence
// closes right after the quoted file name.
QString causa(int codigo) {
    return codigo == 0 ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(textoErrorSistema(codigo)));
}
}  // namespace

QString textoError(const ErrorES& e, const QString& archivo) {
    const QString sistema = causa(e.codigoSistema);
    switch (e.tipo) {
        case ErrorES::Tipo::ninguno: return {};
        case ErrorES::Tipo::abrir:
            // One arg call with both values replaces in a single pass: a file named a%2b keeps its
            // name, where chained calls would put the reason inside it.
            return QStringLiteral("Error de entrada/salida: no se puede abrir el archivo \"%1\"%2.").arg(archivo, sistema);
        case ErrorES::Tipo::leer:
            return QStringLiteral("Error de entrada/salida: no se puede leer el archivo \"%1\"%2.").arg(archivo, sistema);
        case ErrorES::Tipo::corto:
            return QStringLiteral("Error de entrada/salida: el archivo \"%1\" es demasiado corto; se ha leído más allá de su final.")
                .arg(archivo);
        case ErrorES::Tipo::escribir:
            return QStringLiteral("Error de entrada/salida: no se puede escribir el archivo \"%1\"%2. El archivo queda como estaba.")
                .arg(archivo, sistema);
        // The meaning of e.detalle depends on the kind: Windows-1252 text here and in sinSeccion,
        // a keyword in noRegular, the size limit in demasiadoGrande.
        case ErrorES::Tipo::noEntero:
            return QStringLiteral("'%1' is not a valid integer value").arg(desdeWin1252(e.detalle));
        case ErrorES::Tipo::sinSeccion:
            return QStringLiteral("El archivo \"%1\" no contiene la sección %2: no se ha generado ningún grupo.")
                .arg(archivo, desdeWin1252(e.detalle));
        case ErrorES::Tipo::tablaLlena:
            return QStringLiteral("El archivo \"%1\" ya guarda 25 patrones, el máximo: no cabe ninguno más. "
                                  "No se ha guardado el patrón.")
                .arg(archivo);
        case ErrorES::Tipo::noRegular: {
            // The keywords must match exactly; any other value, even an empty one, gets the last,
            // general wording.
            const QString clase = e.detalle == "carpeta"       ? QStringLiteral("una carpeta")
                                  : e.detalle == "fifo"        ? QStringLiteral("una tubería (FIFO)")
                                  : e.detalle == "dispositivo" ? QStringLiteral("un dispositivo")
                                                               : QStringLiteral("un archivo de otro tipo");
            return QStringLiteral("Error de entrada/salida: \"%1\" es %2, no un archivo normal; no se ha leído ni "
                                  "escrito nada.")
                .arg(archivo, clase);
        }
        case ErrorES::Tipo::demasiadoGrande:
            return QStringLiteral("Error de entrada/salida: el archivo \"%1\" es demasiado grande (más de %2 bytes); "
                                  "no se ha leído.")
                .arg(archivo, QString::fromStdString(e.detalle));
    }
    // Reached only by a kind without a case above, which yields an empty text.
    return {};
}

void mostrarError(QWidget* padre, const ErrorES& error, const QString& archivo) {
    if (!error) return;
    Dialogos::error(padre, QStringLiteral("Quelvard Console"), textoError(error, archivo));
}

}  // namespace quelvard
