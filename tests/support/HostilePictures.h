#pragma once

// Small picture files whose headers lie about their size, or that make a metafile library
// work without end, written byte by byte for the tests of the decode budget.

#include "support/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace autorun::test::hostile {

inline uint32_t crc32(std::string_view data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG-style chunk with its CRC.
inline void chunk(ByteWriter& out, std::string_view type, const std::string& data)
{
    out.be32(static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    out.text(typed).be32(crc32(typed));
}

// An animated GIF: a logical screen of width x height and `frames` one-pixel frames, each
// moving one pixel on (about 1.4 KB for 60 frames).
inline std::string gifOfOnePixelFrames(uint32_t width, uint32_t height, int frames)
{
    ByteWriter gif;
    gif.text("GIF89a").le16(width).le16(height).u8(0xF0).u8(0).u8(0);
    gif.u8(0xFF).u8(0).u8(0).u8(0).u8(0).u8(0xFF); // red, blue
    gif.u8(0x21).u8(0xFF).u8(11).text("NETSCAPE2.0").u8(3).u8(1).le16(0).u8(0);
    for (int i = 0; i < frames; ++i) {
        gif.u8(0x21).u8(0xF9).u8(4).u8(0).le16(2).u8(0).u8(0);          // 20 ms
        gif.u8(0x2C).le16(static_cast<uint32_t>(i)).le16(0).le16(1).le16(1).u8(0);
        gif.u8(2).u8(2).u8(0x44).u8(0x01).u8(0);                        // clear, 0, end
    }
    gif.u8(0x3B);
    return gif.bytes;
}

// An MNG whose frame is small but whose embedded image header claims width x height.
inline std::string mngClaiming(uint32_t width, uint32_t height)
{
    ByteWriter mng;
    mng.text(std::string_view("\x8AMNG\r\n\x1A\n", 8));
    ByteWriter header;
    header.be32(64).be32(48).be32(1).be32(0).be32(0).be32(0).be32(1);
    chunk(mng, "MHDR", header.bytes);
    ByteWriter image;
    image.be32(width).be32(height).u8(8).u8(2).u8(0).u8(0).u8(0); // 8-bit RGB
    chunk(mng, "IHDR", image.bytes);
    chunk(mng, "IDAT", std::string("\x78\x9C\x63\x60\x18\x05\xA3\x60\x14\x8C\x54\x00\x00\x27\x10\x00\x01", 17));
    chunk(mng, "IEND", "");
    chunk(mng, "MEND", "");
    return mng.bytes;
}

// An MNG of one 4 x 4 frame in a loop that its TERM chunk repeats `iterations` times
// (0x7FFFFFFF: for ever), the frame given no delay by a FRAM chunk: libmng plays every turn
// of such a loop inside one read (165 bytes).
inline std::string mngLoopingWithoutDelay(uint32_t iterations)
{
    ByteWriter mng;
    mng.text(std::string_view("\x8AMNG\r\n\x1A\n", 8));
    chunk(mng, "MHDR", ByteWriter().be32(4).be32(4).be32(1000).be32(0).be32(0).be32(0).be32(1).bytes);
    chunk(mng, "TERM", ByteWriter().u8(3).u8(0).be32(0).be32(iterations).bytes);
    // framing mode 1, no name, the delay of every later frame changed to 0 ticks
    chunk(mng, "FRAM", ByteWriter().u8(1).u8(0).u8(2).u8(0).u8(0).u8(0).be32(0).bytes);
    chunk(mng, "IHDR", ByteWriter().be32(4).be32(4).u8(8).u8(2).u8(0).u8(0).u8(0).bytes);
    chunk(mng, "IDAT", std::string("\x78\xDA\x63\x60\x20\x1D\x00\x00\x00\x34\x00\x01", 12)); // black
    chunk(mng, "IEND", "");
    chunk(mng, "MEND", "");
    return mng.bytes;
}

// The standard WMF header for records of `recordWords` words in all.
inline ByteWriter wmfHeader(uint32_t recordWords)
{
    ByteWriter wmf;
    wmf.le16(1).le16(9).le16(0x0300).le32(9 + recordWords).le16(0).le32(64).le16(0);
    return wmf;
}

inline void wmfRecord(ByteWriter& records, uint16_t function, const std::string& parameters)
{
    records.le32(static_cast<uint32_t>(3 + parameters.size() / 2)).le16(function).text(parameters);
}

// A 40-byte bitmap header.
inline std::string dibHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t imageBytes, uint32_t colors)
{
    ByteWriter dib;
    dib.le32(40).le32(static_cast<uint32_t>(width)).le32(static_cast<uint32_t>(height)).le16(1).le16(bits);
    dib.le32(compression).le32(imageBytes).le32(2835).le32(2835).le32(colors).le32(0);
    return dib.bytes;
}

// A WMF drawing one 24-bit bitmap of width x height through DIBSTRETCHBLT over a window of
// 100 x 100 units; `pixels` are the bitmap's bytes as written.
inline std::string wmfStretchingBitmap(int32_t width, int32_t height, const std::string& pixels)
{
    ByteWriter records;
    wmfRecord(records, 0x020B, ByteWriter().le16(0).le16(0).bytes);     // SetWindowOrg
    wmfRecord(records, 0x020C, ByteWriter().le16(100).le16(100).bytes); // SetWindowExt
    ByteWriter blit;
    blit.le32(0x00CC0020);                                               // SRCCOPY
    blit.le16(static_cast<uint32_t>(height)).le16(static_cast<uint32_t>(width)).le16(0).le16(0);
    blit.le16(100).le16(100).le16(0).le16(0);                            // destination 100 x 100 at 0, 0
    blit.text(dibHeader(width, height, 24, 0, 0, 0)).text(pixels);
    if (blit.bytes.size() % 2)
        blit.u8(0);
    wmfRecord(records, 0x0B41, blit.bytes);
    wmfRecord(records, 0x0000, "");
    ByteWriter wmf = wmfHeader(static_cast<uint32_t>(records.bytes.size() / 2));
    return wmf.text(records.bytes).bytes;
}

// An EMF of 100 x 100 device pixels around the given records (each a whole record).
inline std::string emfAround(const std::string& records, int recordCount)
{
    ByteWriter end;
    end.le32(14).le32(20).le32(0).le32(16).le32(20);
    const uint32_t total = 88 + static_cast<uint32_t>(records.size() + end.bytes.size());
    ByteWriter emf;
    emf.le32(1).le32(88);
    emf.le32(0).le32(0).le32(99).le32(99);         // bounds, pixels
    emf.le32(0).le32(0).le32(2646).le32(2646);     // frame, 0.01 mm
    emf.le32(0x464D4520).le32(0x10000).le32(total).le32(static_cast<uint32_t>(recordCount + 2));
    emf.le16(1).le16(0).le32(0).le32(0).le32(0);
    emf.le32(1024).le32(768).le32(271).le32(203);
    return emf.text(records).text(end.bytes).bytes;
}

// An EMF with one STRETCHDIBITS of an 8-bit bitmap whose header claims width x height over
// the few bytes of a 4 x 4 picture, run-length encoded (RLE8) or plain.
enum class Rle8 { On, Off };
inline std::string emfBitmapClaiming(int32_t width, int32_t height, Rle8 rle = Rle8::On)
{
    ByteWriter palette;
    for (int i = 0; i < 256; ++i)
        palette.u8(0).u8(static_cast<uint32_t>(i)).u8(255 - i).u8(0);
    ByteWriter bits;
    for (int row = 0; row < 4; ++row) {
        if (rle == Rle8::On)
            bits.u8(4).u8(static_cast<uint32_t>(row * 40)).u8(0).u8(0); // a run of 4, end of line
        else
            bits.u8(static_cast<uint32_t>(row * 40)).u8(1).u8(2).u8(3);
    }
    if (rle == Rle8::On)
        bits.u8(0).u8(1); // end of bitmap
    bits.zeros((4 - bits.bytes.size() % 4) % 4);
    const uint32_t compression = rle == Rle8::On ? 1 : 0;
    const std::string bmi = dibHeader(width, height, 8, compression, static_cast<uint32_t>(bits.bytes.size()), 256) + palette.bytes;
    const uint32_t fixed = 80;
    const uint32_t size = fixed + static_cast<uint32_t>(bmi.size() + bits.bytes.size());
    ByteWriter record;
    record.le32(81).le32(size);
    record.le32(0).le32(0).le32(99).le32(99);                          // bounds
    record.le32(0).le32(0).le32(0).le32(0);                            // destination, source origin
    record.le32(static_cast<uint32_t>(width)).le32(static_cast<uint32_t>(height)); // source size
    record.le32(fixed).le32(static_cast<uint32_t>(bmi.size()));
    record.le32(fixed + static_cast<uint32_t>(bmi.size())).le32(static_cast<uint32_t>(bits.bytes.size()));
    record.le32(0).le32(0x00CC0020).le32(100).le32(100);             // colours, SRCCOPY, destination size
    record.text(bmi).text(bits.bytes);
    return emfAround(record.bytes, 1);
}

// An EMF whose path is a chain of Bezier curves with coordinates around +-`reach`, stroked
// and filled over the 100 x 100 picture.
inline std::string emfPathReaching(int32_t reach, int curves)
{
    ByteWriter records;
    records.le32(59).le32(8);                                            // BEGINPATH
    records.le32(27).le32(16).le32(static_cast<uint32_t>(-reach)).le32(static_cast<uint32_t>(-reach)); // MOVETOEX
    const uint32_t points = static_cast<uint32_t>(curves * 3);
    records.le32(5).le32(28 + points * 8).le32(0).le32(0).le32(99).le32(99).le32(points); // POLYBEZIERTO
    for (int i = 0; i < curves; ++i) {
        const int32_t sign = i % 2 ? -1 : 1;
        records.le32(static_cast<uint32_t>(sign * reach)).le32(static_cast<uint32_t>(-sign * reach));
        records.le32(static_cast<uint32_t>(-sign * reach)).le32(static_cast<uint32_t>(sign * reach));
        records.le32(static_cast<uint32_t>(sign * (50 + i % 7))).le32(static_cast<uint32_t>(50 + i % 11));
    }
    records.le32(60).le32(8);                                            // ENDPATH
    records.le32(63).le32(24).le32(0).le32(0).le32(99).le32(99);        // STROKEANDFILLPATH
    return emfAround(records.bytes, 5);
}

}
