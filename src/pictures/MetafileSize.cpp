/*
 * Works out a metafile's size in pixels, at 96 to the inch, from its header alone. Both public
 * functions bring the frame to hundredths of a millimetre and hand it to sizeOf, which ignores the
 * direction of the axes and gives an empty size when a side is zero or too large.
 */
#include "pictures/MetafileSize.h"

#include "core/ByteOrder.h"

#include <cstdint>
#include <cstdlib>

namespace autorun {

namespace {

constexpr int64_t hundredthsOfMmPerInch = 2540;
constexpr int64_t screenPixelsPerInch = 96;

// Extends the sign from the top bit read: the two bytes of 0xFFFE become 0x7FFE after the XOR, and
// subtracting 0x8000 gives -2.
int64_t readSigned(const QByteArray& data, qsizetype at, int bytes)
{
    const uint64_t value = littleEndian({ data.constData(), static_cast<size_t>(data.size()) }, static_cast<size_t>(at), static_cast<size_t>(bytes));
    const uint64_t sign = uint64_t { 1 } << (bytes * 8 - 1);
    return static_cast<int64_t>(value ^ sign) - static_cast<int64_t>(sign);
}

// a * b / c rounded half away from zero, as Windows' MulDiv.
int64_t mulDiv(int64_t a, int64_t b, int64_t c)
{
    const int64_t product = a * b;
    const int64_t rounded = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return (product < 0) != (c < 0) ? -rounded : rounded;
}

QSize sizeOf(int64_t widthInHundredths, int64_t heightInHundredths)
{
    const int64_t width = mulDiv(std::llabs(widthInHundredths), screenPixelsPerInch, hundredthsOfMmPerInch);
    const int64_t height = mulDiv(std::llabs(heightInHundredths), screenPixelsPerInch, hundredthsOfMmPerInch);
    constexpr int64_t limit = 1 << 30;
    if (width <= 0 || height <= 0 || width > limit || height > limit)
        return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

}

QSize placeableWmfSize(const QByteArray& data)
{
    constexpr uint32_t placeableKey = 0x9AC6CDD7;
    if (data.size() < 22 || static_cast<uint32_t>(readSigned(data, 0, 4)) != placeableKey)
        return {};
    const int64_t left = readSigned(data, 6, 2);
    const int64_t top = readSigned(data, 8, 2);
    const int64_t right = readSigned(data, 10, 2);
    const int64_t bottom = readSigned(data, 12, 2);
    // The mask undoes the sign extension, as this field is unsigned.
    const int64_t inch = readSigned(data, 14, 2) & 0xFFFF;
    if (inch == 0)
        return {};
    // A width of 2880 units at 1440 to the inch becomes 5080 hundredths, then 192 pixels.
    return sizeOf(mulDiv(right - left, hundredthsOfMmPerInch, inch), mulDiv(bottom - top, hundredthsOfMmPerInch, inch));
}

QSize emfFrameSize(const QByteArray& data)
{
    if (data.size() < 40)
        return {};
    // This frame is already in hundredths of a millimetre.
    const int64_t left = readSigned(data, 24, 4);
    const int64_t top = readSigned(data, 28, 4);
    const int64_t right = readSigned(data, 32, 4);
    const int64_t bottom = readSigned(data, 36, 4);
    return sizeOf(right - left, bottom - top);
}

}
