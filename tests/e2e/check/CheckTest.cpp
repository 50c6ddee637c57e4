#include "PackRunner.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun {
namespace {

using test::readFile;
using test::writeFile;

// One warning a menu must draw: the place, and words of its text that say what is wrong.
struct Expected {
    std::string place; // "FILE:LINE"
    std::vector<std::string> words;
};

class Check : public ::testing::Test {
protected:
    test::TemporaryFolder folder;

    test::Finished pack(const std::vector<std::string>& arguments)
    {
        return test::runProgram(test::packProgram(), arguments, folder.path());
    }
    void write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        writeFile(folder.file(name), bytes);
    }

    // The one warning line at `place`, or "" when there is none. The warnings of one place
    // are joined, so a test can ask for any of them.
    static std::string warningsAt(const std::string& err, const std::string& place)
    {
        std::string found;
        const std::string prefix = place + ": warning: ";
        size_t start = 0;
        while (start < err.size()) {
            const size_t end = std::min(err.find('\n', start), err.size());
            const std::string line = err.substr(start, end - start);
            if (line.starts_with(prefix))
                found += line + "\n";
            start = end + 1;
        }
        return found;
    }

    static void expectWarnings(const std::string& err, const std::vector<Expected>& expected)
    {
        for (const Expected& e : expected) {
            const std::string found = warningsAt(err, e.place);
            EXPECT_NE(found, "") << "no warning at " << e.place << " in:\n" << err;
            for (const std::string& word : e.words)
                EXPECT_NE(found.find(word), std::string::npos) << e.place << " lacks \"" << word << "\":\n" << found;
        }
    }
};

// The menu of ten classic mistakes that packed without a word, line for line.
const char* const tenMistakes = R"([main]
obj_count=3
color=255 ;red
run1=Message("hello")
run2=if (v_n = 1)
run3=message("one")
run4=$End_If$
run6=close

[obj_1]
type=Button
name=button_1
w=80
h=20
visible=false

[obj_2]
type=button
name=button_2
caption=No size

[obj_4]
type=label
name=label_1
)";

TEST_F(Check, CatchesTheTenClassicMistakes)
{
    write("menu1.ini", tenMistakes);
    write("logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const auto run = pack({ "--check", "menu1.ini", "logo.png" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "color=255 ;red", "comment", "line of its own" } },
        { "menu1.ini:4", { "Message", "letter case", "write message" } },
        { "menu1.ini:5", { "always true", "write if (v_n=1)" } },
        { "menu1.ini:7", { "$End_If$", "write $end_if$" } },
        { "menu1.ini:8", { "run6 never runs", "run5 is missing" } },
        { "menu1.ini:11", { "type=Button", "write type=button" } },
        { "menu1.ini:15", { "visible=false", "write visible=0" } },
        { "menu1.ini:17", { "button_2", "no size", "w= and h=" } },
        { "menu1.ini:22", { "[obj_4]", "past obj_count=3", "raise obj_count" } },
        { "logo.png:1", { "PNG picture", "not a menu" } },
    });
    EXPECT_NE(run.out.find("checked 2 menu(s)"), std::string::npos) << run.out;
}

