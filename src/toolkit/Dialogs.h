#pragma once

#include <string_view>

namespace autorun {

enum class MessageKind {
    Plain,       // no icon, the application's title as caption
    Information, // caption "Information"
    Error,       // caption "Error"
    Warning,     // caption "Warning"
};

// Modal boxes with one OK button. Texts are menu bytes (Windows-1251). Both calls return
// when the user has closed the box; the event loop runs meanwhile, so timer ticks and clicks
// may run scripts nested inside the call.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void showMessage(MessageKind kind, std::string_view text) = 0;
    // The error report of an entry point: error icon, the application's title, OK.
    virtual void showErrorReport(std::string_view text) = 0;
};

}
