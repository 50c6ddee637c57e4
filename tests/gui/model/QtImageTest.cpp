// The picture's control on Qt: where and how it draws the model's picture.
#include "ObjectFixture.h"

#include "gui/pictures/Fixtures.h"
#include "model/TImage.h"
#include "qt/QtPictureData.h"

#include <QMovie>
#include <QTest>

namespace autorun::test {

namespace {

// Expected where the window shows through. It is compared exactly, while colours that may have
// been scaled go through near.
const QColor backdrop(10, 20, 30);

// A picture whose top-left pixel is white and every other pixel red, so where it lands and
// how it is scaled can be read off a grab.
std::shared_ptr<const PictureData> markedPicture(int width, int height, PictureFormat format = PictureFormat::Png)
{
    Picture picture;
    picture.image = filled(width, height, Qt::red);
    picture.image.setPixelColor(0, 0, Qt::white);
    picture.format = format;
    // Each call makes a new object, so setting its result counts as another picture even when the
    // pixels are equal.
    return std::make_shared<QtPictureData>(std::move(picture));
}

QRect qRect(const Rect& rect) { return { rect.x, rect.y, rect.width, rect.height }; }

}

class QtImageTest : public ObjectFixture {
protected:
    // A picture object at (10, 10) of the shown window.
    TImage& scene(QSize size)
    {
        // Replaces the image of an earlier call. The new one is built before the old one is
        // destroyed, and a reference returned earlier must not be used after this.
        image = std::make_unique<TImage>(site());
        // The offset of 10 is repeated in at() and in the pixel lookups of the tests; change them
        // together.
        image->setBounds({ 10, 10, size.width(), size.height() });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return *image;
    }

    QImage grab() { return window.grab().toImage(); }
    // Colour at a point of the picture's client area.
    QColor at(int x, int y) { return grab().pixelColor(10 + x, 10 + y); }

