/*
 * Runs UnpackMenu on small made-up executables and checks the text in the scratch file and the
 * entries left in the director. The fixture points TMPDIR at a fresh folder, so the real temp
 * directory's scratch file isn't touched. The cases go from found and missing menus through absent
 * and damaged packages to a symbolic link in the file's place.
 */
#include "PackageBytes.h"
#include "support/Files.h"
#include "support/ScopedEnvironment.h"

#include "core/Exception.h"
#include "package/ScratchFile.h"
#include "package/TStreamDirector.h"
#include "package/UnpackMenu.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

using test::container;

#ifndef _WIN32

// Members are built in the order written, and the later ones need the path of folder, so it must
// stay first. Destruction runs backwards and restores TMPDIR before the folder is deleted.
class UnpackMenuTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    test::ScopedEnvironment tmpdir { "TMPDIR", folder.path().string() };
    const std::string executable = folder.file("autorun.exe");
    const std::string scratchFile = folder.file("tovik_menu.$$$");
    TStreamDirector sd;
};

TEST_F(UnpackMenuTest, LeavesTheNamedMenuInTheScratchFile)
{
    const std::string menu1 = "[main]\r\ncaption=First\r\n";
    const std::string menu2 = "[main]\r\ncaption=\xC2\xF2\xEE\xF0\xEE\xE5\r\n";
    test::writeFile(executable, test::executableWith("ELF player", container({ { "menu1", menu1 }, { "Menu2", menu2 } })));
    // Proves that the path used in these tests is the one the program picks from TMPDIR.
    ASSERT_EQ(ScratchFilePath(), scratchFile);

    struct Row {
        const char* menu;
        std::string text;
    };
    // "MENU2" finds "Menu2" because case is folded, but the trailing space of "menu1 " counts, so
    // that menu is missing.
    const Row rows[] = {
        { "menu1", menu1 },
        { "MENU2", menu2 },
        { "menu3", "" }, // a missing menu leaves the scratch file empty
        { "menu1 ", "" },
        { "Menu1", menu1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menu);
        // Old text is put in before each row, so the rows that expect "" prove that the file was
        // really emptied.
        test::writeFile(scratchFile, "stale content of an earlier run");
        UnpackMenu(sd, row.menu, executable, scratchFile);
        EXPECT_EQ(test::readFile(scratchFile), row.text);
        EXPECT_EQ(sd.Count(), 2);
    }
}

TEST_F(UnpackMenuTest, WithoutAPackageTheScratchFileIsEmpty)
{
    const std::string withoutPackage = folder.file("plain.exe");
    test::writeFile(withoutPackage, std::string("ELF player without a package") + std::string(4, '\xFF'));
    for (const std::string& path : { withoutPackage, folder.file("missing.exe") }) {
        SCOPED_TRACE(path);
        // Loaded beforehand with the very name asked for, so an entry surviving from the earlier
        // package would show up in the file or the count.
        sd.LoadFromStream(container({ { "menu1", "from before" } }));
        UnpackMenu(sd, "menu1", path, scratchFile);
        // Needed because readFile also gives "" for a file that doesn't exist.
        EXPECT_TRUE(std::filesystem::is_regular_file(scratchFile));
        EXPECT_EQ(test::readFile(scratchFile), "");
        EXPECT_EQ(sd.Count(), 0);
    }
}

TEST_F(UnpackMenuTest, ADamagedPackageStopsWithTheContainerInTheScratchFile)
{
    // The header promises 500 bytes of data and nine follow.
    const std::string damaged = test::le32(1) + test::header("menu1", 500) + "too short";
    test::writeFile(executable, test::executableWith("ELF", damaged));
    try {
        UnpackMenu(sd, "menu1", executable, scratchFile);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Stream read error");
    }
    // The file holds the raw container, so the package is copied there before its entries are
    // read, and the menu's text would replace it later.
    EXPECT_EQ(test::readFile(scratchFile), damaged);
}

TEST_F(UnpackMenuTest, APlantedLinkStopsItBeforeAnythingIsOverwritten)
{
    test::writeFile(executable, test::executableWith("ELF", container({ { "menu1", "[main]" } })));
    const std::string victim = folder.file("victim");
    test::writeFile(victim, "precious");
    // A plain open for writing would follow this link and overwrite the victim.
    std::filesystem::create_symlink(victim, scratchFile);
    EXPECT_THROW(UnpackMenu(sd, "menu1", executable, scratchFile), Exception);
    EXPECT_EQ(test::readFile(victim), "precious");
}

#endif

}
}
