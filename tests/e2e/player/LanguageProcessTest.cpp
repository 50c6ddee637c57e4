// Menus in several languages on the real packed player: the packer takes the variants from
// the menu files' names, the player starts in the language its environment names.
#include "support/BuiltPrograms.h"
#include "support/Files.h"
#include "support/QtProcess.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The cases learn what the player did from the folders its start script creates. packFiles packs
// such a menu, play runs it in a working directory of its own, and entries lists what appeared
// there. The packer has to run before play, which starts the file "autorun" it left in the test's
// folder.
class LanguageProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        player = autorun::test::builtProgram("autorun-player");
        pack = autorun::test::builtProgram("autorun-pack");
        if (!std::filesystem::exists(player) || !std::filesystem::exists(pack))
            GTEST_SKIP() << "autorun-player or autorun-pack is not built";
        // The player's "tmp" lies beside the run folders and not inside them, so entries() on a
        // run folder shows what the start script made there.
        std::filesystem::create_directory(path("tmp"));
    }

    std::string path(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    // Runs autorun-pack with the arguments in the test's folder; its standard output.
    std::string packer(const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QString::fromStdString(pack), arguments);
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can stand only in functions
        // that return void.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    // Writes the menu files (name, UTF-8 text) and packs them, given as files, onto "autorun".
    void packFiles(const std::vector<std::pair<std::string, std::string>>& files, QStringList extra = {})
    {
        QStringList arguments { "-o", "autorun", "--player", QString::fromStdString(player) };
        for (const auto& [name, text] : files) {
            autorun::test::writeFile(path(name), text);
            arguments << QString::fromStdString(name);
        }
        // The extra arguments follow the files, so a menu given there comes after them in the
        // package: readme@sr-Latn is entry 2 in the list test.
        packer(arguments + extra);
    }

    // Plays the packed menu with the language variables given (the others unset) until its
    // start script closes it.
    void play(const std::vector<std::pair<QString, QString>>& languageVariables, const std::string& workingDirectory)
    {
        std::filesystem::create_directories(path(workingDirectory));
        QProcessEnvironment environment = autorun::test::headlessEnvironment(QString::fromStdString(path("tmp")));
        // Variables inherited from the machine that runs the tests would otherwise decide the
        // language in place of the row's own.
        for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
            environment.remove(name);
        for (const auto& [name, value] : languageVariables)
            environment.insert(name, value);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(path(workingDirectory)));
        process.start(QString::fromStdString(path("autorun")), {});
        const bool finished = process.waitForFinished(20000);
        if (!finished) {
            // A player that hangs is ended and waited for before the assertion, so it does not
            // outlive the process object. The assertion leaves play() but not the test that called
            // it, which goes on to its next check.
            process.kill();
            process.waitForFinished(5000);
        }
        ASSERT_TRUE(finished) << "the player did not end by itself";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    std::vector<std::string> entries(const std::string& name) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path(name)))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order; sorting lets the cases compare
        // with a written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir folder;
    std::string player;
    std::string pack;
};

// The folder's name tells two things at once: `which` says which variant ran, and $lang$ which
// language the player took. startMenu("german") under de_AT gives "german-de-AT". The close in
// run2 is what lets play() see the player end by itself.
std::string startMenu(const std::string& which)
{
    return "[main]\nrun1=create_dir(\"" + which + "-$lang$\")\nrun2=close\n";
}