    // Declared in the derived class, so it is destroyed before the members of the fixture it was
    // created from.
    std::unique_ptr<TImage> image;
};

TEST_F(QtImageTest, PlacesThePictureByItsRules)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize control;
        bool center { false };
        bool stretch { false };
        bool proportional { false };
        // Relative to the control. It may start at negative coordinates or reach past the
        // control's edges.
        QRect expected;
    };
    // Centring 103 x 53 in 100 x 50 gives -3 / 2, cut to -1 on both axes. The tall picture is
    // limited by its height: 20 * 50 / 80 = 12.5, cut to 12. The wide one becomes 100 x 25 and,
    // when centred, starts at (50 - 25) / 2 = 12. With stretch, 40 x 20 grows by 2.5 to 100 x 50,
    // which leaves 25 above it in a control 100 high.
    const Case cases[] = {
        { "own size from the top-left", { 40, 20 }, { 100, 50 }, false, false, false, { 0, 0, 40, 20 } },
        { "centred", { 40, 20 }, { 100, 50 }, true, false, false, { 30, 15, 40, 20 } },
        { "centred larger crops by halves toward zero", { 103, 53 }, { 100, 50 }, true, false, false, { -1, -1, 103, 53 } },
        { "stretched fills exactly", { 40, 20 }, { 100, 70 }, false, true, false, { 0, 0, 100, 70 } },
        { "proportional leaves a smaller picture alone", { 40, 20 }, { 100, 50 }, false, false, true, { 0, 0, 40, 20 } },
        { "proportional shrinks a wide picture", { 200, 50 }, { 100, 50 }, false, false, true, { 0, 0, 100, 25 } },
        { "proportional shrinks a tall picture, truncating", { 20, 80 }, { 100, 50 }, false, false, true, { 0, 0, 12, 50 } },
        { "proportional and centred", { 200, 50 }, { 100, 50 }, true, false, true, { 0, 12, 100, 25 } },
        { "stretch and proportional enlarge keeping the ratio", { 40, 20 }, { 100, 100 }, false, true, true, { 0, 0, 100, 50 } },
        { "stretch, proportional and centred", { 40, 20 }, { 100, 100 }, true, true, true, { 0, 25, 100, 50 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Every row starts from a new image, so only the three rules set below apply.
        TImage& picture = scene(row.control);
        picture.setCenter(row.center);
        picture.setStretch(row.stretch);
        picture.setProportional(row.proportional);
        picture.setPicture(markedPicture(row.picture.width(), row.picture.height()));
        EXPECT_EQ(qRect(picture.destinationRect()), row.expected);

        const QImage shot = grab();
        // Only the part inside the control can be seen in the grab, so the pixel checks use the
        // clipped rectangle.
        const QRect drawn = row.expected.intersected(QRect(QPoint(0, 0), row.control));
        const auto pixel = [&](int x, int y) { return shot.pixelColor(10 + x, 10 + y); };
        EXPECT_TRUE(near(pixel(drawn.center().x(), drawn.center().y()), Qt::red));
        // QRect::right() is the last column inside, so right() + 1 is the first one outside. When
        // the drawing reaches the control's edge there is no such column to test.
        if (drawn.right() + 1 < row.control.width()) {
            EXPECT_EQ(pixel(drawn.right() + 1, drawn.top()), backdrop);
        }
        if (drawn.bottom() + 1 < row.control.height()) {
            EXPECT_EQ(pixel(drawn.left(), drawn.bottom() + 1), backdrop);
        }
        // The white marker shows where the picture's top-left corner landed, when on screen.
        if (row.expected.left() >= 0 && row.expected.top() >= 0) {
            EXPECT_EQ(pixel(row.expected.left(), row.expected.top()), QColor(Qt::white));
        }
    }
}

TEST_F(QtImageTest, CroppedCentreShowsTheMiddleOfThePicture)
{
    TImage& picture = scene({ 10, 10 });
    picture.setCenter(true);
    Picture marked;
    marked.image = filled(13, 13, Qt::red);
    marked.image.setPixelColor(1, 1, Qt::blue); // lands on the control's (0, 0): shifted by -1
    picture.setPicture(std::make_shared<QtPictureData>(std::move(marked)));
    // (10 - 13) / 2 is -1.5 and has to become -1, which puts picture pixel (1, 1) at the corner.
    // Rounding down to -2 would put the red pixel (2, 2) there.
    EXPECT_EQ(at(0, 0), QColor(Qt::blue));
}

TEST_F(QtImageTest, AutoSizeTakesThePictureSize)
{
    TImage& picture = scene({ 5, 5 });
    picture.setAutoSize(true);
    // A size that fits neither picture nor scene, so the 40 x 20 below can only come from the
    // picture.
    picture.resize(70, 70);
    picture.setPicture(markedPicture(40, 20));
    EXPECT_EQ(picture.bounds().size(), (Size { 40, 20 }));
    EXPECT_EQ(widgetOf(picture).size(), QSize(40, 20));

    // Switching it on later fits a control that already holds a picture.
    TImage& later = scene({ 5, 5 });
    later.setPicture(markedPicture(30, 12));
    // Without auto size, loading a picture leaves the control at its 5 x 5.
    EXPECT_EQ(widgetOf(later).size(), QSize(5, 5));
    later.setAutoSize(true);
    EXPECT_EQ(widgetOf(later).size(), QSize(30, 12));
}

TEST_F(QtImageTest, TransparencyFollowsThePictureFormat)
{
    struct Case {
        const char* name;
        PictureFormat format;
        bool transparent;
        // Whether the window shows through the magenta quarter.
        bool seeThrough;
    };
    // In the bitmap and PCX rows the bottom-left pixel names the see-through colour. It is magenta
    // here, so the whole magenta quarter disappears with it. The PNG and GIF rows go by the alpha
    // of the pixels, and the metafile row is see-through even with transparent off.
    const Case cases[] = {
        { "bitmap, opaque", PictureFormat::Bitmap, false, false },
        { "bitmap, bottom-left colour see-through", PictureFormat::Bitmap, true, true },
        { "PCX as a bitmap", PictureFormat::Pcx, true, true },
        { "PNG alpha counts when transparent", PictureFormat::Png, true, true },
        { "PNG alpha ignored when opaque", PictureFormat::Png, false, false },
        { "GIF alpha counts when transparent", PictureFormat::Gif, true, true },
        { "JPEG has no transparency", PictureFormat::Jpeg, true, false },
        { "metafiles always draw only their shapes", PictureFormat::Emf, false, true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Picture picture;
        // True for PNG, GIF and EMF, which get a quarter with alpha 0. The others get opaque
        // magenta, so any see-through result there comes from the colour.
        const bool alpha = row.format != PictureFormat::Bitmap && row.format != PictureFormat::Pcx && row.format != PictureFormat::Jpeg;
        // Magenta in the bottom-left corner and in the top-right quarter; the alpha formats
        // make that quarter fully transparent as well.
        picture.image = filled(20, 20, Qt::red);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if ((x >= 10 && y < 10) || (x == 0 && y == 19))
                    picture.image.setPixel(x, y, alpha ? qRgba(255, 0, 255, 0) : qRgb(255, 0, 255));
            }
        }
        picture.format = row.format;
        TImage& shown = scene({ 20, 20 });
        shown.setTransparent(row.transparent);
        shown.setPicture(std::make_shared<QtPictureData>(std::move(picture)));
        // (15, 5) lies in the top-right quarter and (5, 15) in the red part, which must stay
        // visible in every row.
        const QColor quarter = at(15, 5);
        // An opaque row only has to differ from the backdrop; the exact colour is left open.
        EXPECT_EQ(quarter == backdrop, row.seeThrough) << quarter.name().toStdString();
        EXPECT_TRUE(near(at(5, 15), Qt::red));
    }
}

