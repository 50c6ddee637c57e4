// The player for Windows: one window for the first menu of the package at the end of this
// very file.
#include "core/Exception.h"
#include "package/ScratchFolder.h"
#include "package/TempDirs.h"
#include "win32/MainWindow.h"
#include "win32/StartMenu.h"
#include "win32/Win32Dialogs.h"

#include <windows.h>
#include <objbase.h>

using namespace autorun;
using namespace autorun::win32;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // The shell's handlers may be COM objects, which want an apartment on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::string executable = moduleFilePath();
    const std::string title = applicationTitleOf(executable);
    // The scratch folder goes when the program ends by closing its window.
    ScratchFolder scratch(nativeTempDir());
    TVirtualIniFile menu;
    try {
        menu = loadStartMenu(executable, scratch);
    } catch (const Exception& error) {
        // As the start-up's error report: the window still shows, with the defaults.
        Win32Dialogs(nullptr, title).showErrorReport(error.message());
    }
    try {
        MainWindow window(instance, windowSettingsOf(menu));
        window.show(showCommand);
        return runMessageLoop();
    } catch (const Exception& error) {
        Win32Dialogs(nullptr, title).showErrorReport(error.message());
        return 1;
    }
}
