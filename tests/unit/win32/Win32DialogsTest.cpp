// The boxes themselves are modal and would wait for a click: what is tested is what the
// system is asked to show.
#include "win32/Win32Dialogs.h"

#include <gtest/gtest.h>

namespace autorun::win32 {
namespace {

using platform::MessageKind;

// Only the plain kind shows the caption passed in; the other three replace it with a fixed English
// word and add their icon.
TEST(Win32Dialogs, EachKindHasItsCaptionAndIcon)
{
    struct Row {
        MessageKind kind;
        std::wstring caption;
        UINT style;
    };
    const Row rows[] = {
        { MessageKind::Plain, L"\u041C\u0435\u043D\u044E", MB_OK },
        { MessageKind::Information, L"Information", MB_OK | MB_ICONINFORMATION },
        { MessageKind::Error, L"Error", MB_OK | MB_ICONERROR },
        { MessageKind::Warning, L"Warning", MB_OK | MB_ICONWARNING },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        // Text and caption are passed as Windows-1251 bytes, so each row also checks their
        // conversion to UTF-16.
        const MessageBoxRequest request = messageBoxRequestOf(row.kind, "\xCF\xF0\xE8\xE2\xE5\xF2", "\xCC\xE5\xED\xFE");
        EXPECT_EQ(request.text, L"\u041F\u0440\u0438\u0432\u0435\u0442");
        EXPECT_EQ(request.caption, row.caption);
        EXPECT_EQ(request.style, row.style);
    }
}

// Unlike a message of the Error kind, which is captioned Error, the report keeps the title it is
// given, with the same icon and button.
TEST(Win32Dialogs, TheErrorReportHasTheApplicationsTitle)
{
    const MessageBoxRequest request = errorReportRequestOf("'x' is not a valid integer value", "autorun");
    EXPECT_EQ(request.text, L"'x' is not a valid integer value");
    EXPECT_EQ(request.caption, L"autorun");
    // The cast keeps both sides of the comparison unsigned, as the MB_ constants are signed.
    EXPECT_EQ(request.style, UINT(MB_OK | MB_ICONERROR));
}

}
}
