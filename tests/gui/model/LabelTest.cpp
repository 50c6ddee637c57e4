/*
 * Builds labels from menu text with txt_create and compares the model's state and bounds with the
 * widget that draws it. Expected sizes are not fixed numbers: they are measured with QFontMetrics
 * on the widget's own font, so they hold for whichever font the machine supplies. Scripts are
 * imitated by calling assign() or the setters after creation, and the bounds must then follow.
 */
#include "ObjectFixture.h"

#include "core/Cp1251.h"
#include "model/TLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace autorun::test {

using LabelTest = ObjectFixture;

TEST_F(LabelTest, DefaultsOfANearlyEmptySection)
{
    load("[obj_1]\ntype=label\nname=plain\n");
    txt_create(context(), 1);
    auto& label = object<TLabel>("plain");
    EXPECT_TRUE(label.isVisible());
    EXPECT_FALSE(widgetOf(label).isHidden());
    EXPECT_TRUE(label.isEnabled());
    EXPECT_EQ(label.alignment(), TLabel::Alignment::Left);
    EXPECT_TRUE(label.autoSize());
    EXPECT_FALSE(label.isTransparent());
    EXPECT_EQ(label.color(), 16777215);
    EXPECT_EQ(label.menuFont().name, "Verdana");
    EXPECT_EQ(label.menuFont().size, 10);
    EXPECT_EQ(label.menuFont().color, 0);
    EXPECT_EQ(widgetOf(label).font().pointSize(), 10);
    EXPECT_EQ(widgetOf(label).cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(geometryOf(label).topLeft(), QPoint(0, 0));
    // An empty caption still measures one line high.
    EXPECT_EQ(label.height(), QFontMetrics(widgetOf(label).font()).height());
    EXPECT_EQ(label.tag(), 1);
}

TEST_F(LabelTest, AutoSizeFollowsTheCaptionAndIgnoresWidthAndHeight)
{
    // Auto-size is on unless the section turns it off, so w=500 and h=90 have no effect on the
    // first label, while the second takes its 120 x 40.
    load("[obj_1]\ntype=label\nname=a\ncaption=Install &now && later\nw=500\nh=90\n"
         "[obj_2]\ntype=label\nname=b\nauto_size=0\nw=120\nh=40\ncaption=Fixed\n");
    txt_create(context(), 1);
    txt_create(context(), 2);
    auto& a = object<TLabel>("a");
    const QFontMetrics metrics(widgetOf(a).font());
    // "&n" underlines n and is not shown; "&&" shows one ampersand.
    EXPECT_EQ(a.width(), metrics.horizontalAdvance(QStringLiteral("Install now & later")));
    EXPECT_EQ(a.height(), metrics.height());
    EXPECT_EQ(geometryOf(object<TLabel>("b")).size(), QSize(120, 40));
    // The widget follows the model's bounds.
    EXPECT_EQ(widgetOf(a).geometry(), geometryOf(a));
}

TEST_F(LabelTest, WordWrapKeepsTheOneLineWidthItStartedWith)
{
    // With no width in the section, the label takes that of the caption on one line, so there is
    // nothing to wrap yet.
    load("[obj_1]\ntype=label\nname=a\ncaption=several words in a row\nbig_text=1\n");
    txt_create(context(), 1);
    auto& label = object<TLabel>("a");
    const QFontMetrics metrics(widgetOf(label).font());
    EXPECT_TRUE(label.wordWrap());
    EXPECT_EQ(label.height(), metrics.height());
    // Narrowed by a script later, the wrapped caption grows downwards.
    label.setAutoSize(false);
    // Auto-size is off while the width is set and then turned on again, so the height is measured
    // anew for the narrow width. The text must now need more than three lines.
    label.resize(metrics.horizontalAdvance(QStringLiteral("several")) + 2, label.height());
    label.setAutoSize(true);
    EXPECT_GT(label.height(), 3 * metrics.height());
}

TEST_F(LabelTest, RightAlignedLabelKeepsItsRightEdge)
{
    load("[obj_1]\ntype=label\nname=a\nalignment=2\nx=200\ncaption=x\n");
    txt_create(context(), 1);
    auto& label = object<TLabel>("a");
    const int right = label.x() + label.width();
    // The caption grows, so x has to move left by as much as the width increases.
    label.setCaption("a much longer caption");
    EXPECT_EQ(label.x() + label.width(), right);
}

TEST_F(LabelTest, AlignmentOutOfRangeKeepsWhatTheLabelHad)
{
    // The second section has the same name as the first and rebuilds that label, so its bad value
    // 3 leaves the centring set by 0. The third makes a new label, which has only the default,
    // left, to keep.
    load("[obj_1]\ntype=label\nname=a\nalignment=0\n[obj_2]\ntype=label\nname=a\nalignment=3\n"
         "[obj_3]\ntype=label\nname=b\nalignment=3\n");
    txt_create(context(), 1);
    txt_create(context(), 2);
    txt_create(context(), 3);
    EXPECT_EQ(object<TLabel>("a").alignment(), TLabel::Alignment::Center);
    EXPECT_EQ(object<TLabel>("b").alignment(), TLabel::Alignment::Left);
}

TEST_F(LabelTest, OpaqueLabelsPaintTheirColourTransparentOnesShowTheWindow)
{
    // Both labels are given red, so only the transparent key tells them apart. The points read are
    // near their lower right corners, clear of any text, as there is no caption.
    load("[obj_1]\ntype=label\nname=a\nauto_size=0\nw=40\nh=20\ncolor=255\n"
         "[obj_2]\ntype=label\nname=b\nauto_size=0\nx=50\nw=40\nh=20\ntransparent=1\ncolor=255\n");
    txt_create(context(), 1);
    txt_create(context(), 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(35, 15)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(85, 15)), QColor(10, 20, 30));
}

