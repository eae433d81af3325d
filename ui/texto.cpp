#include "ui/texto.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quelvard {

QString desdeWin1252(std::string_view bytes) {
    QStringDecoder decodificador("windows-1252");
    return decodificador.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string aWin1252(const QString& texto) {
    std::string resultado;
    resultado.reserve(static_cast<std::size_t>(texto.size()));
    // One character at a time, so an unencodable one is replaced alone.
    for (const QChar c : texto) {
        QStringEncoder codificador("windows-1252");
        const QByteArray b = codificador.encode(QString(c));
        if (codificador.hasError() || b.size() != 1)
            resultado.push_back('?');
        else
            resultado.push_back(b[0]);
    }
    return resultado;
}

}  // namespace quelvard
