#include "PackRunner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace autorun {
namespace {

// The warnings lines of a --check run, one each.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(": warning: ") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// A menu with one object and a switch to `target`, and a language switch to `language`,
// which its siblings need not share.
std::string menuWith(const std::string& objectName, const std::string& target, const std::string& language = "menu1@de")
{
    return "[main]\nobj_count=1\nrun1=load_menu(\"" + target + "\")\n[obj_1]\ntype=label\nname=" + objectName
        + (language.empty() ? "\n" : "\nrun1=load_menu(\"" + language + "\")\n");
}

TEST(LanguageCheck, VariantsThatDifferFromTheirSiblingsAreNamed)
{
    const test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"), menuWith("title", "readme"));
    test::writeFile(folder.file("menu1.de.ini"), menuWith("titel", "readme@de", "menu1@fr"));
    test::writeFile(folder.file("menu1.fr.ini"), menuWith("title", "lisezmoi"));
    test::writeFile(folder.file("readme.ini"), "[main]\n");
    test::writeFile(folder.file("readme.de.ini"), "[main]\n");
    test::writeFile(folder.file("lisezmoi.ini"), "[main]\n");
    test::writeFile(folder.file("about.pl.ini"), "[main]\n");
    const auto checked = test::runProgram(test::packProgram(),
        { "--check", "menu1.ini", "menu1.de.ini", "menu1.fr.ini", "readme.ini", "readme.de.ini", "lisezmoi.ini",
            "about.pl.ini" },
        folder.path());
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    const std::vector<std::string> warnings = linesOf(checked.err);
    const auto has = [&](const std::string& place, const std::vector<std::string>& words) {
        return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) {
            return line.starts_with(place + ": warning: ")
                && std::all_of(words.begin(), words.end(), [&](const std::string& word) { return line.find(word) != std::string::npos; });
        });
    };
    EXPECT_TRUE(has("menu1.de.ini:1", { "no object named title", "menu1" })) << checked.err;
    EXPECT_TRUE(has("menu1.ini:1", { "no object named titel", "menu1@de" })) << checked.err;
    EXPECT_TRUE(has("menu1.fr.ini:3", { "load_menu(\"lisezmoi\")", "never switches to" })) << checked.err;
    EXPECT_TRUE(has("menu1.ini:1", { "none in pl", "plain menu1" })) << checked.err;
    EXPECT_TRUE(has("readme.ini:1", { "none in fr, pl" })) << checked.err;
    EXPECT_TRUE(has("about.pl.ini:1", { "no plain menu about", "empty menu" })) << checked.err;
    // Variants alike draw nothing of their own: readme@de makes what readme makes, and a
    // switch to readme@de leads where one to readme does; the language switches differ.
    EXPECT_FALSE(has("readme.de.ini:1", {})) << checked.err;
    EXPECT_FALSE(has("menu1.de.ini:3", { "plain menu1" })) << checked.err;
    EXPECT_FALSE(has("menu1.de.ini:7", {})) << checked.err;
    EXPECT_FALSE(has("menu1.ini:7", {})) << checked.err;
}

TEST(LanguageCheck, MenusWithoutVariantsDrawNoLanguageWarnings)
{
    const test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"), menuWith("title", "readme", ""));
    test::writeFile(folder.file("readme.ini"), "[main]\n");
    test::writeFile(folder.file("notes.txt.ini"), "[main]\n");
    const auto checked = test::runProgram(test::packProgram(), { "--check", "menu1.ini", "readme.ini", "notes.txt.ini" }, folder.path());
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(linesOf(checked.err), std::vector<std::string> {}) << checked.err;
}

// Accented letters between Latin ones are a menu's own in a Western page: no warning of
// Western text read as Cyrillic, which a Windows-1251 menu still draws.
TEST(LanguageCheck, AMenuOfAWesternPageHasItsAccentedLetters)
{
    const test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"), "[main]\ncaption=Gr\xc3\xb6" "sse des Caf\xc3\xa9s\n");
    const auto western = test::runProgram(test::packProgram(), { "--check", "--codepage", "1252", "menu1.ini" }, folder.path());
    ASSERT_EQ(western.exitCode, 0) << western.err;
    EXPECT_EQ(linesOf(western.err), std::vector<std::string> {}) << western.err;

    test::writeFile(folder.file("menu1.ini"), "[main]\ncaption=Gr\xf6" "sse des Caf\xe9s\n");
    const auto cyrillic = test::runProgram(test::packProgram(), { "--check", "menu1.ini" }, folder.path());
    EXPECT_EQ(linesOf(cyrillic.err).size(), 1u) << cyrillic.err;
}

}
}
