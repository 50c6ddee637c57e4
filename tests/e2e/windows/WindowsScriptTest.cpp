// The Windows player's start scripts under Wine: the shared menu cases, whose file-system
// effects must be those the Linux player gives.
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/MenuCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

std::string replacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// One case's folder, its packed player and the marker in its menus' captions.
struct PreparedCase {
    explicit PreparedCase(const test::MenuCase& menuCase)
        : row(menuCase)
        // The folder's own name marks this run's menus among the scratch files of other runs.
        , marker(row.name + " " + folder.path().filename().string())
    {
    }
    const test::MenuCase& row;
    test::TemporaryFolder folder;
    std::string marker;
};

// The menu cases both players share, all at once on one display in the one prefix: each in
// a folder of its own, the player ends by itself with the case's exit code and leaves the
// case's files, as the Linux player does, and its scratch folder goes.
TEST(WindowsPlayerScript, TheSharedMenuCasesLeaveTheirFiles)
{
    std::vector<std::unique_ptr<PreparedCase>> prepared;
    for (const test::MenuCase& row : test::menuCases()) {
        auto item = std::make_unique<PreparedCase>(row);
        const test::TemporaryFolder& folder = item->folder;
        for (const auto& [name, bytes] : row.files)
            test::writeFile(folder.file(name), bytes);
        std::vector<std::string> arguments { "-o", folder.file("autorun.exe"), "--player", (test::buildBin() / "autorun.exe").string() };
        for (const auto& [name, text] : row.menus) {
            test::writeFile(folder.file(name + ".ini"), replacedAll(text, "caption=" + row.name + "\r\n", "caption=" + item->marker + "\r\n"));
            arguments.push_back(name + "=" + name + ".ini");
        }
        const auto packed = test::runProgram(test::packProgram(), arguments, folder.path());
        ASSERT_EQ(packed.exitCode, 0) << row.name << ": " << packed.err;
        prepared.push_back(std::move(item));
    }

    test::VirtualDisplay display;
    std::vector<std::unique_ptr<test::WineProgram>> players;
    for (const auto& item : prepared)
        players.push_back(std::make_unique<test::WineProgram>(display, item->folder.file("autorun.exe"), item->folder.path()));
    for (size_t i = 0; i < prepared.size(); ++i) {
        const test::MenuCase& row = prepared[i]->row;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(players[i]->waitForExit(ExitTimeout), row.exitCode) << "the player did not end by itself with its exit code";
        for (const test::ExpectedPath& expected : row.expected) {
            const std::filesystem::path file = prepared[i]->folder.path() / expected.path;
            EXPECT_EQ(std::filesystem::exists(file), expected.exists) << expected.path;
            if (expected.content) {
                EXPECT_EQ(test::readFile(file), *expected.content) << expected.path;
            }
        }
        EXPECT_EQ(scratchFoldersHolding(prepared[i]->marker), 0);
    }
}


// The error-box cases both players share, all at once: each player shows a box whose text
// holds the case's text, as the Linux player does, and the case's files are as listed then.
TEST(WindowsPlayerScript, TheSharedBoxCasesShowTheirBoxes)
{
    struct Prepared {
        explicit Prepared(const test::BoxCase& boxCase) : row(boxCase) { }
        const test::BoxCase& row;
        test::TemporaryFolder folder;
    };
    std::vector<std::unique_ptr<Prepared>> prepared;
    for (const test::BoxCase& row : test::boxCases()) {
        auto item = std::make_unique<Prepared>(row);
        for (const auto& [name, bytes] : row.files)
            test::writeFile(item->folder.file(name), bytes);
        test::writeFile(item->folder.file("menu1.ini"), row.menu);
        const auto packed = test::runProgram(test::packProgram(),
            { "-o", item->folder.file("autorun.exe"), "--player", (test::buildBin() / "autorun.exe").string(), "menu1=menu1.ini" },
            item->folder.path());
        ASSERT_EQ(packed.exitCode, 0) << row.name << ": " << packed.err;
        prepared.push_back(std::move(item));
    }

    test::VirtualDisplay display;
    std::vector<std::unique_ptr<test::WineProgram>> players;
    for (const auto& item : prepared)
        players.push_back(std::make_unique<test::WineProgram>(display, item->folder.file("autorun.exe"), item->folder.path(),
            std::vector<std::string> {}, test::WindowTexts::Traced));
    for (size_t i = 0; i < prepared.size(); ++i) {
        const test::BoxCase& row = prepared[i]->row;
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(test::waitForWindowText(*players[i], row.boxText, ExitTimeout))
            << "texts: " << ::testing::PrintToString(players[i]->windowTexts());
        for (const test::ExpectedPath& expected : row.expected)
            EXPECT_EQ(std::filesystem::exists(prepared[i]->folder.path() / expected.path), expected.exists) << expected.path;
        players[i]->kill();
    }
}

}
}
