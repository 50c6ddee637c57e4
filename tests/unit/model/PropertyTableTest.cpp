// Each kind's table serves both directions: the read-outs in the kind's fixed order, and the
// assignments, some of which have no read-out and some read-outs no assignment.
#include "StandInFixture.h"

#include "core/Exception.h"
#include "model/TImage.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TRichEdit.h"
#include "model/TShape.h"
#include "model/TTimer.h"

namespace autorun::test {

namespace {

// Whether the kind has the property to assign: a value it refuses still counts.
bool assignable(Component& component, std::string_view suffix)
{
    // "x" is no number, so many properties refuse it with an exception. That still proves the row
    // exists; only a plain false means that the kind has no such property to assign.
    try {
        return component.assign(suffix, "x");
    } catch (const Exception&) {
        return true;
    }
}

}

using PropertyTableTest = StandInFixture;

TEST_F(PropertyTableTest, ReadOutsKeepTheirOrderAndAssignOnlyRowsStayOutOfThem)
{
    // The read-outs are the full list in order. Assign-only suffixes are missing from that list,
    // while read-only ones are part of it and must refuse an assignment.
    struct Case {
        Component* component;
        std::vector<std::string_view> readOuts;
        std::vector<std::string_view> assignOnly;
        std::vector<std::string_view> readOnly;
    };
    // These objects are built directly and enter no registry, so no menu text or name is needed.
    // They are declared before the cases, which only point to them.
    TLabel label(site(), windowFont);
    TLbSpeedButton button(site(), windowFont);
    TImage picture(site());
    TShape shape(site());
    TRichEdit memo(site(), windowFont);
    TTimer timer(toolkit);
    const Case cases[] = {
        { &button,
            { ".x", ".length", ".y", ".w", ".hotcolor", ".h", ".caption", ".flat", ".transparent", ".font.name",
                ".font.size", ".font.color", ".ligthcolor", ".downcolor", ".shadowcolor", ".group", ".name", ".bigtext",
                ".enabled", ".visible" },
            { ".color" }, { ".length", ".hotcolor", ".flat", ".ligthcolor", ".downcolor", ".shadowcolor" } },
        { &label,
            { ".x", ".length", ".y", ".w", ".h", ".caption", ".font.name", ".font.size", ".font.color", ".group", ".name",
                ".transparent", ".bigtext", ".enabled", ".visible" },
            { ".color" }, { ".length" } },
        { &picture,
            { ".x", ".y", ".w", ".h", ".group", ".name", ".transparent", ".center", ".proportional", ".autosize",
                ".stretch", ".enabled", ".visible" },
            { ".filename" }, {} },
        { &shape, { ".x", ".y", ".w", ".h", ".pen.size", ".pen.color", ".color", ".name", ".enabled", ".visible" },
            { ".group" }, {} },
        { &memo,
            { ".x", ".length", ".y", ".wordwrap", ".w", ".h", ".font.size", ".font.color", ".font.name", ".text",
                ".group", ".name", ".readonly", ".enabled", ".visible" },
            { ".color", ".filename", ".autoscroll", ".editor", ".editor.function", ".editor.digits", ".editor.chars" }, { ".length" } },
        { &timer, { ".interval.sek", ".interval.min", ".interval", ".enabled", ".name" }, {}, {} },
    };
    for (const Case& c : cases) {
        // The loop covers six kinds, so the kind's number is added to a failure to tell which
        // table it came from.
        SCOPED_TRACE(static_cast<int>(c.component->kind()));
        const auto suffixes = c.component->readOutSuffixes();
        // Comparing the whole lists checks the order and also that no assign-only suffix has
        // slipped into the read-outs.
        EXPECT_EQ(std::vector<std::string_view>(suffixes.begin(), suffixes.end()), c.readOuts);
        for (std::string_view suffix : c.assignOnly) {
            SCOPED_TRACE(std::string(suffix));
            // This assigns for real wherever "x" is accepted, so an object may come out changed;
            // the checks here look only at suffixes, never at values.
            EXPECT_TRUE(assignable(*c.component, suffix));
        }
        for (std::string_view suffix : c.readOnly) {
            SCOPED_TRACE(std::string(suffix));
            EXPECT_FALSE(assignable(*c.component, suffix));
        }
        // Suffixes match whole: no prefix of one answers for it.
        EXPECT_FALSE(assignable(*c.component, "."));
        // The empty string is the shortest prefix of all, and the suffix after it has a trailing
        // space, which is not trimmed away.
        EXPECT_FALSE(assignable(*c.component, ""));
        EXPECT_FALSE(assignable(*c.component, ".visible "));
    }
}

TEST_F(PropertyTableTest, AConversionErrorLeavesThePropertyAsItWas)
{
    TShape shape(site());
    // Set beforehand so that a failed conversion that stored something anyway, such as 0, would
    // show up below.
    shape.setPenWidth(2);
    EXPECT_THROW(shape.assign(".pen.size", "two"), Exception);
    EXPECT_EQ(shape.penWidth(), 2);
    TTimer timer(toolkit);
    // The timer is enabled from the start, so an unreadable value that was taken for false would
    // switch it off.
    EXPECT_THROW(timer.assign(".enabled", "maybe"), Exception);
    EXPECT_TRUE(timer.isEnabled());
    // The value may be a sum: 1+1 gives 2 seconds, which the timer keeps as 2000 milliseconds.
    EXPECT_TRUE(timer.assign(".interval.sek", "1+1"));
    EXPECT_EQ(timer.interval(), 2000u);
}

}
