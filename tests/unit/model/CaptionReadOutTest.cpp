// The read-outs of labels and buttons in their fixed order, each from the state it names,
// and the rows that scripts can only assign or only read.
#include "StandInFixture.h"

#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "support/ReadOuts.h"

#include <utility>
#include <vector>

namespace autorun::test {

using CaptionReadOutTest = StandInFixture;

TEST_F(CaptionReadOutTest, LabelValuesInTheirOrder)
{
    load("[obj_4]\ntype=label\nname=Note\nx=7\ny=-2\nauto_size=0\nw=50\nh=20\ncaption=Hi &there\nfont_name=Arial\n"
         "font_size=12\nfont_color=255\nhint=grp\ntransparent=1\nbig_text=1\nenabled=0\nvisible=0\n");
    txt_create(context(), 4);
    auto& label = object<TLabel>("note");
    const ReadOuts expected {
        { ".x", "7" }, { ".length", "9" }, { ".y", "-2" }, { ".w", "50" }, { ".h", "20" }, { ".caption", "Hi &there" },
        { ".font.name", "Arial" }, { ".font.size", "12" }, { ".font.color", "255" }, { ".group", "grp" },
        { ".name", "Note" }, { ".transparent", "true" }, { ".bigtext", "true" }, { ".enabled", "false" },
        { ".visible", "false" },
    };
    EXPECT_EQ(readOuts(label), expected);
    // The background colour is assigned, never read out.
    EXPECT_TRUE(label.assign(".color", "65280"));
    EXPECT_EQ(label.color(), 65280);
    EXPECT_FALSE(label.assign(".length", "3"));
}

TEST_F(CaptionReadOutTest, ButtonValuesInTheirOrder)
{
    load("[options]\nColor=255\nLightColor=65280\nShadowColor=16711680\nHotTrackColor=123\nColorWhenDown=456\n"
         "[obj_2]\ntype=button\nname=Go\nx=3\ny=4\nw=60\nh=30\ncaption=&Go\nflat=1\nfont_name=Arial\nfont_size=12\n"
         "font_color=255\nhint=g\nbig_text=1\n");
    knk_create(context(), 2);
    auto& button = object<TLbSpeedButton>("go");
    // A button's section has no word-wrap key.
    const ReadOuts expected {
        { ".x", "3" }, { ".length", "3" }, { ".y", "4" }, { ".w", "60" }, { ".hotcolor", "123" }, { ".h", "30" },
        { ".caption", "&Go" }, { ".flat", "-1" }, { ".transparent", "-1" }, { ".font.name", "Arial" },
        { ".font.size", "12" }, { ".font.color", "255" }, { ".ligthcolor", "65280" }, { ".downcolor", "456" },
        { ".shadowcolor", "16711680" }, { ".group", "g" }, { ".name", "Go" }, { ".bigtext", "false" },
        { ".enabled", "true" }, { ".visible", "true" },
    };
    EXPECT_EQ(readOuts(button), expected);
    EXPECT_EQ(button.faceColor(), 255);
    // The face colour is assigned, never read out; the menu's other colours are only read.
    EXPECT_TRUE(button.assign(".color", "65535"));
    EXPECT_EQ(button.faceColor(), 65535);
    for (const char* readOnly : { ".hotcolor", ".flat", ".ligthcolor", ".downcolor", ".shadowcolor", ".length" })
        EXPECT_FALSE(button.assign(readOnly, "1")) << readOnly;
    EXPECT_TRUE(button.assign(".transparent", "0"));
    EXPECT_FALSE(button.isTransparent());
}

}
