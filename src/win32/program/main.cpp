// The player for Windows: the menus of the package at the end of this very file, on the
// object model's window and the Win32 toolkit.
#include "core/Exception.h"
#include "model/TForm1.h"
#include "win32/ProcessPaths.h"
#include "win32/SystemWarmUp.h"
#include "win32/Win32Dialogs.h"
#include "win32/program/ShowCommand.h"
#include "win32/program/WindowsEnvironment.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

#include <windows.h>

#include <memory>

using namespace autorun;
using namespace autorun::win32;

namespace {

// Runs the thread's message loop until the program is ended; the exit code of WM_QUIT.
int runMessageLoop()
{
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    try {
        // Made first, gone last: it holds OLE for the pictures, the memos and the shell's
        // handlers, and the window that carries the timers.
        Win32Toolkit toolkit;
        // Started after OLE's set-up, whose own library loads it would hold up.
        const SystemWarmUp warmUp;
        const auto form = std::make_unique<TForm1>(toolkit, processEnvironment(toolkit));
        // Errors of the start-up are the window's to show; it shows with what was applied.
        form->FormCreate();
        Win32Toolkit::windowOf(form->window()).setFirstShowCommand(firstShowCommand(showCommand));
        form->window().setVisible(true);
        return runMessageLoop();
    } catch (const Exception& error) {
        Win32Dialogs(nullptr, applicationTitleOf(moduleFilePath())).showErrorReport(error.message());
        return 1;
    }
}
