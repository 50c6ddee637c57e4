/*
 * Checks the text a ScriptTrace writes while menu scripts run: the lines before and after
 * expansion, the skipped ones, and the place an error came from. The trace is fed from two sides,
 * as observer of the form's script engine and through the form's error listener, and writes to a
 * string stream that the tests compare. Both have to be connected before FormCreate(), which
 * already builds the menu and runs its [main] script.
 */
#include "PlayerFixture.h"

#include "app/ScriptTrace.h"
#include "script/ScriptEngine.h"

#include <sstream>

namespace autorun::test {

namespace {

// Does the steps of a start itself, because the trace must be attached between constructing the
// form and FormCreate().
class TraceTest : public PlayerFixture {
protected:
    // Starts the menus with a full trace going to `out`, as `--trace` does.
    TForm1& startTraced()
    {
        useEngine = true;
        form = std::make_unique<TForm1>(toolkit, environment());
        // The menu's name is asked for through a callback when needed, so the trace follows the
        // script into a menu loaded halfway.
        trace = std::make_unique<ScriptTrace>(out, [this] { return form->menuName(); }, TraceLines::All);
        form->engine().setObserver(trace.get());
        form->setErrorListener(
            [this](std::string_view text, std::string_view section) { trace->errorReported(text, section); });
        form->FormCreate();
        return *form;
    }

    // The trace writes into this stream, so the stream is declared first and destroyed after it.
    std::ostringstream out;
    std::unique_ptr<ScriptTrace> trace;
};

}

TEST_F(TraceTest, ShowsEveryLineOfARunBeforeAndAfterExpansion)
{
    // v_n becomes 42, so `if (42=1)` is false and the lines up to and including `$end_if$` are
    // skipped. run5 runs the label's script and comes back; run6 replaces the menu.
    menus["menu1"] = "[main]\nobj_count=1\n"
                     "run1=v_n=calc(\"6*7\")\n"
                     "run2=if (v_n=1)\n"
                     "run3=message(\"never\")\n"
                     "run4=$end_if$\n"
                     "run5=script(\"hello\")\n"
                     "run6=load_menu(\"second\")\n"
                     "run7=not reached in the first menu\n"
                     "[obj_1]\ntype=label\nname=hello\ncaption=\xCF\xF0\xE8\xE2\xE5\xF2\n"
                     "run1=hello.caption=hello.caption v_n\n";
    // Only a run7 is given: the message appears only if the run goes on from run6 with the next
    // number instead of beginning again at run1.
    menus["second"] = "[main]\nrun7=message(\"second\")\n";
    startTraced();
    EXPECT_EQ(out.str(),
        "trace: menu1 [main] run1: v_n=calc(\"6*7\")\n"
        "trace: menu1 [main] run1 => v_n=42\n"
        "trace: menu1 [main] run2: if (v_n=1)\n"
        "trace: menu1 [main] run2 => if (42=1)\n"
        "trace: menu1 [main] run2 is false\n"
        "trace: menu1 [main] run3 skipped: message(\"never\")\n"
        "trace: menu1 [main] run4 skipped: $end_if$\n"
        "trace: menu1 [main] run5: script(\"hello\")\n"
        "trace: menu1 [main] run5 => script(\"hello\")\n"
        "trace: menu1 [obj_1] run1: hello.caption=hello.caption v_n\n"
        "trace: menu1 [obj_1] run1 => hello.caption=Привет 42\n"
        "trace: menu1 [main] run6: load_menu(\"second\")\n"
        "trace: menu1 [main] run6 => load_menu(\"second\")\n"
        // The run goes on in the new menu, and the trace says so.
        "trace: second [main] run7: message(\"second\")\n"
        "trace: second [main] run7 => message(\"second\")\n");
    EXPECT_EQ(messages(), (std::vector<std::string> { "second" }));
}

TEST_F(TraceTest, AnErrorKeepsItsBoxTextAndTheTraceNamesWhereItCameFrom)
{
    // Three scripts deep: [main] run1 calls "outer", whose run2 calls "inner", which fails on its
    // first line. The trace lists the callers from the innermost outwards.
    menus["menu1"] = "[main]\nobj_count=2\nrun1=script(\"outer\")\n"
                     "[obj_1]\ntype=label\nname=outer\nrun1=v_a=1\nrun2=script(\"inner\")\nrun3=never\n"
                     "[obj_2]\ntype=label\nname=inner\nrun1=inner.x=ten\n";
    startTraced();
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "'ten' is not a valid integer value" })) << out.str();
    const std::string text = out.str();
    const std::string last = text.substr(text.rfind("error: "));
    EXPECT_EQ(last,
        "error: menu1 [obj_2] run1 (from menu1 [obj_1] run2, from menu1 [main] run1): "
        "'ten' is not a valid integer value\n");
    // The word stands only in run3 of "outer", so its absence shows that the error ended the
    // calling script too.
    EXPECT_EQ(text.find("never"), std::string::npos);
}

