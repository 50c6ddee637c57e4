#pragma once

#include <string>
#include <string_view>

namespace autorun {

// The formats a picture can hold. The format decides how the picture is saved and which of
// its pixels a transparent image lets through.
enum class PictureFormat {
    Bitmap,
    Icon,
    Wmf,
    Emf,
    Jpeg,
    Gif,
    Png,
    Mng,
    Pcx,
};

// How an image with transparency switched on treats the picture's pixels.
enum class PictureTransparency {
    BottomLeftColor, // the colour of the bottom-left pixel is see-through
    AlphaWhenAsked,   // the alpha channel counts only while transparency is on
    AlphaAlways,      // icons and metafiles draw their shapes only, whatever the setting
    Opaque,           // JPEG has no transparency
};

// One extension of the picture loader: its format, the error a damaged file of it raises,
// and its transparency.
struct PictureFormatInfo {
    std::string_view extension; // lower case, without the dot
    PictureFormat format;
    std::string_view damagedMessage;
    PictureTransparency transparency;
};

const PictureFormatInfo& pictureFormatInfo(PictureFormat format);

// The extension of a menu path: from the last "." of its file name to the end, dot
// included; empty when the file name has no dot.
std::string pictureExtension(std::string_view menuPath);

// The picture loader's format for the path: the extension decides, its letter case ignored.
// Raises "Unknown picture file extension (.%s)" for an extension it does not know.
const PictureFormatInfo& pictureFormatOfPath(std::string_view menuPath);

// Button glyphs know only the extensions ".bmp", ".png", ".pcx", ".jpg", ".jpeg", ".gif",
// ".wmf", ".emf", each in all lower or all upper case; nothing for any other.
const PictureFormatInfo* glyphFormatOfPath(std::string_view menuPath);

}
