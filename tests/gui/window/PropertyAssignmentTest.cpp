// Property assignments through real script lines on a real window, read back through the
// line expansion or from the widgets where the property has no read-out.
#include "AssignmentFixture.h"

#include "model/InputFilters.h"

namespace autorun::test {

using PropertyAssignmentTest = AssignmentFixture;

// Each row runs one script line and then expands a property name to see what was stored. The rows
// share one window and run from top to bottom, so a row starts with the values the earlier rows
// left behind.
TEST_F(PropertyAssignmentTest, AssignmentsConvertTheirValuesAndReadBack)
{
    // readOut is the text handed to the line expansion, and error is the message run() must
    // return. An omitted error stays empty, which means the line must succeed.
    struct Case {
        std::string_view line;
        std::string_view readOut;
        std::string_view expected; // empty: the property keeps its value
        std::string_view error = {};
    };
    // Order matters for the rejected values: visible=no must leave the "false" set by the row
    // before it. Integers are worked out first, so 2*(20+30) gives 100. The interval suffixes
    // scale to milliseconds: min=2 gives 2*60*1000 = 120000 and sek=5 gives 5*1000 = 5000. An
    // interval of -1 wraps to the unsigned 32-bit value 4294967295, and transparent=1 reads back
    // as -1.
    const Case cases[] = {
        { "label_1.x=10+5", "label_1.x", "15" },
        { "label_1.x=ten", "label_1.x", "", "'ten' is not a valid integer value" },
        { "label_1.y=7*3", "label_1.y", "21" },
        { "label_1.caption=Hi there", "label_1.caption", "Hi there" },
        { "label_1.font.size=14", "label_1.font.size", "14" },
        { "label_1.visible=False", "label_1.visible", "false" },
        { "label_1.visible=1", "label_1.visible", "true" },
        { "label_1.visible=0", "label_1.visible", "false" },
        { "label_1.visible=no", "label_1.visible", "", "'no' is not a valid boolean value" },
        { "label_1.bigtext=true", "label_1.bigtext", "true" },
        { "label_1.group=first", "label_1.group", "first" },
        { "timer_1.interval.min=2", "timer_1.interval", "120000" },
        { "timer_1.interval.sek=5", "timer_1.interval", "5000" },
        { "timer_1.interval=250", "timer_1.interval", "250" },
        { "timer_1.interval=-1", "timer_1.interval", "4294967295" },
        { "timer_1.enabled=1", "timer_1.enabled", "true" },
        { "timer_1.enabled=0", "timer_1.enabled", "false" },
        { "picture_1.h=50", "picture_1.h", "50" },
        { "picture_1.stretch=TRUE", "picture_1.stretch", "true" },
        { "button_1.caption=Go", "button_1.caption", "Go" },
        { "button_1.transparent=1", "button_1.transparent", "-1" },
        { "button_1.w=2*(20+30)", "button_1.w", "100" },
        { "button_1.visible = false", "button_1.visible", "" },
        { "shape_1.pen.size=3", "shape_1.pen.size", "3" },
        { "shape_1.color=255", "shape_1.color", "255" },
        { "memo_1.text=Line one#13Line two", "memo_1.text", "Line one\r\nLine two" },
        { "memo_1.readonly=true", "memo_1.readonly", "true" },
        { "memo_1.wordwrap=0", "memo_1.wordwrap", "false" },
        { "form.caption=Welcome", "form.caption", "Welcome" },
        { "form.color=255", "form.color", "255" },
        { "form.hint=tip", "form.hint", "tip" },
        { "form.w=x", "form.w", "", "'x' is not a valid integer value" },
    };
    startShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        // Taken before the line runs, because an empty expected value is compared with this text.
        // After a rejected assignment the old value must still be there.
        const std::string before = readOut(c.readOut);
        EXPECT_EQ(run(c.line), c.error);
        EXPECT_EQ(readOut(c.readOut), c.expected.empty() ? before : std::string(c.expected));
    }
    // The line with blanks named no property and is no variable either: it addresses an object.
    EXPECT_FALSE(hasVariable("button_1.visible "));
    // The caption row must reach the real Qt window as well as the read-out.
    EXPECT_EQ(widget().windowTitle(), QStringLiteral("Welcome"));
    EXPECT_TRUE(widget().toolTip().isEmpty()); // hints are never shown
}

