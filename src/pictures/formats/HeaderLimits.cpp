#include "pictures/formats/HeaderLimits.h"

#include "core/ByteOrder.h"
#include "pictures/formats/DecodeBudget.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace autorun {

namespace {

using decodeBudget::fits;

// Bounds-checked little- and big-endian reads; nothing past the end.
struct Reader {
    std::string_view data;

    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(data.size()); }
    bool has(std::ptrdiff_t at, std::ptrdiff_t count) const { return at >= 0 && count >= 0 && at <= size() - count; }
    uint32_t byte(std::ptrdiff_t at) const { return static_cast<unsigned char>(data[static_cast<size_t>(at)]); }
    uint32_t le16(std::ptrdiff_t at) const { return littleEndian(data, static_cast<size_t>(at), 2); }
    uint32_t le32(std::ptrdiff_t at) const { return littleEndian(data, static_cast<size_t>(at)); }
    uint32_t be16(std::ptrdiff_t at) const { return byte(at) << 8 | byte(at + 1); }
    uint32_t be32(std::ptrdiff_t at) const { return be16(at) << 16 | be16(at + 2); }
};

uint64_t magnitude(uint32_t signedValue)
{
    return static_cast<uint64_t>(std::llabs(static_cast<int32_t>(signedValue)));
}

// A device-independent bitmap's header at `at`, inside a record that ends at `end`. A record
// whose bitmap header is cut short or of no known size is refused: the converters would read
// past it.
bool dibFits(const Reader& in, std::ptrdiff_t at, std::ptrdiff_t end)
{
    if (!in.has(at, 4) || at + 4 > end)
        return false;
    const uint32_t headerSize = in.le32(at);
    if (headerSize == 12)
        return at + 12 <= end && in.has(at, 12) && fits(in.le16(at + 4), in.le16(at + 6));
    return headerSize >= 16 && at + 12 <= end && in.has(at, 12) && fits(magnitude(in.le32(at + 4)), magnitude(in.le32(at + 8)));
}

// The logical screen, and every frame where it lies: a frame reaching past the screen
// makes the decoder grow the picture to hold it.
bool gifFits(const Reader& in)
{
    if (!in.has(0, 13))
        return true;
    if (!fits(in.le16(6), in.le16(8)))
        return false;
    auto colorTable = [](uint32_t flags) { return flags & 0x80 ? std::ptrdiff_t { 3 } << ((flags & 7) + 1) : std::ptrdiff_t { 0 }; };
    auto skipSubBlocks = [&in](std::ptrdiff_t at) {
        while (in.has(at, 1) && in.byte(at) != 0)
            at += 1 + static_cast<std::ptrdiff_t>(in.byte(at));
        return at + 1;
    };
    std::ptrdiff_t at = 13 + colorTable(in.byte(10));
    while (in.has(at, 1)) {
        const uint32_t block = in.byte(at);
        if (block == 0x21) {
            at = skipSubBlocks(at + 2);
        } else if (block == 0x2C && in.has(at, 10)) {
            if (!fits(in.le16(at + 1) + in.le16(at + 5), in.le16(at + 3) + in.le16(at + 7)))
                return false;
            at = skipSubBlocks(at + 10 + colorTable(in.byte(at + 9)) + 1);
        } else {
            break;
        }
    }
    return true;
}

bool pngFits(const Reader& in)
{
    return !in.has(0, 24) || fits(in.be32(16), in.be32(20));
}

constexpr uint32_t tag(const char (&name)[5])
{
    return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 | static_cast<uint32_t>(name[2]) << 8
        | static_cast<uint32_t>(name[3]);
}

