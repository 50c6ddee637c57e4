#include "TestHost.h"

#include "core/Exception.h"

using namespace autorun;
using namespace autorun::test;

namespace {

// Sections of objects that the scripts below run nested.
// It follows the lines of [main], so its first key belongs to that section.
const std::string objectSections = "obj_count=2\n"
                                   "[obj_1]\nname=inner\nrun1=x=1\nrun2=exit\nrun3=y=1\n"
                                   "[obj_2]\nname=skipper\nrun1=if (1=2)\nrun2=s=1\n";

struct RunnerCase {
    const char* name;
    std::vector<std::string> lines;
    std::string variables;
    std::string message {}; // the error box, if any
};

const RunnerCase runnerCases[] = {
    { "label in other letter case", { "goto Finish", "a=1", "finish:", "b=2" }, "b=2" },
    { "first of two equal labels", { "goto L", "L:", "a=1", "exit", "l:", "b=2" }, "a=1" },
    { "exit ends only the nested run", { "script(\"inner\")", "z=1" }, "x=1;z=1" },
    { "false if skips goto and exit", { "if (1=2)", "a=1", "goto x", "exit", "$end_if$", "b=2" }, "b=2" },
    { "upper-case end marker", { "if (1=2)", "a=1", "$END_IF$", "b=2" }, "b=2" },
    { "true if lets goto act", { "if (1=1)", "goto done", "a=1", "$end_if$", "done:", "b=2" }, "b=2" },
    { "mixed-case marker is an ordinary line", { "if (1=2)", "$End_If$", "a=1", "$end_if$", "b=1" }, "b=1" },
    { "unknown label", { "goto nowhere", "a=1" }, "", "\"nowhere:\" - is not Integer" },
    { "no jump to a line number", { "a=1", "goto 3", "c=3" }, "a=1", "\"3:\" - is not Integer" },
    { "bare goto", { "goto", "a=1" }, "", "\":\" - is not Integer" },
    { "label with blanks and tabs after goto", { "goto \t done \t", "a=1", "done:", "b=2" }, "b=2" },
    { "a label reached in order is an ordinary line", { "start:", "a=1" }, "a=1" },
    { "script naming no object runs nothing", { "script(\"nobody\")", "a=1" }, "a=1" },
    { "a nested run ending while skipping keeps the outer run skipping",
        { "script(\"skipper\")", "a=1", "$end_if$", "b=1" }, "b=1" },
    { "a variable named like goto cannot be assigned", { "gotox=1", "a=1" }, "", "\"=1:\" - is not Integer" },
};

}

class RunnerTest : public ScriptFixture { };

TEST_F(RunnerTest, RunsLinesWithMarkersExitAndJumps)
{
    for (const RunnerCase& row : runnerCases) {
        SCOPED_TRACE(row.name);
        TestHost host;
        ScriptEngine engine(host, host.context);
        host.ini.LoadFromText(sectionText("main", row.lines) + objectSections);
        engine.ScriptDoing("main");
        EXPECT_EQ(variableList(engine.variables()), row.variables);
        const auto& shown = host.recordingDialogs.shown;
        if (row.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].kind, MessageKind::Error);
            EXPECT_EQ(shown[0].text, row.message);
        }
    }
}

TEST_F(RunnerTest, FirstMissingNumberEndsTheScript)
{
    // run3 is absent, so the run ends after b=2 and run4 is not reached.
    load("[main]\nrun1=a=1\nrun2=b=2\nrun4=d=4\n");
    engine.ScriptDoing("main");
    EXPECT_EQ(variables(), "a=1;b=2");
}

TEST_F(RunnerTest, ValueEqualToTheSentinelCountsAsMissing)
{
    // A line with exactly this text is treated like a missing number, so the run ends there
    // although run3 exists.
    load("[main]\nrun1=a=1\nrun2=tovik1989.ini.ini.iniexe.man.6879\nrun3=c=3\n");
    engine.ScriptDoing("main");
    EXPECT_EQ(variables(), "a=1");
}

TEST_F(RunnerTest, EndMarkersAndJumpsAreNotExpanded)
{
    run({ "a=1", "$end_if$", "goto end", "end:" });
    // Lines that steer the run are handled before expansion. The label is expanded because the
    // jump lands on it and it then runs as an ordinary line.
    EXPECT_EQ(host.expanded, (std::vector<std::string> { "a=1", "end:" }));
}

