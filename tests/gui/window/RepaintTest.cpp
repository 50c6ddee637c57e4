// The paint after each script line: a line that changes something shows it before the line
// returns, a line (or a timer tick) that changes nothing paints nothing.
#include "PlayerFixture.h"

#include "script/ScriptEngine.h"

#include <QPaintEvent>

namespace autorun::test {

namespace {

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    // A widget has to be registered here before of() is asked about it, as only this call creates
    // its entry.
    void watch(QWidget& widget)
    {
        widget.installEventFilter(this);
        m_counts[&widget] = 0;
    }
    // Throws std::out_of_range for a widget that was never watched, so a wrong name in a test
    // cannot pass as zero paints.
    int of(QWidget& widget) const { return m_counts.at(&widget); }
    int total() const
    {
        int sum = 0;
        for (const auto& [widget, count] : m_counts)
            sum += count;
        return sum;
    }
    // Sets the numbers to zero but keeps the entries, so the same widgets stay watched.
    void reset()
    {
        for (auto& [widget, count] : m_counts)
            count = 0;
    }

protected:
    // Returns false so that the event goes on to the widget and is painted as usual. The cast
    // holds because watch() takes nothing but widgets.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[static_cast<QWidget*>(watched)];
        return false;
    }

private:
    std::map<QWidget*, int> m_counts;
};

// The values here are the ones the no-change lines assign again. The objects are stacked without
// overlap, so painting one gives no reason to paint another.
const char* const menu = "[main]\nobj_count=4\n"
                         "[obj_1]\ntype=label\nname=label_1\nx=10\ny=10\ncaption=Same\n"
                         "[obj_2]\ntype=button\nname=button_1\nx=10\ny=40\nw=60\nh=20\ncaption=Go\n"
                         "[obj_3]\ntype=shape\nname=shape_1\nx=10\ny=70\nw=30\nh=30\ncolor=255\n"
                         "[obj_4]\ntype=timer\nname=tick\ninterval=0\nrun1=x=calc(\"1+1\")\nrun2=label_1.caption=Same\n";

}

class RepaintTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
        menus["menu1"] = menu;
        startShown();
        paints.watch(widget());
        // The timer is left out because it has nothing on screen.
        for (const char* name : { "label_1", "button_1", "shape_1" })
            paints.watch(*widgetNamed(name));
        settle();
    }

    // Lets every pending paint happen, then forgets the counts.
    void settle()
    {
        // Handling one event can post another, so a single pass might leave a paint behind to be
        // counted against the next line.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        paints.reset();
    }

    void run(const std::string& line) { form->engine().script(line); }

    PaintCounter paints;
};

TEST_F(RepaintTest, LinesThatChangeNothingPaintNothing)
{
    // The assignments repeat what the menu already set; form.caption= fits because the menu gives
    // no caption. The other lines are a plain variable, a label and the two ends of a condition.
    for (const char* line : { "x=1", "loop:", "label_1.caption=Same", "button_1.caption=Go", "shape_1.color=255",
             "label_1.x=10", "button_1.visible=true", "form.caption=", "if (1<2)", "$end_if$" }) {
        run(line);
        // Counted before events are processed, so this covers the paints made while the line ran.
        // settle() then clears the way for the next line.
        EXPECT_EQ(paints.total(), 0) << line;
        settle();
    }
}

TEST_F(RepaintTest, ATimerTickThatChangesNothingPaintsNothing)
{
    // The handler is called directly, so exactly one tick runs at a known moment.
    form->Timer1Timer(*object<TTimer>("tick"));
    // The single variable is x from the timer's first line, which proves that the section really
    // ran and the zero below means something.
    EXPECT_EQ(form->engine().variables().count(), 1u);
    // Here queued paints are let through first, so a repaint that was merely put off would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.total(), 0);
}

// name becomes part of the test's name, and painted names the object whose widget must receive the
// paint.
struct ChangeCase {
    const char* name;
    const char* line;
    const char* painted;
};

// GoogleTest finds this overload by argument type and prints the script line instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.line; }

// Each change is the first of its window, so no frame limit holds it back.
const ChangeCase changeCases[] = {
    { "LabelCaption", "label_1.caption=Other", "label_1" },
    { "ButtonCaption", "button_1.caption=Stop", "button_1" },
    { "ShapeColour", "shape_1.color=65280", "shape_1" },
    { "ButtonMoved", "button_1.x=100", "button_1" },
};

// Every parameter is a test of its own with its own SetUp, so each change meets a fresh, settled
// window.
class ChangeTest : public RepaintTest, public testing::WithParamInterface<ChangeCase> { };

TEST_P(ChangeTest, AChangeIsPaintedBeforeTheLineReturns)
{
    const ChangeCase& change = GetParam();
    QWidget& changed = *widgetNamed(change.painted);
    run(change.line);
    // No events are processed in between, so the paint must have happened inside run(). More than
    // one is allowed.
    EXPECT_GE(paints.of(changed), 1) << change.line;
    // The bystander is the shape, or the label when the shape itself is the one that changes.
    EXPECT_EQ(paints.of(*widgetNamed(std::string(change.painted) == "shape_1" ? "label_1" : "shape_1")), 0)
        << "an unchanged object was painted by " << change.line;
}

// The cases carry plain alphanumeric names because GoogleTest accepts no spaces or punctuation
// such as dots in them.
INSTANTIATE_TEST_SUITE_P(Lines, ChangeTest, testing::ValuesIn(changeCases),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}
