/*
 * Checks how the Win32 toolkit decodes picture files and how picture and button controls paint
 * them. A test writes its files into the fixture's temporary folder, then either loads one
 * straight through the toolkit and looks at the decoded pixels, or loads a small menu text,
 * creates the control and renders its window into memory. Most pictures are one colour with a
 * different bottom-left pixel, which shows up a flipped image and serves as the transparent
 * colour. Animations are followed by delivering window messages until the control reports the
 * awaited frame.
 */
#include "PictureFiles.h"
#include "Win32Events.h"
#include "Win32Fixture.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "model/TImage.h"
#include "model/TLbSpeedButton.h"
#include "win32/SystemWarmUp.h"
#include "win32/toolkit/Win32Image.h"
#include "win32/toolkit/Win32PictureData.h"

#include <cstdlib>

namespace autorun::test {

namespace {

// Opaque 0xAARRGGBB values, for files and decoded pictures. Painted pixels come from Pixels::at
// without alpha, so they are compared with literals such as 0xFF0000.
constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

// Colours compared with room for a lossy format.
bool closeTo(uint32_t a, uint32_t b, int room)
{
    // Shifts 0, 8 and 16 cover blue, green and red; alpha is left out. With a room of 8, a red of
    // 0xF8 still matches 0xFF, being 7 away.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > room)
            return false;
    }
    return true;
}

// Gives an empty string when nothing is thrown, which matches none of the expected messages. An
// exception of another type passes through and fails the test.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return {};
}

}

class PictureTest : public Win32Fixture {
protected:
    // The folder member exists before this body runs. With it as the program's folder, a menu's
    // file_name=p.bmp finds the file that the test wrote.
    PictureTest() { programDir = folder.menuPath(); }

    // Each key needs its own line end, since the keys are appended as they are to the section of
    // object 1, which pic_create then builds.
    TImage& pictureOf(const std::string& keys)
    {
        load("[obj_1]\ntype=picture\nname=p\n" + keys);
        pic_create(context(), 1);
        return object<TImage>("p");
    }

    TemporaryFolder folder;
};

TEST_F(PictureTest, EachFormatDecodesToItsSizeAndColours)
{
    struct Row {
        std::string file;
        int room;
    };
    // GIF's encoder maps the colours to its own palette.
    const Row rows[] = { { "a.bmp", 0 }, { "a.png", 0 }, { "a.JPG", 12 }, { "a.gif", 8 }, { "a.pcx", 0 } };
    const TestPicture picture = twoColorPicture(24, 16, red, blue);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::filesystem::path file = folder.path() / row.file;
        // The imaging encoders are not used for PCX. For the others substr(2) turns "a.bmp" into
        // "bmp"; "a.JPG" needs its format spelled out, because writePicture knows only the
        // lower-case name.
        if (row.file.ends_with(".pcx"))
            writePcx(file, picture);
        else
            writePicture(file, row.file == "a.JPG" ? "jpg" : row.file.substr(2), picture);
        const auto loaded = toolkit.loadPicture(folder.menuPath() + row.file);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->size(), (Size { 24, 16 }));
        const auto& data = dynamic_cast<const win32::Win32PictureData&>(*loaded);
        EXPECT_TRUE(closeTo(data.pixel(12, 4), red, row.room)) << std::hex << data.pixel(12, 4);
        // JPEG blurs the lone corner pixel away.
        if (row.file != "a.JPG") {
            // Row 15 is the last of 16, so an image decoded upside down fails here.
            EXPECT_TRUE(closeTo(data.pixel(0, 15), blue, row.room)) << std::hex << data.pixel(0, 15);
        }
    }
}

TEST_F(PictureTest, TheLoadersErrors)
{
    writeBytes(folder.path() / "broken.png", "not a picture at all");
    writeBytes(folder.path() / "broken.bmp", "BM not a bitmap");
    writeBytes(folder.path() / "picture.xyz", "x");
    // The file exists, so the complaint is about its extension and not about a missing file.
    EXPECT_EQ(errorOf([&] { toolkit.loadPicture(folder.menuPath() + "picture.xyz"); }), "Unknown picture file extension (.xyz)");
    EXPECT_EQ(errorOf([&] { toolkit.loadPicture(folder.menuPath() + "broken.png"); }), "PNG image is not valid");
    EXPECT_EQ(errorOf([&] { toolkit.loadPicture(folder.menuPath() + "broken.bmp"); }), "Bitmap image is not valid");
    // A result of 0 from rfind at position 0 means the message starts with this text; the rest is
    // not compared, as the folder's name changes from run to run.
    EXPECT_EQ(errorOf([&] { toolkit.loadPicture(folder.menuPath() + "none.bmp"); }).rfind("Cannot open file \"", 0), 0u);
    EXPECT_EQ(toolkit.loadPictureIfExists(folder.menuPath() + "none.bmp"), nullptr);
}

