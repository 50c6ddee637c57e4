#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace autorun::win32 {

// Pixels as 0xAARRGGBB, rows top to bottom.
struct DecodedPixels {
    int width { 0 };
    int height { 0 };
    std::vector<uint32_t> pixels;
};

// Windows' own picture object (BMP, ICO, WMF, EMF, JPEG, GIF). What the picture leaves
// undrawn (an icon's mask, a GIF's transparent colour, a metafile's background) is
// transparent. Nothing for data it cannot decode.
std::optional<DecodedPixels> decodeWithOle(std::string_view bytes);
// The imaging component (PNG), its alpha channel kept. Nothing for data it cannot decode.
std::optional<DecodedPixels> decodeWithWic(std::string_view bytes);

}
