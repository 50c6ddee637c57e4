// The window over a real package and a real scratch folder of its own: the ways the player
// ends and the folder that goes with it.
#include "PlayerFixture.h"

#include "package/ScratchFolder.h"
#include "unit/package/PackageBytes.h"

namespace autorun::test {

class ScratchFolderWindowTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
        std::filesystem::create_directory(temp());
    }

    std::string temp() const { return directory + "/tmp"; }

    std::vector<std::string> tempEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A window whose menus come from a packed executable through a folder made in `tempDir`.
    TForm1& startPacked(const std::string& package, const std::string& tempDir)
    {
        writeFile("autorun", executableWith("ELF player", package));
        PlayerEnvironment packed = environment();
        unpackThrough(packed, std::make_shared<ScratchFolder>(tempDir));
        form = std::make_unique<TForm1>(toolkit, std::move(packed));
        form->FormCreate();
        widget().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget()));
        return *form;
    }
};

TEST_F(ScratchFolderWindowTest, ClosingTheWindowRemovesTheFolderAtOnce)
{
    TForm1& window = startPacked(container({ { "menu1", "[main]\r\ncaption=Packed\r\n" } }), temp() + "/");
    EXPECT_EQ(widget().windowTitle(), QStringLiteral("Packed"));
    ASSERT_EQ(tempEntries().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(window.environment().scratchFile));
    widget().close();
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(tempEntries().empty());
}

TEST_F(ScratchFolderWindowTest, CloseLeavesTheFolderUntilTheProgramEnds)
{
    startPacked(container({ { "menu1", "[main]\r\nrun1=close\r\n" } }), temp() + "/");
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(tempEntries().size(), 1u);
    form.reset();
    EXPECT_TRUE(tempEntries().empty());
}

// A start-up error after the folder was made (a damaged package), and a temp folder where no
// folder can be made: the error box names the trouble, the window comes up without a caption,
// and nothing stays behind when it is closed.
TEST_F(ScratchFolderWindowTest, AStartUpErrorShowsTheBoxAndLeavesNothingBehind)
{
    struct Case {
        const char* label;
        std::string package;
        std::string tempDir;
        std::string error;
    };
    const Case cases[] = {
        { "damaged package", le32(1) + header("menu1", 500) + "too short", temp() + "/", "Stream read error" },
        { "no temp folder", container({ { "menu1", "[main]\r\n" } }), temp() + "/missing/",
            "Cannot create file \"" + temp() + "/missing/tovik_menu.$$$\". No such file or directory" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        startPacked(row.package, row.tempDir);
        EXPECT_EQ(errorReports(), std::vector<std::string> { row.error });
        EXPECT_EQ(widget().windowTitle(), QString());
        widget().close();
        EXPECT_TRUE(tempEntries().empty());
        form.reset();
    }
}

}
