/*
 * Checks how labels measure, wrap and paint themselves, and which mouse messages they pass on to
 * the model. Labels are created from script sections with txt_create; their sizes are compared
 * with textExtent, which measures the expected text in the label's own font, so no font metrics
 * are written into the tests. Painting is checked by counting pixels of a known colour or by
 * reading one pixel away from the glyphs.
 */
#include "TextExtent.h"
#include "Win32Fixture.h"

#include "model/TLabel.h"
#include "model/TShape.h"

namespace autorun::test {

using LabelTest = Win32Fixture;

TEST_F(LabelTest, AutoSizeIsTheCaptionsExtentWithoutTheMnemonics)
{
    // Label a gives w=500 and h=90, but without auto_size=0 the caption decides the size and only
    // x and y are kept. In the caption a single & marks a mnemonic and takes no room, while &&
    // measures as one &.
    load("[obj_1]\ntype=label\nname=a\ncaption=Install &now && later\nw=500\nh=90\nx=7\ny=8\n"
         "[obj_2]\ntype=label\nname=b\nauto_size=0\nw=120\nh=40\ncaption=Fixed\n"
         "[obj_3]\ntype=label\nname=c\n");
    for (int k = 1; k <= 3; ++k)
        txt_create(context(), k);
    auto& a = object<TLabel>("a");
    const SIZE extent = textExtent(a.menuFont(), L"Install now & later");
    EXPECT_EQ(placeOf(a), (Rect { 7, 8, extent.cx, extent.cy }));
    EXPECT_EQ(placeOf(object<TLabel>("b")).size(), (Size { 120, 40 }));
    // An empty caption still measures one line high.
    EXPECT_EQ(object<TLabel>("c").height(), extent.cy);
    EXPECT_GT(object<TLabel>("c").width(), 0);
}

TEST_F(LabelTest, WordWrapBreaksALongCaptionIntoLines)
{
    load("[obj_1]\ntype=label\nname=a\ncaption=several words in a row\nbig_text=1\nauto_size=0\nw=60\nh=200\n");
    txt_create(context(), 1);
    auto& label = object<TLabel>("a");
    ASSERT_TRUE(label.breaksLines());
    // The label is made with auto_size=0 so that its width of 60 stands first. Sizing switched on
    // afterwards has to keep within that width and grow downwards instead.
    label.setAutoSize(true);
    const int lineHeight = textExtent(label.menuFont(), L"several").cy;
    EXPECT_LE(label.width(), 60);
    EXPECT_GE(label.height(), 3 * lineHeight);
}

TEST_F(LabelTest, PaintsItsColourAndCaptionInTheFontColour)
{
    windowPeer->setColor(0x112233);
    load("[obj_1]\ntype=label\nname=a\ncaption=WWW\ncolor=65280\nfont_color=255\nfont_size=20\n"
         "[obj_2]\ntype=label\nname=t\ncaption=WWW\ny=50\ntransparent=1\nfont_color=255\nfont_size=20\n"
         "[obj_3]\ntype=label\nname=off\ncaption=WWW\ny=100\nenabled=0\nfont_size=20\n");
    for (int k = 1; k <= 3; ++k)
        txt_create(context(), k);
    const Pixels opaque = pixelsOf(object<TLabel>("a"));
    EXPECT_EQ(opaque.at(0, 0), rgbOf(65280));
    // Glyph pixels are counted against a low bound, as their exact number depends on the font and
    // its smoothing.
    EXPECT_GT(opaque.count(rgbOf(255)), 20);
    const Pixels transparent = pixelsOf(object<TLabel>("t"));
    EXPECT_EQ(transparent.at(0, 0), rgbOf(0x112233));
    EXPECT_GT(transparent.count(rgbOf(255)), 20);
    // Greyed: the shadow colour over the light one, no font colour.
    const Pixels disabled = pixelsOf(object<TLabel>("off"));
    EXPECT_GT(disabled.count(rgbOf(GetSysColor(COLOR_BTNSHADOW))), 20);
    // Any number above zero will do here: the shadow text is drawn over the light one and covers
    // part of it.
    EXPECT_GT(disabled.count(rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT))), 0);
    EXPECT_EQ(disabled.count(0), 0);
}

TEST_F(LabelTest, ATransparentLabelShowsTheControlsBelowIt)
{
    windowPeer->setColor(0x112233);
    load("[obj_1]\ntype=shape\nname=s\nx=10\ny=10\nw=20\nh=20\ncolor=65280\npen_w=0\n"
         "[obj_2]\ntype=label\nname=t\ncaption=x\nx=0\ny=0\nauto_size=0\nw=60\nh=60\ntransparent=1\n");
    shape_create(context(), 1);
    txt_create(context(), 2);
    auto& label = object<TLabel>("t");
    // The shape covers 10 to 29 in both directions, so (20, 20) lies on it and (40, 40) shows the
    // window's own colour.
    EXPECT_EQ(pixelsOf(label).at(20, 20), rgbOf(65280));
    EXPECT_EQ(pixelsOf(label).at(40, 40), rgbOf(0x112233));
    object<TShape>("s").setVisible(false);
    // Once the shape is hidden the same pixel has to show the window, so the label may not keep a
    // background it took earlier.
    EXPECT_EQ(pixelsOf(label).at(20, 20), rgbOf(0x112233));
}

TEST_F(LabelTest, CyrillicCaptionsAreDrawnAsCyrillic)
{
    load("[obj_1]\ntype=label\nname=a\ncaption=\xC6\xC6\xC6\n");
    txt_create(context(), 1);
    // Byte C6 is U+0416 in Windows-1251, but another letter in the Western code page. The width
    // stands for the drawing here: it must be that of three Cyrillic letters in the same font.
    EXPECT_EQ(object<TLabel>("a").width(), textExtent(object<TLabel>("a").menuFont(), L"\u0416\u0416\u0416").cx);
}

TEST_F(LabelTest, AReleasedButtonReachesTheModel)
{
    load("[obj_1]\ntype=label\nname=a\ncaption=Go\n");
    txt_create(context(), 1);
    SendMessageW(handleOf(object<TLabel>("a")), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // A press alone reports nothing. The two entries expected at the end come from the left and
    // the right release.
    EXPECT_TRUE(fired.empty());
    SendMessageW(handleOf(object<TLabel>("a")), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    SendMessageW(handleOf(object<TLabel>("a")), WM_RBUTTONUP, 0, MAKELPARAM(1, 1));
    // The pointer over the label is not over the window.
    SendMessageW(handleOf(object<TLabel>("a")), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(fired, (std::vector<std::string> { "label", "label" }));
}

}