// A FRAM chunk: mode, a name up to its NUL, then four change flags and the fields they
// announce (delay, timeout, clipping), then sync ids of four bytes each. The decoder counts
// the sync ids from what is left, and a chunk shorter than its flags say leaves less than
// nothing: a count of four thousand million.
bool framHolds(const Reader& in, std::ptrdiff_t at, std::ptrdiff_t length)
{
    const std::ptrdiff_t end = at + length;
    if (length <= 1)
        return true;
    std::ptrdiff_t field = at + 1;
    while (field < end && in.byte(field) != 0)
        ++field;
    ++field;
    if (field >= end)
        return true;
    if (field + 4 > end)
        return false;
    const bool delay = in.byte(field) != 0, timeout = in.byte(field + 1) != 0, clipping = in.byte(field + 2) != 0,
               syncIds = in.byte(field + 3) != 0;
    field += 4 + (delay ? 4 : 0) + (timeout ? 4 : 0) + (clipping ? 17 : 0);
    return field <= end && (!syncIds || (end - field) % 4 == 0);
}

// MHDR gives the frame, IHDR, JHDR and BASI each embedded image.
bool mngFits(const Reader& in)
{
    std::ptrdiff_t at = 8;
    while (in.has(at, 8)) {
        const uint64_t length = in.be32(at);
        const uint32_t type = in.be32(at + 4);
        const bool whole = in.has(at + 8, static_cast<std::ptrdiff_t>(std::min<uint64_t>(length, INT32_MAX)));
        if ((type == tag("MHDR") || type == tag("IHDR") || type == tag("JHDR") || type == tag("BASI")) && in.has(at + 8, 8)
            && !fits(in.be32(at + 8), in.be32(at + 12)))
            return false;
        if (type == tag("FRAM") && whole && !framHolds(in, at + 8, static_cast<std::ptrdiff_t>(length)))
            return false;
        if (type == tag("MEND"))
            break;
        const uint64_t next = static_cast<uint64_t>(at) + 12 + length;
        if (next > static_cast<uint64_t>(in.size()))
            break;
        at = static_cast<std::ptrdiff_t>(next);
    }
    return true;
}

bool bmpFits(const Reader& in)
{
    return !in.has(0, 18) || dibFits(in, 14, in.size());
}

