/*
 * Drives a native button with window messages and checks the pixels it paints and the clicks it
 * reports. A test loads a menu as text, creates the button by its object number, then sends mouse
 * messages straight to its window handle. SendMessageW returns only once the message is handled,
 * so the next look at the pixels or at `fired` already sees its effect. The button keeps its state
 * from one message to the next, so the order of the messages matters.
 */
#include "PictureFiles.h"
#include "Win32Fixture.h"

#include "model/TLbSpeedButton.h"
#include "win32/toolkit/Win32SpeedButton.h"

namespace autorun::test {

namespace {

// Decimal colours with red in the low byte: 255 is red, 65280 green, 12632256 the grey C0C0C0. All
// five differ, so a pixel tells which option painted it.
constexpr const char* colors = "[options]\nColor=12632256\nLightColor=16777215\nShadowColor=0\n"
                                "HotTrackColor=65280\nColorWhenDown=255\n";

}

using ButtonTest = Win32Fixture;

TEST_F(ButtonTest, TheFaceTakesTheOptionsColoursForEachState)
{
    load(std::string(colors) + "[obj_1]\ntype=button\nname=b\nx=10\ny=20\nw=80\nh=30\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    const HWND handle = handleOf(button);
    EXPECT_EQ(placeOf(button), (Rect { 10, 20, 80, 30 }));
    struct Row {
        const char* state;
        uint32_t face;
        uint32_t topLeft;
        uint32_t bottomRight;
    };
    // One button goes through the rows in turn, so "normal" must come before any mouse message.
    // Pressing swaps the edges: the shadow colour moves to the top left, the light one to the
    // bottom right.
    const Row rows[] = {
        { "normal", rgbOf(12632256), rgbOf(16777215), 0 },
        { "hot", rgbOf(65280), rgbOf(16777215), 0 },
        { "down", rgbOf(255), 0, rgbOf(16777215) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // `state` is a char pointer; without the std::string, == would compare addresses.
        if (row.state == std::string("hot"))
            SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        if (row.state == std::string("down"))
            SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        const Pixels pixels = pixelsOf(button);
        EXPECT_EQ(pixels.at(40, 15), row.face);
        EXPECT_EQ(pixels.at(0, 0), row.topLeft);
        EXPECT_EQ(pixels.at(40, 0), row.topLeft);
        EXPECT_EQ(pixels.at(79, 29), row.bottomRight);
        EXPECT_EQ(pixels.at(79, 15), row.bottomRight);
    }
    // Ends the press begun by the "down" row. The single entry in `fired` shows that hovering and
    // pressing alone click nothing.
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(fired, (std::vector<std::string> { "button" }));
}

TEST_F(ButtonTest, AReleaseOutsideTheButtonDoesNotClick)
{
    load(std::string(colors) + "[obj_1]\ntype=button\nname=b\nw=80\nh=30\n");
    knk_create(context(), 1);
    const HWND handle = handleOf(object<TLbSpeedButton>("b"));
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // x = 200 lies beyond the width of 80: dragging out lifts the button while the mouse button is
    // still held.
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    EXPECT_FALSE(dynamic_cast<const win32::Win32SpeedButton&>(object<TLbSpeedButton>("b").peer()).isDown());
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_TRUE(fired.empty());
}

TEST_F(ButtonTest, AFlatButtonShowsNoEdgeUntilThePointerIsOverIt)
{
    load(std::string(colors) + "[obj_1]\ntype=button\nname=b\nw=80\nh=30\nflat=1\n");
    knk_create(context(), 1);
    // Three different bytes, so a mix-up of red and blue would show: rgbOf turns 0x123456 into
    // 0x563412.
    windowPeer->setColor(0x123456);
    auto& button = object<TLbSpeedButton>("b");
    // Flat buttons are also transparent: the window shows through the face.
    EXPECT_EQ(pixelsOf(button).at(0, 0), rgbOf(0x123456));
    EXPECT_EQ(pixelsOf(button).at(40, 15), rgbOf(0x123456));
    SendMessageW(handleOf(button), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(pixelsOf(button).at(0, 0), rgbOf(16777215));
    EXPECT_EQ(pixelsOf(button).at(40, 15), rgbOf(65280));
    SendMessageW(handleOf(button), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pixelsOf(button).at(0, 0), rgbOf(0x123456));
}

TEST_F(ButtonTest, TheCaptionIsCentredInTheFontColourAndGreyWhenDisabled)
{
    load(std::string(colors) + "[obj_1]\ntype=button\nname=b\nw=120\nh=40\ncaption=&WWW\nfont_color=16711680\nfont_size=14\n"
                                "[obj_2]\ntype=button\nname=off\nw=120\nh=40\ncaption=WWW\nenabled=0\nfont_size=14\n");
    knk_create(context(), 1);
    knk_create(context(), 2);
    const Pixels pixels = pixelsOf(object<TLbSpeedButton>("b"));
    const uint32_t text = rgbOf(16711680);
    // Starts as an inside-out box that the first text pixel corrects; `right` stays -1 when no
    // pixel has the exact font colour.
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.at(x, y) != text)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0);
    // Centred within a few pixels (the glyphs' side bearings).
    EXPECT_NEAR(left + right, 120, 6);
    // The sum of both ends is twice the centre, so a tolerance of 10 allows the text to sit 5
    // pixels off.
    EXPECT_NEAR(top + bottom, 40, 10);
    const Pixels disabled = pixelsOf(object<TLbSpeedButton>("off"));
    EXPECT_GT(disabled.count(rgbOf(GetSysColor(COLOR_GRAYTEXT))), 20);
    // The bottom row has 120 pixels and the right column 40; they share one corner, hence 159.
    EXPECT_EQ(disabled.count(0), 120 + 40 - 1); // black only on the shadow edge
}

// Whatever its format, a glyph none of whose pixels is see-through hides the colour of its
// bottom-left pixel; one with see-through pixels keeps its own alpha and hides no colour.
TEST_F(ButtonTest, AGlyphWithoutSeeThroughPixelsHidesItsBottomLeftColour)
{
    constexpr uint32_t red = 0xFFFF0000u;
    constexpr uint32_t blue = 0xFF0000FFu;
    TemporaryFolder folder;
    programDir = folder.menuPath();
    const TestPicture keyed = twoColorPicture(8, 8, red, blue);
    for (const char* format : { "bmp", "png", "gif" })
        writePicture(folder.path() / (std::string("key.") + format), format, keyed);
    writePcx(folder.path() / "key.pcx", keyed);
    TestPicture holed = keyed;
    holed.pixels[7] = 0; // the top-right pixel see-through
    writePicture(folder.path() / "alpha.png", "png", holed);
    // One colour throughout: its bottom-left pixel's colour is all of it.
    writePicture(folder.path() / "flat.jpg", "jpg", twoColorPicture(16, 16, blue, blue));

    struct Row {
        const char* pic;
        int red;
        int blue;
    };
    // Of 64 pixels one is blue, at the bottom left. Hiding blue leaves 63 reds; in alpha.png the
    // hole takes one red instead, leaving 62 and the blue.
    const Row rows[] = {
        { "key.bmp", 63, 0 },
        { "key.png", 63, 0 }, // an alpha channel, but nothing see-through in it
        { "key.gif", 63, 0 },
        { "key.pcx", 63, 0 },
        { "alpha.png", 62, 1 },
        { "flat.jpg", 0, 0 },
    };
    int k = 0;
    for (const Row& row : rows) {
        ++k;
        SCOPED_TRACE(row.pic);
        const std::string name = "b" + std::to_string(k);
        // On a green face, a hidden glyph pixel counts as neither red nor blue.
        load("[options]\nColor=65280\n[obj_" + std::to_string(k) + "]\ntype=button\nname=" + name
            + "\nw=40\nh=40\npic=" + row.pic + "\n");
        knk_create(context(), k);
        const Pixels pixels = pixelsOf(object<TLbSpeedButton>(name));
        // The GIF encoder maps the colours to a palette of its own: near enough counts.
        int reds = 0;
        int blues = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const uint32_t p = pixels.at(x, y);
                const uint32_t r = p >> 16;
                const uint32_t g = (p >> 8) & 0xFF;
                const uint32_t b = p & 0xFF;
                reds += r > 200 && g < 60 && b < 60;
                blues += b > 200 && g < 60 && r < 60;
            }
        }
        EXPECT_EQ(reds, row.red);
        EXPECT_EQ(blues, row.blue);
    }
}

}
