/*
 * Buttons are built from short menu texts and then checked by their properties, their read-outs
 * and the pixels they paint. A test passes its text to load(), has knk_create() build the section
 * with the given number, and fetches the result by name with object(). Glyph files come from a
 * temporary folder that SetUp() fills and names as the program directory, so a bare "pic=g.png"
 * finds its file there. Pixel checks mostly go through drawn(), which shows the window and moves
 * the pointer off the buttons before it grabs one widget; hover and pressed looks are set up by
 * the test itself and grabbed directly.
 */
#include "ObjectFixture.h"

#include "model/TLbSpeedButton.h"

#include "core/Exception.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace autorun::test {

namespace {

// QColor built from a pixel value ignores alpha, so comparisons made through this helper look at
// red, green and blue only.
QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// Where the red pixels of a drawn glyph lie.
QRect redArea(const QImage& image)
{
    // Starts as a null rectangle, which united() treats as nothing; an image without pure red
    // therefore gives an empty area. The result is a bounding box, so a single pixel missing at a
    // corner does not shrink it.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) == QColor(255, 0, 0))
                area = area.united(QRect(x, y, 1, 1));
    return area;
}

}

class ButtonTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programDir = folder.path().toStdString() + "/";
        // The format has no alpha channel, so any see-through pixel in this glyph can only come
        // from its key colour.
        QImage glyph(16, 16, QImage::Format_RGB32);
        glyph.fill(QColor(255, 0, 0));
        // The lower-left pixel's colour is the glyph's see-through colour.
        glyph.setPixelColor(0, 15, QColor(0, 255, 0));
        // The explicit "png" is needed because Qt would otherwise choose the format from the
        // suffix and refuse g.txt. All four files hold the same picture, so tests on them depend
        // on the name alone.
        for (const char* name : { "g.png", "g.PNG", "g.Png", "g.txt" })
            ASSERT_TRUE(glyph.save(folder.filePath(QString::fromLatin1(name)), "png"));
    }

    // Grabs only the button's widget: coordinates count from the button's own corner, and other
    // buttons at the same place in the window do not show. The exposure check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    QImage drawn(TLbSpeedButton& button)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        awayFromButtons();
        return widgetOf(button).grab().toImage();
    }

    // The size of the button's glyph; empty for none.
    static QSize glyphSize(const TLbSpeedButton& button)
    {
        // No glyph is given as 0 x 0 and not as a default QSize, which is -1 x -1 and would
        // compare unequal.
        return button.glyph() ? QSize(button.glyph()->size().width, button.glyph()->size().height) : QSize(0, 0);
    }

    // The pointer over a button shows the hot-track colour instead of the face.
    // The offscreen pointer starts at the window's corner, over the first button.
    void awayFromButtons()
    {
        QTest::mouseMove(&window, QPoint(395, 295));
        // sendEvent() delivers synchronously, so each child has handled its leave event before the
        // caller grabs anything.
        for (QWidget* child : window.findChildren<QWidget*>()) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(child, &leave);
        }
    }

    QTemporaryDir folder;
};

