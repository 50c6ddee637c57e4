/*
 * Rebuilds bitmap file bytes in memory. completedBitmap checks the headers and then takes one of
 * three paths: an OS/2 file is converted and sent through the same checks again, run-length data
 * is expanded into plain rows, and short uncompressed data is padded. The first two paths build a
 * new file through assemble, which works out the size and pixel offset anew. Input that fails a
 * check comes back as it was, so the caller gets no error signal.
 */
#include "pictures/BitmapRepair.h"

#include "core/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace autorun {

namespace {

constexpr qsizetype fileHeaderSize = 14;
constexpr qsizetype coreHeaderSize = 12;
constexpr qsizetype infoHeaderSize = 40;
// Beyond this many bytes of pixels the data is left to the reader, which refuses it.
constexpr int64_t largestPixelBytes = 256LL * 1024 * 1024;

enum Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

uint32_t read(const QByteArray& data, qsizetype at, int bytes)
{
    return littleEndian({ data.constData(), static_cast<size_t>(data.size()) }, static_cast<size_t>(at), static_cast<size_t>(bytes));
}

// Stores the low byte first; the buffer must already reach at + bytes.
void write(QByteArray& data, qsizetype at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rows are padded to whole 32-bit words: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 gives 2
// words, so 8 bytes.
int64_t rowBytes(int64_t width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// The file with a fresh file header and `header` (an info header), `palette` and `pixels`.
QByteArray assemble(QByteArray header, const QByteArray& palette, const QByteArray& pixels)
{
    QByteArray file(fileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const qsizetype offset = fileHeaderSize + header.size() + palette.size();
    write(file, 2, static_cast<uint32_t>(offset + pixels.size()), 4);
    write(file, 10, static_cast<uint32_t>(offset), 4);
    return file + header + palette + pixels;
}

// An OS/2 header and its three-byte palette entries in Windows form. The palette's length
// is the room between the header and the pixels.
QByteArray fromOs2(const QByteArray& data, uint32_t pixelsAt)
{
    const int width = static_cast<int>(read(data, 18, 2));
    const int height = static_cast<int>(read(data, 20, 2));
    const int bits = static_cast<int>(read(data, 24, 2));
    const qsizetype paletteAt = fileHeaderSize + coreHeaderSize;
    // With 16 colours the pixels start at 26 + 48 = 74, and (74 - 26) / 3 gives the 16 back. The
    // next two lines cap the count at what the depth can index and at what the data really holds.
    qsizetype entries = bits <= 8 ? (static_cast<qsizetype>(pixelsAt) - paletteAt) / 3 : 0;
    entries = std::clamp<qsizetype>(entries, 0, bits <= 8 ? (qsizetype { 1 } << bits) : 0);
    entries = std::min(entries, (data.size() - paletteAt) / 3);
    QByteArray header(infoHeaderSize, '\0');
    write(header, 0, infoHeaderSize, 4);
    write(header, 4, static_cast<uint32_t>(width), 4);
    write(header, 8, static_cast<uint32_t>(height), 4);
    write(header, 12, 1, 2);
    write(header, 14, static_cast<uint32_t>(bits), 2);
    write(header, 32, static_cast<uint32_t>(entries), 4);
    QByteArray palette;
    // Windows palette entries take four bytes, so each three-byte colour gets a zero after it.
    for (qsizetype i = 0; i < entries; ++i)
        palette += data.mid(paletteAt + i * 3, 3) + '\0';
    return assemble(header, palette, data.mid(pixelsAt));
}

// Expands RLE8 or RLE4 runs into bottom-up rows of indices, zero where no run reaches.
QByteArray expandRuns(const QByteArray& runs, int width, int height, int bits)
{
    const int64_t stride = rowBytes(width, bits);
    // The caller has already held this product to largestPixelBytes.
    QByteArray pixels(static_cast<qsizetype>(stride * height), '\0');
    int64_t x = 0;
    int64_t y = 0;
    // Writes one index and moves right. Pixels outside the picture are dropped but x still
    // advances, and a row never wraps by itself. At 4 bits an even x takes the high half of the
    // byte and an odd x the low half; OR is enough because x and y never step back to a pixel
    // already drawn.
    const auto put = [&](unsigned index) {
        if (x < width && y < height) {
            char& byte = pixels[static_cast<qsizetype>(y * stride + (bits == 8 ? x : x / 2))];
            if (bits == 8)
                byte = static_cast<char>(index);
            else
                byte = static_cast<char>(static_cast<unsigned char>(byte) | ((index & 0x0F) << (x % 2 ? 0 : 4)));
        }
        ++x;
    };
    qsizetype at = 0;
    const qsizetype end = runs.size();
    while (at + 2 <= end && y < height) {
        const unsigned count = static_cast<unsigned char>(runs[at]);
        const unsigned value = static_cast<unsigned char>(runs[at + 1]);
        at += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 3 with value 0x12 draws 1,
            // 2, 1.
            for (unsigned i = 0; i < count; ++i)
                put(bits == 8 ? value : (i % 2 ? value & 0x0F : value >> 4));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // skip right and up
            if (at + 2 > end)
                break;
            x += static_cast<unsigned char>(runs[at]);
            y += static_cast<unsigned char>(runs[at + 1]);
            at += 2;
        } else { // `value` pixels as they stand, the bytes padded to a whole word
            // Five 4-bit pixels fill 3 bytes and are followed by one byte of padding, so the
            // position moves by 4. The loop stops at the end of the data, and a position beyond it
            // ends the outer loop as well.
            const qsizetype bytes = bits == 8 ? value : (value + 1) / 2;
            for (unsigned i = 0; i < value && at + static_cast<qsizetype>(bits == 8 ? i : i / 2) < end; ++i) {
                const unsigned byte = static_cast<unsigned char>(runs[at + (bits == 8 ? i : i / 2)]);
                put(bits == 8 ? byte : (i % 2 ? byte & 0x0F : byte >> 4));
            }
            at += bytes + (bytes % 2);
        }
    }
    return pixels;
}

}

QByteArray completedBitmap(const QByteArray& data)
{
    if (data.size() < fileHeaderSize + coreHeaderSize || data[0] != 'B' || data[1] != 'M')
        return data;
    const uint32_t pixelsAt = read(data, 10, 4);
    const uint32_t headerSize = read(data, 14, 4);
    // An offset equal to the size is let through: the file then has no pixels, and an uncompressed
    // one is filled entirely with zeros below.
    if (pixelsAt > static_cast<uint32_t>(data.size()))
        return data;
    if (headerSize == coreHeaderSize) {
        const int bits = static_cast<int>(read(data, 24, 2));
        if (pixelsAt < fileHeaderSize + coreHeaderSize || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
            return data;
        // The converted file has a 40-byte header, so this call goes only one level deep. It pads
        // the pixels if they are short.
        return completedBitmap(fromOs2(data, pixelsAt));
    }
    // The pixels must start after the header, otherwise the palette length taken below would be
    // negative.
    if (headerSize < infoHeaderSize || headerSize > 1024 || data.size() < fileHeaderSize + static_cast<qsizetype>(headerSize)
        || pixelsAt < fileHeaderSize + headerSize)
        return data;
    const int64_t width = static_cast<int32_t>(read(data, 18, 4));
    // A negative height marks rows stored from the top down, so sizes use its absolute value. Runs
    // are expanded only for a positive height, as expandRuns fills rows from the bottom up.
    const int64_t height = static_cast<int32_t>(read(data, 22, 4));
    const int bits = static_cast<int>(read(data, 28, 2));
    const uint32_t compression = read(data, 30, 4);
    constexpr int64_t largestSide = 1 << 24;
    // These bounds keep the product below inside 64 bits: a row is at most 2^26 bytes and there
    // are at most 2^24 rows.
    if (width <= 0 || height == 0 || bits == 0 || bits > 32 || width > largestSide || std::llabs(height) > largestSide)
        return data;
    const int64_t pixelBytes = rowBytes(width, bits) * std::llabs(height);
    if (pixelBytes > largestPixelBytes)
        return data;
    const bool runs = (compression == Rle8 && bits == 8) || (compression == Rle4 && bits == 4);
    if (runs && height > 0) {
        QByteArray header = data.mid(fileHeaderSize, headerSize);
        // Offsets count from the info header here, so 16 is the compression field read at 30
        // above.
        write(header, 16, Rgb, 4);
        write(header, 20, static_cast<uint32_t>(pixelBytes), 4);
        const QByteArray palette = data.mid(fileHeaderSize + headerSize, static_cast<qsizetype>(pixelsAt) - fileHeaderSize - headerSize);
        return assemble(header, palette, expandRuns(data.mid(pixelsAt), static_cast<int>(width), static_cast<int>(height), bits));
    }
    // For 10 by 2 pixels at 24 bits a row takes 32 bytes and the picture 64; if 40 are present, 24
    // zeros are added.
    if ((compression == Rgb || compression == BitFields) && data.size() - static_cast<qsizetype>(pixelsAt) < pixelBytes) {
        QByteArray filled = data;
        filled.append(static_cast<qsizetype>(pixelBytes - (data.size() - pixelsAt)), '\0');
        return filled;
    }
    return data;
}

}
