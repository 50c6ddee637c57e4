#include "PlayerFixture.h"

#include "core/CodePages.h"
#include "qt/QtText.h"

namespace autorun::test {

using LanguageVariantWindowTest = PlayerFixture;

namespace {

std::string captioned(std::string_view caption, std::string_view script = "")
{
    return "[main]\ncaption=" + std::string(caption) + "\n" + std::string(script);
}

}

// The start takes the variant of menu1 for the first language that has one: the full tag,
// then the language alone, then the plain menu.
TEST_F(LanguageVariantWindowTest, TheStartTakesTheVariantOfTheUsersLanguage)
{
    struct Row {
        std::vector<std::string> languages;
        std::string caption;
    };
    const std::vector<Row> rows {
        { { "pt-BR" }, "brasileiro" },
        { { "pt-PT" }, "portugues" },
        { { "de-AT" }, "deutsch" },
        { { "fr-FR", "de-DE" }, "deutsch" },
        { { "fr-FR" }, "plain" },
        { {}, "plain" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.languages));
        menus = { { "menu1", captioned("plain") }, { "menu1@de", captioned("deutsch") },
            { "menu1@pt", captioned("portugues") }, { "menu1@pt-BR", captioned("brasileiro") } };
        userLanguages = row.languages;
        start();
        EXPECT_EQ(widget().windowTitle().toStdString(), row.caption);
        form.reset();
    }
}

TEST_F(LanguageVariantWindowTest, LoadMenuPrefersTheCurrentLanguageAndAnExplicitVariantChangesIt)
{
    useEngine = true;
    userLanguages = { "de-DE" };
    menus = { { "menu1", captioned("plain", "") },
        { "menu1@de", captioned("start $lang$") }, { "readme", captioned("readme") },
        { "readme@de", captioned("liesmich") }, { "readme@ru", captioned("prochti") },
        { "about", captioned("about") } };
    TForm1& window = start();
    EXPECT_EQ(window.menuName(), "menu1@de");
    EXPECT_EQ(window.currentLanguage(), "de-DE");
    window.menu_load("readme");
    EXPECT_EQ(widget().windowTitle().toStdString(), "liesmich");
    window.menu_load("readme@ru");
    EXPECT_EQ(widget().windowTitle().toStdString(), "prochti");
    EXPECT_EQ(window.currentLanguage(), "ru");
    // Russian now comes first: no Russian "about", so the plain one; German is not asked for.
    window.menu_load("readme");
    EXPECT_EQ(widget().windowTitle().toStdString(), "prochti");
    window.menu_load("menu1");
    EXPECT_EQ(widget().windowTitle().toStdString(), "plain");
    // The file's spelling of a variant names it too, when no menu is called so.
    window.menu_load("readme.de");
    EXPECT_EQ(widget().windowTitle().toStdString(), "liesmich");
    EXPECT_EQ(window.currentLanguage(), "de");
    window.menu_load("about@fr");
    EXPECT_EQ(window.menuName(), "about@fr");
    EXPECT_EQ(window.currentLanguage(), "fr");
}

TEST_F(LanguageVariantWindowTest, TheLanguagePlaceholderGivesTheCurrentTag)
{
    useEngine = true;
    userLanguages = { "pt-BR", "de" };
    menus = { { "menu1", captioned("plain", "run1=create_dir(\"seen-$lang$\")\nrun2=load_menu(\"x@sv\")\n") },
        // The switch goes on with the lines of the new menu.
        { "x@sv", "[main]\nrun3=create_dir(\"then-$lang$\")\n" } };
    start();
    EXPECT_TRUE(std::filesystem::is_directory(directory + "/seen-pt-BR"));
    EXPECT_TRUE(std::filesystem::is_directory(directory + "/then-sv"));
}

// Without variants in the package nothing changes, whatever the user speaks; a package
// whose names only look like variants in another spelling ("readme.en") loads them by name.
TEST_F(LanguageVariantWindowTest, APackageWithoutVariantsLoadsItsMenusAsEver)
{
    userLanguages = { "en-US" };
    menus = { { "menu1", captioned("plain") }, { "readme.en", captioned("english readme") },
        { "readme", captioned("readme") } };
    TForm1& window = start();
    EXPECT_EQ(window.menuName(), "menu1");
    window.menu_load("readme");
    EXPECT_EQ(widget().windowTitle().toStdString(), "readme");
    window.menu_load("readme.en");
    EXPECT_EQ(widget().windowTitle().toStdString(), "english readme");
    EXPECT_EQ(unpacked, (std::vector<std::string> { "menu1", "readme", "readme.en" }));
}

}

namespace autorun::test {

// The window of a menu in another code page, which the player's start set for the process.
class CodePageWindowTest : public PlayerFixture {
protected:
    void use(int page) { setMenuCodePage(*ansiCodePage(page)); }
    void TearDown() override
    {
        PlayerFixture::TearDown();
        setMenuCodePage(*ansiCodePage(1251));
    }
};

TEST_F(CodePageWindowTest, TitlesAndCaptionsShowThePagesLetters)
{
    struct Row {
        int page;
        std::string text; // UTF-8
    };
    for (const Row& row : { Row { 1252, "Größe café" }, Row { 1250, "Łódź" }, Row { 1253, "Ωμέγα" }, Row { 1251, "Меню" } }) {
        SCOPED_TRACE(row.page);
        use(row.page);
        const std::string bytes = *utf8ToCp1251(row.text);
        menus = { { "menu1", "[main]\ncaption=" + bytes + "\nobj_count=1\n[obj_1]\ntype=label\nname=shown\ncaption=" + bytes + "\n" } };
        start();
        EXPECT_EQ(widget().windowTitle(), QString::fromStdString(row.text));
        TLabel* label = object<TLabel>("shown");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(toQString(label->shownCaption()), QString::fromStdString(row.text));
        form.reset();
    }
}

}