TEST_F(LanguageProcessTest, ThePlayerStartsInTheVariantOfTheUsersLanguage)
{
    packFiles({ { "menu1.ini", startMenu("plain") }, { "menu1.de.ini", startMenu("german") },
        { "menu1.pt-BR.ini", startMenu("brazilian") } });
    struct Row {
        std::vector<std::pair<QString, QString>> variables;
        std::string seen;
    };
    // The variant and $lang$ can differ. de_AT plays the de menu but keeps de-AT, while pt_PT does
    // not take the pt-BR menu and plays the plain one. LANG=C leaves $lang$ empty and makes
    // LANGUAGE count for nothing. With LANGUAGE "fr:pt_BR" there is no French menu, so the second
    // choice plays, though $lang$ stays fr. LC_MESSAGES goes before LANG.
    const std::vector<Row> rows {
        { { { "LANG", "de_DE.UTF-8" } }, "german-de-DE" },
        { { { "LANG", "de_AT.UTF-8" } }, "german-de-AT" },
        { { { "LANG", "pt_BR.UTF-8" } }, "brazilian-pt-BR" },
        { { { "LANG", "pt_PT.UTF-8" } }, "plain-pt-PT" },
        { { { "LANG", "C" } }, "plain-" },
        { { { "LANG", "C" }, { "LANGUAGE", "de" } }, "plain-" },
        { { { "LANG", "fr_FR.UTF-8" }, { "LANGUAGE", "fr:pt_BR" } }, "brazilian-fr" },
        { { { "LANG", "pt_BR.UTF-8" }, { "LC_MESSAGES", "de_CH.UTF-8" } }, "german-de-CH" },
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].seen);
        // Numbered by row, because two rows expect the same "plain-" and must not find each
        // other's folder.
        const std::string run = "run" + std::to_string(i);
        play(rows[i].variables, run);
        EXPECT_EQ(entries(run), std::vector<std::string> { rows[i].seen });
    }
}

TEST_F(LanguageProcessTest, ListShowsTheVariantsAndExtractGivesTheirFilesBack)
{
    autorun::test::writeFile(path("about.ini"), "[main]\n");
    // Variants can be named in two ways, and both are packed here: by the file's name, as in
    // menu1.pt-BR.ini, and by name@language=file, where the file's own name says nothing.
    packFiles({ { "menu1.ini", startMenu("plain") }, { "menu1.pt-BR.ini", startMenu("brazilian") } },
        { "readme@sr-Latn=about.ini" });
    const std::string plain = "[main]\nrun1=create_dir(\"plain-$lang$\")\nrun2=close\n";
    // The third column is the length in bytes: "[main]\n" makes the 7 of the last line.
    EXPECT_EQ(packer({ "--list", "autorun" }),
        "0\tmenu1\t" + std::to_string(plain.size()) + "\n"
        "1\tmenu1@pt-BR\t" + std::to_string(startMenu("brazilian").size()) + "\tthe pt-BR variant of menu1\n"
        "2\treadme@sr-Latn\t7\tthe sr-Latn variant of readme\n");
    packer({ "--extract", "autorun", "out" });
    // Extracted files are named after their entries, with a dot for the "@", so about.ini comes
    // back as readme.sr-Latn.ini.
    EXPECT_EQ(entries("out"), (std::vector<std::string> { "menu1.ini", "menu1.pt-BR.ini", "readme.sr-Latn.ini" }));
}

// A Windows-1251 disc without variants packs to the package it packed to before menus had
// languages (the figure was taken from that packer), and plays as it did, whatever the
// user speaks.
TEST_F(LanguageProcessTest, AWindows1251DiscPacksAndPlaysAsBefore)
{
    // notes.txt.ini and menu.old.ini have a middle part just where menu1.pt-BR.ini has its
    // language, yet the package must stay as it was. In run2 "$lang" lacks its closing "$" and has
    // to remain plain text.
    packFiles({ { "menu1.ini",
                    "[main]\ncaption=Меню диска\nobj_count=1\nrun1=x=copy(\"Привет, мир\",1,6)\n"
                    "run2=create_dir(\"seen-x-$lang\")\nrun3=close\n[obj_1]\ntype=label\ncaption=Добро пожаловать\n" },
        { "notes.txt.ini", "[main]\nrun1=close\n" }, { "menu.old.ini", "[main]\ncaption=old\n" },
        { "about.ini", "[main]\ncaption=О программе\n" } });
    const std::string packed = autorun::test::readFile(path("autorun"));
    ASSERT_GT(packed.size(), 4u);
    // The last four bytes of the packed file give the package's size, low byte first, so the loop
    // starts from the highest one: 04 03 00 00 is 3 * 256 + 4 = 772. The size counts these four
    // bytes too, as the package is cut from the very end of the file.
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i)
        size = size << 8 | static_cast<unsigned char>(packed[packed.size() - 4 + i]);
    ASSERT_EQ(size, 772u);
    const QByteArray package = QByteArray::fromStdString(packed.substr(packed.size() - size));
    EXPECT_EQ(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex().toStdString(),
        "56df882cb3f843f80a1a0436acbd5fe535bb720ccb2942a94144c37ac9883e21");
    for (const char* lang : { "de_DE.UTF-8", "ru_RU.UTF-8", "C" }) {
        SCOPED_TRACE(lang);
        const std::string run = std::string("run-") + lang;
        play({ { "LANG", lang } }, run);
        // copy() takes six letters from the first, which gives "Привет"; the same word is twelve
        // bytes in UTF-8, so counting those would cut it in half.
        EXPECT_EQ(entries(run), std::vector<std::string> { "seen-Привет-$lang" });
    }
}

