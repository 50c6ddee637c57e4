#include "core/ByteOrder.h"
#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "pictures/formats/DecodeBudget.h"
#include "pictures/formats/HeaderLimits.h"
#include "pictures/formats/IconEntry.h"
#include "pictures/formats/MetafileRecords.h"
#include "pictures/formats/PictureFormats.h"
#include "pictures/pcx/PcxReader.h"
#include "win32/toolkit/IsolatedDrawing.h"
#include "win32/toolkit/Win32PictureData.h"
#include "win32/toolkit/Win32PictureDecoders.h"
#include "win32/toolkit/Win32Toolkit.h"

#include <algorithm>
#include <array>

namespace autorun::win32 {

namespace {

// The decoders of this system for each format: Windows' picture object, in this process or,
// for the metafiles that gdi32 plays record by record, in a helper process; the imaging
// component; our own readers.
enum class Decoder { Ole, IsolatedOle, Wic, Icon, Gif, Mng, Pcx };

struct FormatDecoder {
    PictureFormat format;
    Decoder decoder;
};

constexpr std::array decoders {
    FormatDecoder { PictureFormat::Bitmap, Decoder::Ole },
    FormatDecoder { PictureFormat::Icon, Decoder::Icon },
    FormatDecoder { PictureFormat::Wmf, Decoder::IsolatedOle },
    FormatDecoder { PictureFormat::Emf, Decoder::IsolatedOle },
    FormatDecoder { PictureFormat::Jpeg, Decoder::Ole },
    FormatDecoder { PictureFormat::Gif, Decoder::Gif },
    FormatDecoder { PictureFormat::Png, Decoder::Wic },
    FormatDecoder { PictureFormat::Mng, Decoder::Mng },
    FormatDecoder { PictureFormat::Pcx, Decoder::Pcx },
};

Decoder decoderOf(PictureFormat format)
{
    for (const FormatDecoder& entry : decoders) {
        if (entry.format == format)
            return entry.decoder;
    }
    return Decoder::Ole;
}

// The picture object reads past the end of a bitmap whose headers are cut short, and then
// shows whatever it found: such a file is damaged before it is decoded.
bool hasBitmapHeaders(std::string_view bytes)
{
    constexpr size_t fileHeader = 14;
    // The 4 extra bytes are the info header's size field, read next; the check also covers the
    // read at offset 10 below.
    if (bytes.size() < fileHeader + 4 || !bytes.starts_with("BM"))
        return false;
    const uint32_t infoHeader = littleEndian(bytes, fileHeader);
    constexpr std::array<uint32_t, 6> known { 12, 40, 52, 56, 108, 124 };
    if (std::find(known.begin(), known.end(), infoHeader) == known.end())
        return false;
    // With a 40-byte info header the file needs at least 54 bytes, and its pixel offset may not
    // point past the end.
    return bytes.size() >= fileHeader + infoHeader && littleEndian(bytes, 10) <= bytes.size();
}

std::optional<DecodedPixels> decodeWithOleChecked(std::string_view bytes, PictureFormat format)
{
    if (format == PictureFormat::Bitmap && !hasBitmapHeaders(bytes))
        return std::nullopt;
    return decodeWithOle(bytes);
}

std::optional<DecodedPixels> decodePcx(std::string_view bytes)
{
    // The reader reports bad data by throwing; nullopt instead lets decodeFile raise the table's
    // message, as for the other formats.
    try {
        PcxPixels pcx = readPcx(bytes);
        return DecodedPixels { pcx.width, pcx.height, std::move(pcx.pixels) };
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Lowest byte first: 54 in 4 bytes is 36 00 00 00, and a 0xRRGGBB pixel in 3 bytes comes out as
// blue, green, red, the order a 24-bit bitmap stores.
void putLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file of the pixels.
std::string bitmapFileOf(int width, int height, const std::vector<uint32_t>& pixels)
{
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, so (15 + 3) & ~3 gives 16
    // and each row ends in one zero byte.
    const auto rowBytes = static_cast<uint32_t>((width * 3 + 3) & ~3);
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::string out = "BM";
    putLittleEndian(out, 54 + imageBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<uint32_t>(width), 4);
    putLittleEndian(out, static_cast<uint32_t>(height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, imageBytes, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    // Rows bottom up.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            putLittleEndian(out, pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF, 3);
        out.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
    }
    return out;
}

// The imaging component faults on a GIF that has no colour table at all; such a file is read
// with a table of black, as the Linux player shows it.
std::string withColorTable(const std::string& gif)
{
    constexpr size_t screenDescriptorEnd = 13;
    constexpr unsigned char hasTable = 0x80, largestTable = 0x07;
    if (gif.size() < screenDescriptorEnd || (static_cast<unsigned char>(gif[10]) & hasTable))
        return gif;
    std::string readable = gif;
    readable[10] = static_cast<char>(static_cast<unsigned char>(gif[10]) | hasTable | largestTable);
    readable.insert(screenDescriptorEnd, 3 * 256, '\0');
    return readable;
}

// The record chain is checked before the helper plays it, and the size it is drawn at.
std::optional<DecodedPixels> drawMetafile(std::string_view bytes, PictureFormat format)
{
    if (!(format == PictureFormat::Wmf ? isWellFormedWmf(bytes) : isWellFormedEmf(bytes)))
        return std::nullopt;
    std::optional<DecodedPixels> drawn = drawMetafileIsolated(bytes);
    if (drawn && (drawn->width > decodeBudget::maximumMetafileSide || drawn->height > decodeBudget::maximumMetafileSide))
        return std::nullopt;
    return drawn;
}

// The still picture of an animation: its first frame on a bare canvas.
DecodedPixels firstFrameOf(const DecodedAnimation& animation)
{
    DecodedPixels still { animation.width, animation.height,
        std::vector<uint32_t>(static_cast<size_t>(animation.width) * static_cast<size_t>(animation.height), 0) };
    drawFrameOnto(still.pixels, still.width, still.height, animation.frames.front());
    return still;
}

std::shared_ptr<const PictureData> decodeFile(std::string_view menuPath, const PictureFormatInfo& info)
{
    BoundedFile file = readNativeFileBounded(toNativePath(menuPath), decodeBudget::maximumFileBytes, menuPath);
    const auto damaged = [&info] { return Exception(std::string(info.damagedMessage)); };
    // What a header claims is checked before any of the system's decoders sees the file.
    if (file.tooLarge || file.bytes.empty() || !headersWithinBudget(info.format, file.bytes))
        throw damaged();
    std::optional<DecodedPixels> decoded;
    std::optional<DecodedAnimation> animation;
    switch (decoderOf(info.format)) {
    case Decoder::Ole: decoded = decodeWithOleChecked(file.bytes, info.format); break;
    case Decoder::IsolatedOle: decoded = drawMetafile(file.bytes, info.format); break;
    case Decoder::Wic: decoded = decodeWithWic(file.bytes); break;
    case Decoder::Icon: decoded = decodeWithWic(file.bytes, static_cast<unsigned>(preferredIconEntry(file.bytes))); break;
    case Decoder::Gif:
    case Decoder::Mng:
        animation = info.format == PictureFormat::Gif ? decodeGifFrames(withColorTable(file.bytes)) : decodeMngFrames(file.bytes);
        if (animation)
            decoded = firstFrameOf(*animation);
        break;
    case Decoder::Pcx: decoded = decodePcx(file.bytes); break;
    }
    // Whatever the headers said, a picture that came out past the budget is not kept.
    if (!decoded || !decodeBudget::fits(static_cast<uint64_t>(decoded->width), static_cast<uint64_t>(decoded->height)))
        throw damaged();
    // A PCX picture lives as a bitmap once decoded, and is saved as one.
    if (info.format == PictureFormat::Pcx)
        file.bytes = bitmapFileOf(decoded->width, decoded->height, decoded->pixels);
    auto picture = std::make_shared<Win32PictureData>(decoded->width, decoded->height, std::move(decoded->pixels),
        info.transparency, std::move(file.bytes));
    // The frames are drawn on a canvas of the still picture's size; a still picture of
    // another size keeps none.
    if (animation && animation->frames.size() > 1 && animation->width == picture->size().width
        && animation->height == picture->size().height)
        picture->setFrames(std::move(animation->frames));
    return picture;
}

bool fileExists(std::string_view menuPath) { return isExistingFile(toNativePath(menuPath)); }

}

std::shared_ptr<const PictureData> Win32Toolkit::loadPicture(std::string_view menuPath)
{
    return decodeFile(menuPath, pictureFormatOfPath(menuPath));
}

// A missing file gives null; one that exists can still throw for its extension or its contents.
std::shared_ptr<const PictureData> Win32Toolkit::loadPictureIfExists(std::string_view menuPath)
{
    return fileExists(menuPath) ? loadPicture(menuPath) : nullptr;
}

std::optional<std::shared_ptr<const PictureData>> Win32Toolkit::loadGlyph(std::string_view menuPath)
{
    if (!fileExists(menuPath))
        return std::nullopt;
    const PictureFormatInfo* info = glyphFormatOfPath(menuPath);
    if (!info)
        return std::shared_ptr<const PictureData>();
    return decodeFile(menuPath, *info);
}

void Win32Toolkit::setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance)
{
    setMetafileDrawingAllowance(allowance);
}

}