TEST_F(Check, AMenuWithoutMistakesDrawsNoWarning)
{
    write("pics/logo.png", "png");
    write("readme.rtf", "{\\rtf1 hi}");
    write("click.wav", "RIFF");
    write("setup/setup.sh", "#!/bin/sh\n");
    write("menu1.ini", R"(; the start menu
[main]
caption=Setup
obj_count=5
color=$00FF00
music=click.wav
w=400
h=300
run1=count=0
run2=if (count=0)
run3=message("Welcome")
run4=$end_if$

[options]
LightColor=16777215
ColorWhenDown=8421504

[obj_1]
type=button
name=install
x=10
y=10
w=100
h=30
caption=Install
music=click.wav
run1=execute_with("sh","setup/setup.sh")
run2=install.caption=Installing
run3=goto done
run4=message("skipped")
run5=done:
run6=load_menu("second")

[obj_2]
type=picture
name=logo
file_name=pics/logo.png
alt=Hide the logo
run1=logo.hide
run2=readme.rtf

[obj_3]
type=memo
name=readme
file_name=readme.rtf
read_only=1

[obj_4]
type=shape
name=frame
shape=roundrect
w=10
h=10

[obj_5]
type=timer
name=tick
interval=500
enabled=0
run1=frame.visible=0
)");
    write("second.ini", "[main]\ncaption=Second\nobj_count=0\n");
    const auto run = pack({ "--check", "menu1.ini", "second.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("0 warning(s)"), std::string::npos) << run.out;
}

TEST_F(Check, CatchesScriptMistakes)
{
    write("menu1.ini", R"([main]
obj_count=1
run1=execute("readme.txt)
run2=message("a=b")
run3=goto finsh
run4=finish:
run5=if (a=1)
run6=if (b=2)
run7=$end_if$
run8=if (x==1)
run9=$end_if$
run10=mesage("typo")
run11=Button_1.caption=Go
run12=if (c=3)
run13=execute("setup\setup.sh")
run14=setup/setup.sh
run15=If (a=1)
run16=close()
run17=message(hello)
run18=welcome to the disc
run19=form.Caption=Setup
run20=form.colour=255
run21=form.caption=Setup
run22=button_1.captoin=Go
run23=button_1.Caption=Go
run24=button_1.hdie
run25=button_1.HIDE
run26=button_1.click
run27=script("Button_1")
run28=script("buton_1")
run29=script("button_1")

[obj_1]
type=button
name=button_1
w=10
h=10
fonr_size=12
shape=Circle
caption=A
caption=B
run01=close

[obj1]
type=label
)");
    write("setup/setup.sh", "#!/bin/sh\n"); // an existing script is opened as a document all the same
    const auto run = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(warningsAt(run.err, "menu1.ini:20"), "") << "plain text draws no warning";
    for (const char* quiet : { "menu1.ini:23", "menu1.ini:27", "menu1.ini:28", "menu1.ini:31" })
        EXPECT_EQ(warningsAt(run.err, quiet), "") << quiet;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "no closing \")" } },
        { "menu1.ini:4", { "assignment", "variable named message(\"a" } },
        { "menu1.ini:5", { "label finsh:", "is not Integer", "did you mean \"finish:\"" } },
        { "menu1.ini:8", { "do not nest", "line 7" } },
        { "menu1.ini:10", { "==", "single =" } },
        { "menu1.ini:12", { "mesage is no command", "did you mean message" } },
        { "menu1.ini:13", { "named button_1", "write button_1.caption=Go" } },
        { "menu1.ini:14", { "no $end_if$ follows" } },
        { "menu1.ini:15", { "FAT", "write execute_with(\"sh\",\"setup/setup.sh\")" } },
        { "menu1.ini:16", { "write execute_with(\"sh\",\"setup/setup.sh\")" } },
        { "menu1.ini:17", { "If is no command", "write if" } },
        { "menu1.ini:18", { "only alone on its line", "write close" } },
        { "menu1.ini:19", { "message(\"...\")", "double quotes" } },
        { "menu1.ini:21", { "letter case", "write form.caption" } },
        { "menu1.ini:22", { "no property form.colour", "did you mean \"form.color\"" } },
        { "menu1.ini:24", { "button_1 (a button) has no property .captoin", "did you mean \"button_1.caption\"" } },
        { "menu1.ini:25", { "letter case", "write button_1.caption=" } },
        { "menu1.ini:26", { "has no method hdie", "did you mean \"hide\"" } },
        { "menu1.ini:29", { "exact name", "write script(\"button_1\")" } },
        { "menu1.ini:30", { "no object of this menu is named buton_1", "did you mean \"button_1\"" } },
        { "menu1.ini:38", { "fonr_size", "did you mean \"font_size\"" } },
        { "menu1.ini:39", { "shape", "no key of a button" } },
        { "menu1.ini:40", { "caption", "only the last" } },
        { "menu1.ini:42", { "run01", "no leading zeros" } },
        { "menu1.ini:44", { "[obj1]", "did you mean \"obj_1\"" } },
    });
}

