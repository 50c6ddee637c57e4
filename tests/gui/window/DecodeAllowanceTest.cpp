// A menu's start gives the pictures decoded in a child process one allowance of time in all.
#include "PlayerFixture.h"

#include "pictures/IsolatedDecode.h"

#include <chrono>
#include <optional>
#include <vector>

namespace autorun::test {

using std::chrono::milliseconds;

class DecodeAllowanceTest : public PlayerFixture {
protected:
    // Starts the window, noting the allowance left as each menu is unpacked (inside its start).
    void startWatching()
    {
        PlayerEnvironment watched = environment();
        watched.unpackMenu = [this, unpack = watched.unpackMenu](TStreamDirector& sd, std::string_view name) {
            atUnpack.push_back(isolatedDecodeAllowance());
            unpack(sd, name);
        };
        form = std::make_unique<TForm1>(toolkit, std::move(watched));
        form->engine().setObserver(&recorder);
        form->FormCreate();
    }

    std::vector<std::optional<milliseconds>> atUnpack;
};

TEST_F(DecodeAllowanceTest, EachStartHasOneAllowanceThatASwitchFromItsScriptShares)
{
    menus["menu1"] = "[main]\n";
    menus["menu2"] = "[main]\n";
    onScript = [this](const std::string&) {
        // As if the start's pictures had spent four seconds of it.
        setIsolatedDecodeAllowance(milliseconds(1000));
        form->menu_load("menu2");
    };
    startWatching();
    EXPECT_EQ(isolatedDecodeAllowance(), std::nullopt);
    onScript = nullptr;
    // A switch later, from a click or a tick, is a start of its own.
    form->menu_load("menu2");
    EXPECT_EQ(isolatedDecodeAllowance(), std::nullopt);
    const std::vector<std::optional<milliseconds>> expected { milliseconds(5000), milliseconds(1000), milliseconds(5000) };
    EXPECT_EQ(atUnpack, expected);
}

TEST_F(DecodeAllowanceTest, AStartEndedByAnErrorLiftsItsAllowance)
{
    writeFile("photo.tif");
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=picture\nname=p\nfile_name=photo.tif\n";
    startWatching();
    EXPECT_EQ(errorReports(), std::vector<std::string>({ "Unknown picture file extension (.tif)" }));
    EXPECT_EQ(isolatedDecodeAllowance(), std::nullopt);
}

}
