/*
 * Picks an image decoder for a button glyph by the text of its file extension. fileExtension cuts
 * the extension out of the path, and loadGlyphImage takes that text, scans a fixed table for the
 * same spelling and hands the file to the Qt reader named there. A null image means no decoder was
 * chosen; a failed read raises instead.
 */
#include "objects/GlyphLoader.h"

#include "core/Exception.h"

#include <QImageReader>

#include <array>

namespace autorun {

namespace {

struct GlyphFormat {
    std::string_view extension;
    const char* qtFormat; // null: no decoder here yet
};

// PCX and the metafiles are left empty until the shared picture loader takes over.
constexpr std::array<GlyphFormat, 18> glyphFormats = { {
    { ".bmp", "bmp" }, { ".BMP", "bmp" },
    { ".png", "png" }, { ".PNG", "png" },
    { ".pcx", nullptr }, { ".PCX", nullptr },
    { ".jpg", "jpeg" }, { ".JPG", "jpeg" }, { ".jpeg", "jpeg" }, { ".JPEG", "jpeg" },
    { ".gif", "gif" }, { ".GIF", "gif" },
    { ".wmf", nullptr }, { ".WMF", nullptr }, { ".emf", nullptr }, { ".EMF", nullptr },
    { "", nullptr }, { "", nullptr },
} };

}

std::string_view fileExtension(std::string_view path)
{
    // The colon counts as a separator as well, so "C:a.bmp" gives the name "a.bmp". In
    // "my.dir/logo" the dot belongs to the folder, and the result is empty.
    const size_t nameStart = path.find_last_of("/\\:");
    const std::string_view name = nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

QImage loadGlyphImage(const std::string& nativePath, std::string_view extension)
{
    if (extension.empty())
        return {};
    for (const GlyphFormat& format : glyphFormats) {
        if (format.extension != extension)
            continue;
        if (!format.qtFormat)
            return {};
        QImageReader reader(QString::fromStdString(nativePath), format.qtFormat);
        QImage image = reader.read();
        if (image.isNull())
            raise("Cannot load picture \"%s\". %s", { nativePath, reader.errorString().toStdString() });
        return image;
    }
    return {};
}

}
