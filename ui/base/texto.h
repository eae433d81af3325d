#pragma once
// Records and files hold Windows-1252 bytes; the windows show QStrings. These
// two conversions are the only crossing between them.
#include <QString>
#include <string>
#include <string_view>

namespace quelvard {

QString desdeWin1252(std::string_view bytes);
// Characters without a Windows-1252 byte become '?'.
std::string aWin1252(const QString& texto);

}  // namespace quelvard
