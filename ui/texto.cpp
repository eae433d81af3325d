#include "ui/texto.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace quelvard {

namespace {

// Opening the converter by name costs microseconds, and every panel line,
// hint and card goes through here: the 256 characters are decoded once, by
// the same converter, and looked up afterwards.
const std::array<char16_t, 256>& tablaWin1252() {
    static const std::array<char16_t, 256> tabla = [] {
        std::array<char16_t, 256> t{};
        QByteArray todos(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b) {
            todos[b] = static_cast<char>(b);
            t[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);  // Latin-1, should the converter be missing
        }
        QStringDecoder decodificador("windows-1252");
        const QString decodificados = decodificador.decode(todos);
        if (decodificador.isValid() && !decodificador.hasError() && decodificados.size() == 256)
            for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = decodificados.at(b).unicode();
        return t;
    }();
    return tabla;
}

}  // namespace

QString desdeWin1252(std::string_view bytes) {
    const std::array<char16_t, 256>& tabla = tablaWin1252();
    QString texto(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char c : bytes) *destino++ = QChar(tabla[static_cast<unsigned char>(c)]);
    return texto;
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
