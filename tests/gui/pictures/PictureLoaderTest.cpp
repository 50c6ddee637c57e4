/*
 * Drives the picture loader, the glyph loader and the saving of pictures through real files in a
 * temporary directory. Most tests build a file's bytes with the fixtures or a Qt encoder, write
 * them under a chosen name and load that path, because the extension selects the decoder. The
 * failure tests compare whole messages or the start of one, so the wording is part of what is held
 * fixed. The saving tests go on from a loaded picture to pictureFileBytes, altering or removing
 * the source file in between to show where the saved bytes come from.
 */
#include "Fixtures.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "pictures/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMovie>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace autorun {
namespace {

using test::filled;
using test::near;

// Halves round down, so for even sizes this is the pixel right of and below the middle: a 4x2
// image gives (2, 1), which is on the bottom row.
QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Runs one file of each format through loadPicture; the mixed-case names show that the case of the
// extension does not matter here. Colours are compared through near, since JPEG is lossy and does
// not promise the exact red back.
TEST(PictureLoader, DecodesEachFormatByItsExtension)
{
    QTemporaryDir dir;
    const QImage red = filled(8, 6, QColor(255, 0, 0));
    struct Case {
        std::string name;
        QByteArray bytes;
        PictureFormat format;
        QSize size;
        QColor color;
    };
    // Encodes the shared red image in memory, so the expected size and colour are the same for
    // each format Qt can write.
    auto saved = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, format);
        return bytes;
    };
    const Case cases[] = {
        { "a.bmp", saved("BMP"), PictureFormat::Bitmap, { 8, 6 }, Qt::red },
        { "a.PNG", saved("PNG"), PictureFormat::Png, { 8, 6 }, Qt::red },
        { "a.jpg", saved("JPEG"), PictureFormat::Jpeg, { 8, 6 }, Qt::red },
        { "a.JPeG", saved("JPEG"), PictureFormat::Jpeg, { 8, 6 }, Qt::red },
        { "a.ico", saved("ICO"), PictureFormat::Icon, { 8, 6 }, Qt::red },
        { "a.pcx", test::tinyPcx(), PictureFormat::Pcx, { 4, 2 }, Qt::blue }, // the centre lies on the bottom row
        { "a.gif", test::twoFrameGif(), PictureFormat::Gif, { 2, 2 }, Qt::red },
        { "a.Gif", test::twoFrameGif(), PictureFormat::Gif, { 2, 2 }, Qt::red },
        { "a.wmf", test::tinyWmf(), PictureFormat::Wmf, {}, Qt::red },
        { "a.emf", test::tinyEmf(), PictureFormat::Emf, {}, Qt::green },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = test::writeFile(dir, row.name, row.bytes);
        const Picture picture = loadPicture(path);
        EXPECT_EQ(picture.format, row.format);
        // The metafile rows leave the size at its default, which QSize counts as empty, so only
        // their format and colour are checked.
        if (!row.size.isEmpty()) {
            EXPECT_EQ(picture.image.size(), row.size);
        }
        EXPECT_FALSE(picture.image.isNull());
        EXPECT_TRUE(near(centre(picture.image), row.color)) << centre(picture.image).name().toStdString();
    }
}

