#include "win32/program/WindowsEnvironment.h"

#include "package/ScratchFolder.h"
#include "package/TempDirs.h"
#include "win32/ProcessPaths.h"
#include "win32/Win32Dialogs.h"
#include "win32/Win32Shell.h"
#include "win32/WinmmSoundPlayer.h"
#include "win32/toolkit/Win32Toolkit.h"

#include <windows.h>

namespace autorun::win32 {

PlayerEnvironment processEnvironment(Win32Toolkit& toolkit)
{
    PlayerEnvironment environment;
    environment.executablePath = moduleFilePath();
    environment.currentDirectory = currentDirectoryPath();
    unpackThrough(environment, std::make_shared<ScratchFolder>(nativeTempDir()));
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
