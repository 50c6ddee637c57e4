// A label's size is the model's rule, whatever toolkit draws it: a toolkit with fixed
// metrics and no screen shows it in plain numbers.
#include "StandInToolkit.h"

#include "model/ControlStack.h"
#include "model/PictureLibrary.h"
#include "model/TLabel.h"

#include <gtest/gtest.h>

namespace autorun::test {

namespace {

constexpr int w = StandInToolkit::charWidth;
constexpr int h = StandInToolkit::lineHeight;

}

class LabelRulesTest : public testing::Test {
protected:
    // The peer is that of the label made last, so a case with two labels has to check them by
    // their own bounds. The returned reference stays valid when more labels are made, because the
    // list holds pointers.
    TLabel& makeLabel()
    {
        m_labels.push_back(std::make_unique<TLabel>(ControlSite { toolkit, window, stack, pictures }, MenuFont {}));
        peer = toolkit.lastPeer;
        return *m_labels.back();
    }

    StandInToolkit toolkit;
    StandInWindow window;
    ControlStack stack;
    PictureLibrary pictures { toolkit };
    StandInPeer* peer { nullptr };

private:
    // Declared last so that the labels are destroyed first, while the toolkit, window and stack
    // they were built on still exist.
    std::vector<std::unique_ptr<TLabel>> m_labels;
};

TEST_F(LabelRulesTest, AnEmptyCaptionOrALoneAmpersandMeasuresAsASpace)
{
    struct Case {
        std::string caption;
        std::string measured;
    };
    const Case cases[] = { { "", " " }, { "&", "& " }, { "&&", "&&" }, { "ab", "ab" } };
    TLabel& label = makeLabel();
    for (const Case& row : cases) {
        // Makes the row's caption a real change, as setting an equal caption measures nothing.
        label.setCaption("something else");
        toolkit.measures.clear();
        label.setCaption(row.caption);
        ASSERT_FALSE(toolkit.measures.empty()) << row.caption;
        EXPECT_EQ(toolkit.measures.back(), (Measure { row.measured, std::nullopt })) << row.caption;
        EXPECT_EQ(label.bounds().size(), (Size { static_cast<int>(row.measured.size()) * w, h })) << row.caption;
        EXPECT_EQ(peer->geometry, label.bounds()) << row.caption;
    }
}

TEST_F(LabelRulesTest, ARightAlignedLabelGrowsToTheLeft)
{
    TLabel& left = makeLabel();
    left.move(100, 5);
    left.setCaption("ab");
    left.setCaption("abcd");
    EXPECT_EQ(left.bounds(), (Rect { 100, 5, 4 * w, h }));

    TLabel& right = makeLabel();
    right.setAlignment(TLabel::Alignment::Right);
    right.move(100, 5);
    right.setCaption("ab");
    // The right edge is what stays fixed: "abcd" puts the left side at edge - 24 and "a" puts it
    // at edge - 6.
    const int edge = right.bounds().right();
    right.setCaption("abcd");
    EXPECT_EQ(right.bounds(), (Rect { edge - 4 * w, 5, 4 * w, h }));
    right.setCaption("a");
    EXPECT_EQ(right.bounds(), (Rect { edge - w, 5, w, h }));
}

TEST_F(LabelRulesTest, WordWrapBreaksOnlyACaptionWiderThanTheLabel)
{
    TLabel& label = makeLabel();
    label.setCaption("abcdefghij");
    toolkit.measures.clear();
    // As wide as its one line: word wrap leaves it on one line and measures no block.
    label.setWordWrap(true);
    EXPECT_FALSE(label.breaksLines());
    EXPECT_EQ(label.bounds().size(), (Size { 10 * w, h }));
    for (const Measure& measure : toolkit.measures)
        EXPECT_FALSE(measure.wrapWidth) << measure.caption;

    // Narrowed, the caption is measured as a block of the label's width and grows downwards.
    label.setAutoSize(false);
    // The caption needs 60 units on one line and the label now has 24, so it breaks. With auto
    // size on, the width would follow the caption instead.
    label.resize(4 * w, h);
    EXPECT_TRUE(label.breaksLines());
    label.setAutoSize(true);
    // Lines of 24 units hold 4 characters each, so 10 characters take 3 lines: 24 wide and 30
    // high.
    EXPECT_EQ(toolkit.measures.back(), (Measure { "abcdefghij", 4 * w }));
    EXPECT_EQ(label.bounds().size(), (Size { 4 * w, 3 * h }));
}

TEST_F(LabelRulesTest, WithoutAutoSizeTheBoundsStayAsSet)
{
    TLabel& label = makeLabel();
    label.setAutoSize(false);
    label.setBounds({ 3, 4, 50, 20 });
    toolkit.measures.clear();
    // These 37 bytes would measure 222 units wide, yet the width stays 50.
    label.setCaption("a caption far wider than fifty pixels");
    label.setMenuFont(MenuFont { "Arial", 20 });
    label.setWordWrap(true);
    EXPECT_EQ(label.bounds(), (Rect { 3, 4, 50, 20 }));
    EXPECT_EQ(peer->geometry, label.bounds());
}

// An idle timer script that sets a caption to its own text must not repaint the window at
// every tick.
TEST_F(LabelRulesTest, TheSameValueMarksNothingForRepainting)
{
    TLabel& label = makeLabel();
    label.setCaption("Ready");
    label.setColor(255);
    label.setTransparent(true);
    label.setAlignment(TLabel::Alignment::Center);
    // The count is taken once every value is set, so the repeated setters below must add nothing
    // to it.
    const int updates = peer->updates;
    toolkit.measures.clear();
    label.setCaption("Ready");
    label.setColor(255);
    label.setTransparent(true);
    label.setAlignment(TLabel::Alignment::Center);
    // The assignment still reports success: the property exists, even though its value does not
    // change.
    EXPECT_TRUE(label.assign(".caption", "Ready"));
    EXPECT_EQ(peer->updates, updates);
    EXPECT_TRUE(toolkit.measures.empty());
    // Shows that the counter does react: one real change adds exactly one update.
    label.setCaption("Set");
    EXPECT_EQ(peer->updates, updates + 1);
}

}