// PCX stores its samples without loss, so the colours must match exactly. The first pixel of the
// top row and the last of the bottom row would expose swapped rows or colour planes.
TEST(PictureLoader, PcxRowsKeepTheirColours)
{
    QTemporaryDir dir;
    const Picture picture = loadPicture(test::writeFile(dir, "rows.PCX", test::tinyPcx()));
    EXPECT_EQ(picture.image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(picture.image.pixelColor(3, 1), QColor(0, 0, 255));
}

// An EMF drawing leaves its uncovered area transparent, while the WMF rectangle has to reach
// almost into the bottom left corner.
TEST(PictureLoader, MetafilesDrawOnlyTheirShapes)
{
    QTemporaryDir dir;
    const Picture ellipse = loadPicture(test::writeFile(dir, "e.emf", test::tinyEmf()));
    // The corner check below needs a picture large enough for (1, 1) to lie outside the curve.
    ASSERT_GT(ellipse.image.width(), 10);
    // The corner lies outside the ellipse and stays see-through.
    EXPECT_EQ(ellipse.image.pixelColor(1, 1).alpha(), 0);
    const Picture rectangle = loadPicture(test::writeFile(dir, "r.WMF", test::tinyWmf()));
    EXPECT_EQ(rectangle.image.size(), QSize(100, 100));
    EXPECT_TRUE(near(rectangle.image.pixelColor(5, 95), Qt::red));
}

// Three frame changes are needed, not two: red, blue, then red again proves that the animation
// goes round to its start.
TEST(PictureLoader, AnimatedGifPlaysItsFrames)
{
    QTemporaryDir dir;
    const Picture picture = loadPicture(test::writeFile(dir, "two.gif", test::twoFrameGif()));
    ASSERT_TRUE(picture.isAnimated());
    EXPECT_EQ(picture.movie->frameCount(), 2);
    std::vector<QColor> seen;
    // Connected before start so that the first frame is recorded too; otherwise seen[0] might not
    // be the red one.
    QObject::connect(picture.movie.get(), &QMovie::frameChanged, [&] { seen.push_back(picture.movie->currentImage().pixelColor(0, 0)); });
    picture.movie->start();
    // Runs the event loop while it waits, which the movie's timer needs to advance.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 3, 5000);
    picture.movie->stop();
    ASSERT_GE(seen.size(), 3u); // QTRY_VERIFY only leaves the test when it fails
    EXPECT_TRUE(near(seen[0], Qt::red));
    EXPECT_TRUE(near(seen[1], Qt::blue));
    EXPECT_TRUE(near(seen[2], Qt::red));
}

// A GIF with a single frame must come back as a plain image, even though its extension is the one
// animations use.
TEST(PictureLoader, StillGifIsNoMovie)
{
    QTemporaryDir dir;
    QByteArray gif = test::twoFrameGif();
    // Cut after the first frame and close the stream there.
    gif.truncate(61);
    gif.append('\x3b');
    const Picture picture = loadPicture(test::writeFile(dir, "one.gif", gif));
    EXPECT_FALSE(picture.isAnimated());
    EXPECT_TRUE(near(centre(picture.image), Qt::red));
}

// The message quotes the extension as the file spells it, and takes only the part after the last
// dot: photo.png.txt is refused for .txt. A name without a dot leaves just the dot in the
// brackets.
TEST(PictureLoader, UnknownExtensionNamesIt)
{
    QTemporaryDir dir;
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        { "scan.tif", "Unknown picture file extension (.tif)" },
        { "scan.TIFF", "Unknown picture file extension (.TIFF)" },
        { "noextension", "Unknown picture file extension (.)" },
        { "photo.png.txt", "Unknown picture file extension (.txt)" },
    };
    for (const Case& row : cases) {
        const std::string path = test::writeFile(dir, row.name, "data");
        try {
            loadPicture(path);
            // Reached only when loadPicture returns without throwing.
            ADD_FAILURE() << row.name;
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

// Each decoder has its own message, except that WMF and EMF share one. The damage ranges from an
// empty file to well-formed headers with impossible values, and each has to end in an Exception.
TEST(PictureLoader, DamagedFileRaisesItsDecodersError)
{
    QTemporaryDir dir;
    QByteArray truncatedPcx = test::tinyPcx();
    // The PCX header takes 128 bytes, so the cut falls inside it and no pixel data is left.
    truncatedPcx.truncate(100);
    QByteArray hugePcx = test::tinyPcx();
    // The four bytes are the right and bottom edges, 65535 each. That declares 4,294,967,296
    // pixels, more than a 32-bit count holds, over only 12 bytes of pixel data.
    hugePcx[8] = hugePcx[9] = hugePcx[10] = hugePcx[11] = '\xff'; // a 65536 x 65536 window
    QByteArray brokenWmf = test::tinyWmf();
    // The end record is 6 bytes long, so cutting 8 also takes the last parameter of the Rectangle
    // record.
    brokenWmf.truncate(brokenWmf.size() - 8);
    QByteArray brokenEmf = test::tinyEmf();
    // The first record follows the 88-byte header, its type at 88 and its length at 92. The length
    // grows from 24 to 127, and 88 + 127 = 215 passes the file's 180 bytes.
    brokenEmf[92] = '\x7f'; // a record length running past the end
    struct Case {
        std::string name;
        QByteArray bytes;
        std::string message;
    };
    const Case cases[] = {
        { "d.bmp", "BM not really", "Bitmap image is not valid" },
        { "d.png", "\x89PNG garbage", "PNG image is not valid" },
        { "d.jpeg", "\xff\xd8 garbage", "JPEG image is not valid" },
        { "d.gif", "GIF89a", "GIF image is not valid" },
        { "d.ico", "", "Icon image is not valid" },
        { "d.pcx", truncatedPcx, "PCX image is not valid" },
        { "huge.pcx", hugePcx, "PCX image is not valid" },
        { "d.wmf", brokenWmf, "Metafile is not valid" },
        { "d.emf", brokenEmf, "Metafile is not valid" },
        { "d.mng", "not mng", "MNG image is not valid" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = test::writeFile(dir, row.name, row.bytes);
        try {
            loadPicture(path);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

// Absence is an empty optional from loadPictureIfExists but an Exception from loadPicture.
TEST(PictureLoader, MissingFile)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/none.bmp";
    EXPECT_FALSE(loadPictureIfExists(path).has_value());
    try {
        loadPicture(path);
        ADD_FAILURE();
    } catch (const Exception& error) {
        // A search backwards from position 0 can match only at the start, so this tests a prefix;
        // the reason that follows it is left open.
        EXPECT_EQ(error.message().rfind("Cannot open file \"" + path + "\". ", 0), 0u) << error.message();
    }
}

// The file is created under its Unicode name with a forward slash, then asked for as a menu would
// spell it. It is found only if both the separator and the letters are converted.
TEST(PictureLoader, MenuPathsUseBackslashesAndWindows1251)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QString::fromUtf8("картинки"));
    test::saveImage(dir, "картинки/фон.png", filled(3, 3, Qt::blue), "PNG");
    // "картинки\фон.png" in Windows-1251
    const std::string menuPath = dir.path().toStdString() + "/\xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8\\\xF4\xEE\xED.png";
    const auto picture = loadPictureIfExists(menuPath);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(near(centre(picture->image), Qt::blue));
}

// The glyph loader is stricter than loadPicture: g.png and g.PNG are decoded, g.Png is not. It has
// three ways to end besides an image: an empty optional for an absent file, a null image for an
// extension it does not take, and an Exception for a damaged file it does take. The same PNG bytes
// serve each row, so only the name can change the result.
TEST(GlyphLoader, ExtensionsInOneCaseOnly)
{
    QTemporaryDir dir;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    filled(5, 4, Qt::blue).save(&buffer, "PNG");
    struct Case {
        std::string name;
        bool decoded;
    };
    const Case cases[] = {
        { "g.png", true }, { "g.PNG", true }, { "g.Png", false }, { "g.pNG", false }, { "g.tif", false },
        { "g", false }, { "g.png.bak", false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto glyph = loadGlyph(test::writeFile(dir, row.name, png));
        // A file that exists gives a value even when it is not decoded; the null image inside
        // tells the difference.
        ASSERT_TRUE(glyph.has_value());
        EXPECT_EQ(!glyph->isNull(), row.decoded);
    }
    EXPECT_FALSE(loadGlyph(dir.path().toStdString() + "/absent.png").has_value());
    const auto pcx = loadGlyph(test::writeFile(dir, "g.PCX", test::tinyPcx()));
    ASSERT_TRUE(pcx && !pcx->isNull());
    EXPECT_EQ(pcx->size(), QSize(4, 2));
    const auto gif = loadGlyph(test::writeFile(dir, "g.GIF", test::twoFrameGif()));
    ASSERT_TRUE(gif && !gif->isNull());
    // A glyph is a single image, so an animated GIF contributes its first frame, the red one.
    EXPECT_TRUE(near(gif->pixelColor(0, 0), Qt::red));
    EXPECT_THROW(loadGlyph(test::writeFile(dir, "bad.BMP", "BM")), Exception);
    // A damaged file under an extension the glyph loader does not know is never decoded.
    EXPECT_TRUE(loadGlyph(test::writeFile(dir, "bad.Bmp", "BM"))->isNull());
}

// The target is named .bmp in each row, so the leading bytes show that the format follows the
// picture and not the file name. JPEG and GIF stay what they were, while a PCX is written as a
// BMP.
TEST(PictureSave, WritesTheFormatThePictureHolds)
{
    QTemporaryDir dir;
    struct Case {
        std::string source;
        QByteArray bytes;
        QByteArray magic;
    };
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    filled(6, 6, Qt::yellow).save(&buffer, "JPEG");
    const Case cases[] = {
        { "s.jpg", jpeg, "\xff\xd8" },
        { "s.pcx", test::tinyPcx(), "BM" },
        { "s.gif", test::twoFrameGif(), "GIF89a" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        const Picture picture = loadPicture(test::writeFile(dir, row.source, row.bytes));
        const std::string target = dir.path().toStdString() + "/picture_1.bmp";
        // The target is the same in each pass, so from the second row on an existing file is
        // replaced.
        replaceWholeFile(target, pictureFileBytes(picture), target);
        QFile written(QString::fromStdString(target));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(row.magic));
    }
    const Picture picture = loadPicture(test::writeFile(dir, "x.pcx", test::tinyPcx()));
    const std::string nowhere = dir.path().toStdString() + "/no/such/folder/x.bmp";
    // The folders on the way are not created: a missing one makes the write fail.
    EXPECT_THROW(replaceWholeFile(nowhere, pictureFileBytes(picture), nowhere), Exception);
}

// A PNG with an alpha channel whose pixels are all opaque is held as an opaque image, which
// the painter draws without a converted copy; one pixel that lets light through keeps the
// channel.
TEST(PictureLoader, AnOpaquePngDropsItsAlphaChannel)
{
    QTemporaryDir dir;
    for (const int alpha : { 255, 254 }) {
        SCOPED_TRACE(alpha);
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(qRgba(10, 200, 30, 255));
        // Only the last pixel varies, so a test for opacity that stopped before the end of the
        // image would miss the 254.
        image.setPixel(3, 2, qRgba(40, 50, 60, alpha));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const Picture picture = loadPicture(test::writeFile(dir, "a.png", bytes));
        EXPECT_EQ(picture.image.hasAlphaChannel(), alpha != 255);
        // PNG is lossless, so the colours must survive exactly whether or not the channel was
        // dropped.
        EXPECT_EQ(picture.image.pixel(3, 2), qRgba(40, 50, 60, alpha));
        EXPECT_EQ(picture.image.pixel(0, 0), qRgba(10, 200, 30, 255));
    }
}

// A PNG or JPEG is not held as bytes beside its image: saving reads its file again, and
// gives those very bytes while the file is as it was read. A file that changed or went
// gives the decoded image encoded anew in the picture's format.
TEST(PictureSave, ReadsAnUnchangedFileAgainAndEncodesTheImageOnceItChanged)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* format;
        const char* magic;
    };
    const Case cases[] = { { "a.png", "PNG", "\x89PNG" }, { "a.JPG", "JPEG", "\xff\xd8" } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        filled(8, 5, Qt::blue).save(&buffer, row.format);
        // Text after the image's end: a file encoded anew would not have it.
        bytes += "trailing";
        const std::string path = test::writeFile(dir, row.name, bytes);
        const Picture picture = loadPicture(path);
        EXPECT_TRUE(picture.data.isEmpty());
        // The trailing text can come only from the file, since the picture holds no bytes and an
        // encoder would not write it.
        EXPECT_EQ(pictureFileBytes(picture), bytes.toStdString());
        // The order matters: the file is rewritten first and removed second, because removing it
        // needs it to be there. Both passes use the picture loaded before either change.
        for (const bool removed : { false, true }) {
            SCOPED_TRACE(removed ? "removed" : "rewritten");
            if (removed)
                ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
            else
                test::writeFile(dir, row.name, "other bytes, of another size");
            const std::string saved = pictureFileBytes(picture);
            EXPECT_TRUE(saved.starts_with(row.magic));
            EXPECT_EQ(saved.find("trailing"), std::string::npos);
            // Decoding the result shows that it is a complete image of the original size, not
            // merely the right leading bytes.
            const QImage decoded = QImage::fromData(QByteArray(saved.data(), static_cast<qsizetype>(saved.size())), row.format);
            EXPECT_EQ(decoded.size(), QSize(8, 5));
        }
    }
}

// The formats kept as bytes (an animation plays from them; icons and metafiles have no
// faithful encoder here) save those bytes even once their file went.
TEST(PictureSave, KeptBytesOutliveTheirFile)
{
    QTemporaryDir dir;
    const std::string path = test::writeFile(dir, "two.gif", test::twoFrameGif());
    const Picture picture = loadPicture(path);
    // Removed before saving, so the bytes compared below can come only from the picture itself.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    EXPECT_EQ(pictureFileBytes(picture), test::twoFrameGif().toStdString());
}

}
}
