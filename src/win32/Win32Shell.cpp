#include "win32/Win32Shell.h"

#include "core/NativePath.h"
#include "win32/WideText.h"

#include <shellapi.h>

namespace autorun::win32 {

namespace {

std::wstring widePath(std::string_view menuPath)
{
    return wideFromNative(toNativePath(menuPath));
}

// The shell's library brings a dozen others along and most starts open nothing before the
// user clicks, so it is loaded when first used and stays for the program.
BOOL shellExecute(SHELLEXECUTEINFOW& info)
{
    using Function = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
    static const Function function = [] {
        HMODULE shell = LoadLibraryW(L"shell32.dll");
        return shell ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteExW"))) : nullptr;
    }();
    if (!function) {
        SetLastError(ERROR_DLL_NOT_FOUND);
        return FALSE;
    }
    return function(&info);
}

}

ShellRequest openRequestOf(std::string_view target)
{
    return { L"open", widePath(target), {}, SW_SHOW };
}

ShellRequest runRequestOf(std::string_view program, std::string_view parameters)
{
    return { {}, widePath(program), wideFromMenuText(parameters), SW_RESTORE };
}

HANDLE execute(HWND owner, const ShellRequest& request, KeepProcess keepProcess)
{
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof info;
    // No error boxes of the shell's own: a failing call is silent, as the menus expect.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (keepProcess == KeepProcess::Yes ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.hwnd = owner;
    info.lpVerb = request.verb.empty() ? nullptr : request.verb.c_str();
    info.lpFile = request.file.c_str();
    info.lpParameters = request.parameters.empty() ? nullptr : request.parameters.c_str();
    info.nShow = request.show;
    if (!shellExecute(info))
        return nullptr;
    return keepProcess == KeepProcess::Yes ? info.hProcess : nullptr;
}

Win32Shell::Win32Shell(HWND owner)
    : m_owner(owner)
{
}

void Win32Shell::open(std::string_view target)
{
    execute(m_owner, openRequestOf(target));
}

void Win32Shell::run(std::string_view program, std::string_view parameters)
{
    execute(m_owner, runRequestOf(program, parameters));
}

}
