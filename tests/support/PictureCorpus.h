#pragma once

// Picture files that both players must end the same way with: the fuzz corpora of the picture
// decoders, the hostile fixtures, and small files of the kinds that ended differently (icons
// of 256 pixels and PNG entries, WMF files without a placeable header, damaged EMF, GIF and
// PNG files, an MNG whose frame is larger than its image). Each case's outcome is what the
// Linux player gives, written the same way by both players' tests.

#include "support/Bytes.h"
#include "support/HostilePictures.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace autorun::test::corpus {

struct PictureCase {
    std::string file;    // the name a menu gives it; its extension chooses the decoder
    std::string bytes;
    std::string outcome; // "WxH", "WxH animated", or the error it raises
    // Where the Windows player still ends otherwise, what it gives; empty when it agrees.
    std::string windowsOutcome {};
};

// The outcome text of a decoded picture.
inline std::string decodedOutcome(int width, int height, bool animated)
{
    return std::to_string(width) + "x" + std::to_string(height) + (animated ? " animated" : "");
}

// An icon file of one square 32-bit entry of `side` (256 is written as 0), red; its image as
// a bitmap with its mask or, with `png` set, the PNG file given.
inline std::string iconOfOneEntry(int side, const std::string& png = {})
{
    ByteWriter image;
    if (!png.empty()) {
        image.text(png);
    } else {
        image.le32(40).le32(static_cast<uint32_t>(side)).le32(static_cast<uint32_t>(side * 2)).le16(1).le16(32).le32(0);
        image.le32(0).le32(0).le32(0).le32(0).le32(0);
        for (int i = 0; i < side * side; ++i)
            image.le32(0xFFFF0000u);
        image.zeros(static_cast<size_t>(((side + 31) / 32) * 4 * side));
    }
    ByteWriter file;
    const uint32_t written = side == 256 ? 0 : static_cast<uint32_t>(side);
    file.le16(0).le16(1).le16(1);
    file.u8(written).u8(written).u8(0).u8(0).le16(1).le16(32).le32(static_cast<uint32_t>(image.bytes.size())).le32(22);
    return file.text(image.bytes).bytes;
}

// A PNG of width x height 8-bit RGB pixels, all of one grey, its data stored uncompressed.
inline std::string greyPng(uint32_t width, uint32_t height)
{
    ByteWriter png;
    png.text(std::string_view("\x89PNG\r\n\x1A\n", 8));
    hostile::chunk(png, "IHDR", ByteWriter().be32(width).be32(height).u8(8).u8(2).u8(0).u8(0).u8(0).bytes);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(width * 3, '\x80');
    }
    // zlib with one stored block, and its Adler-32.
    uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    ByteWriter zlib;
    zlib.u8(0x78).u8(0x01).u8(1).le16(static_cast<uint32_t>(raw.size())).le16(~static_cast<uint32_t>(raw.size()) & 0xFFFF);
    zlib.text(raw).be32(b << 16 | a);
    hostile::chunk(png, "IDAT", zlib.bytes);
    hostile::chunk(png, "IEND", "");
    return png.bytes;
}

// An MNG of a frame of frameWidth x frameHeight holding one PNG image.
inline std::string mngAround(uint32_t frameWidth, uint32_t frameHeight, const std::string& png)
{
    ByteWriter mng;
    mng.text(std::string_view("\x8AMNG\r\n\x1A\n", 8));
    hostile::chunk(mng, "MHDR", ByteWriter().be32(frameWidth).be32(frameHeight).be32(10).be32(0).be32(0).be32(0).be32(1).bytes);
    mng.text(png.substr(8));
    hostile::chunk(mng, "MEND", "");
    return mng.bytes;
}

// A GIF of a 2 x 2 screen and one pixel, and no colour table at all, neither the screen's
// nor the frame's.
inline std::string gifWithoutColors()
{
    ByteWriter gif;
    gif.text("GIF89a").le16(2).le16(2).u8(0x00).u8(0).u8(0);
    gif.u8(0x2C).le16(0).le16(0).le16(1).le16(1).u8(0);
    gif.u8(2).u8(2).u8(0x44).u8(0x01).u8(0);
    gif.u8(0x3B);
    return gif.bytes;
}

// A WMF without the placeable header: a window of 100 x 50 units and a rectangle in it.
inline std::string plainWmf()
{
    ByteWriter records;
    hostile::wmfRecord(records, 0x020B, ByteWriter().le16(0).le16(0).bytes);    // SetWindowOrg
    hostile::wmfRecord(records, 0x020C, ByteWriter().le16(50).le16(100).bytes); // SetWindowExt
    hostile::wmfRecord(records, 0x041B, ByteWriter().le16(40).le16(90).le16(10).le16(10).bytes); // Rectangle
    hostile::wmfRecord(records, 0x0000, "");
    ByteWriter wmf = hostile::wmfHeader(static_cast<uint32_t>(records.bytes.size() / 2));
    return wmf.text(records.bytes).bytes;
}

