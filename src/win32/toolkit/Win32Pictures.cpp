/*
 * Loads a picture file by its extension. The extension selects a row of the format table, which
 * names the decoder, the message for a damaged file and how transparent drawing treats the pixels;
 * decodeFile then reads the file, runs the decoder and wraps the result in a Win32PictureData. The
 * three toolkit methods at the end share that path and differ in how they answer a missing file or
 * an unknown extension.
 */
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "pictures/pcx/PcxReader.h"
#include "win32/toolkit/MngFirstFrame.h"
#include "win32/toolkit/Win32PictureData.h"
#include "win32/toolkit/Win32PictureDecoders.h"
#include "win32/toolkit/Win32Toolkit.h"

#include <algorithm>
#include <array>

namespace autorun::win32 {

namespace {

enum class Decoder { Ole, Wic, Mng, Pcx };
using Transparency = Win32PictureData::Transparency;

struct FormatInfo {
    std::string_view extension; // lower case, without the dot
    Decoder decoder;
    std::string_view damagedMessage;
    Transparency transparency;
};

// The picture loader's extensions and the decoders of this system.
constexpr std::array formats {
    FormatInfo { "bmp", Decoder::Ole, "Bitmap image is not valid", Transparency::BottomLeftColour },
    FormatInfo { "ico", Decoder::Ole, "Icon image is not valid", Transparency::AlphaAlways },
    FormatInfo { "wmf", Decoder::Ole, "Metafile is not valid", Transparency::AlphaAlways },
    FormatInfo { "emf", Decoder::Ole, "Metafile is not valid", Transparency::AlphaAlways },
    FormatInfo { "jpg", Decoder::Ole, "JPEG image is not valid", Transparency::Opaque },
    FormatInfo { "jpeg", Decoder::Ole, "JPEG image is not valid", Transparency::Opaque },
    FormatInfo { "gif", Decoder::Ole, "GIF image is not valid", Transparency::AlphaWhenAsked },
    FormatInfo { "png", Decoder::Wic, "PNG image is not valid", Transparency::AlphaWhenAsked },
    FormatInfo { "mng", Decoder::Mng, "MNG image is not valid", Transparency::AlphaWhenAsked },
    FormatInfo { "pcx", Decoder::Pcx, "PCX image is not valid", Transparency::BottomLeftColour },
};

// Button glyphs know fewer extensions, each in all lower or all upper case.
constexpr std::array<std::string_view, 8> glyphExtensions { "bmp", "png", "pcx", "jpg", "jpeg", "gif", "wmf", "emf" };

// Larger files are damaged as far as their format goes.
constexpr size_t maximumFileBytes = 256u << 20;

// The name is cut off first so that a dot in a folder does not count: `a.b\logo` gives an empty
// view, `a.b\logo.PNG` gives `PNG`. The view points into menuPath.
std::string_view extensionOf(std::string_view menuPath)
{
    const size_t nameStart = menuPath.find_last_of("\\/:");
    const std::string_view name = nameStart == std::string_view::npos ? menuPath : menuPath.substr(nameStart + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

const FormatInfo* formatFor(std::string_view extension)
{
    for (const FormatInfo& info : formats) {
        if (equalsIgnoreCaseAscii(info.extension, extension))
            return &info;
    }
    return nullptr;
}

// `png` and `PNG` are found, `Png` is not. Every glyph extension has a row in the table, so the
// lookup by `lower` succeeds.
const FormatInfo* glyphFormatFor(std::string_view extension)
{
    for (std::string_view lower : glyphExtensions) {
        if (extension == lower || extension == upperAnsi(lower))
            return formatFor(lower);
    }
    return nullptr;
}

// Needs four bytes from `at` on and does not check for them. Going through unsigned char keeps a
// byte such as 0x80 from being sign-extended over the higher ones.
uint32_t littleEndian(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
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

std::optional<DecodedPixels> decodeWithOleChecked(std::string_view bytes, const FormatInfo& info)
{
    if (info.extension == "bmp" && !hasBitmapHeaders(bytes))
        return std::nullopt;
    return decodeWithOle(bytes);
}

// The system has no MNG decoder: the still picture is the first frame.
std::optional<DecodedPixels> decodeMngFirstFrame(std::string_view bytes)
{
    const std::optional<std::string> png = mngFirstFrameAsPng(bytes);
    return png ? decodeWithWic(*png) : std::nullopt;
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

std::shared_ptr<const PictureData> decodeFile(std::string_view menuPath, const FormatInfo& info)
{
    BoundedFile file = readWholeFile(toNativePath(menuPath), maximumFileBytes, menuPath);
    std::optional<DecodedPixels> decoded;
    // An empty or oversized file skips the decoders and ends in the same exception as a damaged
    // one.
    if (!file.tooLarge && !file.bytes.empty()) {
        switch (info.decoder) {
        case Decoder::Ole: decoded = decodeWithOleChecked(file.bytes, info); break;
        case Decoder::Wic: decoded = decodeWithWic(file.bytes); break;
        case Decoder::Mng: decoded = decodeMngFirstFrame(file.bytes); break;
        case Decoder::Pcx: decoded = decodePcx(file.bytes); break;
        }
    }
    if (!decoded)
        throw Exception(std::string(info.damagedMessage));
    // A PCX picture lives as a bitmap once decoded, and is saved as one.
    if (info.decoder == Decoder::Pcx)
        file.bytes = bitmapFileOf(decoded->width, decoded->height, decoded->pixels);
    std::optional<DecodedAnimation> animation;
    // Must come before file.bytes is moved into the picture. Without an animation the still
    // picture stands alone.
    if (info.extension == "gif")
        animation = decodeGifFrames(file.bytes);
    auto picture = std::make_shared<Win32PictureData>(decoded->width, decoded->height, std::move(decoded->pixels),
        info.transparency, std::move(file.bytes));
    // The frames are the canvas's size; a still picture of another size keeps none.
    if (animation && animation->width == decoded->width && animation->height == decoded->height) {
        std::vector<Win32PictureData::Frame> frames;
        for (DecodedFrame& frame : animation->frames)
            frames.push_back({ std::move(frame.pixels), frame.delay });
        // From here on draw() takes its pixels from these frames, frame 0 included, but sizes its
        // bitmap by the picture; hence the size check above.
        picture->setFrames(std::move(frames));
    }
    return picture;
}

bool fileExists(std::string_view menuPath) { return isExistingFile(toNativePath(menuPath)); }

}

std::shared_ptr<const PictureData> Win32Toolkit::loadPicture(std::string_view menuPath)
{
    const std::string_view extension = extensionOf(menuPath);
    const FormatInfo* info = formatFor(extension);
    // The extension is judged before the file is touched; raise must not return, as info is
    // dereferenced next.
    if (!info)
        raise("Unknown picture file extension (.%s)", { extension });
    return decodeFile(menuPath, *info);
}

// A missing file gives null; one that exists can still throw for its extension or its contents.
std::shared_ptr<const PictureData> Win32Toolkit::loadPictureIfExists(std::string_view menuPath)
{
    return fileExists(menuPath) ? loadPicture(menuPath) : nullptr;
}

// Three answers: nullopt for a missing file, a null picture for an extension glyphs do not take,
// else the decoded picture. A damaged file throws.
std::optional<std::shared_ptr<const PictureData>> Win32Toolkit::loadGlyph(std::string_view menuPath)
{
    if (!fileExists(menuPath))
        return std::nullopt;
    const FormatInfo* info = glyphFormatFor(extensionOf(menuPath));
    if (!info)
        return std::shared_ptr<const PictureData>();
    return decodeFile(menuPath, *info);
}

}
