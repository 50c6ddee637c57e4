// The player for Windows: the menus of the package at the end of this very file, on the
// object model's window and the Win32 toolkit.
#include "core/Exception.h"
#include "model/TForm1.h"
#include "package/NativeFile.h"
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
        // Started once the first menu's text is out of the package (after OLE's set-up,
        // whose own library loads it would hold up): the text tells what to load.
        std::unique_ptr<SystemWarmUp> warmUp;
        PlayerEnvironment environment = processEnvironment(toolkit);
        environment.unpackMenu = [unpack = std::move(environment.unpackMenu), scratch = environment.scratchFile,
                                     &warmUp](TStreamDirector& container, std::string_view menuName) {
            unpack(container, menuName);
            if (warmUp)
                return;
            WarmUpNeeds needs;
            try {
                needs = warmUpNeedsOf(readNativeFile(scratch));
            } catch (const Exception&) {
                // The start reads the file next and reports it; nothing is warmed up.
            }
            warmUp = std::make_unique<SystemWarmUp>(needs);
        };
        const auto form = std::make_unique<TForm1>(toolkit, std::move(environment));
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