// An EMF whose second record says it runs past the end of the file.
inline std::string emfWithARecordPastItsEnd()
{
    ByteWriter records;
    records.le32(27).le32(16).le32(10).le32(10);     // MOVETOEX
    records.le32(54).le32(0x7FFFFFF0).le32(90).le32(90); // LINETO of a size past the file
    return hostile::emfAround(records.bytes, 2);
}

// The outcomes of the fuzz corpora's files, each named with its decoder's extension; a file
// added to a corpus needs its row here.
struct CorpusOutcome {
    const char* file;
    const char* outcome;
    const char* windowsOutcome = "";
};
inline constexpr CorpusOutcome fuzzOutcomes[] = {
    { "bezier-path.emf", "100x100" },
    { "ellipse.emf", "100x100" },
    { "rle8-claiming-32768-square.emf", "Metafile is not valid" },
    { "stretchdibits-plain.emf", "100x100" },
    { "stretchdibits-rle8.emf", "Metafile is not valid", "100x100" },
    { "frame-past-the-screen.gif", "GIF image is not valid" },
    { "screen-40000-square.gif", "GIF image is not valid" },
    { "three-pixel-frames.gif", "8x8 animated" },
    { "two-frames.gif", "2x2 animated" },
    { "fram-short-of-its-fields.mng", "MNG image is not valid" },
    { "ihdr-10289164x48.mng", "MNG image is not valid" },
    { "one-image.mng", "4x3" },
    { "two-frames.mng", "4x3 animated" },
    // The Windows player shows an MNG's first frame only, and never plays its loop.
    { "term-repeating-frames-without-delay.mng", "MNG image is not valid", "4x4" },
    { "claiming-65000x2000.pcx", "PCX image is not valid" },
    { "lines-far-longer-than-the-window.pcx", "PCX image is not valid" },
    { "palette-8-bit.pcx", "4x2" },
    { "rgb-planes.pcx", "4x2" },
    { "bitmap-claiming-width-1073741828.wmf", "Metafile is not valid" },
    { "placeable-rectangle.wmf", "100x100" },
    { "stretched-bitmap.wmf", "133x133", "Metafile is not valid" },
};

inline std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fuzz corpus of one picture decoder.
inline std::vector<PictureCase> fuzzCorpus(const std::filesystem::path& sources, const std::string& format)
{
    std::vector<PictureCase> cases;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sources / "tests" / "fuzz" / ("picture_" + format) / "corpus", error)) {
        PictureCase row { entry.path().filename().string() + "." + format, bytesOf(entry.path()), "a file without its row" };
        for (const CorpusOutcome& known : fuzzOutcomes) {
            if (row.file == known.file) {
                row.outcome = known.outcome;
                row.windowsOutcome = known.windowsOutcome;
            }
        }
        cases.push_back(std::move(row));
    }
    return cases;
}

// Every case with the outcome the Linux player gives it.
inline std::vector<PictureCase> pictureCases(const std::filesystem::path& sources)
{
    const std::string grey = greyPng(4, 3);
    std::vector<PictureCase> cases = {
        { "screen-5000.gif", hostile::gifOfOnePixelFrames(5000, 5000, 60), "5000x5000 animated" },
        { "no-colours.gif", gifWithoutColors(), "2x2" },
        { "cut.gif", hostile::gifOfOnePixelFrames(8, 8, 4).substr(0, 40), "GIF image is not valid" },
        { "cut.png", grey.substr(0, grey.size() - 30), "PNG image is not valid" },
        { "grey.png", grey, "4x3" },
        { "icon-32.ico", iconOfOneEntry(32), "32x32" },
        { "icon-256.ico", iconOfOneEntry(256), "256x256" },
        { "icon-png.ico", iconOfOneEntry(48, greyPng(48, 48)), "48x48" },
        // libwmf sizes a WMF without a placeable header by what it draws; the system's
        // picture object reads none.
        { "plain.wmf", plainWmf(), "108x41", "Metafile is not valid" },
        { "paths.emf", hostile::emfPathReaching(1000000, 200), "Metafile is not valid" },
        // libemf2svg refuses RLE8 bitmaps, which gdi32 draws.
        { "rle-4x4.emf", hostile::emfBitmapClaiming(4, 4), "Metafile is not valid", "100x100" },
        { "rle-32768.emf", hostile::emfBitmapClaiming(32768, 32768), "Metafile is not valid" },
        { "record-past-end.emf", emfWithARecordPastItsEnd(), "Metafile is not valid" },
        { "wide.mng", hostile::mngClaiming(10289164, 48), "MNG image is not valid" },
        { "frame-larger.mng", mngAround(8, 6, grey), "8x6" },
    };
    for (const char* format : { "emf", "gif", "mng", "pcx", "wmf" }) {
        for (PictureCase& fuzzed : fuzzCorpus(sources, format))
            cases.push_back(std::move(fuzzed));
    }
    return cases;
}

}
