#include "core/NativePath.h"

#include "core/Cp1251.h"

namespace autorun {

std::string toNativePath(std::string_view menuPath)
{
    std::string native = cp1251ToUtf8(menuPath);
#ifndef _WIN32
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
#endif
    return native;
}

std::string fromNativePath(std::string_view nativePath)
{
    if (auto ansi = utf8ToCp1251(nativePath))
        return std::move(*ansi);
    return std::string(nativePath);
}

}
