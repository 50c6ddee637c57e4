// The Windows player's start script under Wine: a packed menu with objects whose script
// works on files and closes, with the file-system effects the Linux player gives.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace autorun {
namespace {

constexpr auto ExitTimeout = std::chrono::seconds(60);

// The scratch folders in the prefix's temp folders whose menu holds `marker`.
int scratchFoldersHolding(const std::string& marker)
{
    int count = 0;
    std::error_code error;
    for (const auto& user : std::filesystem::directory_iterator(test::winePrefix() / "drive_c" / "users", error)) {
        for (const auto& folder : std::filesystem::directory_iterator(user.path() / "Temp", error)) {
            if (!folder.path().filename().string().starts_with("autorun-player."))
                continue;
            const std::string text = test::readFile((folder.path() / "tovik_menu.$$$").string());
            if (text.find(marker) != std::string::npos)
                ++count;
        }
    }
    return count;
}

TEST(WindowsPlayerScript, TheStartScriptsFileCommandsRunAndCloseEndsTheProgram)
{
    test::TemporaryFolder folder;
    test::writeFile(folder.file("a.txt"), "alpha");
    test::writeFile(folder.file("old.txt"), "old");
    test::writeFile(folder.file("gone.txt"), "gone");
    // The folder's own name marks this run's menu among the scratch files of other runs.
    const std::string marker = folder.path().filename().string();
    // Menus written on Windows: "\" separates folders; a label and a button are built before
    // the script runs.
    test::writeFile(folder.file("menu1.ini"),
        "[main]\r\ncaption=Files " + marker + "\r\nobj_count=2\r\n"
        "run1=create_dir(\"out\\deep\")\r\n"
        "run2=copy_file(\"a.txt\",\"out\\b.txt\")\r\n"
        "run3=rename_file(\"old.txt\",\"out\\deep\\new.txt\")\r\n"
        "run4=delete_file(\"gone.txt\")\r\n"
        "run5=cut_file(\"out\\b.txt\",\"c.txt\")\r\n"
        "run6=close\r\n"
        // After "close" the rest of the script still runs.
        "run7=copy_file(\"a.txt\",\"late.txt\")\r\n"
        // The objects' names read out their properties: the label and the button are there.
        "run8=create_dir(\"seen-hello.caption-go.w-go.caption\")\r\n"
        "[obj_1]\r\ntype=label\r\nname=hello\r\ncaption=Hello\r\n"
        "[obj_2]\r\ntype=button\r\nname=go\r\nw=80\r\nh=24\r\ncaption=Go\r\nrun1=close\r\n");
    const auto packed = test::runProgram(test::packProgram(),
        { "-o", folder.file("autorun.exe"), "--player", (test::buildBin() / "autorun.exe").string(), "menu1.ini" },
        folder.path());
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path());
    EXPECT_EQ(player.waitForExit(ExitTimeout), 0) << "the player did not end by itself with 0";

    struct Case {
        const char* path;
        bool exists;
        const char* content; // nullptr: not compared
    };
    const Case cases[] = {
        { "out/deep", true, nullptr },
        { "out/b.txt", false, nullptr },
        { "c.txt", true, "alpha" },
        { "out/deep/new.txt", true, "old" },
        { "old.txt", false, nullptr },
        { "gone.txt", false, nullptr },
        { "late.txt", true, "alpha" },
        { "a.txt", true, "alpha" },
        { "seen-Hello-80-Go", true, nullptr },
    };
    for (const Case& row : cases) {
        const std::string path = (folder.path() / row.path).string();
        EXPECT_EQ(std::filesystem::exists(path), row.exists) << row.path;
        if (row.content) {
            EXPECT_EQ(test::readFile(path), row.content) << row.path;
        }
    }
    // "close" is not the window's close, yet the player's scratch folder goes with it too.
    EXPECT_EQ(scratchFoldersHolding(marker), 0);
}

}
}
