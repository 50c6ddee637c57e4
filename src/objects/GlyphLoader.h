#pragma once

#include <QImage>

#include <string>
#include <string_view>

namespace autorun {

// The extension of a file name: from its last "." to the end, dot included; empty without a
// dot. Only the name counts, not the folders before it.
std::string_view fileExtension(std::string_view path);

// Decodes a button glyph. The extension decides the decoder and is compared case-sensitively
// (".bmp" and ".BMP" work, ".Bmp" does not); any other extension gives an empty image.
// Raises autorun::Exception when a decoder cannot read the file.
QImage loadGlyphImage(const std::string& nativePath, std::string_view extension);

}
