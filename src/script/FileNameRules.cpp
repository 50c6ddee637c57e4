#include "script/FileNameRules.h"

#include "core/Replace.h"

namespace autorun {

namespace {

constexpr std::string_view reservedCharacters = "<>\"|?*";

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
        if (static_cast<unsigned char>(c) < 0x20 || reservedCharacters.find(c) != std::string_view::npos)
            return false;
        if (c == ':' && !(i == 1 && isAsciiLetter(path[0])))
            return false;
    }
    return true;
}

}
