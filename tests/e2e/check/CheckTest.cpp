/*
 * Runs the packing program as a separate process on small menu files and checks the warnings on
 * its error output, its exit status, its summary and the files it leaves behind. A test writes its
 * menus and media through the fixture, starts the program, then hands the error text to
 * expectWarnings, which looks up each expected place with warningsAt. The expectations name lines
 * of the menus written in the test itself, so a line added to or taken from such a menu shifts the
 * numbers after it. Tests for silence either compare the whole error output with an empty string
 * or ask warningsAt for one place.
 */
#include "PackRunner.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace autorun {
namespace {

using test::readFile;
using test::writeFile;

// One warning a menu must draw: the place, and words of its text that say what is wrong.
struct Expected {
    std::string place; // "FILE:LINE"
    // Every entry must occur in the warnings of the place, letter case included, but their order
    // does not matter.
    std::vector<std::string> words;
};

// GoogleTest builds a new fixture object for each TEST_F, so a test starts with a folder object of
// its own and must write whatever its menus refer to.
class Check : public ::testing::Test {
protected:
    // Working folder of the programs started by pack() and the root of the names given to write(),
    // which is why the tests can use short relative names in arguments and in expected places
    // alike.
    test::TemporaryFolder folder;

    test::Finished pack(const std::vector<std::string>& arguments)
    {
        // The last argument is the folder the program runs in. Tests that need another program
        // file or another working folder call runProgram themselves.
        return test::runProgram(test::packProgram(), arguments, folder.path());
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // A name such as "menus/work.ini" needs its parent folder first. For a plain name the
        // parent is the temporary folder itself, and create_directories accepts a folder that
        // exists already.
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        writeFile(folder.file(name), bytes);
    }

    // The one warning line at `place`, or "" when there is none. The warnings of one place
    // are joined, so a test can ask for any of them.
    static std::string warningsAt(const std::string& err, const std::string& place)
    {
        // Stays empty when no line matches, and callers use that as the sign of no warning at the
        // place.
        std::string found;
        // The text after the line number keeps places apart: the prefix "menu1.ini:1: warning: "
        // does not match a line that starts with "menu1.ini:12: warning: ".
        const std::string prefix = place + ": warning: ";
        size_t start = 0;
        while (start < err.size()) {
            // find gives npos, the largest size_t, when the last line has no newline, so the
            // smaller of the two values is then the end of the text. Without it the next start
            // would overflow to 0 and the loop would begin again.
            const size_t end = std::min(err.find('\n', start), err.size());
            const std::string line = err.substr(start, end - start);
            if (line.starts_with(prefix))
                found += line + "\n";
            // Steps over the newline. After a last line without one, start becomes size + 1 and
            // ends the loop.
            start = end + 1;
        }
        return found;
    }

