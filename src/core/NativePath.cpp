/*
 * Converts paths between menu text and the system's bytes, and remembers the program folder in
 * both spellings. Once adoptProgramFolder has stored the pair, both directions swap a matching
 * prefix for its other spelling and convert only the rest.
 */
#include "core/NativePath.h"

#include "core/Cp1251.h"

namespace autorun {

namespace {

// The program folder in both spellings, each with its separator; empty until adopted.
struct ProgramFolder {
    std::string menuText;
    std::string native;
};

ProgramFolder& programFolder()
{
    static ProgramFolder folder;
    return folder;
}

std::string converted(std::string_view menuPath)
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

std::string convertedBack(std::string_view nativePath)
{
    // Text the code page cannot hold stays in its own bytes instead of losing characters.
    if (auto ansi = utf8ToCp1251(nativePath))
        return std::move(*ansi);
    return std::string(nativePath);
}

}

std::string toNativePath(std::string_view menuPath)
{
    const ProgramFolder& folder = programFolder();
    // With "/opt/app/" adopted, "/opt/app/img\a.bmp" keeps its prefix and only the rest becomes
    // "img/a.bmp". The stored separator keeps "/opt/app2" from matching.
    if (!folder.menuText.empty() && menuPath.starts_with(folder.menuText))
        return folder.native + converted(menuPath.substr(folder.menuText.size()));
    return converted(menuPath);
}

std::string fromNativePath(std::string_view nativePath)
{
    const ProgramFolder& folder = programFolder();
    if (!folder.native.empty() && nativePath.starts_with(folder.native))
        return folder.menuText + convertedBack(nativePath.substr(folder.native.size()));
    return convertedBack(nativePath);
}

std::string adoptProgramFolder(std::string_view nativeFolder)
{
    ProgramFolder& folder = programFolder();
    folder = {};
    folder.menuText = convertedBack(nativeFolder) + nativeSeparator();
    folder.native = std::string(nativeFolder) + nativeSeparator();
    return folder.menuText;
}

}
