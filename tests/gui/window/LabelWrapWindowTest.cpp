// Word wrap on auto-sized labels of a shown menu: switched on by the section and by a script.
#include "AssignmentFixture.h"

#include <QFontMetrics>

namespace autorun::test {

using LabelWrapWindowTest = AssignmentFixture;

TEST_F(LabelWrapWindowTest, AnAutoSizedLabelKeepsItsOneLineWidthWhenItsTextWraps)
{
    menus["menu1"] += "[obj_11]\ntype=label\nname=wrapped\nx=5\ny=200\nfont_size=12\ncaption=Install the program now\n"
                      "big_text=1\n";
    menus["menu1"] = "[main]\nobj_count=11\n" + menus["menu1"].substr(menus["menu1"].find("w=400"));
    startShown();
    auto* wrapped = object<TLabel>("wrapped");
    auto* label = object<TLabel>("label_1");
    ASSERT_TRUE(wrapped && label);
    const QFontMetrics metrics(widgetOf(*wrapped).font());
    EXPECT_TRUE(wrapped->wordWrap());
    EXPECT_EQ(widgetOf(*wrapped).size(), QSize(metrics.horizontalAdvance(QStringLiteral("Install the program now")), metrics.height()));

    EXPECT_EQ(run("label_1.caption=Read the manual first"), "");
    const QSize oneLine = widgetOf(*label).size();
    EXPECT_EQ(run("label_1.bigtext=1"), "");
    EXPECT_EQ(readOut("label_1.bigtext"), "true");
    EXPECT_EQ(widgetOf(*label).size(), oneLine);
    EXPECT_EQ(readOut("label_1.h"), std::to_string(QFontMetrics(widgetOf(*label).font()).height()));
    // Narrowed later, the caption set again wraps within the new width and grows downwards.
    EXPECT_EQ(run("label_1.w=60"), "");
    EXPECT_EQ(run("label_1.caption=Read the whole manual first"), "");
    EXPECT_LE(label->width(), 60);
    EXPECT_GT(label->height(), oneLine.height());
}

}
