#include "TestHost.h"

#include "core/Exception.h"

using namespace autorun;
using namespace autorun::test;

namespace {

struct Shown {
    MessageKind kind;
    std::string text;
};

// Fields left at their defaults are checked too: a row with only a line, such as "Close", demands
// no host call, variable, dialog or shell call.
struct CommandCase {
    const char* line;
    std::vector<std::string> trace {};   // host calls other than repaints
    std::string variables {};
    std::vector<Shown> shown {};
    std::vector<platform::RecordingShell::Call> shell {};
};

const CommandCase commandCases[] = {
    { "form.hide", { "form hide" } },
    { "form.show", { "form show" } },
    { "close", { "quit" } },
    { "Close" },
    { "hide", { "minimize" } },
    { "hidden" },
    { "message(\"Hello\")", {}, "", { { MessageKind::Plain, "Hello" } } },
    { "message(\"Hello\")tail", {}, "", { { MessageKind::Plain, "Hello\")ta" } } },
    { "message(\"", {}, "", { { MessageKind::Plain, "" } } },
    { "message(\"x", {}, "", { { MessageKind::Plain, "" } } },
    { "message_info(\"Done\")", {}, "", { { MessageKind::Information, "Done" } } },
    { "message_error(\"Bad\")", {}, "", { { MessageKind::Error, "Bad" } } },
    { "message_warning(\"Careful\")", {}, "", { { MessageKind::Warning, "Careful" } } },
    { "message_warning(\"", {}, "", { { MessageKind::Warning, "" } } },
    { "message(\"1+1=2\")", {}, "message(\"1+1=2\")" },
    { "execute(\"setup\\setup.exe\")", {}, "", {}, { { "setup\\setup.exe", "", false } } },
    { "execute(\"\")", {}, "", {}, { { "", "", false } } },
    { "execute(\"unclosed" },
    { "execute(\"a(\"b\")c\")", {}, "", {}, { { "a(\"b\")c", "", false } } },
    { "execute_with(\"notepad.exe\",\"readme.txt\")", {}, "", {}, { { "notepad.exe", "readme.txt", true } } },
    { "execute_with(\"abc\")", {}, "", {}, { { "", "c", true } } },
    { "execute_with(\"", {} },
    { "http://example.org/", {}, "", {}, { { "http://example.org/", "", false } } },
    { "open_prog_dir", {}, "", {}, { { "", "", false } } },
    { "load_menu(\"menu2\")", { "menu_load menu2" } },
    { "load(\"missing.ini\")" },
    { "if (close)", { "quit" } },
    { "if (form.hide)" },
    { "iffy=5" },
    { "form.caption=Welcome", { "set form.caption=Welcome" } },
    { "forms.caption=Welcome", {}, "forms.caption=Welcome" },
    { "button_1.caption=OK", { "set button_1.caption=OK" } },
    { "Button_1.caption=OK", {}, "Button_1.caption=OK" },
    { "button_1.hide", { "method button_1.hide" } },
    { "Button_1.hide" },
    { "a=b=c", {}, "a=b=c" },
    { "a = 5", {}, "a = 5" },
    { "create_dir(\"x=y\")", {}, "create_dir(\"x=y\")" },
    { "script(\"nobody\")" },
    { "gibberish" },
    { "music_stop", { "music stop" } },
    { "music_stop=1", {}, "music_stop=1" },
    { "Music_stop" },
    { "music_stop()" },
    { "if (music_stop)", { "music stop" } },
    { "music_play", { "music play" } },
    { "music_play=1", {}, "music_play=1" },
    { "Music_play" },
    { "" },
};

}

class InterpreterTest : public ScriptFixture {
protected:
    // With button_1 as the one known object, button_1.caption=OK sets a property, while
    // Button_1.caption=OK becomes a variable.
    void SetUp() override { host.objects = { "button_1" }; }
};

TEST_F(InterpreterTest, TestsCommandsInTheirOrder)
{
    const TemporaryCurrentFolder folder;
    for (const CommandCase& row : commandCases) {
        SCOPED_TRACE(row.line);
        TestHost host;
        host.objects = { "button_1" };
        ScriptEngine engine(host, host.context);
        engine.script(row.line);
        EXPECT_EQ(host.trace, row.trace);
        EXPECT_EQ(variableList(engine.variables()), row.variables);
        ASSERT_EQ(host.recordingDialogs.shown.size(), row.shown.size());
        for (size_t i = 0; i < row.shown.size(); ++i) {
            EXPECT_EQ(host.recordingDialogs.shown[i].kind, row.shown[i].kind);
            EXPECT_EQ(host.recordingDialogs.shown[i].text, row.shown[i].text);
        }
        ASSERT_EQ(host.recordingShell.calls.size(), row.shell.size());
        for (size_t i = 0; i < row.shell.size(); ++i) {
            EXPECT_EQ(host.recordingShell.calls[i].target, row.shell[i].target);
            EXPECT_EQ(host.recordingShell.calls[i].parameters, row.shell[i].parameters);
            EXPECT_EQ(host.recordingShell.calls[i].run, row.shell[i].run);
        }
        // Every executed line ends with one repaint.
        EXPECT_EQ(host.repaints, 1);
    }
}