TEST_F(RunnerTest, MissingSectionRunsNothing)
{
    load("[main]\nrun1=a=1\n");
    engine.ScriptDoing("other");
    engine.ScriptDoing("");
    EXPECT_EQ(variables(), "");
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(RunnerTest, ARunThatEndsSkippingLeavesRunFlagFalse)
{
    run({ "if (1=2)", "a=1" });
    EXPECT_FALSE(engine.RunFlag());
    engine.ScriptDoing("main"); // a new run starts with lines executing
    // The second run started with the flag true, met the same false condition and left it false
    // again.
    EXPECT_FALSE(engine.RunFlag());
    EXPECT_EQ(variables(), "");
}

TEST_F(RunnerTest, MenuSwitchGoesOnWithTheNextNumberOfTheNewMenu)
{
    host.packageMenus["second"] = sectionText("main", { "x=new1", "x=new2", "y=new3" });
    run({ "load_menu(\"second\")", "a=old2", "b=old3", "c=old4" });
    EXPECT_EQ(host.trace, (std::vector<std::string> { "menu_load second" }));
    EXPECT_EQ(variables(), "x=new2;y=new3");
}

TEST_F(RunnerTest, JumpTargetsStayThoseOfTheOldMenu)
{
    // The old menu's line 3 is the label; the new menu has "y=3" there.
    host.packageMenus["second"] = sectionText("main", { "n=1", "goto here", "y=3", "z=4" });
    run({ "load_menu(\"second\")", "goto here", "here:", "w=4" });
    EXPECT_EQ(variables(), "y=3;z=4");
}

// Not a switch: one line of the running section rewritten in the store by what runs while
// the run waits (an event delivered inside a long copy) is run as it now stands, and so are
// the lines after it.
TEST_F(RunnerTest, ALineRewrittenInTheStoreDuringTheRunRunsAsItNowStands)
{
    const TemporaryCurrentFolder folder;
    writeFile("from", "x");
    host.onEvents = [&] {
        host.ini.WriteString("main", "run2", "b=rewritten");
        host.onEvents = nullptr;
    };
    run({ "copy_file(\"from\",\"to\")", "b=old", "c=3" });
    EXPECT_EQ(variables(), "b=rewritten;c=3");
}

TEST_F(RunnerTest, FindObjectSectionComparesNamesExactly)
{
    load("[main]\nobj_count=3\n[obj_1]\nname=Button_1\n[obj_2]\nname=button_1\n[obj_3]\nname=button_1\n");
    // obj_1 differs in letter case, and of the two exact matches the first one wins.
    EXPECT_EQ(engine.FindObjectSection("button_1"), "obj_2");
    EXPECT_EQ(engine.FindObjectSection("BUTTON_1"), "");
    EXPECT_EQ(engine.FindObjectSection(""), "");
    load("[obj_1]\nname=button_1\n"); // no obj_count: no objects
    EXPECT_EQ(engine.FindObjectSection("button_1"), "");
}

TEST_F(RunnerTest, RunawayNestingRaisesStackOverflow)
{
    // Each run of obj_1 starts another before it ends, so only the engine's limit on nesting can
    // stop it.
    load("[main]\nobj_count=1\nrun1=script(\"me\")\n[obj_1]\nname=me\nrun1=n=1\nrun2=script(\"me\")\n");
    try {
        engine.ScriptDoing("main");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Stack overflow");
    }
    // Every run left by the exception must give back its level, or later scripts would reach the
    // limit too early.
    EXPECT_EQ(engine.depth(), 0);
    // The engine is usable afterwards.
    load("[main]\nrun1=after=1\n");
    engine.ScriptDoing("main");
    EXPECT_EQ(engine.variables().value(*engine.variables().find("after")), "1");
}

TEST_F(RunnerTest, RunawayNestingThroughAClickRaisesStackOverflow)
{
    load("[main]\nobj_count=1\nrun1=b.click\n[obj_1]\nname=b\nrun1=b.click\n");
    host.objects = { "b" };
    // Here the nesting leaves the engine through the host's method call and returns through
    // ScriptDoing, so the limit must also hold for runs that do not come from the script command.
    host.onMethod = [&](std::string_view) { engine.ScriptDoing(engine.FindObjectSection("b")); };
    EXPECT_THROW(engine.ScriptDoing("main"), Exception);
    EXPECT_EQ(engine.depth(), 0);
}

TEST_F(RunnerTest, AnErrorEndsEveryRunAroundIt)
{
    // The bound "x" cannot be converted, which raises inside the nested run. Neither inner=1 nor
    // the outer after=1 may run.
    load("[main]\nobj_count=1\nrun1=script(\"bad\")\nrun2=after=1\n[obj_1]\nname=bad\nrun1=array m[1..x]\nrun2=inner=1\n");
    try {
        engine.ScriptDoing("main");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(variables(), "");
    EXPECT_EQ(engine.depth(), 0);
}

TEST_F(RunnerTest, TimerTickRunsNestedInsideAWaitingMessageBox)
{
    load(sectionText("main", { "message(\"wait\")", "after=1" }) + "[obj_1]\nrun1=tick=1\nrun2=if (1=2)\n");
    bool ticked = false;
    host.recordingDialogs.onShow = [&] {
        // Limits the test to one tick, even if another box were shown.
        if (ticked)
            return;
        ticked = true;
        // Runs while the outer message line is still waiting for its box to close, on the same
        // engine and with the same RunFlag.
        engine.ScriptDoing("obj_1");
    };
    engine.ScriptDoing("main");
    ASSERT_EQ(host.recordingDialogs.shown.size(), 1u);
    EXPECT_EQ(host.recordingDialogs.shown[0].text, "wait");
    // The tick left RunFlag false, which the waiting run shares: its next line is skipped.
    EXPECT_EQ(variables(), "tick=1");
}
