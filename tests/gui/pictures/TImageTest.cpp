/*
 * Shows a TImage in a window and judges it mostly by the pixels in a grab of that window. Tests
 * build a Scene, set the control's properties and hand over a picture made in memory or loaded
 * from a temporary file. They then compare the control's size, the picture's placement or the
 * colours at chosen points. Mouse presses and a load that fails are checked through signals and
 * the kept picture instead.
 */
#include "Fixtures.h"

#include "pictures/TImage.h"

#include <QMovie>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace autorun {
namespace {

using test::filled;
using test::near;

// No picture here uses this colour, so finding it inside the control means nothing was painted at
// that point.
const QColor backdrop(0, 128, 0);

// A picture whose top-left pixel is white and every other pixel red, so where it lands and
// how it is scaled can be read off a grab.
Picture markedPicture(int width, int height, PictureFormat format = PictureFormat::Png)
{
    Picture picture;
    picture.image = filled(width, height, Qt::red);
    picture.image.setPixelColor(0, 0, Qt::white);
    picture.format = format;
    return picture;
}

// The window is the control's parent and deletes it, so the raw pointer must not be deleted, nor
// used once the Scene is gone.
struct Scene {
    QWidget window;
    TImage* image;

    explicit Scene(QSize size)
    {
        window.resize(300, 300);
        QPalette colours;
        colours.setColor(QPalette::Window, backdrop);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        image = new TImage(&window);
        // The offset (10, 10) is repeated in at() and in the placement test's pixel lambda; all
        // three must change together.
        image->setGeometry(QRect(QPoint(10, 10), size));
        window.show();
    }

    // Renders the window with its children, so the backdrop shows through wherever the control
    // paints nothing. Pixel and widget coordinates agree only at a device pixel ratio of 1.
    QImage grab() { return window.grab().toImage(); }
    // Colour at a point of the image control's client area.
    QColor at(int x, int y) { return grab().pixelColor(10 + x, 10 + y); }
};

TEST(TImage, PlacesThePictureByItsRules)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize control;
        bool center { false };
        bool stretch { false };
        bool proportional { false };
        // In the control's coordinates and not clipped to it, so a centred picture that is too
        // large starts at a negative position.
        QRect expected;
    };
    // Halves are cut toward zero: (100 - 103) / 2 gives -1, not -2. Proportional scaling takes the
    // smaller ratio: 20x80 in 100x50 scales by 50/80, and the width 12.5 becomes 12. With stretch
    // as well, 40x20 in 100x100 grows by 2.5, not 5.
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
        Scene scene(row.control);
        scene.image->setCenter(row.center);
        scene.image->setStretch(row.stretch);
        scene.image->setProportional(row.proportional);
        scene.image->setPicture(markedPicture(row.picture.width(), row.picture.height()));
        EXPECT_EQ(scene.image->destinationRect(), row.expected);

        const QImage shot = scene.grab();
        // Only the visible part can be probed: the 103x53 picture at (-1, -1) is cut to the
        // control's 100x50.
        const QRect drawn = row.expected.intersected(QRect(QPoint(0, 0), row.control));
        const auto pixel = [&](int x, int y) { return shot.pixelColor(10 + x, 10 + y); };
        EXPECT_TRUE(near(pixel(drawn.center().x(), drawn.center().y()), Qt::red));
        // QRect::right() is the last column inside, so one more is the first column past the
        // picture: 40 for a width of 40. A picture that reaches the control's edge leaves no such
        // column to probe.
        if (drawn.right() + 1 < row.control.width()) {
            EXPECT_EQ(pixel(drawn.right() + 1, drawn.top()), backdrop);
        }
        if (drawn.bottom() + 1 < row.control.height()) {
            EXPECT_EQ(pixel(drawn.left(), drawn.bottom() + 1), backdrop);
        }
        // The white marker shows where the picture's top-left corner landed, when on screen.
        if (row.expected.left() >= 0 && row.expected.top() >= 0) {
            // The match is exact even in scaled rows, so scaling must not blend the marker with
            // its red neighbours.
            EXPECT_EQ(pixel(row.expected.left(), row.expected.top()), QColor(Qt::white));
        }
    }
}

TEST(TImage, CroppedCentreShowsTheMiddleOfThePicture)
{
    Scene scene({ 10, 10 });
    scene.image->setCenter(true);
    // The odd difference makes the rounding visible: (10 - 13) / 2 must give -1. Rounded down to
    // -2, the red pixel (2, 2) would land in the corner.
    Picture picture = markedPicture(13, 13);
    picture.image.setPixelColor(1, 1, Qt::blue); // lands on the control's (0, 0): shifted by -1
    scene.image->setPicture(std::move(picture));
    EXPECT_EQ(scene.at(0, 0), QColor(Qt::blue));
}

