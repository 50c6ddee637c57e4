/*
 * Checks how menu commands become shell requests and what the shell does with them. The first test
 * compares the requests built by openRequestOf and runRequestOf field by field, without starting
 * anything. The ShellStart tests pass such requests to execute, which starts a helper program; the
 * helper writes its arguments to a file in the current folder, and the fixture reads them back.
 */
#include "win32/ProcessPaths.h"
#include "win32/Win32Shell.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun::win32 {
namespace {

namespace fs = std::filesystem;

// Open names its verb and has no parameters, while run leaves the verb empty and passes its
// parameters as one string, quotes included.
TEST(Win32Shell, OpenAndRunAskTheShellAsTheMenusExpect)
{
    struct Row {
        const char* title;
        ShellRequest request;
        ShellRequest expected;
    };
    const Row rows[] = {
        { "open: the verb, no parameters, shown", openRequestOf("setup\\\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0.exe"),
            { L"open", L"setup\\\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430.exe", L"", SW_SHOW } },
        { "open: an address as it is", openRequestOf("http://example.org/a?b=c"), { L"open", L"http://example.org/a?b=c", L"", SW_SHOW } },
        { "open: nothing, the current folder", openRequestOf(""), { L"open", L"", L"", SW_SHOW } },
        { "run: the default verb, restored", runRequestOf("notepad.exe", "readme.txt"), { L"", L"notepad.exe", L"readme.txt", SW_RESTORE } },
        { "run: the parameters unsplit, Cyrillic kept", runRequestOf("a.exe", "/s \"\xCC\xEE\xE8 \xF4\xE0\xE9\xEB\xFB\""),
            { L"", L"a.exe", L"/s \"\u041C\u043E\u0438 \u0444\u0430\u0439\u043B\u044B\"", SW_RESTORE } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(row.request.verb, row.expected.verb);
        EXPECT_EQ(row.request.file, row.expected.file);
        EXPECT_EQ(row.request.parameters, row.expected.parameters);
        EXPECT_EQ(row.request.show, row.expected.show);
    }
}

// The shell really starts a program, in our current folder, with the parameters split as
// a Windows program splits its command line.
class ShellStart : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    // Taken while the fixture is constructed, before SetUp changes the current folder.
    fs::path previous = fs::current_path();
    const fs::path helper = fs::path(moduleFilePath()).parent_path() / "autorun-test-arguments.exe";

    void SetUp() override { fs::current_path(folder.path()); }
    // Runs before the members are destroyed, so the temporary folder is no longer current when its
    // own destructor runs.
    void TearDown() override { fs::current_path(previous); }

    // What the started program wrote; it is waited for through its process handle.
    std::string argumentsOf(const ShellRequest& request)
    {
        // With KeepProcess::Yes the process handle comes back to the caller, who must close it;
        // null means nothing was started.
        const HANDLE process = execute(nullptr, request, KeepProcess::Yes);
        if (!process)
            return "<not started>";
        const DWORD waited = WaitForSingleObject(process, 60'000);
        // Closed before the result is examined, so a timeout does not leak the handle.
        CloseHandle(process);
        if (waited != WAIT_OBJECT_0)
            return "<did not end>";
        // Read only once the helper has ended, when its output is complete.
        return test::readFile(folder.file("arguments.txt"));
    }
};

TEST_F(ShellStart, RunPassesTheParameterText)
{
    ASSERT_TRUE(fs::exists(helper)) << helper.string();
    // The quoted pair arrives as one argument without its quotes, and the Windows-1251 word is
    // written out by the helper as UTF-8.
    EXPECT_EQ(argumentsOf(runRequestOf(helper.string(), "one \"two words\" \xCC\xE5\xED\xFE")),
        "one\ntwo words\n\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E\n");
}

TEST_F(ShellStart, OpenStartsAProgramWithoutParameters)
{
    ASSERT_TRUE(fs::exists(helper)) << helper.string();
    EXPECT_EQ(argumentsOf(openRequestOf(helper.string())), "(none)\n");
}

// Both kinds of request report failure through a null handle; a modal error box would hold up the
// test until someone closed it.
TEST_F(ShellStart, AMissingFileStartsNothingAndShowsNoBox)
{
    EXPECT_EQ(execute(nullptr, openRequestOf(folder.file("missing.exe")), KeepProcess::Yes), nullptr);
    EXPECT_EQ(execute(nullptr, runRequestOf(folder.file("missing.exe"), "x"), KeepProcess::Yes), nullptr);
}

}
}
