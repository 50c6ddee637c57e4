#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun {

// Menu bytes (Windows-1251) to what Qt draws, and back; both go through the code page's
// table, so they cost one lookup per character.
QString toQString(std::string_view menuText);
std::string fromQString(const QString& text);

// Value texts of the read-outs.
std::string menuInteger(int64_t value);
std::string menuBoolean(bool value); // "true" / "false"
std::string menuFlag(bool value); // "-1" / "0", the platform's boolean as a number

// "obj_" followed by the section number.
std::string objectSection(int32_t number);

}