// These properties can be assigned but not expanded in a line, so the checks ask the objects
// themselves. The numbers hold red in the lowest byte: 255 is pure red and 65280 (255*256) is pure
// green.
TEST_F(PropertyAssignmentTest, AssignOnlyPropertiesReachTheWidgets)
{
    startShown();
    EXPECT_EQ(run("label_1.color=255"), "");
    EXPECT_EQ(object<TLabel>("label_1")->color(), 255);
    EXPECT_EQ(run("button_1.color=65280"), "");
    EXPECT_EQ(object<TLbSpeedButton>("button_1")->faceColor(), 65280);
    EXPECT_EQ(run("shape_1.group=outline"), "");
    // A shape keeps its group text in the hint, so that is where the assignment has to show up.
    EXPECT_EQ(object<TShape>("shape_1")->hint(), "outline");
    auto* memo = object<TRichEdit>("memo_1");
    EXPECT_EQ(run("memo_1.color=0"), "");
    EXPECT_EQ(memo->color(), 0);
    // The Base role paints the background of a text editor. Checking it shows that the colour got
    // past the object and into the Qt widget.
    EXPECT_EQ(widgetOf(*memo).palette().color(QPalette::Base), QColor(Qt::black));
    // None of them is a read-out: the expansion leaves the keys alone.
    EXPECT_EQ(readOut("label_1.color shape_1.group memo_1.filename"), "label_1.color shape_1.group memo_1.filename");
}

// The memo has one filter slot. Each editor switch either puts its own filter there or empties the
// slot, whichever switch filled it before.
TEST_F(PropertyAssignmentTest, TheEditorSwitchesShareOneFilterAndOnlyTrueSpeltSoTurnsOneOn)
{
    struct Case {
        std::string_view line;
        KeyPressFilter filter;
    };
    // The rows depend on their order. "True" with a capital and "1" each follow a row that
    // attached a filter, so the expected nullptr proves that they clear the slot and do not merely
    // leave it empty. The chars and digits switches attach the same filter.
    const Case cases[] = {
        { "memo_1.editor.function=true", memo_cifKeyPress },
        { "memo_1.editor=true", RichEdit1KeyPress },
        { "memo_1.editor.digits=true", memo_numbKeyPress },
        { "memo_1.editor.function=True", nullptr },
        { "memo_1.editor.chars=true", memo_numbKeyPress },
        { "memo_1.editor=1", nullptr },
    };
    startShown();
    auto* memo = object<TRichEdit>("memo_1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(run(c.line), "");
        // The filters are compared by identity, and nullptr stands for a memo that takes keys
        // unfiltered.
        EXPECT_EQ(memo->keyPressFilter(), c.filter);
    }
    // The attached filter acts on typed keys.
    EXPECT_EQ(run("memo_1.editor.function=true"), "");
    widgetOf(*memo).setFocus();
    // Of the six typed keys four arrive: the letter is dropped, and so is the second comma,
    // because the text already holds one. That turns "12a,5," into "12,5".
    QTest::keyClicks(&widgetOf(*memo), "12a,5,");
    EXPECT_EQ(memo->text(), "12,5");
}

// Unlike visible, this switch does not reject other words: "yes" raises no error and counts as
// off. It runs after "true" so that None shows a real change from Both.
TEST_F(PropertyAssignmentTest, AutoscrollGivesBothScrollBarsOnlyForTrue)
{
    startShown();
    auto* memo = object<TRichEdit>("memo_1");
    EXPECT_EQ(run("memo_1.autoscroll=true"), "");
    EXPECT_EQ(memo->scrollBars(), TRichEdit::ScrollBars::Both);
    EXPECT_EQ(run("memo_1.autoscroll=yes"), "");
    EXPECT_EQ(memo->scrollBars(), TRichEdit::ScrollBars::None);
}

