#pragma once

#include "support/Bytes.h"
#include "support/QtFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace autorun::test {

// Hand-made picture files, as Qt reads them.
using Bytes = BasicByteWriter<QByteArray>;

inline std::string saveImage(const QTemporaryDir& dir, const std::string& name, const QImage& image, const char* format)
{
    const std::string path = dir.path().toStdString() + "/" + name;
    image.save(QString::fromStdString(path), format);
    return path;
}

inline QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A 4x2 24-bit PCX: the top row red, the bottom row blue, each plane one RLE run.
inline QByteArray tinyPcx()
{
    Bytes pcx;
    pcx.u8(10).u8(5).u8(1).u8(8);               // maker, version, RLE, 8 bits a plane
    pcx.le16(0).le16(0).le16(3).le16(1);            // window 0,0 .. 3,1
    pcx.le16(96).le16(96).zeros(48).u8(0).u8(3);  // dpi, palette, reserved, three planes
    pcx.le16(4).le16(1).zeros(58);                // bytes a plane line, colour palette
    const int rows[2][3] = { { 0xFF, 0x00, 0x00 }, { 0x00, 0x00, 0xFF } };
    for (const auto& row : rows) {
        for (int plane : row)
            pcx.u8(0xC4).u8(plane);
    }
    return pcx.bytes;
}

// A placeable WMF around the given records (without the end record): its box 0,0 to
// right,bottom in units of which `inch` make an inch.
inline QByteArray placeableWmf(const QByteArray& body, int right, int bottom, int inch)
{
    Bytes records;
    records.bytes = body;
    records.le32(3).le16(0x0000); // EOF
    Bytes file;
    const int placeable[10] = { static_cast<int>(0xCDD7), static_cast<int>(0x9AC6), 0, 0, 0, right, bottom, inch, 0, 0 };
    int checksum = 0;
    for (int word : placeable) {
        file.le16(word);
        checksum ^= word;
    }
    file.le16(checksum);
    const int words = (18 + records.bytes.size()) / 2;
    uint32_t largest = 0;
    for (qsizetype at = 0; at + 4 <= records.bytes.size();) {
        const uint32_t size = static_cast<unsigned char>(records.bytes[at]) | (static_cast<unsigned char>(records.bytes[at + 1]) << 8)
            | (static_cast<unsigned char>(records.bytes[at + 2]) << 16);
        largest = std::max(largest, size);
        at += static_cast<qsizetype>(size) * 2;
    }
    file.le16(1).le16(9).le16(0x0300).le32(static_cast<uint32_t>(words)).le16(2).le32(largest).le16(0);
    file.bytes.append(records.bytes);
    return file.bytes;
}

// A placeable WMF, 100x100 at 96 units an inch: a red rectangle with no outline over the
// whole picture.
inline QByteArray tinyWmf()
{
    Bytes records;
    records.le32(5).le16(0x020B).le16(0).le16(0);                      // SetWindowOrg
    records.le32(5).le16(0x020C).le16(100).le16(100);                  // SetWindowExt
    records.le32(7).le16(0x02FC).le16(0).le32(0x000000FF).le16(0);      // CreateBrushIndirect: solid red
    records.le32(4).le16(0x012D).le16(0);                             // SelectObject 0
    records.le32(8).le16(0x02FA).le16(5).le16(0).le16(0).le32(0);        // CreatePenIndirect: null pen
    records.le32(4).le16(0x012D).le16(1);                             // SelectObject 1
    records.le32(7).le16(0x041B).le16(100).le16(100).le16(0).le16(0);    // Rectangle (bottom, right, top, left)
    return placeableWmf(records.bytes, 100, 100, 96);
}

// WMF records that create a font of `charset` and face `face`, select it and write `text`
// at (10, 50), 20 units high; `slot` is the object slot the font takes.
inline QByteArray wmfText(int charset, const std::string& face, const QByteArray& text, int slot = 0)
{
    Bytes records;
    QByteArray name = QByteArray::fromStdString(face);
    name.resize(32, '\0');
    records.le32(3 + 9 + 16).le16(0x02FB).le16(-20).le16(0).le16(0).le16(0).le16(700);
    records.u8(0).u8(0).u8(0).u8(charset).u8(0).u8(0).u8(0).u8(0);
    records.bytes.append(name);
    records.le32(4).le16(0x012D).le16(slot);
    QByteArray padded = text;
    if (padded.size() % 2)
        padded.append('\0');
    records.le32(static_cast<uint32_t>(3 + 1 + padded.size() / 2 + 2)).le16(0x0521).le16(static_cast<int>(text.size()));
    records.bytes.append(padded);
    records.le16(50).le16(10);
    return records.bytes;
}

