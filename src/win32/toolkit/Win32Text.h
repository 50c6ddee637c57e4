#pragma once

#include <string>
#include <string_view>

// Menus keep their texts as Windows-1251 bytes; the toolkit hands the system UTF-16 so that
// Cyrillic shows whatever code page the system runs in.
namespace autorun::win32 {

std::wstring wideFrom1251(std::string_view text);
// Characters that Windows-1251 lacks become "?".
std::string cp1251FromWide(std::wstring_view text);

}
