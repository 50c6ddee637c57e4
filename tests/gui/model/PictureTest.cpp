/*
 * Builds picture objects from menu sections with pic_create and checks both the model's state and
 * what Qt draws. SetUp writes the image files, build() loads a section and creates the object, and
 * shown() grabs the window so that single pixels can be compared. Because build() gives its object
 * one fixed name, calling it again within a test reuses that object, and several tests rely on
 * this to see what survives a rebuild. The failing builds show the order in which keys are
 * applied: whatever comes before the error stays set on the object.
 */
#include "ObjectFixture.h"

#include "core/Exception.h"
#include "model/TImage.h"
#include "qt/QtPictureData.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace autorun::test {

namespace {

// Must equal the window colour set in ObjectFixture: a pixel of this colour means that no picture
// was drawn there.
const QColor windowColor(10, 20, 30);

QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

QRect qRect(const Rect& rect) { return { rect.x, rect.y, rect.width, rect.height }; }

// Dereferences the held picture, so check hasPicture() first.
const Picture& pictureOf(const TImage& image) { return QtPictureData::of(*image.picture()); }

}

class PictureTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programDir = folder.path().toStdString() + "/";
        // 40 x 20: red, with a blue right half so placement shows in the drawing.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                image.setPixelColor(x, y, Qt::blue);
        ASSERT_TRUE(image.save(folder.filePath("red.png"), "png"));
        // Qt reads GIF but cannot write it: a 4 x 2 red GIF.
        const QByteArray gif("GIF89a\x04\x00\x02\x00\xF0\x00\x00\xFF\x00\x00\x00\x00\x00\x21\xF9\x04\x00\x00"
                             "\x00\x00\x00\x2C\x00\x00\x00\x00\x04\x00\x02\x00\x00\x02\x03\x84\x6F\x05\x00\x3B",
            44);
        // The data contains zero bytes, so its length of 44 is given explicitly; without it the
        // array would end at the first zero. The names differ only in the case of the extension,
        // and both must load.
        for (const char* name : { "red.gif", "red.GIF" }) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(gif);
        }
        QImage green(40, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        ASSERT_TRUE(green.save(folder.filePath("green.png"), "png"));
        // A real picture under a name the loader does not know.
        ASSERT_TRUE(image.save(folder.filePath("photo.tif"), "png"));
    }

    // k selects the section number and becomes the tag, while the name is always "p". A later call
    // with another k therefore returns the same object, and references from earlier calls stay
    // usable.
    TImage& build(std::string_view keys, int32_t k = 1)
    {
        load("[obj_" + std::to_string(k) + "]\ntype=picture\nname=p\n" + std::string(keys));
        pic_create(context(), k);
        return object<TImage>("p");
    }

    // Waits until the window is exposed before grabbing it. Pixel positions in the result are
    // window coordinates, not those of a control.
    QImage shown()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window.grab().toImage();
    }

    QTemporaryDir folder;
};

TEST_F(PictureTest, PlacementKeysAreApplied)
{
    struct Case {
        std::string keys;
        QRect geometry;
        QRect drawnAt; // where the picture lands in the control; empty for none
    };
    // Centring may give negative offsets: in a 30 x 10 control the 40 x 20 picture starts at (30 -
    // 40) / 2 = -5 and (10 - 20) / 2 = -5. Proportional alone only shrinks: 20 x 20 halves the
    // picture to 20 x 10, but 80 x 80 leaves it at 40 x 20. Together with stretch it also grows,
    // here twofold to 80 x 40. AutoSize without a loaded picture keeps the size from the keys.
    const Case cases[] = {
        { "x=5\ny=7\nw=30\nh=40\nfile_name=red.png\n", { 5, 7, 30, 40 }, { 0, 0, 40, 20 } },
        { "auto_size=1\nw=100\nh=100\nfile_name=red.png\n", { 0, 0, 40, 20 }, { 0, 0, 40, 20 } },
        { "auto_size=1\nw=30\nh=44\nfile_name=missing.png\n", { 0, 0, 30, 44 }, {} },
        { "stretch=1\nw=80\nh=60\nfile_name=red.png\n", { 0, 0, 80, 60 }, { 0, 0, 80, 60 } },
        { "center=1\nw=80\nh=60\nfile_name=red.png\n", { 0, 0, 80, 60 }, { 20, 20, 40, 20 } },
        { "center=1\nw=30\nh=10\nfile_name=red.png\n", { 0, 0, 30, 10 }, { -5, -5, 40, 20 } },
        { "proportional=1\nw=20\nh=20\nfile_name=red.png\n", { 0, 0, 20, 20 }, { 0, 0, 20, 10 } },
        { "proportional=1\nw=80\nh=80\nfile_name=red.png\n", { 0, 0, 80, 80 }, { 0, 0, 40, 20 } },
        { "stretch=1\nproportional=1\nw=80\nh=80\nfile_name=red.png\n", { 0, 0, 80, 80 }, { 0, 0, 80, 40 } },
    };
    int k = 0;
    for (const Case& row : cases) {
        ++k;
        // Each row has its own object name, so no flag or picture carries over from the row
        // before.
        load("[obj_" + std::to_string(k) + "]\ntype=picture\nname=p" + std::to_string(k) + "\n" + row.keys);
        pic_create(context(), k);
        const auto& picture = object<TImage>("p" + std::to_string(k));
        EXPECT_EQ(geometryOf(picture), row.geometry) << row.keys;
        EXPECT_EQ(widgetOf(picture).geometry(), row.geometry) << row.keys;
        EXPECT_EQ(qRect(picture.destinationRect()), row.drawnAt) << row.keys;
        EXPECT_EQ(picture.tag(), k);
    }
}

