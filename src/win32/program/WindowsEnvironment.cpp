#include "win32/program/WindowsEnvironment.h"

#include "core/MenuLanguage.h"
#include "package/PackageCodePage.h"
#include "package/ScratchFolder.h"
#include "package/TempDirs.h"
#include "win32/ProcessPaths.h"
#include "win32/Win32Dialogs.h"
#include "win32/Win32Shell.h"
#include "win32/WinmmSoundPlayer.h"
#include "win32/toolkit/Win32Toolkit.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace autorun::win32 {

namespace {

std::string asciiOf(const wchar_t* text)
{
    std::string result;
    for (; *text; ++text)
        result += *text < 0x80 ? static_cast<char>(*text) : '?';
    return result;
}

// The user's interface languages as Windows lists them ("de-DE"), most wanted first.
std::vector<std::string> userInterfaceLanguages()
{
    std::vector<std::string> languages;
    const auto add = [&](const wchar_t* name) {
        const std::string tag = languageTagOfLocale(asciiOf(name));
        if (!tag.empty() && std::find(languages.begin(), languages.end(), tag) == languages.end())
            languages.push_back(tag);
    };
    ULONG count = 0;
    ULONG size = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring names(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            for (const wchar_t* name = names.c_str(); *name; name += std::wcslen(name) + 1)
                add(name);
        }
    }
    if (languages.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0)
            add(name);
    }
    return languages;
}

}

PlayerEnvironment processEnvironment(Win32Toolkit& toolkit)
{
    PlayerEnvironment environment;
    environment.executablePath = moduleFilePath();
    environment.currentDirectory = currentDirectoryPath();
    // Before any menu text is read: the package's code page is the process's.
    adoptPackageCodePage(environment.executablePath);
    unpackThrough(environment, std::make_shared<ScratchFolder>(nativeTempDir()));
    environment.userLanguages = userInterfaceLanguages();
    environment.applicationTitle = applicationTitleOf(environment.executablePath);
    // The window asks for its boxes and its shell once it is made, so they are owned by it.
    environment.createDialogs = [&toolkit](const std::string& title) {
        return std::make_unique<Win32Dialogs>(toolkit.mainWindow(), title);
    };
    environment.createShell = [&toolkit] { return std::make_unique<Win32Shell>(toolkit.mainWindow()); };
    environment.createSoundPlayer = [] { return std::make_unique<WinmmSoundPlayer>(SoundRole::Clicks); };
    environment.createMusicPlayer = [] { return std::make_unique<WinmmSoundPlayer>(SoundRole::Music); };
    // The message loop ends once control is back in it; `close` ends the program without
    // FormClose (the scratch folder goes when the environment does).
    environment.quitApplication = [] { PostQuitMessage(0); };
    return environment;
}

}