// A rename must move the object to its new name without cutting its link to its section in the
// menu, which was read under the old name.
TEST_F(PropertyAssignmentTest, ARenamedButtonAnswersToItsNewNameAndStillRunsItsOwnSection)
{
    startShown();
    EXPECT_EQ(run("button_1.name=ok_button"), "");
    EXPECT_EQ(run("ok_button.caption=Ready"), "");
    auto* button = object<TLbSpeedButton>("ok_button");
    // The button is dereferenced from here on, so a failed lookup has to end the test.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->caption(), "Ready");
    // The old name is free: the line is an ordinary variable now.
    EXPECT_EQ(run("button_1.caption=Old"), "");
    EXPECT_EQ(variable("button_1.caption"), "Old");
    // The click still runs the section's own message, while $self$ already gives the new name.
    QTest::mouseClick(&widgetOf(*button), Qt::LeftButton);
    EXPECT_EQ(messages(), (std::vector<std::string> { "one" }));
    EXPECT_EQ(readOut("$self$"), "ok_button");
}

// A name is refused if it is not an identifier or if another component holds it. The comparison
// ignores case, and the error repeats the name as the line spelt it.
TEST_F(PropertyAssignmentTest, NamesMustBeIdentifiersAndFreeInTheirNameSpace)
{
    struct Case {
        std::string_view line;
        std::string_view error;
    };
    // BUTTON_2 clashes with button_2 although the case differs, whereas Label_1 is accepted
    // because the only match is the label itself. The form's name follows the same two rules but
    // may also be emptied, which the last row does after Main was accepted.
    const Case cases[] = {
        { "label_1.name=9lives", "''9lives'' is not a valid component name" },
        { "label_1.name=button_1", "A component named button_1 already exists" },
        { "label_1.name=BUTTON_2", "A component named BUTTON_2 already exists" },
        { "label_1.name=Label_1", "" }, // another case of its own name
        { "form.name=my form", "''my form'' is not a valid component name" },
        { "form.name=Form2", "A component named Form2 already exists" },
        { "form.name=Main", "" },
        { "form.name=", "" },
    };
    startShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(run(c.line), c.error);
    }
    // The lookup by the old spelling still finds the label, since only the case changed. The
    // read-out returns the new spelling.
    EXPECT_NE(object<TLabel>("label_1"), nullptr);
    EXPECT_EQ(readOut("Label_1.name"), "Label_1");
    // The last row emptied the name again, so nothing remains of Main.
    EXPECT_EQ(form->formName(), "");
}

// Two outcomes are kept apart here: an unknown object name turns the line into a variable
// assignment, while a known object with an unsuitable property swallows the line without error.
TEST_F(PropertyAssignmentTest, UnknownTargetsAssignNothingOrMakeVariables)
{
    startShown();
    // forms is no object: an ordinary variable.
    EXPECT_EQ(run("forms.caption=Welcome"), "");
    EXPECT_EQ(variable("forms.caption"), "Welcome");
    EXPECT_NE(widget().windowTitle(), QStringLiteral("Welcome"));
    // A property the kind lacks, or a read-only one, does nothing.
    const std::string length = readOut("label_1.length");
    // A label's length can be read but not set, timers have no x, shapes have no caption, and the
    // form calls its width w.
    for (std::string_view line : { "label_1.length=1", "timer_1.x=5", "shape_1.caption=x", "form.width=5" }) {
        SCOPED_TRACE(std::string(line));
        EXPECT_EQ(run(line), "");
    }
    EXPECT_EQ(readOut("label_1.length"), length);
    // The ignored line must not fall back to making a variable, because label_1 is an object.
    EXPECT_FALSE(hasVariable("label_1.length"));
}