// The frame header (SOF0 to SOF15, not DHT, JPG or DAC) holds height, then width.
bool jpegFits(const Reader& in)
{
    std::ptrdiff_t at = 2;
    while (in.has(at, 4) && in.byte(at) == 0xFF) {
        const uint32_t marker = in.byte(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const uint32_t length = in.be16(at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && in.has(at + 5, 4))
            return fits(in.be16(at + 7), in.be16(at + 5));
        at += 2 + static_cast<std::ptrdiff_t>(length);
    }
    return true;
}

bool pcxFits(const Reader& in)
{
    if (!in.has(0, 12))
        return true;
    const uint32_t xMin = in.le16(4), yMin = in.le16(6), xMax = in.le16(8), yMax = in.le16(10);
    if (xMax < xMin || yMax < yMin)
        return true;
    return fits(xMax - xMin + 1, yMax - yMin + 1);
}

// The WMF records that carry a bitmap, with where it starts after the record's size and
// function; each has a short form without one, of (function >> 8) + 3 words.
struct WmfBitmapRecord {
    uint16_t function;
    std::ptrdiff_t dibOffset;
};
constexpr std::array wmfBitmapRecords {
    WmfBitmapRecord { 0x0940, 22 }, // DIBBITBLT
    WmfBitmapRecord { 0x0B41, 26 }, // DIBSTRETCHBLT
    WmfBitmapRecord { 0x0F43, 28 }, // STRETCHDIB
    WmfBitmapRecord { 0x0D33, 24 }, // SETDIBTODEV
    WmfBitmapRecord { 0x0142, 10 }, // DIBCREATEPATTERNBRUSH
};

bool wmfFits(const Reader& in)
{
    std::ptrdiff_t at = in.has(0, 4) && in.le32(0) == 0x9AC6CDD7 ? 22 : 0;
    at += 18;
    while (in.has(at, 6)) {
        const uint64_t words = in.le32(at);
        const uint16_t function = static_cast<uint16_t>(in.le16(at + 4));
        if (words < 3 || static_cast<uint64_t>(at) + words * 2 > static_cast<uint64_t>(in.size()) || function == 0)
            break;
        const std::ptrdiff_t end = at + static_cast<std::ptrdiff_t>(words * 2);
        for (const WmfBitmapRecord& record : wmfBitmapRecords) {
            const bool withBitmap = words != static_cast<uint64_t>((function >> 8) + 3u);
            if (function == record.function && withBitmap && !dibFits(in, at + record.dibOffset, end))
                return false;
        }
        at = end;
    }
    return true;
}

// The EMF records that carry bitmaps, with where each bitmap's header offset and size are
// written in the record (a mask bitmap is a second pair).
struct EmfBitmapRecord {
    uint32_t type;
    std::array<std::ptrdiff_t, 2> headerFields;
};
constexpr std::array emfBitmapRecords {
    EmfBitmapRecord { 76, { 84, 0 } },    // BITBLT
    EmfBitmapRecord { 77, { 84, 0 } },    // STRETCHBLT
    EmfBitmapRecord { 78, { 84, 112 } },  // MASKBLT
    EmfBitmapRecord { 79, { 96, 124 } },  // PLGBLT
    EmfBitmapRecord { 80, { 48, 0 } },    // SETDIBITSTODEVICE
    EmfBitmapRecord { 81, { 48, 0 } },    // STRETCHDIBITS
    EmfBitmapRecord { 93, { 16, 0 } },    // CREATEMONOBRUSH
    EmfBitmapRecord { 94, { 16, 0 } },    // CREATEDIBPATTERNBRUSHPT
    EmfBitmapRecord { 114, { 84, 0 } },   // ALPHABLEND
    EmfBitmapRecord { 116, { 84, 0 } },   // TRANSPARENTBLT
};

bool emfRecordFits(const Reader& in, const EmfBitmapRecord& record, std::ptrdiff_t at, std::ptrdiff_t end)
{
    for (const std::ptrdiff_t field : record.headerFields) {
        if (field == 0 || at + field + 8 > end)
            continue;
        const uint64_t offset = in.le32(at + field);
        const uint64_t size = in.le32(at + field + 4);
        if (size == 0)
            continue;
        if (offset + size > static_cast<uint64_t>(end - at) || !dibFits(in, at + static_cast<std::ptrdiff_t>(offset), end))
            return false;
    }
    return true;
}

bool emfFits(const Reader& in)
{
    std::ptrdiff_t at = 0;
    while (in.has(at, 8)) {
        const uint32_t type = in.le32(at);
        const uint64_t size = in.le32(at + 4);
        if (size < 8 || static_cast<uint64_t>(at) + size > static_cast<uint64_t>(in.size()))
            break;
        const std::ptrdiff_t end = at + static_cast<std::ptrdiff_t>(size);
        for (const EmfBitmapRecord& record : emfBitmapRecords) {
            if (type == record.type && !emfRecordFits(in, record, at, end))
                return false;
        }
        if (type == 14)
            break;
        at = end;
    }
    return true;
}

using Check = bool (*)(const Reader&);

constexpr std::array<std::pair<PictureFormat, Check>, 8> checks { {
    { PictureFormat::Gif, gifFits },
    { PictureFormat::Png, pngFits },
    { PictureFormat::Mng, mngFits },
    { PictureFormat::Bitmap, bmpFits },
    { PictureFormat::Jpeg, jpegFits },
    { PictureFormat::Pcx, pcxFits },
    { PictureFormat::Wmf, wmfFits },
    { PictureFormat::Emf, emfFits },
} };

}

bool headersWithinBudget(PictureFormat format, std::string_view data)
{
    const Reader in { data };
    for (const auto& [checked, check] : checks) {
        if (checked == format)
            return check(in);
    }
    return true;
}

}
