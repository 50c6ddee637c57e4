#include "Fixtures.h"
#include "support/HostilePictures.h"

#include "core/Exception.h"
#include "pictures/IsolatedDecode.h"
#include "pictures/Picture.h"

#include <QMovie>

#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <thread>

#include <unistd.h>

namespace autorun {
namespace {

namespace hostile = test::hostile;

std::string errorOf(const std::function<void()>& load)
{
    try {
        load();
    } catch (const Exception& error) {
        return error.message();
    }
    return "no error";
}

std::string pngClaiming(uint32_t width, uint32_t height)
{
    test::ByteWriter png;
    png.text(std::string_view("\x89PNG\r\n\x1A\n", 8));
    hostile::chunk(png, "IHDR", test::ByteWriter().be32(width).be32(height).u8(8).u8(6).u8(0).u8(0).u8(0).bytes);
    hostile::chunk(png, "IDAT", std::string("\x78\x9C\x63\x60\x00\x00\x00\x02\x00\x01", 10));
    hostile::chunk(png, "IEND", "");
    return png.bytes;
}

std::string jpegClaiming(uint32_t width, uint32_t height)
{
    test::ByteWriter jpeg;
    jpeg.be16(0xFFD8).be16(0xFFE0).be16(16).text(std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    jpeg.be16(0xFFDB).be16(67).u8(0).text(std::string(64, '\x10'));
    jpeg.be16(0xFFC0).be16(11).u8(8).be16(height).be16(width).u8(1).u8(1).u8(0x11).u8(0);
    jpeg.be16(0xFFDA).be16(8).u8(1).u8(1).u8(0).u8(0).u8(0x3F).u8(0).text(std::string(16, '\x55')).be16(0xFFD9);
    return jpeg.bytes;
}

std::string bmpClaiming(int32_t width, int32_t height)
{
    test::ByteWriter bmp;
    bmp.text("BM").le32(54 + 64).le32(0).le32(54).text(hostile::dibHeader(width, height, 24, 0, 0, 0)).zeros(64);
    return bmp.bytes;
}

std::string pcxClaiming(uint32_t width, uint32_t height)
{
    test::ByteWriter pcx;
    pcx.u8(10).u8(5).u8(1).u8(8).le16(0).le16(0).le16(width - 1).le16(height - 1);
    pcx.le16(96).le16(96).zeros(48).u8(0).u8(1).le16(width + width % 2).le16(1).zeros(58).text(std::string(64, '\xC1'));
    return pcx.bytes;
}

// A 10 x 10 screen whose one frame of 1 x 1 lies `left` pixels to the right.
std::string gifWithFrameAt(uint32_t left)
{
    std::string gif = hostile::gifOfOnePixelFrames(10, 10, 1);
    const size_t descriptor = gif.find('\x2C', 13 + 6 + 19);
    gif[descriptor + 1] = static_cast<char>(left & 0xFF);
    gif[descriptor + 2] = static_cast<char>(left >> 8);
    return gif;
}

// An MNG whose FRAM announces a timeout, clipping and sync ids it does not hold.
std::string mngWithShortFram()
{
    std::string mng = hostile::mngClaiming(4, 3);
    test::ByteWriter fram;
    hostile::chunk(fram, "FRAM", std::string("\x01name\x00\x00\x01\x01\x01", 10));
    mng.insert(8 + 12 + 28, fram.bytes);
    return mng;
}

// Each header claims a picture past the budget; the file fails as a damaged one of its
// format, as a picture and as a button glyph.
TEST(DecodeBudget, HeadersPastTheBudgetFailAsDamagedFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        { "screen.gif", hostile::gifOfOnePixelFrames(40000, 40000, 2), "GIF image is not valid" },
        { "frame.gif", gifWithFrameAt(36000), "GIF image is not valid" },
        { "ihdr.mng", hostile::mngClaiming(10289164, 48), "MNG image is not valid" },
        { "fram.mng", mngWithShortFram(), "MNG image is not valid" },
        { "ihdr.png", pngClaiming(100000, 100000), "PNG image is not valid" },
        { "tall.png", pngClaiming(1, 40000), "PNG image is not valid" },
        { "huge.bmp", bmpClaiming(20000, -20000), "Bitmap image is not valid" },
        { "sof.jpg", jpegClaiming(65000, 65000), "JPEG image is not valid" },
        { "wide.pcx", pcxClaiming(65000, 2000), "PCX image is not valid" },
        { "dib.wmf", hostile::wmfStretchingBitmap(1073741828, 1, std::string(16, '\x7F')), "Metafile is not valid" },
        { "rle.emf", hostile::emfBitmapClaiming(32768, 32768), "Metafile is not valid" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = test::writeFile(dir, row.name, QByteArray::fromStdString(row.bytes));
        EXPECT_EQ(errorOf([&] { loadPicture(path); }), row.error);
        if (std::string_view(row.name).ends_with(".mng") || std::string_view(row.name).ends_with(".pcx"))
            continue; // not glyph formats (PCX is, but its glyph decoder is the same)
        EXPECT_EQ(errorOf([&] { loadGlyph(path); }), row.error);
    }
}

// Bitmaps inside metafiles are found where their records keep them: ones within the budget
// still draw.
TEST(DecodeBudget, BitmapsInsideMetafilesWithinTheBudgetStillDraw)
{
    QTemporaryDir dir;
    std::string redRows;
    for (int row = 0; row < 2; ++row)
        redRows += std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8); // two red pixels, padded to 8
    const std::string wmf = test::writeFile(dir, "red.wmf", QByteArray::fromStdString(hostile::wmfStretchingBitmap(2, 2, redRows)));
    EXPECT_FALSE(loadPicture(wmf).image.isNull());

    const std::string emf = test::writeFile(dir, "small.emf", QByteArray::fromStdString(hostile::emfBitmapClaiming(4, 4, hostile::Rle8::Off)));
    EXPECT_FALSE(loadPicture(emf).image.isNull());
}

// 60 frames of a 5000 x 5000 screen would take 6 GB kept decoded; they are decoded as they
// come, while a small animation keeps its frames.
TEST(DecodeBudget, AnAnimationPastTheFrameBudgetDecodesEachFrameAsItComes)
{
    QTemporaryDir dir;
    const std::string large = test::writeFile(dir, "large.gif", QByteArray::fromStdString(hostile::gifOfOnePixelFrames(5000, 5000, 60)));
    const Picture picture = loadPicture(large);
    ASSERT_TRUE(picture.isAnimated());
    EXPECT_EQ(picture.movie->cacheMode(), QMovie::CacheNone);
    EXPECT_EQ(picture.movie->frameCount(), 60);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(picture.movie->jumpToNextFrame());
        EXPECT_EQ(picture.movie->currentImage().size(), QSize(5000, 5000));
    }

