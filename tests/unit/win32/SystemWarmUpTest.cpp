#include "win32/SystemWarmUp.h"

#include <gtest/gtest.h>

#include <string_view>

namespace autorun::test {

namespace {

struct NeedsCase {
    std::string_view menu;
    bool pictures;
    bool sounds;
};

}

// The warm-up loads what the menu's file names call for, and nothing for a menu without.
TEST(SystemWarmUp, TheMenuTextTellsWhatToLoad)
{
    const NeedsCase cases[] = {
        { "[main]\ncaption=Plain\n[obj_1]\ntype=label\ncaption=Hello. Welcome\n", false, false },
        { "[obj_1]\ntype=picture\nfile_name=back.PNG\n", true, false },
        { "[obj_1]\ntype=picture\nfile_name=photos\\sea.jpeg\r\n", true, false },
        { "[obj_1]\ntype=button\nmusic=click.wav\n", false, true },
        { "[main]\nmusic=tune.mid\n[obj_1]\nfile_name=a.gif\n", true, true },
        { "run1=beep(\"Ding.Wav\")", false, true },
        // An extension is a whole word: ".pngs" and ".midway" name nothing of the kind.
        { "caption=see file.pngs or go .midway\n", false, false },
        { "caption=ends with a dot.", false, false },
    };
    for (const NeedsCase& example : cases) {
        SCOPED_TRACE(example.menu);
        const win32::WarmUpNeeds needs = win32::warmUpNeedsOf(example.menu);
        EXPECT_EQ(needs.pictures, example.pictures);
        EXPECT_EQ(needs.sounds, example.sounds);
    }
}

// A warm-up with nothing to load ends at once; one with all joins when it goes.
TEST(SystemWarmUp, StartsAndJoinsWhateverItLoads)
{
    for (const win32::WarmUpNeeds needs : { win32::WarmUpNeeds {}, win32::WarmUpNeeds { true, false },
             win32::WarmUpNeeds { false, true }, win32::WarmUpNeeds { true, true } }) {
        const win32::SystemWarmUp warmUp(needs);
    }
}

}