    // Checks only the places listed: a further warning elsewhere goes unnoticed, so a test that
    // wants silence at a line must ask for it separately. The words of one entry may come from
    // different warnings of the same place, since warningsAt joins them.
    static void expectWarnings(const std::string& err, const std::vector<Expected>& expected)
    {
        for (const Expected& e : expected) {
            const std::string found = warningsAt(err, e.place);
            // EXPECT lets the loop go on, so one run reports all the places that fail. The whole
            // error output is printed, since the warning may simply have moved to another line.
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
    // The length is given because the bytes contain NULs: 8 bytes of PNG signature, 4 of chunk
    // length and 4 of "IHDR" make 16. Built from the bare literal, the string would end after the
    // signature.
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
    // The picture given in place of a menu is counted too, so menu1.ini and logo.png make 2.
    EXPECT_NE(run.out.find("checked 2 menu(s)"), std::string::npos) << run.out;
}

// Holds the correct forms that lie close to mistakes caught elsewhere: a goto to a label that
// exists, load_menu as the last line of its script, a clickable picture with alt=, and a picture
// that gets its size from auto_size=1. A new rule that is too eager shows up here.
TEST_F(Check, AMenuWithoutMistakesDrawsNoWarning)
{
    // The media and the setup script are written before the check, because a name that leads to no
    // file would draw a warning of its own. The bytes are only the first few of each format,
    // enough to tell its kind.
    write("pics/logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    write("readme.rtf", "{\\rtf1 hi}");
    write("click.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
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
auto_size=1
alt=Hide the logo
run1=logo.hide
run2=readme.rtf

[obj_3]
type=memo
name=readme
file_name=readme.rtf
read_only=1
w=200
h=100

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
    // The menu that install loads must be among the arguments. With obj_count=0 it has no [obj_1]
    // whose lines could run on after the switch.
    write("second.ini", "[main]\ncaption=Second\nobj_count=0\n");
    const auto run = pack({ "--check", "menu1.ini", "second.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole output must be empty, which is stricter than asking warningsAt for single places.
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
    // This menu has no [obj_1], so nothing takes the place of run2 and run3 of the button that
    // switched. That is the case where the rest of the script is simply lost.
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
    // The section number and the next line number carry over the switch. The thumb of [obj_2]
    // switches in its run2, so run3 of [obj_2] in this menu comes next, which is
    // message("Paused").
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
    // Back switches in run1 of [obj_3], so run2 of [obj_3] here follows. That line loads show
    // again, hence the extra words about switching back.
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
    // All six menus go into one run, because a line after a switch can be judged only when the
    // menu it leads to is given as well.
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
    // "secnod" is "second" with two letters exchanged, near enough for a suggestion once
    // second.ini is given too.
    write("menu1.ini", "[main]\nrun1=load_menu(\"secnod\")\n");
    write("second.ini", "[main]\n");
    const auto run = pack({ "--check", "menu1.ini", "second.ini" });
    expectWarnings(run.err, { { "menu1.ini:2", { "no menu of that name is packed", "did you mean \"second\"" } } });
}

// Only menu1.ini is given on the command line: menus/work.ini is reached through
// load("menus/work.ini"). The same file is judged twice, once for run2 of [obj_1] that follows the
// load and once for its own run2 without a run1.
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
    // Six characters of two bytes each, low byte first, make 12. The length must be given, since
    // the second byte is already a NUL.
    write("utf16.ini", std::string("[\0m\0a\0i\0n\0]\0", 12));
    const auto raw = pack({ "--check", "--raw", "menu1.ini", "utf16.ini" });
    expectWarnings(raw.err, {
        { "menu1.ini:1", { "before the first [section] line", "byte-order mark", "leave out --raw" } },
        { "menu1.ini:2", { "before the first [section] line" } },
        { "utf16.ini:1", { "not a menu description", "UTF-16", "save it as UTF-8" } },
    });
    // The same file without --raw: the byte-order mark no longer hides [main], so the first line
    // is quiet.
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
    // The name decides, not the section: [obj_1] named STAYS takes over [obj_13] named stays,
    // which also shows that letter case does not count in object names.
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
    // One menu with the different ways to name a file: a key of [main], commands, a bare document
    // line with a backslash, and keys of pictures, a button and a memo. The raw string keeps the
    // backslash in docs\readme.txt as it is typed.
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
    // Differs from the menu's sound/Intro.mid only in one letter's case, as PICS/c.png does from
    // pics/c.png. The warning must name the file that is there instead of calling it missing,
    // which needs a file system that tells the two apart.
    write("medium/sound/intro.mid", "MThd");
    // Files are looked up in medium, not beside the menu, and the warnings say so: "click.wav is
    // missing from medium".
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
    // Without --check, --media would lay the disc out in that folder. The folder exists here
    // already, so only its contents can show that nothing was added.
    EXPECT_FALSE(std::filesystem::exists(folder.file("medium/autorun"))) << "--check lays nothing out";
}

TEST_F(Check, PackingWarnsAndStrictMakesWarningsErrors)
{
    // Packing needs a player file to work with, and any small program will do because nothing here
    // starts the result.
    std::filesystem::copy_file("/bin/true", folder.file("player"));
    write("menu1.ini", "[main]\nvisible=1\n");
    const auto packed = pack({ "-o", "out", "--player", "player", "menu1.ini" });
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("out")));
    expectWarnings(packed.err, { { "menu1.ini:2", { "visible is no key of [main]" } } });

    // Three ways to run with --strict, each with an output name that the first, successful run did
    // not use. A leftover "out" therefore cannot hide or fake a result.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>> {
             { "--strict", "-o", "strict-out", "--player", "player", "menu1.ini" },
             { "--strict", "--media", "medium", "--player", "player", "menu1.ini" },
             { "--check", "--strict", "menu1.ini" },
         }) {
        // The second argument is "-o", "--media" or "--strict", which tells the three runs apart
        // in a failure message.
        SCOPED_TRACE(arguments[1]);
        const auto run = pack(arguments);
        EXPECT_EQ(run.exitCode, 1);
        expectWarnings(run.err, { { "menu1.ini:2", { "visible" } } });
        EXPECT_NE(run.err.find("--strict makes them errors: nothing was written"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.file("strict-out")));
        EXPECT_FALSE(std::filesystem::exists(folder.file("medium")));
    }

    // The counterpart: the same strict options with a menu that draws nothing must write the file,
    // so the refusals above come from the warnings and not from the options.
    write("menu1.ini", "[main]\ncaption=Fine\n");
    const auto clean = pack({ "--strict", "-o", "clean-out", "--player", "player", "menu1.ini" });
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("clean-out")));
}