// Menus of other code pages: packed with --codepage, they play by their page's letters.
// The names of the folders the start scripts make are the menus' texts as the file system
// takes them (UTF-8), a variable's and a goto label's letter case folds by the page, and a
// label's caption read-out is the page's text.
TEST_F(LanguageProcessTest, AMenuOfAnotherCodePagePlaysInItsLetters)
{
    struct Row {
        std::string page;
        std::string word; // small letters
        std::string capitals;
    };
    // The capitals of größe keep the ß, since Windows-1252 has no capital form of it.
    const std::vector<Row> rows {
        { "1252", "größe café", "GRÖßE CAFÉ" },
        { "1250", "łódź", "ŁÓDŹ" },
        { "1253", "ωμέγα", "ΩΜΈΓΑ" },
        { "866", "ёжик", "ЁЖИК" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        // Each step fails visibly. If the variable's name did not fold, run2 would not make
        // "var-true"; if the label of run4 were not found in its small letters, the jump over run5
        // would not happen and "not-jumped" could appear. run3 puts the caption of the label
        // "shown" into a folder's name.
        const std::string menu = "[main]\ncaption=" + row.word + "\nobj_count=1\n"
            "run1=v_" + row.word + "=1\n"
            "run2=create_dir(\"var-varexists(\"V_" + row.capitals + "\")\")\n"
            "run3=create_dir(\"label-shown.caption\")\n"
            "run4=goto " + row.capitals + "\nrun5=create_dir(\"not-jumped\")\nrun6=" + row.word + ":\n"
            "run7=close\n"
            "[obj_1]\ntype=label\nname=shown\ncaption=" + row.capitals + " " + row.word + "\n";
        packFiles({ { "menu1.ini", menu } }, { "--codepage", QString::fromStdString(row.page) });
        // The package has to carry its code page along, since play() gives the player no option
        // for it; the list shows it as an entry named ":codepage".
        EXPECT_NE(packer({ "--list", "autorun" }).find("\t:codepage\t"), std::string::npos);
        const std::string run = "run-" + row.page;
        play({ { "LANG", "C" } }, run);
        EXPECT_EQ(entries(run), (std::vector<std::string> { "label-" + row.capitals + " " + row.word, "var-true" }));
    }
}

TEST_F(LanguageProcessTest, APageThatLacksALetterStopsThePacker)
{
    // Windows-1252 has é but not Ł. The column counts letters: "caption=" takes 8, "café" and the
    // space 5 more, so Ł is at 14. Counted in UTF-8 bytes it would be 15, as é takes two.
    autorun::test::writeFile(path("menu1.ini"), "[main]\ncaption=café Łódź\n");
    // Started directly and not through packer(), which expects exit code 0.
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QString::fromStdString(pack), { "-o", "autorun", "--player", QString::fromStdString(player), "--codepage", "1252", "menu1.ini" });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_NE(process.readAllStandardError().toStdString().find("menu1.ini:2:14: the character U+0141 cannot be written in Windows-1252"),
        std::string::npos);
    // The process object can be started again because the first run has ended, and it keeps its
    // working directory. A page number the packer does not accept gives exit code 2, which sets it
    // apart from a menu that fails.
    process.start(QString::fromStdString(pack), { "--check", "--codepage", "1200", "menu1.ini" });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
}

}
