// The packed autorun.exe under Wine starts in the variant of the user's interface language.
// Wine takes that language from the Unix locale of its process, which it can only set when
// the locale exists: the test compiles the few it needs into a folder of its own (LOCPATH).
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace autorun {
namespace {

// The names come back sorted because directory_iterator gives no fixed order, and the tests
// compare the result with a whole vector. An empty folder gives an empty vector.
std::vector<std::string> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The folder that the menu makes records two facts at once: `which` says which menu file was
// started, and $lang$ says what language the player saw. startMenu("german") run under de_DE
// therefore leaves "german-de-DE". The closing run2 ends the player, so the test can wait for its
// exit.
std::string startMenu(const std::string& which)
{
    return "[main]\nrun1=create_dir(\"" + which + "-$lang$\")\nrun2=close\n";
}

TEST(WindowsLanguage, ThePlayerStartsInTheVariantOfTheUsersLanguage)
{
    const test::TemporaryFolder folder;
    const std::filesystem::path locales = folder.path() / "locales";
    std::filesystem::create_directory(locales);
    for (const char* locale : { "de_DE", "pt_BR" }) {
        const auto made = test::runProgram("/usr/bin/localedef", { "-i", locale, "-f", "UTF-8", (locales / (std::string(locale) + ".UTF-8")).string() }, folder.path());
        if (made.exitCode != 0)
            GTEST_SKIP() << "localedef cannot make " << locale << ": " << made.err;
    }
    const std::vector<std::pair<std::string, std::string>> menus { { "menu1.ini", startMenu("plain") },
        { "menu1.de.ini", startMenu("german") }, { "menu1.pt-BR.ini", startMenu("brazilian") } };
    // The menus are added below by bare name, so the packer has to run in the folder that holds
    // them.
    std::vector<std::string> arguments { "-o", folder.file("autorun.exe"), "--player", (test::buildBin() / "autorun.exe").string() };
    for (const auto& [name, text] : menus) {
        test::writeFile(folder.file(name), text);
        arguments.push_back(name);
    }
    const auto packed = test::runProgram(test::packProgram(), arguments, folder.path());
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    struct Row {
        std::string lang;
        std::string seen;
    };
    // The "C" row has no variant of its own among the packed menus, so it must fall back to the
    // plain one.
    const std::vector<Row> rows { { "de_DE.UTF-8", "german-de-DE" }, { "pt_BR.UTF-8", "brazilian-pt-BR" }, { "C", "plain-en-US" } };
    test::VirtualDisplay display;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lang);
        // Each row gets a fresh working folder, so a folder made for an earlier language cannot
        // pass for this one's. The log goes beside it, not into it, because the whole listing is
        // compared.
        const std::filesystem::path run = folder.path() / ("run-" + row.lang);
        std::filesystem::create_directory(run);
        std::vector<std::string> environment = test::wineEnvironment(display);
        // Inherited settings have to go first: LC_ALL or LC_MESSAGES would outrank the LANG set
        // below, and every row would then run in the language of the machine.
        std::erase_if(environment, [](const std::string& entry) {
            return entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=") || entry.starts_with("LC_");
        });
        environment.push_back("LANG=" + row.lang);
        // The C library looks for compiled locales here, which is where localedef put de_DE.UTF-8
        // and pt_BR.UTF-8.
        environment.push_back("LOCPATH=" + locales.string());
        test::Process player({ "/usr/bin/wine", folder.file("autorun.exe") }, environment, run, folder.path() / ("log-" + row.lang));
        ASSERT_EQ(player.waitForExit(120), 0) << "the player did not end by itself";
        EXPECT_EQ(entriesOf(run), std::vector<std::string> { row.seen });
    }
}

}
}

namespace autorun {
namespace {

// A 1250 menu on the Windows player: its title on the screen, a folder named after a label's
// caption and a goto label found in another letter case are the page's letters.
TEST(WindowsLanguage, AMenuOfAnotherCodePageShowsItsLetters)
{
    const test::TemporaryFolder folder;
    // The goto names the label in capitals while run4 has it in small letters, so the jump works
    // only if letters outside ASCII are matched without regard to case. A failed jump would leave
    // "not-jumped" in the listing.
    test::writeFile(folder.file("menu1.ini"),
        "[main]\ncaption=Łódź\nobj_count=1\nrun1=create_dir(\"label-shown.caption\")\nrun2=goto ŻÓŁĆ\n"
        "run3=create_dir(\"not-jumped\")\nrun4=żółć:\nrun5=create_dir(\"jumped\")\n"
        "[obj_1]\ntype=label\nname=shown\ncaption=Łódź żółć\n");
    const auto packed = test::runProgram(test::packProgram(),
        { "-o", folder.file("autorun.exe"), "--player", (test::buildBin() / "autorun.exe").string(), "--codepage", "1250", "menu1.ini" },
        folder.path());
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    const std::filesystem::path run = folder.path() / "run";
    std::filesystem::create_directory(run);
    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), run);
    EXPECT_TRUE(test::waitForShownWindow(display, "Łódź", std::chrono::seconds(60)))
        << testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(entriesOf(run), (std::vector<std::string> { "jumped", "label-Łódź żółć" }));
    // Nothing in this menu closes it, so the test has to end the player.
    player.kill();
}

}
}
