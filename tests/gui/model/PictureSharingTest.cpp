// The objects that show one file share one decoded picture, and the pictures held together
// stay below a bound.
#include "ObjectFixture.h"
#include "gui/pictures/Fixtures.h"

#include "core/Exception.h"
#include "model/PictureLibrary.h"
#include "model/TImage.h"
#include "model/TLbSpeedButton.h"
#include "qt/QtPictureData.h"

#include <QFile>
#include <QImage>
#include <QMovie>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>

namespace autorun::test {

namespace {

std::string errorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Exception& error) {
        return error.message();
    }
    return "no error";
}

}

class PictureSharingTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programDir = folder.path().toStdString() + "/";
    }

    // A 40 x 20 picture of one colour (four bytes a pixel: 3200).
    std::string writePng(const std::string& name, QColor color, QSize size = { 40, 20 })
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(QString::fromStdString(programDir + name), "png"));
        return programDir + name;
    }

    void build(const std::string& sections, int count)
    {
        load(sections);
        for (int k = 1; k <= count; ++k) {
            const std::string type = menu.ReadString("obj_" + std::to_string(k), "type", "");
            if (type == "picture")
                pic_create(context(), k);
            else
                knk_create(context(), k);
        }
    }

    static std::string picture(int k, const std::string& file)
    {
        return "[obj_" + std::to_string(k) + "]\ntype=picture\nname=p" + std::to_string(k) + "\nfile_name=" + file + "\n";
    }

    const PictureData* shownBy(int k) { return object<TImage>("p" + std::to_string(k)).picture().get(); }

    QTemporaryDir folder;
};

TEST_F(PictureSharingTest, ObjectsShowingOneFileShareOneDecodedPicture)
{
    writePng("a.png", Qt::red);
    build(picture(1, "a.png") + picture(2, "a.png") + picture(3, "a.png")
            + "[obj_4]\ntype=button\nname=b4\npic=a.png\n[obj_5]\ntype=button\nname=b5\npic=a.png\n",
        5);
    ASSERT_NE(shownBy(1), nullptr);
    EXPECT_EQ(shownBy(2), shownBy(1));
    EXPECT_EQ(shownBy(3), shownBy(1));
    const PictureData* glyph = object<TLbSpeedButton>("b4").glyph().get();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(object<TLbSpeedButton>("b5").glyph().get(), glyph);
    // A glyph is decoded as a glyph, apart from the picture.
    EXPECT_NE(glyph, shownBy(1));
    EXPECT_EQ(pictures.heldBytes(), 2u * 3200u);
}

TEST_F(PictureSharingTest, AFileChangedSinceItWasDecodedIsDecodedAnew)
{
    const std::string path = writePng("a.png", Qt::red);
    build(picture(1, "a.png"), 1);
    const auto decoded = std::filesystem::last_write_time(path);
    struct Case {
        const char* label;
        QColor color;
        QSize size;
    };
    // The same size with a newer time, then a new size with the time put back.
    const Case cases[] = {
        { "a newer time", Qt::green, { 40, 20 } },
        { "another size", Qt::blue, { 30, 10 } },
    };
    int k = 1;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        writePng("a.png", row.color, row.size);
        std::filesystem::last_write_time(path, row.size == QSize(40, 20) ? decoded + std::chrono::seconds(10) : decoded);
        ++k;
        build(picture(k, "a.png"), k);
        EXPECT_NE(shownBy(k), shownBy(k - 1));
        EXPECT_EQ(QtPictureData::of(*shownBy(k)).image.pixelColor(0, 0), row.color);
        EXPECT_EQ(QtPictureData::of(*shownBy(k)).image.size(), row.size);
    }
    // The first object keeps what it was given.
    EXPECT_EQ(QtPictureData::of(*shownBy(1)).image.pixelColor(0, 0), QColor(Qt::red));
}

// ".filename" takes a relative name from the current directory: one name in two folders is
// two files, even when both have the same size and time.
TEST_F(PictureSharingTest, ARelativeNameInAnotherCurrentDirectoryIsAnotherFile)
{
    const std::filesystem::path root = folder.path().toStdString();
    std::filesystem::create_directory(root / "a");
    std::filesystem::create_directory(root / "b");
    writePng("a/pic.png", Qt::red);
    writePng("b/pic.png", Qt::green);
    std::filesystem::last_write_time(root / "b/pic.png", std::filesystem::last_write_time(root / "a/pic.png"));
    build(picture(1, "") + picture(2, ""), 2);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root / "a");
    object<TImage>("p1").loadFromFile("pic.png");
    std::filesystem::current_path(root / "b");
    object<TImage>("p2").loadFromFile("pic.png");
    std::filesystem::current_path(before);
    ASSERT_NE(shownBy(1), shownBy(2));
    EXPECT_EQ(QtPictureData::of(*shownBy(1)).image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QtPictureData::of(*shownBy(2)).image.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(PictureSharingTest, ThePicturesHeldTogetherStayBelowTheBound)
{
    PictureLibrary library(toolkit, 3 * 3200);
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i)
        paths.push_back(writePng("p" + std::to_string(i) + ".png", QColor(i * 40, 0, 0)));
    std::vector<std::shared_ptr<const PictureData>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(library.load(paths[i], nullptr));
    EXPECT_EQ(library.heldBytes(), 3u * 3200u);
    EXPECT_EQ(errorOf([&] { library.load(paths[3], nullptr); }), "Out of memory");
    EXPECT_EQ(errorOf([&] { library.loadGlyph(paths[3], nullptr); }), "Out of memory");
    // One held already counts once, however many hold it.
    EXPECT_EQ(library.load(paths[0], nullptr), held[0]);
    // A picture let go of counts no more, nor one about to be replaced.
    held.pop_back();
    held.push_back(library.load(paths[3], nullptr));
    EXPECT_EQ(errorOf([&] { library.load(paths[4], nullptr); }), "Out of memory");
    held[2] = library.load(paths[4], held[2].get());
    EXPECT_EQ(library.heldBytes(), 3u * 3200u);
}

// Images that show one animation share its movie: it plays while any of them shows it.
TEST_F(PictureSharingTest, ASharedAnimationPlaysWhileOneImageShowsIt)
{
    QFile gif(QString::fromStdString(programDir + "anim.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(twoFrameGif());
    gif.close();
    writePng("still.png", Qt::green);
    build(picture(1, "anim.gif") + picture(2, "anim.gif"), 2);
    ASSERT_EQ(shownBy(1), shownBy(2));
    const std::shared_ptr<const PictureData> animation = object<TImage>("p1").picture();
    QMovie* movie = QtPictureData::of(*animation).movie.get();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->state(), QMovie::Running);
    object<TImage>("p1").loadFromFile(programDir + "still.png");
    EXPECT_EQ(movie->state(), QMovie::Running);
    object<TImage>("p2").loadFromFile(programDir + "still.png");
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
}

}