TEST_F(PictureTest, AutoSizeStretchAndTransparencyFollowTheModel)
{
    // Menu colours are 0x00BBGGRR, so this window is painted as 0x332211, which rgbOf works out
    // for the comparisons below.
    windowPeer->setColor(0x00112233);
    writePicture(folder.path() / "p.bmp", "bmp", twoColorPicture(20, 10, red, blue));
    TImage& image = pictureOf("x=3\ny=4\nauto_size=1\nfile_name=p.bmp\n");
    EXPECT_EQ(placeOf(image), (Rect { 3, 4, 20, 10 }));
    Pixels pixels = pixelsOf(image);
    EXPECT_EQ(pixels.at(10, 5), 0xFF0000u);
    EXPECT_EQ(pixels.at(0, 9), 0x0000FFu);
    // Transparent: the bottom-left colour shows the window.
    image.setTransparent(true);
    EXPECT_EQ(pixelsOf(image).at(0, 9), rgbOf(0x112233));
    EXPECT_EQ(pixelsOf(image).at(10, 5), 0xFF0000u);
    // Stretched over a larger control.
    image.setAutoSize(false);
    image.setTransparent(false);
    // From 20 by 10 to 40 by 30 each pixel becomes 2 wide and 3 high, so the blue corner covers
    // columns 0 to 1 and rows 27 to 29. The exact colour at (1, 28) also rules out blending with
    // the red beside it.
    image.resize(40, 30);
    image.setStretch(true);
    pixels = pixelsOf(image);
    EXPECT_EQ(pixels.at(39, 25), 0xFF0000u);
    EXPECT_EQ(pixels.at(0, 29), 0x0000FFu);
    EXPECT_EQ(pixels.at(1, 28), 0x0000FFu);
}

TEST_F(PictureTest, APngsAlphaCountsOnlyWhenTransparent)
{
    windowPeer->setColor(0x00112233);
    // The left half stays opaque green; the loop makes columns 5 to 9 fully clear but leaves red
    // in their colour bytes.
    TestPicture half = twoColorPicture(10, 10, green, green);
    for (int x = 5; x < 10; ++x) {
        for (int y = 0; y < 10; ++y)
            half.pixels[static_cast<size_t>(y * 10 + x)] = 0x00FF0000; // clear, red underneath
    }
    writePicture(folder.path() / "half.png", "png", half);
    TImage& image = pictureOf("auto_size=1\nfile_name=half.png\n");
    EXPECT_EQ(pixelsOf(image).at(2, 2), 0x00FF00u);
    // Without transparency the alpha is ignored and the red under the clear pixels is painted; the
    // same point shows the window once transparency is on.
    EXPECT_EQ(pixelsOf(image).at(7, 2), 0xFF0000u);
    image.setTransparent(true);
    EXPECT_EQ(pixelsOf(image).at(2, 2), 0x00FF00u);
    EXPECT_EQ(pixelsOf(image).at(7, 2), rgbOf(0x112233));
}

// The program decodes the menu's pictures while its warm-up may still be making the codecs'
// first decoder on a thread and apartment of its own: each picture decodes to its pixels,
// and a broken one still reports its fault.
TEST_F(PictureTest, PicturesDecodedWhileTheSystemWarmsUpDecodeWhole)
{
    writePicture(folder.path() / "a.png", "png", twoColorPicture(24, 16, red, blue));
    writePicture(folder.path() / "a.gif", "gif", twoColorPicture(24, 16, red, blue));
    writeBytes(folder.path() / "broken.png", "not a picture at all");
    // Whether the warm-up and a decode overlap depends on timing, so it is tried several times,
    // with a new warm-up object that lives to the end of its round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const win32::SystemWarmUp warmUp({ .pictures = true, .sounds = true });
        for (const char* file : { "a.png", "a.gif" }) {
            SCOPED_TRACE(file);
            const auto loaded = toolkit.loadPicture(folder.menuPath() + file);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->size(), (Size { 24, 16 }));
            const auto& data = dynamic_cast<const win32::Win32PictureData&>(*loaded);
            EXPECT_TRUE(closeTo(data.pixel(12, 4), red, 8)) << std::hex << data.pixel(12, 4);
            EXPECT_TRUE(closeTo(data.pixel(0, 15), blue, 8)) << std::hex << data.pixel(0, 15);
        }
        EXPECT_EQ(errorOf([&] { toolkit.loadPicture(folder.menuPath() + "broken.png"); }), "PNG image is not valid");
    }
}