TEST_F(QtImageTest, TransparencyCanBeSwitchedAfterLoading)
{
    TImage& shown = scene({ 20, 20 });
    Picture picture;
    picture.image = filled(20, 20, Qt::blue);
    // (0, 19) is the bottom-left pixel and the only yellow one, so making its colour see-through
    // affects just this point.
    picture.image.setPixelColor(0, 19, Qt::yellow);
    picture.format = PictureFormat::Bitmap;
    shown.setPicture(std::make_shared<QtPictureData>(std::move(picture)));
    EXPECT_EQ(at(0, 19), QColor(Qt::yellow));
    // The picture is not set again, so the switch has to work on the one already held.
    shown.setTransparent(true);
    EXPECT_EQ(at(0, 19), backdrop);
    EXPECT_EQ(at(10, 10), QColor(Qt::blue));
}

TEST_F(QtImageTest, AnimatedGifRepaintsItsFrames)
{
    QTemporaryDir dir;
    TImage& shown = scene({ 20, 20 });
    shown.setStretch(true);
    shown.loadFromFile(writeFile(dir, "two.gif", twoFrameGif()));
    ASSERT_TRUE(QtPictureData::of(*shown.picture()).isAnimated());
    bool sawRed = false;
    bool sawBlue = false;
    // The condition is evaluated repeatedly while events are processed, for up to 5 seconds. Each
    // flag keeps a colour once seen, since the two frames are not on screen together.
    QTRY_VERIFY_WITH_TIMEOUT(((sawRed |= near(at(10, 10), Qt::red)), (sawBlue |= near(at(10, 10), Qt::blue)), sawRed && sawBlue), 5000);
    // QTRY_VERIFY only leaves the test when it fails; these make the failure count.
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawBlue);
}

TEST_F(QtImageTest, AnotherPictureStopsTheAnimationItReplaces)
{
    QTemporaryDir dir;
    TImage& shown = scene({ 20, 20 });
    shown.loadFromFile(writeFile(dir, "two.gif", twoFrameGif()));
    // This copy keeps the picture and its movie alive after the control has let go of them, so the
    // reference below stays valid.
    const std::shared_ptr<const PictureData> animated = shown.picture();
    QMovie& movie = *QtPictureData::of(*animated).movie;
    EXPECT_EQ(movie.state(), QMovie::Running);
    shown.setPicture(markedPicture(20, 20));
    EXPECT_EQ(movie.state(), QMovie::NotRunning);
    // The same picture again is no new picture: a running animation goes on.
    shown.setPicture(animated);
    // The movie was stopped above, so Running means that putting its picture back started it
    // again.
    EXPECT_EQ(movie.state(), QMovie::Running);
    shown.setTransparent(true);
    // Changing how the picture is drawn must not stop the movie.
    EXPECT_EQ(movie.state(), QMovie::Running);
}

TEST_F(QtImageTest, ReportsEveryMouseButtonPressed)
{
    TImage& shown = scene({ 50, 50 });
    shown.setOnMouseDown([this](TImage&) { fired.push_back("picture"); });
    QTest::mousePress(&widgetOf(shown), Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mousePress(&widgetOf(shown), Qt::RightButton, {}, QPoint(7, 8));
    EXPECT_EQ(fired, (std::vector<std::string> { "picture", "picture" }));
}

TEST_F(QtImageTest, FailedLoadKeepsThePicture)
{
    QTemporaryDir dir;
    TImage& shown = scene({ 20, 20 });
    shown.setPicture(markedPicture(20, 20));
    // The .png name gets past the extension, and the content then cannot be decoded.
    EXPECT_ANY_THROW(shown.loadFromFile(writeFile(dir, "bad.png", "junk")));
    ASSERT_TRUE(shown.hasPicture());
    // 20 x 20 is the size of the picture set before the failed load.
    EXPECT_EQ(QtPictureData::of(*shown.picture()).image.size(), QSize(20, 20));
}

}