// Both file properties are first loaded successfully, so that the later failures can be shown to
// keep the old content.
TEST_F(PropertyAssignmentTest, FileNamesLoadFromTheCurrentDirectoryAndRaiseForMissingFiles)
{
    QImage wide(60, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    std::filesystem::create_directory(directory + "/media");
    ASSERT_TRUE(wide.save(QString::fromStdString(directory + "/media/wide.png"), "PNG"));
    writeFile("media/notes.txt", "from a file");
    startShown();
    // The current directory, not ProgramDir, resolves a relative name.
    std::filesystem::current_path(directory + "/media");
    // Autosize is switched on before loading so that the picture takes the image's 60 by 20
    // pixels, which makes the load visible in w and h.
    EXPECT_EQ(run("picture_1.autosize=1"), "");
    EXPECT_EQ(run("picture_1.filename=wide.png"), "");
    EXPECT_EQ(readOut("picture_1.w picture_1.h"), "60 20");
    EXPECT_EQ(run("memo_1.filename=notes.txt"), "");
    EXPECT_EQ(readOut("memo_1.text"), "from a file");

    // No notes.xyz was written either, yet the error names the extension: the type is checked
    // before the file is opened.
    EXPECT_EQ(run("picture_1.filename=notes.xyz"), "Unknown picture file extension (.xyz)");
    // Only the start is compared, because the rest of the message is the system's own wording.
    EXPECT_TRUE(run("picture_1.filename=missing.png").starts_with("Cannot open file \"missing.png\"."));
    EXPECT_EQ(readOut("picture_1.w"), "60");
    EXPECT_TRUE(run("memo_1.filename=missing.txt").starts_with("Cannot open file \"missing.txt\"."));
    EXPECT_EQ(readOut("memo_1.text"), "from a file");
}

TEST_F(PropertyAssignmentTest, TheTransparentModeCutsTheKeyColourOutOfTheWindowAtOnce)
{
    // The first seven characters are the "[main]\n" header, which is written back with two keys
    // added. Background and key colour are both 255, so all bare background counts as transparent.
    menus["menu1"].replace(0, 7, "[main]\ncolor=255\ntransparent_color=255\n");
    startShown();
    // A key colour alone cuts nothing; the mask appears only once the mode is switched on.
    EXPECT_TRUE(widget().mask().isEmpty());
    EXPECT_EQ(run("form.transparent=true"), "");
    // The label (white) stays, the red background is a hole.
    const QRegion shape = widget().mask();
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_TRUE(shape.contains(widgetNamed("label_1")->geometry().center()));
    // This point near the lower right corner lies on bare background, outside every object.
    EXPECT_FALSE(shape.contains(QPoint(390, 290)));
    EXPECT_EQ(run("form.transparent=0"), "");
    // In Qt an empty mask means that the window has no special shape, so it is a full rectangle
    // again.
    EXPECT_TRUE(widget().mask().isEmpty());
}

// Size and position are read back through the expansion, the other properties from the widget or
// the form. The window is hidden last, after the steps that look at it on screen.
TEST_F(PropertyAssignmentTest, TheWindowsGeometryAndStateFollowItsProperties)
{
    startShown();
    EXPECT_EQ(run("form.w=500"), "");
    EXPECT_EQ(run("form.h=350"), "");
    EXPECT_EQ(readOut("form.w form.h"), "500 350");
    EXPECT_EQ(run("form.x=20"), "");
    EXPECT_EQ(run("form.y=30"), "");
    EXPECT_EQ(readOut("form.x form.y"), "20 30");
    // Disabling the window stops user input but not scripts: the font lines below still take
    // effect.
    EXPECT_EQ(run("form.enabled=false"), "");
    EXPECT_FALSE(widget().isEnabled());
    EXPECT_EQ(run("form.font.name=Courier"), "");
    EXPECT_EQ(run("form.font.size=12"), "");
    EXPECT_EQ(form->windowFont().name, "Courier");
    EXPECT_EQ(form->windowFont().size, 12);
    EXPECT_EQ(run("form.visible=0"), "");
    EXPECT_FALSE(widget().isVisible());
}

}
