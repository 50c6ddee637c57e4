#include "MenuModel.h"

#include "ini/TVirtualIniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// autorun-pack's checker keeps a line number for every key, so it reads menus itself; these
// tests hold what it reads to what the player's INI store reads from the same bytes.

namespace autorun {
namespace {

constexpr std::string_view missing = "<missing>";

void expectSameReads(std::string_view text)
{
    TVirtualIniFile store;
    store.LoadFromText(text);
    const pack::MenuModel model = pack::readMenuModel("menu.ini", "menu", text);

    // Every section and key the store holds reads the same from both, and both hold as many
    // sections and key lines.
    const TLocateHashedStringList& sections = store.sections();
    size_t storeKeys = 0;
    for (int s = 0; s < sections.count(); ++s) {
        const std::string& section = sections.line(s);
        ASSERT_NE(model.find(section), nullptr) << section;
        const TLocateHashedStringList* lines = sections.object(s);
        for (int k = 0; lines && k < lines->count(); ++k) {
            if (!lines->hasName(k))
                continue;
            // Of repeated sections and keys both read the last one.
            const std::string key(lines->name(k));
            const pack::MenuLine* line = model.find(section, key);
            EXPECT_EQ(line ? line->value : std::string(missing), store.ReadString(section, key, missing))
                << section << "/" << key;
            ++storeKeys;
        }
    }
    size_t modelKeys = 0;
    for (const pack::MenuSection& section : model.sections) {
        for (const pack::MenuLine& line : section.lines)
            modelKeys += line.isKey;
    }
    EXPECT_EQ(modelKeys, storeKeys);
    EXPECT_EQ(model.sections.size(), static_cast<size_t>(sections.count()));
}

TEST(MenuModel, ReadsWhatThePlayersStoreReads)
{
    const std::string_view texts[] = {
        "[main]\r\ncolor=255\r\n",
        "[ Main ]\n Color = 255 \n",
        "before=1\n[main]\nx=1\n; comment\n  ;also\n\nbare line\n=empty name\ny=\n",
        "[obj_1]\nname=a\n[obj_1]\ntype=label\nname=b\n",
        "[main]\nkey=1\nKEY=2\nkey=a=b\n",
        "[main]\rx=1\r\r\ny=2",
        std::string_view("[main]\nx=1\0\ny=2\n", 17),
        "\xEF\xBB\xBF[main]\nx=1\n[second]\ny=2\n",
        "[]\n=x\n[\n]\n[a]]\nz=1\n",
        "\t[main]\t\n\tx\t=\t1\t\n",
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        expectSameReads(text);
    }
}

TEST(MenuModel, ReadsTheFuzzCorpusAsThePlayersStoreDoes)
{
    const std::filesystem::path corpus = std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / "tests/fuzz/ini/corpus";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        SCOPED_TRACE(entry.path().filename().string());
        expectSameReads(bytes.str());
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST(MenuModel, NumbersLinesAsAnEditorDoes)
{
    // CR LF, LF and CR each end one line; a key keeps the number of its own line.
    const pack::MenuModel model = pack::readMenuModel("m", "m", "[main]\r\n\r\nx=1\ry=2\n\n[obj_1]\nrun1=close\n");
    EXPECT_EQ(model.find("main")->line, 1u);
    EXPECT_EQ(model.find("main", "x")->line, 3u);
    EXPECT_EQ(model.find("main", "y")->line, 4u);
    EXPECT_EQ(model.find("obj_1")->line, 6u);
    EXPECT_EQ(model.find("obj_1", "run1")->line, 7u);
}

}
}