// The three author menus: each switch went on with the lines of the next menu.
TEST_F(Check, CatchesLinesThatRunInTheNextMenuAfterASwitch)
{
    // The installation CD: lines 2 and 3 of a button never ran.
    write("menu1.ini", R"([main]
obj_count=1
[obj_1]
type=button
name=english
w=10
h=10
run1=load_menu("english")
run2=message("Welcome")
run3=english_flag.show
)");
    write("english.ini", "[main]\nobj_count=0\n");
    // The photo disc: a thumbnail's click ran the slideshow's Pause button.
    write("photos.ini", R"([main]
obj_count=2
[obj_2]
type=picture
name=thumb
run1=slide=3
run2=load_menu("slides")
)");
    write("slides.ini", R"([main]
obj_count=2
[obj_2]
type=button
name=pause
w=10
h=10
run1=timer.enabled=1
run2=timer.enabled=0
run3=message("Paused")
)");
    // The catalogue: Back went to the start menu, whose button of the same number went
    // straight back into the slideshow.
    write("show.ini", R"([main]
obj_count=3
[obj_3]
type=button
name=back
w=10
h=10
run1=load_menu("start")
)");
    write("start.ini", R"([main]
obj_count=3
[obj_3]
type=button
name=slideshow
w=10
h=10
run1=message("Starting")
run2=load_menu("show")
)");
    const auto run = pack({ "--check", "menu1.ini", "english.ini", "photos.ini", "slides.ini", "show.ini", "start.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:8", { "run2 and the lines after it here never run", "last line of its script" } },
        { "photos.ini:7", { "next runs run3 of [obj_2] in menu slides (message(\"Paused\"))" } },
        { "show.ini:8", { "next runs run2 of [obj_3] in menu start (load_menu(\"show\")), which switches back" } },
    });
}

TEST_F(Check, NamesAMissingMenuAndTheNearestPackedOne)
{
    write("menu1.ini", "[main]\nrun1=load_menu(\"secnod\")\n");
    write("second.ini", "[main]\n");
    const auto run = pack({ "--check", "menu1.ini", "second.ini" });
    expectWarnings(run.err, { { "menu1.ini:2", { "no menu of that name is packed", "did you mean \"second\"" } } });
}

TEST_F(Check, FollowsAMenuFileThatAScriptLoads)
{
    write("menu1.ini", "[main]\nobj_count=1\n[obj_1]\ntype=label\nname=go\nrun1=load(\"menus/work.ini\")\nrun2=message(\"x\")\n");
    // UTF-8, read as the player reads a loaded file; its own mistakes are named too.
    write("menus/work.ini", "\xEF\xBB\xBF[main]\ncaption=\xD0\x9C\xD0\xB8\xD1\x80\nobj_count=1\n[obj_1]\ntype=label\nname=x\nrun2=close\n");
    const auto run = pack({ "--check", "menu1.ini" });
    expectWarnings(run.err, {
        { "menu1.ini:6", { "run2 and the lines after it here never run", "run2 of [obj_1] in menus/work.ini (close)" } },
        { "menus/work.ini:7", { "run2 never runs" } },
    });
}

TEST_F(Check, NamesWhatHidesAMenusFirstSection)
{
    // With --raw a UTF-8 byte-order mark stays in front of "[main]", which is then no header.
    write("menu1.ini", "\xEF\xBB\xBF[main]\ncaption=x\n[options]\nColor=1\n");
    write("utf16.ini", std::string("[\0m\0a\0i\0n\0]\0", 12));
    const auto raw = pack({ "--check", "--raw", "menu1.ini", "utf16.ini" });
    expectWarnings(raw.err, {
        { "menu1.ini:1", { "before the first [section] line", "byte-order mark", "leave out --raw" } },
        { "menu1.ini:2", { "before the first [section] line" } },
        { "utf16.ini:1", { "not a menu description" } },
    });
    const auto converted = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(warningsAt(converted.err, "menu1.ini:1"), "") << converted.err;
}

