#pragma once

#include "platform/Dialogs.h"

#include <windows.h>

#include <string>

namespace autorun::win32 {

// One message box as the system is asked for it.
struct MessageBoxRequest {
    std::wstring text;
    std::wstring caption;
    UINT style { MB_OK };
};

// The box of `kind` with the menu text `text`; `applicationTitle` (menu text) captions the
// plain box and the error report.
MessageBoxRequest messageBoxRequestOf(platform::MessageKind kind, std::string_view text, std::string_view applicationTitle);
MessageBoxRequest errorReportRequestOf(std::string_view text, std::string_view applicationTitle);

// MessageBoxW boxes, modal to `owner` (none: to the thread). The box runs its own message
// loop, so timers and clicks of the owner's thread go on while it is open.
class Win32Dialogs final : public platform::Dialogs {
public:
    Win32Dialogs(HWND owner, std::string applicationTitle);
    void showMessage(platform::MessageKind kind, std::string_view text) override;
    void showErrorReport(std::string_view text) override;

private:
    HWND m_owner;
    std::string m_title;
};

}
