#pragma once

#include <string>
#include <string_view>

// The edge between the menus' bytes and the wide Windows API: menus stay Windows-1251 and
// native paths UTF-8 inside the program; every call of the API gets UTF-16, so Cyrillic
// shows whatever code page the system runs in.
namespace autorun::win32 {

// Menu text (Windows-1251) as UTF-16.
std::wstring wideFromMenuText(std::string_view menuText);

// UTF-16 as menu text; characters that Windows-1251 lacks become "?".
std::string menuTextFromWide(std::wstring_view wideText);

// A native path (UTF-8) as UTF-16, and back.
std::wstring wideFromNative(std::string_view nativeText);
std::string nativeFromWide(std::wstring_view wideText);

}