TEST_F(TraceTest, AnErrorOutsideAScriptNamesTheMenuAndErrorsOnlyWritesNoLines)
{
    menus["menu1"] = "[main]\nrun1=x=1\nrun2=load(\"broken.ini\")\n";
    writeFile("broken.ini", "[main]\nobj_count=1\n[obj_1]\ntype=picture\nname=p\nfile_name=p.xyz\n");
    writeFile("p.xyz", "not a picture");
    useEngine = true;
    form = std::make_unique<TForm1>(toolkit, environment());
    trace = std::make_unique<ScriptTrace>(out, [this] { return form->menuName(); }, TraceLines::ErrorsOnly);
    form->engine().setObserver(trace.get());
    form->setErrorListener(
            [this](std::string_view text, std::string_view section) { trace->errorReported(text, section); });
    form->FormCreate();
    ASSERT_EQ(errorReports().size(), 1u);
    // Comparing the whole output also proves that run1 and run2 left no lines of their own. The
    // menu is named "broken.ini" although run2 stands in menu1, since the load had already changed
    // the name.
    EXPECT_EQ(out.str(), "error: broken.ini [main] run2 building [obj_1]: " + errorReports()[0] + "\n");
    out.str("");
    // Raised with no script running, so only the menu is named, without section or run number.
    form->runEntryPoint([] { raise("Out of paper"); });
    EXPECT_EQ(out.str(), "error: broken.ini: Out of paper\n");
    out.str("");
    // At start-up no script has run yet: the section names the place.
    form.reset();
    menus["menu1"] = "[main]\nobj_count=2\n[obj_1]\ntype=label\nname=a\n[obj_2]\ntype=picture\nname=p\nfile_name=p.xyz\n";
    // The trace from before is kept: its callback reads `form` when called and so names the menu
    // of the new form.
    form = std::make_unique<TForm1>(toolkit, environment());
    form->setErrorListener(
        [this](std::string_view text, std::string_view section) { trace->errorReported(text, section); });
    form->FormCreate();
    ASSERT_EQ(errorReports().size(), 1u);
    EXPECT_EQ(out.str(), "error: menu1 [obj_2]: " + errorReports()[0] + "\n");
}

TEST_F(TraceTest, AScriptThatRunsItselfNamesTheRepeatedRunOnce)
{
    // The click runs the button's script, which calls itself until the stack limit stops it.
    menus["menu1"] = "[main]\nobj_count=1\nrun1=go.click\n[obj_1]\ntype=button\nname=go\nrun1=script(\"go\")\n";
    startTraced();
    const std::string text = out.str();
    const size_t error = text.find("error: ");
    ASSERT_NE(error, std::string::npos) << text;
    const std::string line = text.substr(error, text.find('\n', error) - error);
    // Only the two ends of the line are compared, which leaves the number of repeats between them
    // open; the repeated caller must be folded into one entry.
    EXPECT_TRUE(line.starts_with("error: menu1 [obj_1] run1 (from menu1 [obj_1] run1 ")) << line;
    EXPECT_TRUE(line.ends_with(" times, from menu1 [main] run1): Stack overflow")) << line;
}

}
