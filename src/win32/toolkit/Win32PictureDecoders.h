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

// The frames of an animated GIF, each composed on the picture's canvas, with the
// milliseconds it shows.
struct DecodedFrame {
    std::vector<uint32_t> pixels;
    int delay { 100 };
};
struct DecodedAnimation {
    int width { 0 };
    int height { 0 };
    std::vector<DecodedFrame> frames;
};

// Windows' own picture object (BMP, ICO, WMF, EMF, JPEG, GIF). What the picture leaves
// undrawn (an icon's mask, a GIF's transparent colour, a metafile's background) is
// transparent. Nothing for data it cannot decode.
std::optional<DecodedPixels> decodeWithOle(std::string_view bytes);
// The imaging component (PNG), its alpha channel kept. Nothing for data it cannot decode.
std::optional<DecodedPixels> decodeWithWic(std::string_view bytes);
// The imaging component's GIF frames; nothing unless the file holds more than one frame.
std::optional<DecodedAnimation> decodeGifFrames(std::string_view bytes);

}