TEST_F(Check, CheckAndRunOptionsGoWhereTheyBelong)
{
    // The menu exists and is correct, so the refusals must come from the options themselves.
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
        // "--check" and "--run" also stand alone in the table, so the second argument may be read
        // only when there is one.
        SCOPED_TRACE(arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : ""));
        const auto run = pack(arguments);
        // Wrong usage gives status 2, distinct from the 1 that --strict gives for warnings.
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
    // "$@" in quotes keeps an argument with blanks whole, and printf puts each on its own line.
    // The status 7 is one the tests do not expect from the packer itself, so finding it shows that
    // the player's status was passed on.
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\nexit 7\n");
    // The packer starts the script as a program, so its owner needs the right to execute it. The
    // call replaces the file's earlier permissions.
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
    // A menu given without a name takes it from the file: menus/menu1.ini becomes
    // menu1=menus/menu1.ini, while second=b.ini keeps its own. --watch is given before the menus
    // but reaches the player after them.
    EXPECT_EQ(readFile(folder.file("argv")), "--menu\nmenu1=menus/menu1.ini\n--menu\nsecond=b.ini\n--watch\n--trace\n");
    // The misspelt key is warned about, yet the player was started: without --strict a warning
    // does not hold back --run.
    expectWarnings(run.err, { { "b.ini:2", { "captoin", "did you mean \"caption\"" } } });

    // AUTORUN_PLAYER names another player.
    writeRecordingPlayer(folder.file("other-player"), folder.file("argv2"));
    // The lambda limits the life of the environment guard to this one run, so the run with
    // --player below is not made under it.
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

// What stops the menu with an error box when the player shows it.
TEST_F(Check, CatchesWhatStopsAMenuAtItsStart)
{
    // Used for two files. In photo.jpg the bytes contradict the extension, while in glyph.Png they
    // agree with it and only the mixed letter case of the extension is at fault.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    write("photo.jpg", png);
    write("logo.webp", "RIFF\x10\0\0\0WEBPVP8 ");
    write("glyph.Png", png);
    write("intro.mid", "not a tune at all");
    write("menu1.ini", R"([main]
obj_count=8
music=intro.mid
[obj_1]
type=label
name=pic-logo
[obj_2]
type=label
name=1st_button
[obj_3]
type=label
name=Timer1
[obj_4]
type=label
name=title
[obj_5]
type=shape
name=TITLE
[obj_6]
type=picture
name=photo
file_name=photo.jpg
auto_size=1
[obj_7]
type=picture
name=logo
file_name=logo.webp
auto_size=1
[obj_8]
type=button
name=go
w=10
h=10
pic=glyph.Png
)");
    // A Cyrillic name, written in UTF-8: Windows-1251 letters to the player.
    write("about.ini", "[main]\nobj_count=2\n[obj_1]\ntype=picture\nname=title\nauto_size=1\n"
                       "[obj_2]\ntype=label\nname=\xD0\xBB\xD0\xBE\xD0\xB3\xD0\xBE\n");
    const auto run = pack({ "--check", "menu1.ini", "about.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "intro.mid holds no sound", "not MIDI", "Cannot open file", "give a MIDI" } },
        { "menu1.ini:6", { "''pic-logo'' is not a valid component name", "write name=pic_logo" } },
        { "menu1.ini:9", { "not a valid component name", "write name=_1st_button" } },
        { "menu1.ini:12", { "player's own hidden components", "A component named Timer1 already exists", "write name=Timer_1" } },
        { "menu1.ini:15", { "in menu about title is a picture", "A component named title already exists" } },
        { "menu1.ini:18", { "[obj_4] on line 15 is named title already", "A component named TITLE already exists" } },
        { "menu1.ini:22", { "holds a PNG picture", "JPEG image is not valid", "name the file photo.png" } },
        { "menu1.ini:27", { "Unknown picture file extension (.webp)", "convert it to PNG" } },
        { "menu1.ini:34", { "all in upper case", ".Png is none", "write glyph.png" } },
        { "about.ini:9", { "''\xD0\xBB\xD0\xBE\xD0\xB3\xD0\xBE'' is not a valid component name", "Latin letters", "write name=obj_2" } },
    });
}

