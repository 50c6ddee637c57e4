#pragma once

#include "platform/Shell.h"

#include <windows.h>

#include <string>

namespace autorun::win32 {

// One call of the shell, as ShellExecuteExW is asked for it.
struct ShellRequest {
    std::wstring verb; // empty: the handler's default verb
    std::wstring file;
    std::wstring parameters;
    int show { SW_SHOW };
};

// open: the verb "open", no parameters, the show mode SW_SHOW; an empty target stays empty,
// which has the shell open the current directory. run: the default verb, the parameter
// text as given (the program splits it), SW_RESTORE. Paths are menu text, converted through
// the program folder's own bytes; no working directory: the started program inherits ours.
ShellRequest openRequestOf(std::string_view target);
ShellRequest runRequestOf(std::string_view program, std::string_view parameters);

// Hands the request to the shell with `owner` as the owner of any window it shows. The
// started process's handle when the shell started one and `keepProcess` is Yes (the caller
// then closes it); nullptr otherwise, also on failure, which menus never learn of.
enum class KeepProcess {
    No,
    Yes,
};
HANDLE execute(HWND owner, const ShellRequest& request, KeepProcess keepProcess = KeepProcess::No);

// The menus' shell on Windows: ShellExecuteExW with the main window as owner.
class Win32Shell final : public platform::Shell {
public:
    explicit Win32Shell(HWND owner);
    void open(std::string_view target) override;
    void run(std::string_view program, std::string_view parameters) override;

private:
    HWND m_owner;
};

}