    const std::string small = test::writeFile(dir, "small.gif", test::twoFrameGif());
    const Picture kept = loadPicture(small);
    ASSERT_TRUE(kept.isAnimated());
    EXPECT_EQ(kept.movie->cacheMode(), QMovie::CacheAll);
}

// Curves reaching millions of units take the SVG renderer many seconds; the drawing is
// stopped by its time limit and the file fails like a damaged one.
TEST(DecodeBudget, AMetafileThatOverrunsItsTimeFailsAsDamaged)
{
    QTemporaryDir dir;
    const std::string path = test::writeFile(dir, "paths.emf", QByteArray::fromStdString(hostile::emfPathReaching(1000000, 200)));
    EXPECT_EQ(errorOf([&] { loadPicture(path); }), "Metafile is not valid");
}

TEST(DecodeBudget, TheIsolatedDrawingGivesItsImageOrNothing)
{
    const QImage red = test::filled(3, 2, Qt::red);
    struct Case {
        const char* label;
        std::function<QImage()> draw;
        bool drawn;
    };
    const Case cases[] = {
        { "an image", [&] { return red; }, true },
        { "no image", [] { return QImage(); }, false },
        { "a crash", [] { std::raise(SIGSEGV); return QImage(); }, false },
        { "an abort", []() -> QImage { std::abort(); }, false },
        { "an exception", []() -> QImage { throw std::runtime_error("lost"); }, false },
        // Past the memory limit an allocation fails at once; nothing is touched.
        { "eight gigabytes", [] { QImage image(65536, 32768, QImage::Format_ARGB32); image.fill(Qt::red); return image; }, false },
        { "a child that waits for ever", [] { for (;;) ::pause(); return QImage(); }, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const QImage image = drawIsolated(row.draw);
        EXPECT_EQ(!image.isNull(), row.drawn);
        if (row.drawn) {
            EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), red);
        }
    }
}

// A picture file larger than the budget fails as damaged; its bytes are never read.
TEST(DecodeBudget, APictureFileLargerThanTheBudgetFailsAsDamaged)
{
    QTemporaryDir dir;
    const std::string path = test::writeFile(dir, "huge.jpg", QByteArray::fromStdString(jpegClaiming(16, 16)));
    ASSERT_EQ(::truncate(path.c_str(), off_t { 300 } << 20), 0);
    EXPECT_EQ(errorOf([&] { loadPicture(path); }), "JPEG image is not valid");
    EXPECT_EQ(errorOf([&] { loadGlyph(path); }), "JPEG image is not valid");
}

// The allowance that a menu's start gives: the decoders in a child process share it, and
// once it is spent they fail at once, until it is lifted.
TEST(DecodeBudget, IsolatedDecodersShareTheirAllowanceAndFailAtOnceWhenItIsSpent)
{
    QTemporaryDir dir;
    const std::string slow = test::writeFile(dir, "paths.emf", QByteArray::fromStdString(hostile::emfPathReaching(1000000, 200)));
    const std::string wmf = test::writeFile(dir, "tiny.wmf", test::tinyWmf());
    const std::string mng = test::writeFile(dir, "two.mng", test::mngOf({ Qt::red, Qt::blue }, 4, 0));
    ASSERT_FALSE(loadPicture(wmf).image.isNull());

    setIsolatedDecodeAllowance(std::chrono::milliseconds(1000));
    // Stopped when the allowance runs out, not at its own limit; nothing is left then.
    EXPECT_EQ(errorOf([&] { loadPicture(slow); }), "Metafile is not valid");
    ASSERT_TRUE(isolatedDecodeAllowance());
    EXPECT_LE(isolatedDecodeAllowance()->count(), 0);
    EXPECT_EQ(errorOf([&] { loadPicture(wmf); }), "Metafile is not valid");
    EXPECT_EQ(errorOf([&] { loadGlyph(wmf); }), "Metafile is not valid");
    EXPECT_EQ(errorOf([&] { loadPicture(mng); }), "MNG image is not valid");

    setIsolatedDecodeAllowance(std::nullopt);
    EXPECT_FALSE(loadPicture(wmf).image.isNull());
    EXPECT_TRUE(loadPicture(mng).isAnimated());
}

}
}