// What stops a script with an error box, or freezes the window, at a click.
TEST_F(Check, CatchesWhatStopsAScriptAtAClick)
{
    write("menu1.ini", R"([main]
obj_count=2
[obj_1]
type=button
name=go
w=10
h=10
run1=go.x=10/3
run2=go.w=round(10/3)
run3=v=calc("Sqr(4)+PI")
run4=go.visible=yes
run5=pic.filename=missing.png
run6=beep("missing.wav")
run7=script("go")
[obj_2]
type=picture
name=pic
auto_size=1
run1=again:
run2=pic.x=1
run3=goto again
run4=loop:
run5=if (v=1)
run6=exit
run7=$end_if$
run8=goto loop
)");
    const auto run = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(warningsAt(run.err, "menu1.ini:9"), "") << "round makes it whole";
    EXPECT_EQ(warningsAt(run.err, "menu1.ini:25"), "") << "a loop with a way out";
    expectWarnings(run.err, {
        { "menu1.ini:8", { "3,33333333333333", "is not a valid integer value", "write round(10/3)" } },
        { "menu1.ini:10", { "no function Sqr", "did you mean \"sqrt\"", "lower-case pi" } },
        { "menu1.ini:11", { "'yes' is not a valid boolean value", "write 1 or 0" } },
        { "menu1.ini:12", { "missing.png is missing", "Cannot open file" } },
        { "menu1.ini:13", { "missing.wav is missing", "Cannot open file" } },
        { "menu1.ini:14", { "runs itself again", "Stack overflow" } },
        { "menu1.ini:21", { "goes back to again:", "freezes" } },
    });
}

// What the checker itself missed or said wrong.
TEST_F(Check, NamesItsOwnWarningsAndTheLineToWrite)
{
    write("pics/a.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    write("start.ini", R"([main]
obj_count=13
color=#FF0000
w=4 00
run1=goto 5
run2=goto finish
run3=finish
run4=lbl.filename=a.png
run5=load_menu("other")
[obj_1]
type=picture
name=p1
stretch=yes
file_name=gone.png
[obj_2]
type=picture
name=p2
file_name=gone.png
[obj_3]
type=picture
name=p3
file_name=gone.png
[obj_4]
type=picture
name=p4
file_name=\pics\a.png
auto_size=1
[obj_5]
type=label
name=lbl
[obj_13]
type=label
name=padding
visible=0
)");
    write("other.ini", "[main]\n");
    // other.ini is given twice under the name other and no menu is called menu1, which brings out
    // the two warnings of the packer that belong to no line of a menu.
    const auto run = pack({ "--check", "start.ini", "other.ini", "other=other.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "start.ini:3", { "$BBGGRR", "write color=$0000FF" } },
        { "start.ini:4", { "remove the blanks", "write w=400" } },
        { "start.ini:5", { "goto takes labels, not line numbers", "goto step5" } },
        { "start.ini:6", { "without its colon (line 7)", "write finish:" } },
        { "start.ini:8", { "lbl (a label) has no property .filename", "a property of: memo, picture" } },
        { "start.ini:13", { "write stretch=1" } },
        { "start.ini:14", { "gone.png is missing", "(the same on lines 18 and 22)" } },
    });
    EXPECT_EQ(run.err.find("font.name"), std::string::npos) << run.err;
    for (const char* folded : { "start.ini:18", "start.ini:22", "start.ini:26", "start.ini:31" })
        EXPECT_EQ(warningsAt(run.err, folded), "") << folded << " in:\n" << run.err;
    // These warnings start with the program's name instead of a place, so warningsAt cannot be
    // asked in the "FILE:LINE" form and the text is searched directly.
    EXPECT_NE(run.err.find("autorun-pack: warning: no menu is named menu1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("autorun-pack: warning: the menu name \"other\" is given twice"), std::string::npos) << run.err;
    // The summary counts every warning line, the packer's own among them.
    size_t lines = 0;
    // The pattern fits both forms, "start.ini:3: warning: " and "autorun-pack: warning: ". The
    // count is right as long as no warning repeats these characters in its own text.
    for (size_t at = run.err.find(": warning: "); at != std::string::npos; at = run.err.find(": warning: ", at + 1))
        ++lines;
    EXPECT_NE(run.out.find("checked 3 menu(s): " + std::to_string(lines) + " warning(s)"), std::string::npos) << run.out;

    // --strict stops on the packer's own warnings too.
    write("menu1.ini", "[main]\ncaption=Fine\n");
    // One run for each of the packer's own warnings: the first gives no menu named menu1, the
    // second gives that name twice.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>> {
             { "--check", "--strict", "other.ini" },
             { "--check", "--strict", "menu1.ini", "menu1=other.ini" },
         }) {
        const auto strict = pack(arguments);
        EXPECT_EQ(strict.exitCode, 1) << strict.err;
        EXPECT_NE(strict.err.find("--strict makes them errors"), std::string::npos) << strict.err;
    }
    // With menu1 given once neither warning arises, so --strict has nothing to stop on.
    EXPECT_EQ(pack({ "--check", "--strict", "menu1.ini" }).exitCode, 0);
}

