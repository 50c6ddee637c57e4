// verify_medium("...") in the player window: the program folder checked against its
// manifest, the result put into the line, and the menu's message with the damaged files.
#include "PlayerFixture.h"

#include "core/MediumManifest.h"
#include "model/TLabel.h"

namespace autorun::test {
namespace {

class VerifyMedium : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
    }

    // The program folder as a medium: its files, and a manifest of them. The fixture's
    // scratch file lies there too, with the menu that `call` will be in: it is one of them.
    void makeMedium(const std::string& call)
    {
        menus["menu1"] = menuWith(call);
        writeFile("tovik_menu.$$$", menus["menu1"]);
        std::filesystem::create_directories(directory + "/setup");
        writeFile("setup/data1.cab", "cabinet");
        writeFile("readme.txt", "read me");
        std::vector<ManifestEntry> entries;
        for (const std::string& file : mediumFiles(directory))
            entries.push_back(digestOfFile(directory, file));
        writeFile("autorun.sha256", manifestText(entries));
    }

    static std::string menuWith(const std::string& call)
    {
        return "[main]\ncaption=Check\nobj_count=1\nrun1=lbl.caption=" + call + "\n[obj_1]\ntype=label\nname=lbl\ncaption=none\n";
    }

    std::string resultOf(const std::string& call)
    {
        menus["menu1"] = menuWith(call);
        start();
        return object<TLabel>("lbl")->caption();
    }
};

TEST_F(VerifyMedium, AWholeMediumGivesTrueAndNoBox)
{
    makeMedium("verify_medium(\"Damaged\")");
    EXPECT_EQ(resultOf("verify_medium(\"Damaged\")"), "true");
    EXPECT_TRUE(messages().empty());
}

TEST_F(VerifyMedium, ADamagedMediumGivesFalseAndTheBoxNamesEachFile)
{
    makeMedium("verify_medium(\"The disc is damaged:\")");
    writeFile("setup/data1.cab", "cabineT");
    writeFile("setup/new.txt", "more");
    std::filesystem::remove(directory + "/readme.txt");
    EXPECT_EQ(resultOf("verify_medium(\"The disc is damaged:\")"), "false");
    EXPECT_EQ(messages(), (std::vector<std::string> { "The disc is damaged:\r\nmissing: readme.txt\r\nchanged: setup/data1.cab\r\nextra: setup/new.txt" }));
}

TEST_F(VerifyMedium, WithoutAMessageNoBoxAndWithoutAManifestFalse)
{
    EXPECT_EQ(resultOf("(verify_medium(\"\"))or(true)"), "true");
    EXPECT_TRUE(messages().empty());
    form.reset();
    EXPECT_EQ(resultOf("verify_medium(\"\")"), "false");
    EXPECT_TRUE(messages().empty());
}

}
}
