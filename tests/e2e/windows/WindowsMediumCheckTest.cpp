// verify_medium("...") in the Windows player under Wine: a medium laid out with its manifest
// is whole; with one byte changed it is not, and the menu's warning box comes first.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace autorun {
namespace {

namespace fs = std::filesystem;

constexpr auto Timeout = std::chrono::seconds(60);

// The check runs from a timer, so the menu's window can be up before it. The timer switches itself
// off first, or later ticks could start the check again while the warning box is open. The value
// of v_ok becomes part of the folder's name, so the outcome can be read from disk as "result_true"
// or "result_false".
const std::string MenuText = R"([main]
caption=Disc check
obj_count=2
[obj_1]
type=timer
name=checker
interval=100
run1=checker.enabled=false
run2=v_ok=verify_medium("The disc is damaged:")
run3=create_dir("result_v_ok")
[obj_2]
type=label
name=hello
caption=Hi
)";

// Polls every 50 ms. The condition is tested before the deadline, so it is tried at least once,
// even with a zero timeout, and a change during the last sleep still counts.
template<typename Condition>
bool eventually(std::chrono::seconds timeout, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(WindowsMediumCheck, AWholeMediumIsWholeAndADamagedOneShowsTheMenusWarning)
{
    struct Row {
        const char* name;
        bool damaged;
    };
    for (const Row row : { Row { "whole", false }, Row { "one byte changed", true } }) {
        SCOPED_TRACE(row.name);
        // A new folder for each row keeps one row's result folder from being taken for the
        // other's.
        test::TemporaryFolder folder;
        const fs::path medium = folder.path() / "medium";
        fs::create_directories(medium / "setup");
        test::writeFile(folder.path() / "menu1.ini", MenuText);
        test::writeFile(medium / "setup" / "data1.cab", std::string(100000, 'c'));
        const auto laidOut = test::runProgram(test::packProgram(),
            { "--media", medium.string(), "--windows", "--player", (test::buildBin() / "autorun.exe").string(), "menu1.ini" },
            folder.path());
        ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
        ASSERT_TRUE(fs::exists(medium / "autorun.sha256"));
        if (row.damaged) {
            // The damage comes after the packer has written the manifest, otherwise the changed
            // byte would be recorded as correct. Turning one 'c' into 'C' keeps the size at 100000
            // bytes, so only the content can give it away.
            std::string bytes = test::readFile(medium / "setup" / "data1.cab");
            bytes[50000] = 'C';
            test::writeFile(medium / "setup" / "data1.cab", bytes);
        }

        test::VirtualDisplay display;
        test::WineProgram player(display, medium / "autorun.exe", medium);
        ASSERT_TRUE(test::waitForShownWindow(display, "Disc check", Timeout))
            << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
        if (row.damaged) {
            ASSERT_TRUE(test::waitForShownWindow(display, "Warning", Timeout))
                << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
            // This has to be looked at while the box is still open, since closing it lets the
            // script go on to run3.
            EXPECT_FALSE(fs::exists(medium / "result_false")) << "the result came before the box was closed";
            EXPECT_TRUE(test::closeWindow(display, "Warning"));
        }
        const fs::path result = medium / (row.damaged ? "result_false" : "result_true");
        EXPECT_TRUE(eventually(Timeout, [&] { return fs::is_directory(result); }))
            << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
        // The absence of the opposite folder means something only now, after the wait for the
        // script's result.
        EXPECT_FALSE(fs::exists(medium / (row.damaged ? "result_true" : "result_false")));
        EXPECT_EQ(test::closeAndWaitForExit(display, player, "Disc check", Timeout), 0);
    }
}

}
}