// An EMF of the given records (without the end record), recorded on a device of `pixels`
// square, its frame `frame` hundredths of a millimetre square.
inline QByteArray emfOf(const QByteArray& records, int pixels, int frame)
{
    Bytes body;
    body.bytes = records;
    body.le32(14).le32(20).le32(0).le32(16).le32(20);                    // EOF
    Bytes header;
    const uint32_t total = 88 + static_cast<uint32_t>(body.bytes.size());
    header.le32(1).le32(88);
    header.le32(0).le32(0).le32(static_cast<uint32_t>(pixels - 1)).le32(static_cast<uint32_t>(pixels - 1)); // bounds, pixels
    header.le32(0).le32(0).le32(static_cast<uint32_t>(frame)).le32(static_cast<uint32_t>(frame)); // frame, 0.01 mm
    header.le32(0x464D4520).le32(0x10000).le32(total).le32(6);          // signature, version, bytes, records
    header.le16(2).le16(0).le32(0).le32(0).le32(0);                      // handles, reserved, description, palette
    header.le32(1024).le32(768).le32(271).le32(203);                    // device pixels and millimetres
    header.bytes.append(body.bytes);
    return header.bytes;
}

// A green ellipse with no outline filling a box of `pixels` square.
inline QByteArray greenEllipse(int pixels)
{
    Bytes body;
    body.le32(39).le32(24).le32(1).le32(0).le32(0x0000FF00).le32(0);     // CreateBrushIndirect 1: solid green
    body.le32(37).le32(12).le32(1);                                    // SelectObject 1
    body.le32(37).le32(12).le32(0x80000008);                           // SelectObject NULL_PEN
    body.le32(42).le32(24).le32(0).le32(0).le32(static_cast<uint32_t>(pixels)).le32(static_cast<uint32_t>(pixels)); // Ellipse
    return body.bytes;
}

// An EMF of 100x100 device pixels: a green ellipse with no outline filling its bounds.
inline QByteArray tinyEmf()
{
    return emfOf(greenEllipse(100), 100, 2646);
}

// Two 2x2 frames, red then blue, 50 ms each, looping.
inline QByteArray twoFrameGif()
{
    static const unsigned char bytes[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xf0, 0x00,
        0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x05,
        0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
        0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51,
        0x00, 0x21, 0xf9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00,
        0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x3b,
    };
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline uint32_t crc32Of(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG-style chunk: big-endian length, type, data, CRC.
inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    const auto big = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(static_cast<char>((value >> shift) & 0xFF));
    };
    big(static_cast<uint32_t>(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    big(crc32Of(body));
    return out;
}

// An MNG of square frames, each a PNG of one colour (alpha included), `frames` the frame
// count its header declares (0: unspecified), at 100 ticks a second with one tick a frame;
// with `repeats`, a TERM chunk plays them that many times (0x7FFFFFFF: for ever).
inline QByteArray mngOf(const std::vector<QColor>& colors, int side, uint32_t frames, std::optional<uint32_t> repeats = {})
{
    QByteArray mng("\x8AMNG\r\n\x1A\n", 8);
    QByteArray header;
    const auto big = [&](QByteArray& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(static_cast<char>((value >> shift) & 0xFF));
    };
    // width, height, ticks a second, layers, frames, play time, simplicity
    for (uint32_t value : { static_cast<uint32_t>(side), static_cast<uint32_t>(side), 10u, 0u, frames, 0u, 1u })
        big(header, value);
    mng += pngChunk("MHDR", header);
    if (repeats) {
        QByteArray term("\x03\x00", 2); // repeat the frames, then show the last
        big(term, 0);
        big(term, *repeats);
        mng += pngChunk("TERM", term);
    }
    for (const QColor& color : colors) {
        QImage frame(side, side, QImage::Format_ARGB32);
        frame.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "PNG");
        mng += png.mid(8); // the chunks, without the PNG signature
    }
    mng += pngChunk("MEND", {});
    return mng;
}

inline bool near(QColor actual, QColor expected, int tolerance = 24)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

}
