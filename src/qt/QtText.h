#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace autorun {

// Menu bytes (Windows-1251) to what Qt draws, and back; both go through the code page's
// table, so they cost one lookup per character.
QString toQString(std::string_view menuText);
std::string fromQString(const QString& text);

}
