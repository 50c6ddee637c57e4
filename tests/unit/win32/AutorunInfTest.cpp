// The autorun.inf that autorun-pack writes, read by the profile functions Windows reads it
// with: the label must come back as written on any system code page.
#include "AutorunInf.h"

#include "support/Files.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace autorun::pack {
namespace {

std::wstring profileString(const std::wstring& file, const wchar_t* key)
{
    wchar_t value[256] {};
    GetPrivateProfileStringW(L"autorun", key, L"<missing>", value, 256, file.c_str());
    return value;
}

TEST(AutorunInf, WindowsReadsTheProgramTheIconAndTheLabel)
{
    struct Row {
        const char* label; // UTF-8, or Windows-1251 bytes
        std::wstring read;
    };
    const Row rows[] = {
        { "Summer Photos 2026", L"Summer Photos 2026" },
        { "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E \xD0\xB4\xD0\xB8\xD1\x81\xD0\xBA\xD0\xB0", L"\u041C\u0435\u043D\u044E \u0434\u0438\u0441\u043A\u0430" },
        { "\xCC\xE5\xED\xFE", L"\u041C\u0435\u043D\u044E" },
        { "\xE4\xB8\xAD \xF0\x9F\x93\x80", L"\u4E2D \U0001F4C0" }, // beyond Windows-1251 and beyond 16 bits
    };
    test::TemporaryFolder folder;
    const std::wstring file = (folder.path() / "autorun.inf").wstring();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        test::writeFile(folder.file("autorun.inf"), autorunInfOf(row.label));
        EXPECT_EQ(profileString(file, L"open"), L"autorun.exe");
        EXPECT_EQ(profileString(file, L"icon"), L"autorun.exe,0");
        EXPECT_EQ(profileString(file, L"label"), row.read);
    }
}

}
}