TEST_F(ButtonTest, WithoutOptionsTheFaceIsSilverWithWhiteAndBlackEdges)
{
    load("[obj_1]\ntype=button\nname=b\nw=60\nh=30\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    // Colours are numbers with red in the lowest byte: 8813945 is 0x867D79, that is red 121, green
    // 125, blue 134, the very colour the hot-track test expects on the screen.
    EXPECT_EQ(button.faceColor(), 12632256);
    EXPECT_EQ(button.hotTrackColor(), 8813945);
    EXPECT_EQ(button.colorWhenDown(), 8421504);
    const QImage image = drawn(button);
    EXPECT_EQ(at(image, 30, 15), QColor(192, 192, 192));
    // In a 60 x 30 button (0, 0) lies on the light edge and (59, 29), the last pixel, on the
    // shadow edge.
    EXPECT_EQ(at(image, 0, 0), QColor(255, 255, 255));
    EXPECT_EQ(at(image, 59, 29), QColor(0, 0, 0));
    EXPECT_EQ(button.readOut(12), "16777215"); // .ligthcolor
}

TEST_F(ButtonTest, OptionsColourEveryButtonOfTheMenu)
{
    // With red in the lowest byte these are red, green, blue and yellow, so each option can be
    // told apart in the pixels below.
    load("[options]\nColor=255\nLightColor=65280\nShadowColor=16711680\nColorWhenDown=65535\n"
         "[obj_1]\ntype=button\nname=b\nw=60\nh=30\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    QImage image = drawn(button);
    EXPECT_EQ(at(image, 30, 15), QColor(255, 0, 0));
    EXPECT_EQ(at(image, 0, 0), QColor(0, 255, 0));
    EXPECT_EQ(at(image, 59, 29), QColor(0, 0, 255));
    // Sets the pressed look without a click, so no release follows to undo it before the grab.
    dynamic_cast<QAbstractButton&>(widgetOf(button)).setDown(true);
    image = widgetOf(button).grab().toImage();
    EXPECT_EQ(at(image, 30, 15), QColor(255, 255, 0));
}

TEST_F(ButtonTest, ThePointerOverTheButtonShowsTheHotTrackColour)
{
    load("[obj_1]\ntype=button\nname=b\nw=60\nh=30\nflat=1\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    // Called only to show the window and start with the pointer away; the image is dropped.
    drawn(button);
    QTest::mouseMove(&window, QPoint(30, 15));
    // Grabbed directly, since drawn() would move the pointer off the button again. The light edge
    // at (0, 0) shows that a flat button gets its edges back under the pointer.
    const QImage image = widgetOf(button).grab().toImage();
    EXPECT_EQ(at(image, 30, 15), QColor(121, 125, 134));
    EXPECT_EQ(at(image, 0, 0), QColor(255, 255, 255));
}

TEST_F(ButtonTest, FlatMakesTheButtonFlatAndTransparent)
{
    load("[obj_1]\ntype=button\nname=b\nw=60\nh=30\nflat=1\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    EXPECT_TRUE(button.isFlat());
    EXPECT_TRUE(button.isTransparent());
    EXPECT_EQ(button.readOut(7), "-1");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    awayFromButtons();
    // The whole window is grabbed here, because a transparent button has to show what lies behind
    // it. Both the middle and the corner must have the background's colour: neither face nor edge
    // is painted.
    const QImage image = window.grab().toImage();
    EXPECT_EQ(at(image, 30, 15), QColor(10, 20, 30));
    EXPECT_EQ(at(image, 0, 0), QColor(10, 20, 30));
}

TEST_F(ButtonTest, GlyphExtensionsAreCaseSensitive)
{
    struct Case {
        std::string pic;
        bool glyph;
    };
    const Case cases[] = {
        { "g.png", true }, { "g.PNG", true }, { "g.Png", false }, { "g.txt", false }, { "missing.png", false },
    };
    // Every row has its own section and object name, so no button can still hold a glyph from an
    // earlier row.
    int k = 0;
    for (const Case& row : cases) {
        ++k;
        load("[obj_" + std::to_string(k) + "]\ntype=button\nname=b" + std::to_string(k) + "\npic=" + row.pic + "\n");
        knk_create(context(), k);
        EXPECT_EQ(object<TLbSpeedButton>("b" + std::to_string(k)).glyph() != nullptr, row.glyph) << row.pic;
    }
}

TEST_F(ButtonTest, AnUnreadableExtensionRemovesAGlyphAMissingFileKeepsIt)
{
    // The three sections share one name, so each creation works on the same button: the first
    // gives it a glyph, the second names no existing file and keeps it, the third names an
    // existing file with a refused extension and clears it.
    load("[obj_1]\ntype=button\nname=b\npic=g.png\n[obj_2]\ntype=button\nname=b\npic=nothing.png\n"
         "[obj_3]\ntype=button\nname=b\npic=g.Png\n");
    knk_create(context(), 1);
    knk_create(context(), 2);
    EXPECT_NE(object<TLbSpeedButton>("b").glyph(), nullptr);
    knk_create(context(), 3);
    EXPECT_EQ(object<TLbSpeedButton>("b").glyph(), nullptr);
}

namespace {

// A 4 x 2 PCX picture, 24 bits in three planes, run-length coded: a red row over a blue one.
QByteArray tinyPcx()
{
    QByteArray pcx(128, '\0');
    // Header numbers are 16 bits wide with the low byte first.
    auto u16 = [&pcx](int at, int value) {
        pcx[at] = static_cast<char>(value & 0xFF);
        pcx[at + 1] = static_cast<char>(value >> 8);
    };
    pcx[0] = 10; // maker
    pcx[1] = 5; // version
    pcx[2] = 1; // run-length coding
    pcx[3] = 8; // bits a plane
    // Edges are inclusive and the left and top ones stay 0, so 3 and 1 mean 4 columns and 2 rows.
    u16(8, 3); // right edge
    u16(10, 1); // bottom edge
    u16(12, 96);
    u16(14, 96);
    pcx[65] = 3; // planes
    u16(66, 4); // bytes a plane line
    u16(68, 1); // colour palette
    const unsigned char rows[2][3] = { { 0xFF, 0x00, 0x00 }, { 0x00, 0x00, 0xFF } };
    for (const auto& row : rows) {
        for (unsigned char plane : row) {
            // A byte with its two top bits set is a run whose length is in the low six bits: 0xC4
            // repeats the next byte 4 times, one full plane line. The value 0xFF needs such a run
            // even when single, as it would itself be read as a run mark.
            pcx.append(static_cast<char>(0xC4));
            pcx.append(static_cast<char>(plane));
        }
    }
    return pcx;
}

}

TEST_F(ButtonTest, AReusedButtonsGlyphFollowsTheFilesThatExist)
{
    for (const char* name : { "g.pcx", "g.PCX", "g.Pcx", "g.ico" }) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tinyPcx());
    }
    // A genuine icon made from a readable picture, so its refusal is due to the format and not to
    // damaged data.
    ASSERT_TRUE(QImage(folder.filePath("g.png")).save(folder.filePath("real.ico"), "ico"));
    struct Case {
        std::string pic;
        QSize glyph; // empty: no glyph
    };
    // One button built again and again: each row sees the glyph the row before left.
    const Case cases[] = {
        { "g.pcx", { 4, 2 } },
        { "missing.png", { 4, 2 } }, // no file: the glyph stays
        { "", { 4, 2 } },
        { "g.png", { 16, 16 } },
        { "g.PCX", { 4, 2 } },
        { "g.Pcx", {} }, // an existing file in mixed letter case takes the glyph away
        { "g.pcx", { 4, 2 } },
        { "real.ico", {} }, // icons are no glyph format
        { "missing.pcx", {} },
    };
    // The section number rises while the name stays "b"; the tag check then shows that the reused
    // button has taken over the new section. The order of the rows matters: "missing.pcx" ends
    // without a glyph only because "real.ico" had already removed it.
    int k = 0;
    for (const Case& row : cases) {
        ++k;
        load("[obj_" + std::to_string(k) + "]\ntype=button\nname=b\npic=" + row.pic + "\n");
        knk_create(context(), k);
        auto& button = object<TLbSpeedButton>("b");
        EXPECT_EQ(button.tag(), k);
        // A row's {} is a QSize of -1 x -1, so it is turned into the 0 x 0 that glyphSize() gives
        // for no glyph.
        EXPECT_EQ(glyphSize(button), row.glyph.isEmpty() ? QSize(0, 0) : row.glyph) << row.pic;
    }
    EXPECT_EQ(components.count(), 1u);
}

TEST_F(ButtonTest, ADamagedGlyphFileRaises)
{
    QFile file(folder.filePath("bad.pcx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // QFile buffers what it writes; closing puts the bytes on disk before the loader opens the
    // file.
    file.close();
    load("[obj_1]\ntype=button\nname=b\npic=bad.pcx\n");
    EXPECT_THROW(knk_create(context(), 1), Exception);
}

TEST_F(ButtonTest, LayoutPutsTheGlyphAroundTheCaption)
{
    struct Case {
        int layout;
        const char* where;
    };
    // Layout 7 is outside 0 to 3 and is expected to act like 1.
    const Case cases[] = { { 0, "below" }, { 1, "left" }, { 2, "right" }, { 3, "above" }, { 7, "left" } };
    int k = 0;
    for (const Case& row : cases) {
        ++k;
        const std::string name = "b" + std::to_string(k);
        load("[obj_" + std::to_string(k) + "]\ntype=button\nname=" + name + "\nw=120\nh=80\ncaption=Go\npic=g.png\nlayout="
            + std::to_string(row.layout) + "\n");
        knk_create(context(), k);
        auto& button = object<TLbSpeedButton>(name);
        const QImage image = drawn(button);
        const QRect glyph = redArea(image);
        EXPECT_EQ(glyph.size(), QSize(16, 16));
        EXPECT_NE(at(image, glyph.left(), glyph.bottom()), QColor(0, 255, 0)); // see-through
        const QPoint centre = glyph.center();
        // The button's middle is about (60, 40). Height is tested first with a margin of 5; a
        // glyph beside the caption sits near y = 40, passes both tests and is then judged by x.
        const std::string where = centre.y() > 45 ? "below" : centre.y() < 35 ? "above" : centre.x() < 55 ? "left" : "right";
        EXPECT_EQ(where, row.where) << "layout " << row.layout;
    }
}

// Whatever its format, a glyph none of whose pixels is see-through hides the colour of its
// bottom-left pixel; one with see-through pixels keeps its own alpha and hides no colour.
TEST_F(ButtonTest, AGlyphWithoutSeeThroughPixelsHidesItsBottomLeftColour)
{
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);
    // Gives 64 pixels: 63 red and a green one at the bottom left.
    const auto keyed = [&](QImage::Format format) {
        QImage image(8, 8, format);
        image.fill(red);
        image.setPixelColor(0, 7, green);
        return image;
    };
    ASSERT_TRUE(keyed(QImage::Format_RGB32).save(folder.filePath("rgb.png"), "png"));
    ASSERT_TRUE(keyed(QImage::Format_ARGB32).save(folder.filePath("opaque-alpha.png"), "png"));
    ASSERT_TRUE(keyed(QImage::Format_RGB32).save(folder.filePath("key.bmp"), "bmp"));
    QImage holed = keyed(QImage::Format_ARGB32);
    holed.setPixelColor(7, 0, Qt::transparent);
    ASSERT_TRUE(holed.save(folder.filePath("alpha.png"), "png"));
    // One colour throughout: its bottom-left pixel's colour is all of it.
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(QColor(0, 0, 255));
    ASSERT_TRUE(flat.save(folder.filePath("flat.jpg"), "jpg", 100));

    struct Case {
        const char* pic;
        int red;
        int green;
    };
    // Of 64 pixels, 63 red remain when the green key is hidden. "alpha.png" has one pixel
    // see-through by its own alpha, so 62 red remain and the green one is drawn. In "flat.jpg" the
    // key colour covers the whole picture, so nothing of it shows.
    const Case cases[] = {
        { "rgb.png", 63, 0 },
        { "opaque-alpha.png", 63, 0 }, // an alpha channel, but nothing see-through in it
        { "key.bmp", 63, 0 },
        { "alpha.png", 62, 1 },
        { "flat.jpg", 0, 0 },
    };
    int k = 0;
    for (const Case& row : cases) {
        ++k;
        SCOPED_TRACE(row.pic);
        const std::string name = "b" + std::to_string(k);
        load("[obj_" + std::to_string(k) + "]\ntype=button\nname=" + name + "\nw=40\nh=40\npic=" + row.pic + "\n");
        knk_create(context(), k);
        const QImage image = drawn(object<TLbSpeedButton>(name));
        int reds = 0;
        int greens = 0;
        int blues = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor color = at(image, x, y);
                reds += color == red;
                greens += color == green;
                // Blue is matched loosely because JPEG is lossy even at quality 100; an exact
                // comparison could miss pixels that were drawn.
                blues += color.blue() > 200 && color.red() < 60 && color.green() < 60;
            }
        }
        EXPECT_EQ(reds, row.red);
        EXPECT_EQ(greens, row.green);
        EXPECT_EQ(blues, 0);
    }
}

TEST_F(ButtonTest, ClickingFiresTheHandlerAZeroSizedButtonShowsNothing)
{
    load("[obj_1]\ntype=button\nname=b\nw=60\nh=30\n[obj_2]\ntype=button\nname=z\n");
    knk_create(context(), 1);
    knk_create(context(), 2);
    EXPECT_EQ(geometryOf(object<TLbSpeedButton>("z")).size(), QSize(0, 0));
    EXPECT_EQ(widgetOf(object<TLbSpeedButton>("z")).size(), QSize(0, 0));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&widgetOf(object<TLbSpeedButton>("b")), Qt::LeftButton);
    // Comparing the whole list also proves that one click fires the handler exactly once.
    EXPECT_EQ(fired, (std::vector<std::string> { "button" }));
}

}