// Lines that run without a word and do other than they say.
TEST_F(Check, CatchesScriptsThatDoOtherThanTheySay)
{
    write("menu1.ini", R"([main]
obj_count=2
run1=v_i=1
run2=v_idx=2
run3=buton_1.caption=Go
run4=count = 1
run5=if (answer=yes)
run6=message("yes")
run7=$end_if$
run8=else
run9=if (v_idx<1.5)
run10=$end_if$
[obj_1]
type=button
name=button_1
w=10
h=10
[obj_2]
type=memo
name=notes
)");
    const auto run = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "once v_i is set, the variable v_idx is rewritten" } },
        { "menu1.ini:5", { "no object is named buton_1", "did you mean button_1.caption?" } },
        { "menu1.ini:6", { "remove the blanks", "write count=1" } },
        { "menu1.ini:7", { "yes stands without quotes", "always true" } },
        { "menu1.ini:10", { "else is no word", "$end_if$" } },
        { "menu1.ini:11", { "decimal comma", "write 1,5" } },
        { "menu1.ini:18", { "the memo \"notes\" has no size", "w= and h=" } },
    });
}

// More lines that do other than they say, and what works on one system only.
TEST_F(Check, CatchesDeadLinesClashingNamesAndOneSystemOnly)
{
    // Names clash by their endings here: title.caption is also the end of subtitle.caption, so the
    // one is found inside the other. The label named close is reported at its name= line, 17,
    // because the name takes over the command.
    write("menu1.ini", R"([main]
obj_count=3
run1=title.caption=subtitle.caption
run2=execute_with("setup/setup.sh","")
run3=execute_with("notepad.exe","readme.txt")
run4=load("$windows$\fonts\list.ini")
run5=exit
run6=message("never")
[obj_1]
type=label
name=title
[obj_2]
type=label
name=subtitle
[obj_3]
type=label
name=close
)");
    // Windows-1251 with one line saved as UTF-8 in it, and Western text read as Cyrillic.
    write("about.ini", "[main]\ncaption=\xCF\xF0\xE8\xE2\xE5\xF2\nrun1=message(\"\xD0\x9F\xD1\x80\xD0\xB8\")\n");
    write("western.ini", "[main]\ncaption=Caf\xE9 cr\xE8me\nobj_count=1\n"
                         "[obj_1]\ntype=memo\nname=notes\nw=9\nh=9\nfile_name=notes.txt\n");
    // A memo text of Windows-1251 with a line pasted in UTF-8.
    write("notes.txt", "\xCF\xF0\xE8\r\n\xD0\x9F\xD1\x80\xD0\xB8\r\n");
    const auto run = pack({ "--check", "menu1.ini", "about.ini", "western.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, {
        { "menu1.ini:3", { "inside subtitle.caption too", "do not end one another" } },
        { "menu1.ini:4", { "shell script named as the program", "write execute_with(\"sh\",\"setup/setup.sh\")" } },
        { "menu1.ini:5", { "notepad.exe is a program of Windows", "pick the line by system" } },
        { "menu1.ini:6", { "$windows$ is empty on Linux" } },
        { "menu1.ini:8", { "exit before it ends the script", "never run" } },
        { "menu1.ini:17", { "a line close now calls this object", "no longer works" } },
        { "about.ini:3", { "this line is UTF-8", "one encoding" } },
        { "western.ini:2", { "Windows-1252", "save the file as UTF-8" } },
        { "western.ini:9", { "line 2 of notes.txt is UTF-8", "one encoding" } },
    });
}