TEST(TImage, AutoSizeTakesThePictureSize)
{
    Scene scene({ 5, 5 });
    scene.image->setAutoSize(true);
    // Makes the control larger than the coming picture, so fitting has to shrink it and not just
    // grow it.
    scene.image->resize(70, 70);
    scene.image->setPicture(markedPicture(40, 20));
    EXPECT_EQ(scene.image->size(), QSize(40, 20));

    // Switching it on later fits an image that already holds a picture.
    Scene later({ 5, 5 });
    later.image->setPicture(markedPicture(30, 12));
    EXPECT_EQ(later.image->size(), QSize(5, 5));
    later.image->setAutoSize(true);
    EXPECT_EQ(later.image->size(), QSize(30, 12));
}

TEST(TImage, TransparencyFollowsThePictureFormat)
{
    struct Case {
        const char* name;
        PictureFormat format;
        bool transparent;
        // Whether the backdrop is expected to show in the top-right quarter.
        bool seeThrough;
    };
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
        const bool alpha = row.format != PictureFormat::Bitmap && row.format != PictureFormat::Pcx && row.format != PictureFormat::Jpeg;
        // Magenta in the bottom-left corner and in the top-right quarter; the alpha formats
        // make that quarter fully transparent as well.
        picture.image = filled(20, 20, Qt::red);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The corner pixel (0, 19) gives bitmaps their see-through colour. The quarter has
                // the same colour, so it vanishes with it.
                if ((x >= 10 && y < 10) || (x == 0 && y == 19))
                    picture.image.setPixel(x, y, alpha ? qRgba(255, 0, 255, 0) : qRgb(255, 0, 255));
            }
        }
        picture.format = row.format;
        Scene scene({ 20, 20 });
        scene.image->setTransparent(row.transparent);
        scene.image->setPicture(std::move(picture));
        const QColor quarter = scene.at(15, 5);
        // An opaque row only requires that something covers the backdrop; the colour itself is
        // printed on failure but not checked.
        EXPECT_EQ(quarter == backdrop, row.seeThrough) << quarter.name().toStdString();
        EXPECT_TRUE(near(scene.at(5, 15), Qt::red));
    }
}

TEST(TImage, TransparencyCanBeSwitchedAfterLoading)
{
    Scene scene({ 20, 20 });
    Picture picture;
    picture.image = filled(20, 20, Qt::blue);
    picture.image.setPixelColor(0, 19, Qt::yellow);
    picture.format = PictureFormat::Bitmap;
    scene.image->setPicture(std::move(picture));
    EXPECT_EQ(scene.at(0, 19), QColor(Qt::yellow));
    // The picture is not set again, so the switch alone must change what is drawn, in pixels that
    // were opaque a moment ago.
    scene.image->setTransparent(true);
    EXPECT_EQ(scene.at(0, 19), backdrop);
    EXPECT_EQ(scene.at(10, 10), QColor(Qt::blue));
}

TEST(TImage, AnimatedGifRepaintsItsFrames)
{
    // Declared before the scene and so destroyed after it: the GIF stays on disk for as long as
    // the control lives.
    QTemporaryDir dir;
    Scene scene({ 20, 20 });
    // Makes the frames cover the probed point whatever their own size.
    scene.image->setStretch(true);
    scene.image->loadFromFile(test::writeFile(dir, "two.gif", test::twoFrameGif()));
    ASSERT_TRUE(scene.image->picture()->isAnimated());
    bool sawRed = false;
    bool sawBlue = false;
    // The condition is evaluated again and again while the event loop runs, which lets the
    // animation advance. A single look cannot find both colours, so |= keeps what earlier looks
    // saw. The outer parentheses stop the macro from splitting the expression at its commas.
    QTRY_VERIFY_WITH_TIMEOUT(((sawRed |= near(scene.at(10, 10), Qt::red)), (sawBlue |= near(scene.at(10, 10), Qt::blue)), sawRed && sawBlue), 5000);
    // QTRY_VERIFY only leaves the test when it fails; these make the failure count.
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawBlue);
}

TEST(TImage, ReportsEveryMouseButtonPressed)
{
    Scene scene({ 50, 50 });
    QSignalSpy pressed(scene.image, &TImage::mousePressed);
    QTest::mousePress(scene.image, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mousePress(scene.image, Qt::RightButton, {}, QPoint(7, 8));
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(pressed[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    // The position is relative to the control; in window coordinates it would be (17, 18).
    EXPECT_EQ(pressed[1][2].toPoint(), QPoint(7, 8));
}

TEST(TImage, FailedLoadKeepsThePicture)
{
    QTemporaryDir dir;
    Scene scene({ 20, 20 });
    scene.image->setPicture(markedPicture(20, 20));
    // The file exists and can be read, so it is its content that makes the load fail.
    EXPECT_ANY_THROW(scene.image->loadFromFile(test::writeFile(dir, "bad.png", "junk")));
    // Has to stop the test here, as the next line dereferences the picture.
    ASSERT_TRUE(scene.image->hasPicture());
    EXPECT_EQ(scene.image->picture()->image.size(), QSize(20, 20));
}

}
}
