/*
 * Builds the bytes of an autorun.inf and finds a medium's default label. autorunInfOf refuses a
 * label with a line break, brings it to UTF-8, puts it into the text and passes the whole through
 * utf16leOf; labelOfMenu supplies a label from a menu's INI text.
 */
#include "AutorunInf.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "ini/TVirtualIniFile.h"

#include <cstdint>

namespace autorun::pack {

namespace {

void appendUnit(std::string& bytes, uint16_t unit)
{
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
}

}

std::string utf16leOf(std::string_view utf8)
{
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: D0 90 gives 0x10, then 0x10 << 6 |
        // 0x10, which is 0x410.
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (point < 0x10000) {
            appendUnit(bytes, static_cast<uint16_t>(point));
        } else {
            // Beyond 16 bits a pair is written: U+1F600 leaves 0xF600, giving D83D and DE00.
            point -= 0x10000;
            appendUnit(bytes, static_cast<uint16_t>(0xD800 | point >> 10));
            appendUnit(bytes, static_cast<uint16_t>(0xDC00 | (point & 0x3FF)));
        }
    }
    return bytes;
}

std::string autorunInfOf(std::string_view labelUtf8)
{
    if (labelUtf8.find_first_of("\r\n") != std::string_view::npos)
        raise("the medium's label holds a line break; give one line (--label LABEL)");
    // Text that is not UTF-8 came from a Windows-1251 command line or menu.
    const std::string label = isValidUtf8(labelUtf8) ? std::string(labelUtf8) : cp1251ToUtf8(labelUtf8);
    const std::string player(WindowsPlayerName);
    const std::string text = "[autorun]\r\nopen=" + player + "\r\nicon=" + player + ",0\r\nlabel=" + label + "\r\n";
    return "\xFF\xFE" + utf16leOf(text);
}

std::string labelOfMenu(std::string_view menuText)
{
    TVirtualIniFile menu;
    menu.LoadFromText(menuText);
    return cp1251ToUtf8(menu.ReadString("main", "caption", "AutoRun from Qarno"));
}

}