TEST_F(PictureTest, APressedButtonReachesTheModel)
{
    TImage& image = pictureOf("w=10\nh=10\n");
    // SendMessageW returns after the control's window has handled the press, so the event is
    // already recorded on the next line. The point (1, 1) lies within the 10 by 10 control.
    SendMessageW(handleOf(image), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(fired, (std::vector<std::string> { "picture" }));
}

TEST_F(PictureTest, APictureSavesTheFormatItHolds)
{
    writePicture(folder.path() / "p.png", "png", twoColorPicture(8, 8, red, blue));
    writePcx(folder.path() / "p.pcx", twoColorPicture(8, 8, red, blue));
    // What picture.save writes: the bytes the picture gives.
    const auto save = [](const PictureData& picture, const std::string& menuPath) {
        replaceWholeFile(toNativePath(menuPath), picture.fileBytes(), menuPath);
    };
    // The target's extension does not choose the format: copy.bmp receives the PNG's bytes
    // unchanged.
    save(*toolkit.loadPicture(folder.menuPath() + "p.png"), folder.menuPath() + "copy.bmp");
    EXPECT_EQ(readBytes(folder.path() / "copy.bmp"), readBytes(folder.path() / "p.png"));
    // A PCX picture is saved as a bitmap, which reads back the same.
    save(*toolkit.loadPicture(folder.menuPath() + "p.pcx"), folder.menuPath() + "pcx.bmp");
    EXPECT_EQ(readBytes(folder.path() / "pcx.bmp").substr(0, 2), "BM");
    const auto back = toolkit.loadPicture(folder.menuPath() + "pcx.bmp");
    // Setting the alpha bits on both sides leaves only the colours to compare.
    EXPECT_EQ(dynamic_cast<const win32::Win32PictureData&>(*back).pixel(0, 7) | 0xFF000000u, blue);
    EXPECT_EQ(dynamic_cast<const win32::Win32PictureData&>(*back).pixel(4, 4) | 0xFF000000u, red);
}

TEST_F(PictureTest, GlyphsKnowTheirExtensionsInOneCaseAndDrawKeyed)
{
    writePicture(folder.path() / "g.bmp", "bmp", twoColorPicture(8, 8, red, blue));
    writePicture(folder.path() / "g.Bmp", "bmp", twoColorPicture(8, 8, red, blue));
    writePicture(folder.path() / "G.BMP", "bmp", twoColorPicture(8, 8, red, blue));
    writeBytes(folder.path() / "g.ico", "x");
    // Three outcomes are told apart: no value for a missing file, a null glyph for an existing
    // file of another extension, and a glyph for a bitmap.
    EXPECT_FALSE(toolkit.loadGlyph(folder.menuPath() + "none.bmp").has_value());
    EXPECT_EQ(toolkit.loadGlyph(folder.menuPath() + "g.ico").value(), nullptr);
    EXPECT_NE(toolkit.loadGlyph(folder.menuPath() + "G.BMP").value(), nullptr);

    // 65280 is 0x00FF00, green in either byte order, so the background adds nothing to the counts
    // of red and blue. The glyph covers 16 to 23 both ways, as (40 - 8) / 2 is 16; of its 64
    // pixels the keyed corner is left out, which makes 63 red.
    load("[options]\nColor=65280\n[obj_1]\ntype=button\nname=b\nw=40\nh=40\npic=g.bmp\n");
    knk_create(context(), 1);
    const Pixels pixels = pixelsOf(object<TLbSpeedButton>("b"));
    // The 8 by 8 glyph in the middle, its bottom-left colour see-through.
    EXPECT_EQ(pixels.at(20, 18), 0xFF0000u);
    EXPECT_EQ(pixels.count(0xFF0000u), 63);
    EXPECT_EQ(pixels.count(0x0000FFu), 0);
}

}