TEST_F(Check, AnObjectOfSectionThirteenStaysOverASwitch)
{
    std::string menu = "[main]\nobj_count=13\nrun1=load_menu(\"second\")\n";
    menu += "[obj_13]\ntype=label\nname=stays\n";
    write("menu1.ini", menu);
    write("second.ini", "[main]\n");
    const auto run = pack({ "--check", "menu1.ini", "second.ini" });
    expectWarnings(run.err, { { "menu1.ini:4", { "[obj_13] stays on the window", "another section number" } } });

    // Every other menu makes an object of that name (a footer shared by all menus): the
    // switch takes the object over, so its staying is meant. One menu that does not is enough
    // for the warning.
    write("second.ini", "[main]\nobj_count=1\n[obj_1]\ntype=label\nname=STAYS\n");
    EXPECT_EQ(warningsAt(pack({ "--check", "menu1.ini", "second.ini" }).err, "menu1.ini:4"), "");
    write("third.ini", "[main]\n");
    expectWarnings(pack({ "--check", "menu1.ini", "second.ini", "third.ini" }).err,
        { { "menu1.ini:4", { "[obj_13] stays on the window" } } });
}

// A clickable picture is a button to a screen reader, named by its alt=; a picture without a
// script, or one with alt=, draws nothing.
TEST_F(Check, AClickablePictureWithoutAltTextIsNamed)
{
    write("menu1.ini", "[main]\nobj_count=4\n"
                       "[obj_1]\ntype=picture\nname=logo\nrun1=close\n"
                       "[obj_2]\ntype=picture\nname=banner\nalt=\nrun1=close\n"
                       "[obj_3]\ntype=picture\nname=plain\n"
                       "[obj_4]\ntype=picture\nname=named\nalt=Close the menu\nrun1=close\n");
    const auto run = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "\"logo\"", "no alt=", "screen reader" } },
        { "menu1.ini:7", { "\"banner\"", "no alt=" } },
    });
    EXPECT_EQ(warningsAt(run.err, "menu1.ini:11"), "");
    EXPECT_EQ(warningsAt(run.err, "menu1.ini:14"), "");
}

TEST_F(Check, NamesMissingMediaRelativeToTheMediumsFolder)
{
    const std::string menu = R"([main]
obj_count=5
music=sound/Intro.mid
run1=beep("click.wav")
run2=docs\readme.txt
run3=execute("manual.pdf")
run4=load("other.ini")
[obj_1]
type=picture
name=p
file_name=pics/a.png
music=klick.wav
[obj_2]
type=button
name=b
w=1
h=1
pic=glyph.bmp
[obj_3]
type=memo
name=m
file_name=text.rtf
[obj_4]
type=picture
name=q
file_name=/home/me/b.png
[obj_5]
type=picture
name=r
file_name=PICS/c.png
)";
    write("menu1.ini", menu);
    std::filesystem::create_directories(folder.file("medium/pics"));
    write("medium/pics/c.png", "png");
    write("medium/sound/intro.mid", "MThd");
    const auto run = pack({ "--check", "--media", "medium", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "only as sound/intro.mid", "write sound/intro.mid" } },
        { "menu1.ini:4", { "click.wav is missing from medium" } },
        { "menu1.ini:5", { "docs\\readme.txt is missing", "no object" } },
        { "menu1.ini:6", { "manual.pdf is missing" } },
        { "menu1.ini:7", { "other.ini is missing" } },
        { "menu1.ini:11", { "pics/a.png is missing" } },
        { "menu1.ini:12", { "klick.wav is missing" } },
        { "menu1.ini:18", { "glyph.bmp is missing" } },
        { "menu1.ini:22", { "text.rtf is missing" } },
        { "menu1.ini:26", { "absolute path" } },
        { "menu1.ini:30", { "only as pics/c.png" } },
    });
    EXPECT_FALSE(std::filesystem::exists(folder.file("medium/autorun"))) << "--check lays nothing out";
}