TEST_F(InterpreterTest, NothingRunsWhileLinesAreSkipped)
{
    engine.setRunFlag(false);
    engine.script("message(\"x\")");
    // The line is dropped before expansion, so skipped text cannot raise an error or change
    // anything there.
    EXPECT_TRUE(host.expanded.empty());
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(InterpreterTest, AnObjectNamedHideTakesTheMethodStep)
{
    host.objects = { "hide" };
    // Without the object this line would minimize the window, as the table shows; the object's
    // method is tried first.
    engine.script("hide");
    EXPECT_EQ(host.trace, (std::vector<std::string> { "method hide" }));
}

TEST_F(InterpreterTest, MusicStopLeavesAFileOrAnObjectOfThatNameTheirMeaning)
{
    host.objects = { "music_stop" };
    engine.script("music_stop");
    EXPECT_EQ(host.trace, (std::vector<std::string> { "method music_stop" }));

    const TemporaryCurrentFolder folder;
    writeFile("music_stop", "x");
    TestHost fileHost;
    ScriptEngine fileEngine(fileHost, fileHost.context);
    fileEngine.script("music_stop");
    EXPECT_TRUE(fileHost.trace.empty());
    EXPECT_EQ(fileHost.recordingShell.calls.size(), 1u);
}

TEST_F(InterpreterTest, CloseGoesOnWithTheRestOfTheRun)
{
    // close merely tells the host to quit; it does not end the script, so the next line still
    // runs.
    run({ "close", "after=1" });
    EXPECT_EQ(host.trace, (std::vector<std::string> { "quit" }));
    EXPECT_EQ(variables(), "after=1");
}

TEST_F(InterpreterTest, ExpandsTheLineBeforeTestingIt)
{
    // The expanded text is itself a command, which works only if expansion comes before the tests
    // for commands.
    host.context.date = "form.hide";
    engine.script("$date$");
    EXPECT_EQ(host.trace, (std::vector<std::string> { "form hide" }));
}

TEST_F(InterpreterTest, ConditionAndWarningExpandTwice)
{
    expandVariables(host, engine);
    // The first pass turns v into $date$, and the warning's second pass turns that into
    // 01.02.2003. message_info has one pass and shows $date$.
    engine.variables().assign("v", "$date$");
    engine.script("message_warning(\"v\")");
    engine.script("message_info(\"v\")");
    ASSERT_EQ(host.recordingDialogs.shown.size(), 2u);
    EXPECT_EQ(host.recordingDialogs.shown[0].text, "01.02.2003");
    EXPECT_EQ(host.recordingDialogs.shown[1].text, "$date$");

    engine.variables().assign("d", "\"$date$\"");
    // The first pass gives "$date$"="01.02.2003", quotes included from the value of d; only the
    // second makes both sides equal.
    engine.script("if (d=\"01.02.2003\")");
    EXPECT_TRUE(engine.RunFlag());
    engine.script("if (\"$date$\"=d)");
    EXPECT_TRUE(engine.RunFlag());
}

TEST_F(InterpreterTest, ConditionSetsRunFlag)
{
    engine.script("if (5=6)");
    EXPECT_FALSE(engine.RunFlag());
    // Must be set back by hand: while the flag is false the next condition would be skipped like
    // any other line.
    engine.setRunFlag(true);
    engine.script("if (5 = 6)");
    EXPECT_TRUE(engine.RunFlag());
    engine.script("if (5=5)");
    EXPECT_TRUE(engine.RunFlag());
    // False only when compared as numbers; as text "10" would sort before "9".
    engine.script("if (10<9)");
    EXPECT_FALSE(engine.RunFlag());
    engine.setRunFlag(true);
    engine.script("if x=1"); // compares "if x" with an empty operand
    EXPECT_TRUE(engine.RunFlag());
}

TEST_F(InterpreterTest, ConditionWithALoneMinusRaises)
{
    try {
        // A lone minus is taken for a number and fails to convert, and the exception leaves
        // script() instead of becoming a dialog.
        engine.script("if (-=5)");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "'-' is not a valid floating point value");
    }
}

TEST_F(InterpreterTest, ConditionWithoutOperatorGoesOnWithItsText)
{
    // With no operator inside, the text between the brackets goes on to the later command tests.
    // Commands tested earlier are not tried again, which is why "if (form.hide)" in the table does
    // nothing.
    engine.script("if (execute_with(\"a\",\"b\"))");
    ASSERT_EQ(host.recordingShell.calls.size(), 1u);
    EXPECT_EQ(host.recordingShell.calls[0].target, "a");
    EXPECT_EQ(host.recordingShell.calls[0].parameters, "b");
}

TEST_F(InterpreterTest, BeepPlaysTheFileAsWritten)
{
    engine.script("beep(\"sounds\\click.wav\")");
    EXPECT_EQ(host.recordingPlayer.opened, (std::vector<std::string> { "sounds\\click.wav" }));
    EXPECT_EQ(host.recordingPlayer.played, (std::vector<std::string> { "sounds\\click.wav" }));
}

TEST_F(InterpreterTest, ScriptRunsTheNamedObjectNested)
{
    // The obj_count line directly follows the lines of [main] and so belongs to it. a stands
    // before b because the nested run ends before the next outer line starts.
    run({ "script(\"button_2\")", "b=2" }, "obj_count=1\n[obj_1]\nname=button_2\nrun1=a=1\n");
    EXPECT_EQ(variables(), "a=1;b=2");
}

TEST_F(InterpreterTest, LoadTakesOnlyAnExistingFile)
{
    const TemporaryCurrentFolder folder;
    writeFile(folder.path() / "other.ini", "[main]\n");
    engine.script("load(\"other.ini\")");
    // A missing file is passed over silently: the trace holds only the first load.
    engine.script("load(\"nothing.ini\")");
    EXPECT_EQ(host.trace, (std::vector<std::string> { "dat_load other.ini" }));
}
