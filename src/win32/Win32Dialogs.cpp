/*
 * Turns a message kind and menu text into a MessageBoxW request, then shows it over the owner
 * window. Building a request is separate from showing it, so the caption and icon can be checked
 * without opening a box. Longer tasks go to the progress window with the same owner and title.
 */
#include "win32/Win32Dialogs.h"

#include "win32/Win32Progress.h"
#include "win32/WideText.h"

#include <array>

namespace autorun::win32 {

namespace {

struct BoxLook {
    MessageKind kind;
    const wchar_t* caption; // nullptr: the application's title
    UINT icon;
};

constexpr std::array BoxLooks {
    BoxLook { MessageKind::Plain, nullptr, 0 },
    BoxLook { MessageKind::Information, L"Information", MB_ICONINFORMATION },
    BoxLook { MessageKind::Error, L"Error", MB_ICONERROR },
    BoxLook { MessageKind::Warning, L"Warning", MB_ICONWARNING },
};

void show(HWND owner, const MessageBoxRequest& request)
{
    MessageBoxW(owner, request.text.c_str(), request.caption.c_str(), request.style);
}

}

MessageBoxRequest messageBoxRequestOf(MessageKind kind, std::string_view text, std::string_view applicationTitle)
{
    for (const BoxLook& look : BoxLooks) {
        // For Error the row gives the caption "Error" and the style MB_OK | MB_ICONERROR; for
        // Plain its null caption selects the application's title.
        if (look.kind == kind)
            return { wideFromMenuText(text), look.caption ? look.caption : wideFromMenuText(applicationTitle), MB_OK | look.icon };
    }
    return { wideFromMenuText(text), wideFromMenuText(applicationTitle), MB_OK };
}

MessageBoxRequest errorReportRequestOf(std::string_view text, std::string_view applicationTitle)
{
    // Same icon as the Error kind, but captioned with the application's title instead of "Error".
    return { wideFromMenuText(text), wideFromMenuText(applicationTitle), MB_OK | MB_ICONERROR };
}

Win32Dialogs::Win32Dialogs(HWND owner, std::string applicationTitle)
    : m_owner(owner)
    , m_title(std::move(applicationTitle))
{
}

void Win32Dialogs::showMessage(MessageKind kind, std::string_view text)
{
    show(m_owner, messageBoxRequestOf(kind, text, m_title));
}

void Win32Dialogs::showErrorReport(std::string_view text)
{
    show(m_owner, errorReportRequestOf(text, m_title));
}

void Win32Dialogs::runWithProgress(std::string_view text, const std::function<void(TaskProgress&)>& task)
{
    runWithProgressWindow(m_owner, m_title, text, task);
}

}