TEST_F(Check, PackingWarnsAndStrictMakesWarningsErrors)
{
    std::filesystem::copy_file("/bin/true", folder.file("player"));
    write("menu1.ini", "[main]\nvisible=1\n");
    const auto packed = pack({ "-o", "out", "--player", "player", "menu1.ini" });
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("out")));
    expectWarnings(packed.err, { { "menu1.ini:2", { "visible is no key of [main]" } } });

    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>> {
             { "--strict", "-o", "strict-out", "--player", "player", "menu1.ini" },
             { "--strict", "--media", "medium", "--player", "player", "menu1.ini" },
             { "--check", "--strict", "menu1.ini" },
         }) {
        SCOPED_TRACE(arguments[1]);
        const auto run = pack(arguments);
        EXPECT_EQ(run.exitCode, 1);
        expectWarnings(run.err, { { "menu1.ini:2", { "visible" } } });
        EXPECT_NE(run.err.find("--strict makes them errors: nothing was written"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.file("strict-out")));
        EXPECT_FALSE(std::filesystem::exists(folder.file("medium")));
    }

    write("menu1.ini", "[main]\ncaption=Fine\n");
    const auto clean = pack({ "--strict", "-o", "clean-out", "--player", "player", "menu1.ini" });
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("clean-out")));
}

TEST_F(Check, CheckAndRunOptionsGoWhereTheyBelong)
{
    write("menu1.ini", "[main]\n");
    const std::vector<std::string> misuses[] = {
        { "--check", "-o", "out", "menu1.ini" },
        { "--check" },
        { "--watch", "-o", "out", "menu1.ini" },
        { "--trace", "--check", "menu1.ini" },
        { "--run" },
        { "--run", "-o", "out", "menu1.ini" },
        { "--run", "--media", "m", "menu1.ini" },
        { "--list", "x", "--strict" },
    };
    for (const auto& arguments : misuses) {
        SCOPED_TRACE(arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : ""));
        const auto run = pack(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out")));
    }
    const auto help = pack({ "--help" });
    for (const char* option : { "--check", "--strict", "--run", "--watch", "--trace" })
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// A stand-in player that records its arguments, one a line.
void writeRecordingPlayer(const std::string& path, const std::string& record)
{
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\nexit 7\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(Check, RunStartsThePlayerBesideThePackerWithEachMenu)
{
    // A copy of the packer finds the stand-in as its autorun-player.
    std::filesystem::create_directory(folder.file("bin"));
    std::filesystem::copy_file(test::packProgram(), folder.file("bin/autorun-pack"));
    writeRecordingPlayer(folder.file("bin/autorun-player"), folder.file("argv"));
    write("menus/menu1.ini", "[main]\n");
    write("b.ini", "[main]\ncaptoin=1\n");
    const auto run = test::runProgram(folder.file("bin/autorun-pack"),
        { "--run", "--watch", "menus/menu1.ini", "second=b.ini", "--trace" }, folder.path());
    EXPECT_EQ(run.exitCode, 7) << "the player's own exit status: " << run.err;
    EXPECT_EQ(readFile(folder.file("argv")), "--menu\nmenu1=menus/menu1.ini\n--menu\nsecond=b.ini\n--watch\n--trace\n");
    expectWarnings(run.err, { { "b.ini:2", { "captoin", "did you mean \"caption\"" } } });

    // AUTORUN_PLAYER names another player.
    writeRecordingPlayer(folder.file("other-player"), folder.file("argv2"));
    const auto other = [&] {
        const test::ScopedEnvironment player { "AUTORUN_PLAYER", folder.file("other-player") };
        return pack({ "--run", "menus/menu1.ini" });
    }();
    EXPECT_EQ(other.exitCode, 7) << other.err;
    EXPECT_EQ(readFile(folder.file("argv2")), "--menu\nmenu1=menus/menu1.ini\n");

    const auto missing = test::runProgram(folder.file("bin/autorun-pack"), { "--run", "--player", "nowhere", "b.ini" },
        folder.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot start the player \"nowhere\""), std::string::npos) << missing.err;
}

}
}
