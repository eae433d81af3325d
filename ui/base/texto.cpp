#include "ui/base/texto.h"

#include <QFile>

#include "model/win1252.h"

namespace quelvard {

// Through the core's codec, so a panel shows every byte as the journal and
// the table files write it (Qt's converter agrees on all 256: test_win1252).
// It is also a lookup where opening Qt's converter by name costs
// microseconds, and every panel line, hint and card comes through here.
QString desdeWin1252(std::string_view bytes) {
    QString texto(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* destino = texto.data();
    // Every character of Windows-1252 lies in the Basic Multilingual Plane: one QChar a byte.
    for (const char c : bytes) *destino++ = QChar(static_cast<char16_t>(caracterWin1252(static_cast<unsigned char>(c))));
    return texto;
}

std::string aWin1252(const QString& texto) {
    std::string resultado;
    resultado.reserve(static_cast<std::size_t>(texto.size()));
    // One UTF-16 unit at a time: a character beyond the Basic Multilingual
    // Plane has no byte, and its two units become "??".
    for (const QChar c : texto) {
        const int b = byteWin1252(c.unicode());
        resultado.push_back(b < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(b)));
    }
    return resultado;
}

QString desdeUtf8(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

std::filesystem::path rutaArchivo(const QString& ruta) { return std::filesystem::path(QFile::encodeName(ruta).toStdString()); }

QString textoRuta(const std::filesystem::path& ruta) { return QFile::decodeName(QByteArray::fromStdString(ruta.string())); }

}  // namespace quelvard