TEST_F(PictureTest, AStretchedPictureFillsItsControlOnTheWindow)
{
    // The control covers x 10 to 89 and y 10 to 69. The width doubles, so the blue half that
    // starts at picture column 20 starts at window column 10 + 40 = 50.
    build("x=10\ny=10\nw=80\nh=60\nstretch=1\nfile_name=red.png\n");
    const QImage image = shown();
    EXPECT_EQ(at(image, 10, 10), QColor(Qt::red));
    EXPECT_EQ(at(image, 49, 69), QColor(Qt::red));
    EXPECT_EQ(at(image, 50, 69), QColor(Qt::blue));
    EXPECT_EQ(at(image, 89, 69), QColor(Qt::blue));
    EXPECT_EQ(at(image, 90, 69), windowColor);
    EXPECT_EQ(at(image, 50, 70), windowColor);
}

TEST_F(PictureTest, OtherKeysAndTheirDefaults)
{
    auto& bare = build("");
    EXPECT_FALSE(bare.autoSize() || bare.transparent() || bare.center() || bare.stretch() || bare.proportional());
    EXPECT_TRUE(bare.isVisible());
    EXPECT_FALSE(widgetOf(bare).isHidden());
    EXPECT_EQ(bare.cursorNumber(), 3);
    EXPECT_EQ(widgetOf(bare).cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(bare.hint(), "");
    EXPECT_EQ(geometryOf(bare).size(), QSize(0, 0));
    EXPECT_EQ(widgetOf(bare).size(), QSize(0, 0));

    // This reuses the object behind bare, so the defaults had to be checked before this call.
    auto& set = build("transparent=1\nvisible=0\nhint=logo\ncursor=-21\n", 2);
    EXPECT_EQ(&set, &bare);
    EXPECT_TRUE(set.transparent());
    EXPECT_FALSE(set.isVisible());
    EXPECT_TRUE(widgetOf(set).isHidden());
    EXPECT_EQ(set.hint(), "logo");
    EXPECT_EQ(widgetOf(set).cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(PictureTest, AMissingFileShowsNothingOnANewPictureAndKeepsAReusedOne)
{
    // A missing file raises nothing; the control simply stays empty and the window shows through.
    build("x=10\ny=10\nw=40\nh=20\nfile_name=missing.png\n");
    EXPECT_FALSE(object<TImage>("p").hasPicture());
    EXPECT_EQ(at(shown(), 20, 15), windowColor);

    build("x=10\ny=10\nw=40\nh=20\nfile_name=red.png\n", 2);
    // Without a file_name key the reused object keeps the red picture of the build before.
    build("x=10\ny=10\nw=40\nh=20\n", 3);
    EXPECT_TRUE(object<TImage>("p").hasPicture());
    EXPECT_EQ(at(shown(), 20, 15), QColor(Qt::red));
}

TEST_F(PictureTest, BothGifRoutesGiveThePicture)
{
    for (const char* file : { "red.gif", "red.GIF" }) {
        const auto& picture = build("auto_size=1\nfile_name=" + std::string(file) + "\n");
        ASSERT_TRUE(picture.hasPicture()) << file;
        EXPECT_EQ(pictureOf(picture).format, PictureFormat::Gif) << file;
        EXPECT_EQ(geometryOf(picture).size(), QSize(4, 2)) << file;
        EXPECT_EQ(widgetOf(picture).size(), QSize(4, 2)) << file;
        // The last pixel of the 4 x 2 picture, so the whole of it must have been decoded.
        EXPECT_EQ(pictureOf(picture).image.pixelColor(3, 1), QColor(Qt::red)) << file;
    }
}

TEST_F(PictureTest, ReuseAcrossTwoBuildsKeepsTheStackingOrder)
{
    // Menu one: a green picture under a red one, overlapping.
    load("[obj_1]\ntype=picture\nname=under\nx=0\ny=0\nw=40\nh=20\nfile_name=green.png\n"
         "[obj_2]\ntype=picture\nname=over\nx=20\ny=0\nw=40\nh=20\nfile_name=red.png\n");
    pic_create(context(), 1);
    pic_create(context(), 2);
    // Column 25 lies in both controls: green covers 0 to 39 and red starts at 20. It is column 5
    // of the upper picture, inside its red half.
    EXPECT_EQ(at(shown(), 25, 5), QColor(Qt::red));
    const size_t count = components.count();

    // Menu two names them the other way round; each keeps its place and takes its new tag.
    load("[obj_1]\ntype=picture\nname=OVER\nx=20\ny=0\nw=40\nh=20\nfile_name=red.png\n"
         "[obj_2]\ntype=picture\nname=under\nx=0\ny=0\nw=40\nh=20\nfile_name=green.png\n");
    pic_create(context(), 1);
    pic_create(context(), 2);
    EXPECT_EQ(components.count(), count);
    EXPECT_EQ(object<TImage>("over").tag(), 1);
    EXPECT_EQ(object<TImage>("over").name(), "OVER");
    EXPECT_EQ(object<TImage>("under").tag(), 2);
    // Had the rebuild restacked the objects in creation order, green would now be on top.
    EXPECT_EQ(at(shown(), 25, 5), QColor(Qt::red));
}

TEST_F(PictureTest, AnUnknownExtensionStopsTheBuildBeforeTheTag)
{
    std::string error;
    try {
        // The file holds valid PNG data, so the error can come only from its extension. The
        // placement keys and the hint are applied by then, but the tag is not.
        build("x=12\nhint=h\nfile_name=photo.tif\n", 4);
    } catch (const Exception& raised) {
        error = raised.message();
    }
    EXPECT_EQ(error, "Unknown picture file extension (.tif)");
    const auto& picture = object<TImage>("p");
    EXPECT_EQ(picture.x(), 12);
    EXPECT_EQ(picture.hint(), "h");
    EXPECT_EQ(picture.tag(), 0);

    // Without a file at the path the extension is never looked at.
    EXPECT_NO_THROW(build("file_name=absent.tif\n", 5));
    EXPECT_EQ(picture.tag(), 5);
}

TEST_F(PictureTest, ABadNameRaisesAfterThePlacementKeys)
{
    load("[obj_1]\ntype=picture\nname=9p\nx=33\nw=5\nh=5\nhint=never\n");
    std::string error;
    try {
        pic_create(context(), 1);
    } catch (const Exception& raised) {
        error = raised.message();
    }
    EXPECT_EQ(error, "''9p'' is not a valid component name");
    ASSERT_EQ(components.count(), 1u);
    // The object never got its name, so it is reached by index. It stays in the list with its x
    // set and its hint, which follows the name, still empty.
    auto& picture = dynamic_cast<TImage&>(components.at(0));
    EXPECT_EQ(picture.x(), 33);
    EXPECT_EQ(picture.hint(), "");
}

TEST_F(PictureTest, AnyMouseButtonPressedFiresThePictureHandler)
{
    build("w=40\nh=20\nfile_name=red.png\n");
    auto& picture = object<TImage>("p");
    shown();
    QWidget* widget = &widgetOf(picture);
    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
    // Two presses and two releases give two entries: the press fires the handler, the release does
    // not.
    EXPECT_EQ(fired, (std::vector<std::string> { "picture", "picture" }));

    // Reusing the picture binds the handler again, not a second time.
    build("w=40\nh=20\n", 2);
    // Ends the left press still held from above, so that the next press is a new one. That single
    // press must add one entry, making three; a handler bound twice would make four.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(fired.size(), 3u);
}

}
