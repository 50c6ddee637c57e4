/*
 * Maps picture paths to rows of one constant table. Both path lookups cut the extension off the
 * file name and search the table with it, but the loader raises on an unknown extension while the
 * glyph lookup returns null. The references and pointers handed out point into that table and stay
 * valid for the whole run.
 */
#include "pictures/formats/PictureFormats.h"

#include "core/Cp1251.h"
#include "core/Exception.h"

#include <array>

namespace autorun {

namespace {

using Transparency = PictureTransparency;

// Order matters: a lookup by format takes the first matching row, so Jpeg yields "jpg", and the
// first row doubles as the fallback.
constexpr std::array formats {
    PictureFormatInfo { "bmp", PictureFormat::Bitmap, "Bitmap image is not valid", Transparency::BottomLeftColor },
    PictureFormatInfo { "ico", PictureFormat::Icon, "Icon image is not valid", Transparency::AlphaAlways },
    PictureFormatInfo { "wmf", PictureFormat::Wmf, "Metafile is not valid", Transparency::AlphaAlways },
    PictureFormatInfo { "emf", PictureFormat::Emf, "Metafile is not valid", Transparency::AlphaAlways },
    PictureFormatInfo { "jpg", PictureFormat::Jpeg, "JPEG image is not valid", Transparency::Opaque },
    PictureFormatInfo { "jpeg", PictureFormat::Jpeg, "JPEG image is not valid", Transparency::Opaque },
    PictureFormatInfo { "gif", PictureFormat::Gif, "GIF image is not valid", Transparency::AlphaWhenAsked },
    PictureFormatInfo { "png", PictureFormat::Png, "PNG image is not valid", Transparency::AlphaWhenAsked },
    PictureFormatInfo { "mng", PictureFormat::Mng, "MNG image is not valid", Transparency::AlphaWhenAsked },
    PictureFormatInfo { "pcx", PictureFormat::Pcx, "PCX image is not valid", Transparency::BottomLeftColor },
};

// Each entry needs a row in the table above, or the glyph lookup returns null for it.
constexpr std::array<std::string_view, 8> glyphExtensions { "bmp", "png", "pcx", "jpg", "jpeg", "gif", "wmf", "emf" };

// Expects a leading dot or an empty string. The view points into the argument, so callers keep the
// extension in a named local.
std::string_view withoutDot(const std::string& extension)
{
    return extension.empty() ? std::string_view() : std::string_view(extension).substr(1);
}

const PictureFormatInfo* formatForExtension(std::string_view extension)
{
    for (const PictureFormatInfo& info : formats) {
        if (equalsIgnoreCaseAscii(info.extension, extension))
            return &info;
    }
    return nullptr;
}

}

const PictureFormatInfo& pictureFormatInfo(PictureFormat format)
{
    for (const PictureFormatInfo& info : formats) {
        if (info.format == format)
            return info;
    }
    return formats.front();
}

std::string pictureExtension(std::string_view menuPath)
{
    // Folders are cut off first, so the dot in "C:\menu.v2\logo" does not count as an extension.
    const size_t nameStart = menuPath.find_last_of("\\/:");
    const std::string_view name = nameStart == std::string_view::npos ? menuPath : menuPath.substr(nameStart + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    // "a.b.png" gives ".png", and a name ending in a dot gives just ".".
    return std::string(name.substr(dot));
}

const PictureFormatInfo& pictureFormatOfPath(std::string_view menuPath)
{
    const std::string extension = pictureExtension(menuPath);
    const PictureFormatInfo* info = formatForExtension(withoutDot(extension));
    if (!info)
        raise("Unknown picture file extension (.%s)", { withoutDot(extension) });
    return *info;
}

const PictureFormatInfo* glyphFormatOfPath(std::string_view menuPath)
{
    const std::string extension = pictureExtension(menuPath);
    for (std::string_view lower : glyphExtensions) {
        // "PNG" and "png" match, "Png" does not, although the picture loader accepts it.
        if (withoutDot(extension) == lower || withoutDot(extension) == upperAnsi(lower))
            return formatForExtension(lower);
    }
    return nullptr;
}

}