TEST_F(Check, NamesAVariableThatNoLineSets)
{
    write("menu1.ini", "[main]\nrun1=v_count=1\nrun2=message(\"v_cuont clicks\")\nrun3=v_count=calc(\"v_count+1\")\n");
    const auto run = pack({ "--check", "menu1.ini" });
    expectWarnings(run.err, { { "menu1.ini:3", { "no line of the menus sets the variable v_cuont", "did you mean \"v_count\"" } } });
    EXPECT_EQ(warningsAt(run.err, "menu1.ini:4"), "") << run.err;

    // A short name eats into the words of a message.
    write("menu1.ini", "[main]\nrun1=n=5\nrun2=message(\"Install now\")\n");
    // The single letter n occurs inside ordinary words, so with n=5 the text "Install now" would
    // not be shown as written. The warning stands at the line that sets n and names the line that
    // suffers, 3.
    expectWarnings(pack({ "--check", "menu1.ini" }).err,
        { { "menu1.ini:2", { "once n is set, the word Install on line 3 is rewritten" } } });
}

// The one-stick idiom of the manual: the condition on $windows$ draws nothing.
TEST_F(Check, TheOneStickIdiomDrawsNoWarning)
{
    // Both programs exist, so neither call can draw a warning about a missing file. The menu
    // writes the second with a backslash, setup\setup.exe, and it must still be found.
    write("setup/setup.sh", "#!/bin/sh\n");
    write("setup/setup.exe", "MZ");
    write("menu1.ini", R"([main]
run1=if ("$windows$"="")
run2=execute_with("sh","setup/setup.sh")
run3=$end_if$
run4=if ("$windows$"<>"")
run5=execute("setup\setup.exe")
run6=$end_if$
)");
    const auto run = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Elsewhere $windows$ in a path and sh or a Windows program outside a condition are worth a
    // warning. Here the two conditions pick the line by system, and nothing may be said.
    EXPECT_EQ(run.err, "");
}

TEST_F(Check, NamesAFifoGivenAsAMediaFile)
{
    // ASSERT stops the test when the pipe cannot be made, since the rest would then only check a
    // missing file. Nothing writes to this pipe, so a checker that opened it for plain reading
    // would wait without end.
    ASSERT_EQ(::mkfifo(folder.file("tune.mid").c_str(), 0600), 0);
    write("menu1.ini", "[main]\nmusic=tune.mid\n");
    const auto run = pack({ "--check", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnings(run.err, { { "menu1.ini:2", { "no regular file but a FIFO", "put the file itself there" } } });
}

// The menus that ship with the sources are correct: they draw nothing.
TEST_F(Check, TheDemoAndTheManualsExampleDrawNoWarning)
{
    // The macro comes from the build and leads to the source tree, so this test reads the real
    // files there instead of writing its own.
    const std::filesystem::path source = AUTORUN_TEST_SOURCE_DIR;
    // Each pair is a folder and the extra arguments for it. The demo keeps its media in a folder
    // of their own, while the manual's example needs no such option.
    for (const auto& [root, menus] : std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> {
             { source / "demo", { "--media", "media" } },
             { source / "docs" / "example", {} },
         }) {
        SCOPED_TRACE(root.string());
        std::vector<std::string> arguments { "--check", "--strict" };
        arguments.insert(arguments.end(), menus.begin(), menus.end());
        arguments.push_back((root / "menu1.ini").string());
        arguments.push_back((root / "about.ini").string());
        // Runs in the menu's own folder and not in the temporary one, because "media" is relative.
        // The menus themselves are given by their full path below the source folder.
        const auto run = test::runProgram(test::packProgram(), arguments, root.string());
        // With --strict a single warning would already give status 1, so both checks fail as soon
        // as a new rule objects to the shipped menus.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

}
}
