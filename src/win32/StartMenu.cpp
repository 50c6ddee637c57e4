/*
 * Gathers what the first window needs before it exists. The running program's path leads to the
 * package, loadStartMenu unpacks the menu from it into a key store, and windowSettingsOf reads the
 * size and caption from that store.
 */
#include "win32/StartMenu.h"

#include "core/NativePath.h"
#include "package/NativeFile.h"
#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"
#include "package/UnpackMenu.h"
#include "win32/WideText.h"

#include <windows.h>

namespace autorun::win32 {

std::string moduleFilePath()
{
    // Paths longer than MAX_PATH are possible; the buffer grows until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A name that was cut fills the buffer and returns its full size, so only a smaller length
        // proves that the name fits.
        if (length < buffer.size())
            return nativeFromWide(std::wstring_view(buffer.data(), length));
        // Doubling from 260 reaches 33280 on the seventh step, beyond the longest path Windows
        // allows, so the loop ends there.
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

TVirtualIniFile loadStartMenu(const std::string& executablePath, const ScratchFolder& scratch)
{
    // Checked first, because the next steps write to the scratch file and read it back.
    scratch.raiseIfNotMade();
    TStreamDirector sd;
    UnpackMenu(sd, "menu1", executablePath, scratch.filePath());
    TVirtualIniFile menu;
    menu.LoadFromText(readWholeFile(scratch.filePath()));
    return menu;
}

std::string applicationTitleOf(const std::string& executablePath)
{
    const size_t separator = executablePath.find_last_of("\\/:");
    const std::string name = separator == std::string::npos ? executablePath : executablePath.substr(separator + 1);
    // Without a dot, find gives npos and the whole name is kept; "setup.v2.exe" gives "setup".
    return fromNativePath(name.substr(0, name.find('.')));
}

WindowSettings windowSettingsOf(const TVirtualIniFile& menu)
{
    WindowSettings settings;
    settings.height = menu.ReadInteger("main", "h", 363);
    settings.width = menu.ReadInteger("main", "w", 340);
    settings.caption = menu.ReadString("main", "caption", "AutoRun from Qarno");
    return settings;
}

}