namespace autorun::test {

TEST_F(PictureTest, AMetafileDrawsOnlyItsShapes)
{
    windowPeer->setColor(0x00112233);
    // The rectangle fills the left 20 of 40 columns. The size passes through hundredths of a
    // millimetre and back, hence the tolerance of one pixel below.
    writeMetafileWithRectangle(folder.path() / "m.emf", { 40, 30 }, { 0, 0, 20, 30 }, RGB(255, 0, 0));
    const auto loaded = toolkit.loadPicture(folder.menuPath() + "m.emf");
    EXPECT_NEAR(loaded->size().width, 40, 1);
    EXPECT_NEAR(loaded->size().height, 30, 1);
    TImage& image = pictureOf("w=40\nh=30\nstretch=1\nfile_name=m.emf\n");
    const Pixels pixels = pixelsOf(image);
    EXPECT_EQ(pixels.at(5, 15), 0xFF0000u);
    // Undrawn: the window shows, transparency switched on or not.
    EXPECT_EQ(pixels.at(35, 15), rgbOf(0x112233));
}

}

namespace autorun::test {

// A menu's start gives the metafile helpers a time of their own in all: once it is spent,
// further metafiles fail at once as damaged ones do, and outside a start none is set.
TEST_F(PictureTest, MetafilesFailAtOnceWhenTheStartsDrawingTimeIsSpent)
{
    writeMetafileWithRectangle(folder.path() / "m.emf", { 40, 30 }, { 0, 0, 20, 30 }, RGB(255, 0, 0));
    toolkit.setIsolatedDecodeAllowance(std::chrono::milliseconds(0));
    EXPECT_THROW(toolkit.loadPicture(folder.menuPath() + "m.emf"), Exception);
    toolkit.setIsolatedDecodeAllowance(std::chrono::seconds(30));
    // The same file loads once there is time again, so the earlier failure is not remembered.
    EXPECT_NEAR(toolkit.loadPicture(folder.menuPath() + "m.emf")->size().width, 40, 1);
    toolkit.setIsolatedDecodeAllowance(std::nullopt);
    EXPECT_NEAR(toolkit.loadPicture(folder.menuPath() + "m.emf")->size().width, 40, 1);
}

TEST_F(PictureTest, AnAnimatedGifShowsItsFramesInTurn)
{
    writeAnimatedGif(folder.path() / "a.gif", { twoColorPicture(10, 10, red, red), twoColorPicture(10, 10, green, green) });
    TImage& image = pictureOf("auto_size=1\nfile_name=a.gif\n");
    const auto& peer = dynamic_cast<const win32::Win32Image&>(image.peer());
    // The encoder maps the colours to its own palette.
    EXPECT_TRUE(closeTo(pixelsOf(image).at(5, 5), red, 8));
    // The wait delivers this thread's messages while the control plays. Reaching frame 1 and then
    // 0 again shows that the animation advances and starts over.
    EXPECT_TRUE(deliverUntil([&] { return peer.currentFrame() == 1; }));
    EXPECT_TRUE(closeTo(pixelsOf(image).at(5, 5), green, 8));
    EXPECT_TRUE(deliverUntil([&] { return peer.currentFrame() == 0; }));
    // A still picture in its place stops the animation.
    writePicture(folder.path() / "s.bmp", "bmp", twoColorPicture(10, 10, blue, blue));
    image.loadFromFile(folder.menuPath() + "s.bmp");
    EXPECT_EQ(peer.currentFrame(), 0);
    EXPECT_EQ(pixelsOf(image).at(5, 5), 0x0000FFu);
}

}

namespace autorun::test {

TEST_F(PictureTest, AnIconDrawsOnlyWhatItsMaskLetsThrough)
{
    windowPeer->setColor(0x00112233);
    // The left half is shown and the right half masked out. Transparency is not switched on, so
    // the mask counts by itself.
    writeIcon(folder.path() / "i.ico", [](int x, int) { return x < 8; });
    TImage& image = pictureOf("auto_size=1\nfile_name=i.ico\n");
    EXPECT_EQ(placeOf(image).size(), (Size { 16, 16 }));
    const Pixels pixels = pixelsOf(image);
    EXPECT_EQ(pixels.at(3, 8), 0xFF0000u);
    EXPECT_EQ(pixels.at(12, 8), rgbOf(0x112233));
}

}

