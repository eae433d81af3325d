#pragma once
// Where the core's texts and paths cross into QString. Records and files
// hold Windows-1252 bytes; the journal, the table files' messages and the
// system's messages are UTF-8; paths are in the file system's own encoding.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace quelvard {

QString desdeWin1252(std::string_view bytes);
// Characters without a Windows-1252 byte become '?'.
std::string aWin1252(const QString& texto);

QString desdeUtf8(std::string_view bytes);

// A path the windows hold as the file system takes it, and back.
std::filesystem::path rutaArchivo(const QString& ruta);
QString textoRuta(const std::filesystem::path& ruta);

}  // namespace quelvard
