// Start-up with what a hostile or merely unusual medium brings: a folder name that is no
// UTF-8 or holds a "\", and an obj_count far beyond the sections a menu has.
#include "PlayerFixture.h"

#include "script/FileCommands.h"

namespace autorun::test {

class HostileStartUpTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
    }

    // Makes `name` the start-up folder, inside the test's own folder.
    void startIn(const std::string& name)
    {
        parent = directory;
        directory = parent + "/" + name;
        std::filesystem::create_directory(directory);
        std::filesystem::current_path(directory);
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    std::string parent;
};

TEST_F(HostileStartUpTest, TheProgramFolderIsTheBytesTheSystemGave)
{
    const std::string names[] = {
        "st\xE0\xEA", // Windows-1251 bytes, no UTF-8
        "back\\slash", // a "\" that is no separator
        "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", // UTF-8 Cyrillic, which menus write as Windows-1251
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        startIn(name);
        writeFile("note.txt", "note");
        menus["menu1"] = "[main]\nmusic=tune.wav\n"
                         "run1=create_dir(\"$prog_dir$ran_here\\sub\")\n"
                         "run2=copy_file(\"$prog_dir$note.txt\",\"$prog_dir$ran_here\\copy.txt\")\n"
                         "run3=delete_file(\"$prog_dir$note.txt\")\n";
        writeFile("tune.wav", "RIFF");
        start();
        EXPECT_TRUE(errorReports().empty()) << errorReports().front();
        EXPECT_TRUE(std::filesystem::is_directory(directory + "/ran_here/sub"));
        EXPECT_EQ(readFile(directory + "/ran_here/copy.txt"), "note");
        EXPECT_FALSE(std::filesystem::exists(directory + "/note.txt"));
        // The music under ProgramDir is found and played.
        EXPECT_EQ(musicPlayer().played, (std::vector<std::string> { form->ProgramDir() + "tune.wav" }));
        EXPECT_TRUE(FileExists(form->ProgramDir() + "tune.wav"));
        // Nothing beside the folder: no re-encoded twin, no folders split at the "\".
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator(parent))
            beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string> { name });

        form.reset();
        std::filesystem::remove_all(directory);
        directory = parent;
        std::filesystem::current_path(directory);
    }
}

TEST_F(HostileStartUpTest, AnObjectCountOfTwoThousandMillionCreatesTheSectionsThereAre)
{
    menus["menu1"] = "[main]\nobj_count=2147483647\nrun1=script(\"last\")\n"
                     "[obj_1]\ntype=label\nname=first\n"
                     "[obj_2147483647]\ntype=label\nname=last\nrun1=message(\"last ran\")\n"
                     "[obj_2147483648]\ntype=label\nname=beyond\n";
    start();
    EXPECT_NE(object<TLabel>("first"), nullptr);
    EXPECT_NE(object<TLabel>("last"), nullptr);
    EXPECT_EQ(object<TLabel>("beyond"), nullptr);
    EXPECT_EQ(messages(), std::vector<std::string> { "last ran" });
}

}