namespace autorun::test {

namespace {

// Builds length, type, data and a four-byte checksum field. The length is big-endian and counts
// the data alone: chunk("MEND", "") is 12 bytes, with a length of 0.
std::string chunk(std::string_view type, std::string_view data)
{
    std::string out;
    const auto length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((length >> shift) & 0xFF);
    out.append(type);
    out.append(data);
    out.append(4, '\0'); // the reader does not check the animation's own chunks
    return out;
}

}

TEST_F(PictureTest, AnMngShowsItsFirstFrameAndPlaysTheOthers)
{
    writePicture(folder.path() / "first.png", "png", twoColorPicture(12, 9, green, green));
    writePicture(folder.path() / "second.png", "png", twoColorPicture(12, 9, red, red));
    const std::string signature = "\x89PNG\r\n\x1A\n";
    // An MNG holds whole PNG images without their 8-byte signatures, so the loop below strips
    // those and appends the remaining chunks between MHDR and MEND.
    std::string mng = std::string("\x8AMNG\r\n\x1A\n", 8) + chunk("MHDR", std::string(28, '\0'));
    for (const char* frame : { "first.png", "second.png" })
        mng += readBytes(folder.path() / frame).substr(signature.size());
    mng += chunk("MEND", "");
    writeBytes(folder.path() / "a.mng", mng);
    const auto loaded = toolkit.loadPicture(folder.menuPath() + "a.mng");
    EXPECT_EQ(loaded->size(), (Size { 12, 9 }));
    EXPECT_EQ(dynamic_cast<const win32::Win32PictureData&>(*loaded).pixel(6, 4), green);
    // The signature takes 8 bytes and the MHDR chunk 12 + 28, which makes 48; cutting at 60
    // therefore ends inside the first image's header chunk.
    writeBytes(folder.path() / "cut.mng", mng.substr(0, 60));
    EXPECT_EQ(errorOf([&] { toolkit.loadPicture(folder.menuPath() + "cut.mng"); }), "MNG image is not valid");
    // The picture object plays the images in turn, as the Linux player does.
    TImage& image = pictureOf("auto_size=1\nfile_name=a.mng\n");
    const auto& peer = dynamic_cast<const win32::Win32Image&>(image.peer());
    EXPECT_EQ(pixelsOf(image).at(5, 5), 0x00FF00u);
    EXPECT_TRUE(deliverUntil([&] { return peer.currentFrame() == 1; }));
    EXPECT_EQ(pixelsOf(image).at(5, 5), 0xFF0000u);
    EXPECT_TRUE(deliverUntil([&] { return peer.currentFrame() == 0; }));
}

}

namespace autorun::test {

// The objects that show one file share one decoded picture; each image still plays the
// shared animation from its own frame, and the window's bound counts its frames.
TEST_F(PictureTest, ObjectsShowingOneFileShareOnePictureAndEachPlaysItsFrames)
{
    writeAnimatedGif(folder.path() / "a.gif", { twoColorPicture(10, 10, red, red), twoColorPicture(10, 10, green, green) });
    load("[obj_1]\ntype=picture\nname=p1\nauto_size=1\nfile_name=a.gif\n[obj_2]\ntype=picture\nname=p2\nauto_size=1\nfile_name=a.gif\n");
    pic_create(context(), 1);
    TImage& first = object<TImage>("p1");
    const auto& firstPeer = dynamic_cast<const win32::Win32Image&>(first.peer());
    // The first image is moved on to frame 1 before the second exists, so finding the second at
    // frame 0 proves that each keeps its own position.
    EXPECT_TRUE(deliverUntil([&] { return firstPeer.currentFrame() == 1; }));
    pic_create(context(), 2);
    TImage& second = object<TImage>("p2");
    ASSERT_EQ(second.picture(), first.picture());
    EXPECT_EQ(dynamic_cast<const win32::Win32Image&>(second.peer()).currentFrame(), 0);
    // One 10 by 10 picture takes 400 bytes, so the shared total is 1200; a decoded copy for each
    // object would double it.
    const uint64_t still = 10 * 10 * 4;
    EXPECT_EQ(pictures.heldBytes(), still * 3); // the still picture and its two frames
}

}
