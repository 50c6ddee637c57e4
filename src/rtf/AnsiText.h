#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace autorun {

// Windows-1251 text as the editor's QString, and back.
QString fromAnsi(std::string_view text);
// Characters the code page cannot hold become `replacement`.
std::string toAnsi(QStringView text, char replacement = '?');
// The code page's byte for a character, if it has one.
std::optional<char> ansiByteOf(QChar ch);

}
