/*
 * Judges a line by its spelling alone, without asking the file system: a table built at compile
 * time rejects single bytes, and position rules deal with colons and separators.
 */
#include "script/FileNameRules.h"

#include "core/Replace.h"

#include <array>

namespace autorun {

namespace {

// Control characters and < > " | ? *, which no file name holds.
constexpr auto forbidden = [] {
    std::array<bool, 256> table {};
    for (size_t c = 0; c < 0x20; ++c)
        table[c] = true;
    for (const char c : std::string_view("<>\"|?*"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}

bool mayNameFile(std::string_view path)
{
    if (path.empty())
        return false;
    if (startsWith(path, "\\\\?\\") || startsWith(path, "\\\\.\\"))
        return true;
    if (path.back() == '\\' || path.back() == '/')
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // Windows-1251 letters can be negative as char, so the cast keeps the index within 0 to
        // 255.
        if (forbidden[static_cast<unsigned char>(c)])
            return false;
        // C:\a.txt passes with its colon at index 1; ab:c fails at index 2.
        if (c == ':' && !(i == 1 && isAsciiLetter(path[0])))
            return false;
    }
    return true;
}

}
