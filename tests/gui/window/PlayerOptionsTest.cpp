/*
 * Feeds argument lists to parsePlayerOptions and checks the options it returns or the message of
 * the Exception it throws. Each test walks a table, one row per command line, and a trace names
 * the failing row. The paths point into a real temporary folder, because a bare argument may name
 * a folder as well as a menu file.
 */
#include "app/PlayerOptions.h"
#include "core/Exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun::test {

TEST(PlayerOptions, ReadsEveryFormOfTheCommandLine)
{
    QTemporaryDir root;
    const std::string disc = root.path().toStdString();
    struct Case {
        std::vector<std::string> arguments;
        std::string menuDirectory;
        std::vector<std::string> menus;
        bool watch;
        bool trace;
    };
    const Case cases[] = {
        { {}, "", {}, false, false },
        { { "--menu-dir", disc }, disc, {}, false, false },
        { { "--menu-dir=" + disc, "--watch" }, disc, {}, true, false },
        { { disc + "/menu1.ini", "--trace" }, disc, {}, false, true },
        { { disc + "/ABOUT.INI" }, disc, {}, false, false },
        { { "menu1.ini" }, ".", {}, false, false },
        { { disc }, disc, {}, false, false },
        { { "--menu", "menu1=a.ini", "--menu=b.ini", "--trace", "--watch" }, "", { "menu1=a.ini", "b.ini" }, true, true },
        { { "--menu-dir", disc, disc + "/menu1.ini" }, disc, {}, false, false },
    };
    for (const Case& row : cases) {
        // The first row has no arguments, and front() on an empty vector is undefined.
        SCOPED_TRACE(row.arguments.empty() ? "(none)" : row.arguments.front());
        const PlayerOptions options = parsePlayerOptions(row.arguments);
        EXPECT_EQ(options.menuDirectory, row.menuDirectory);
        EXPECT_EQ(options.menuArguments, row.menus);
        EXPECT_EQ(options.watch, row.watch);
        EXPECT_EQ(options.trace, row.trace);
        // Either a menu folder or a single --menu argument makes it a preview; with neither, it is
        // none.
        EXPECT_EQ(options.preview(), !row.menuDirectory.empty() || !row.menus.empty());
    }
}

TEST(PlayerOptions, RefusesWhatItCannotPlay)
{
    QTemporaryDir root;
    const std::string disc = root.path().toStdString();
    const std::filesystem::path other = std::filesystem::path(disc) / "other";
    // The second folder must exist, or its row would be refused as no folder of menus rather than
    // as one folder too many.
    std::filesystem::create_directories(other);
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        { { "--menu" }, "--menu needs a value; see --help" },
        { { "--frobnicate" }, "unknown option \"--frobnicate\"; see --help" },
        { { disc + "/readme.txt" }, "\"" + disc + "/readme.txt\" is neither a menu file (NAME.ini) nor a folder of menus; see --help" },
        { { disc, other.string() }, "one menu folder at a time: \"" + disc + "\" and \"" + other.string() + "\"" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        try {
            parsePlayerOptions(row.arguments);
            // Reached only when nothing was thrown; it records a failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

}