namespace autorun::test {

TEST_F(ButtonTest, TheCaptionUnderlinesItsAcceleratorInEitherCase)
{
    struct Case {
        std::string caption;
        char key;
        bool accelerator;
    };
    // In "A&&&b" the first two signs make a plain "&" and the third marks the b. In "Last&"
    // nothing follows the sign, so there is no accelerator, not even "&" itself.
    const Case cases[] = {
        { "&Go", 'g', true },
        { "&Go", 'G', true },
        { "&Go", 'o', false },
        { "S&&ave", 'a', false }, // "&&" is a plain "&"
        { "A&&&b", 'B', true },
        { "Last&", '&', false },
        { "", 'a', false },
        { "\xC4&\xE0", '\xC0', true }, // letters of the code page fold too
    };
    load("[obj_1]\ntype=button\nname=b\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    for (const Case& row : cases) {
        button.setCaption(row.caption);
        EXPECT_EQ(button.hasAccelerator(row.key), row.accelerator) << row.caption << " / " << row.key;
    }
}

TEST_F(ButtonTest, AScriptsFontReachesTheDrawnButton)
{
    load("[obj_1]\ntype=button\nname=b\nw=60\nh=30\ncaption=Go\n");
    knk_create(context(), 1);
    auto& button = object<TLbSpeedButton>("b");
    EXPECT_EQ(widgetOf(button).font().pointSize(), 10);
    ASSERT_TRUE(button.assign(".font.size", "16"));
    ASSERT_TRUE(button.assign(".font.name", "Arial"));
    // Read after both assignments, so this also shows that setting the font's name leaves the size
    // at 16.
    EXPECT_EQ(widgetOf(button).font().pointSize(), 16);
    EXPECT_EQ(widgetOf(button).font().family(), QStringLiteral("Arial"));
}

}