TEST_F(LabelTest, ReleasingAMouseButtonFiresOnlyWhenEnabled)
{
    load("[obj_1]\ntype=label\nname=a\ncaption=click me\n[obj_2]\ntype=label\nname=b\ny=50\ncaption=off\nenabled=0\n");
    txt_create(context(), 1);
    txt_create(context(), 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The right button is used on purpose: it fires the handler just as the left one would.
    QTest::mouseClick(&widgetOf(object<TLabel>("a")), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(&widgetOf(object<TLabel>("b")), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(fired, (std::vector<std::string> { "label" }));
}

}

namespace autorun::test {

// Captions of several lengths and fonts, word wrap switched on by the section and by a script
// later: a label that had the caption's one-line width keeps it, on one line.
TEST_F(LabelTest, WordWrapOnAnAutoSizedLabelKeepsTheCaptionOnOneLine)
{
    const char* captions[] = { "Install the program now", "Read me", "several words in a row", "A & B && C go",
        "Установить программу сейчас", "x y", "Автозапуск с диска" };
    const char* fonts[] = { "font_size=10", "font_size=12\nfont_bold=1", "font_size=9\nfont_name=Arial",
        "font_size=14\nfont_italic=1" };
    // The counter gives every combination its own section and name, 7 x 4 x 2 = 56 labels, so none
    // is a rebuilt earlier one.
    int k = 0;
    for (const char* caption : captions) {
        for (const char* font : fonts) {
            for (const bool later : { false, true }) {
                ++k;
                const std::string name = "l" + std::to_string(k);
                // This source is UTF-8 while menu text is Windows-1251, so the caption is
                // converted first.
                load("[obj_" + std::to_string(k) + "]\ntype=label\nname=" + name + "\n" + font + "\ncaption="
                    + *utf8ToCp1251(caption) + (later ? "" : "\nbig_text=1") + "\n");
                txt_create(context(), k);
                auto& label = object<TLabel>(name);
                // For the "later" rows this is the size before wrapping is switched on. For the
                // others wrapping is already on, and there the height check below shows that the
                // text takes one line.
                const QSize oneLine = geometryOf(label).size();
                if (later) {
                    ASSERT_TRUE(label.assign(".bigtext", "1"));
                }
                SCOPED_TRACE(std::string(caption) + " / " + font + (later ? " / later" : " / at creation"));
                EXPECT_TRUE(label.wordWrap());
                EXPECT_EQ(geometryOf(label).size(), oneLine);
                EXPECT_EQ(label.height(), QFontMetrics(widgetOf(label).font()).height());
                // Drawn as one line too: the last word is not pushed below the label's edge.
                const QImage wrapped = widgetOf(label).grab().toImage();
                // With wrapping off the caption must draw on one line, so an identical picture
                // proves that the wrapped one did too.
                label.setWordWrap(false);
                EXPECT_EQ(widgetOf(label).grab().toImage(), wrapped);
            }
        }
    }
}

}

namespace autorun::test {

// The model measures the new font and the widget draws with it: both must agree.
TEST_F(LabelTest, AScriptsFontResizesAndRedrawsTheLabel)
{
    load("[obj_1]\ntype=label\nname=a\ncaption=Some text\n");
    txt_create(context(), 1);
    auto& label = object<TLabel>("a");
    // The width at the default size of 10 points, kept for comparison.
    const int narrow = label.width();
    ASSERT_TRUE(label.assign(".font.size", "20"));
    ASSERT_TRUE(label.assign(".font.color", "255"));
    // Metrics describe the font they were built from, so they are taken only after the script's
    // changes have reached the widget.
    const QFontMetrics metrics(widgetOf(label).font());
    EXPECT_EQ(widgetOf(label).font().pointSize(), 20);
    EXPECT_GT(label.width(), narrow);
    EXPECT_EQ(label.width(), metrics.horizontalAdvance(QStringLiteral("Some text")));
    EXPECT_EQ(label.height(), metrics.height());
    EXPECT_EQ(widgetOf(label).geometry(), geometryOf(label));
}

}
