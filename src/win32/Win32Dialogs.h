#pragma once

#include "toolkit/Dialogs.h"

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
MessageBoxRequest messageBoxRequestOf(MessageKind kind, std::string_view text, std::string_view applicationTitle);
MessageBoxRequest errorReportRequestOf(std::string_view text, std::string_view applicationTitle);

// MessageBoxW boxes, modal to `owner` (none: to the thread). The box runs its own message
// loop, so timers and clicks of the owner's thread go on while it is open.
class Win32Dialogs final : public Dialogs {
public:
    Win32Dialogs(HWND owner, std::string applicationTitle);
    void showMessage(MessageKind kind, std::string_view text) override;
    void showErrorReport(std::string_view text) override;
    // The task on a thread of its own under a small progress window (Win32Progress.h).
    void runWithProgress(std::string_view text, const std::function<void(TaskProgress&)>& task) override;

private:
    HWND m_owner;
    std::string m_title;
};

}
