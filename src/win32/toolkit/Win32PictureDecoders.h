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

// One frame of an animation: its pixels over a rectangle of the canvas, drawn over what the
// frames before left (a see-through pixel keeps it), the milliseconds it shows, and what
// becomes of its rectangle once the next frame comes.
enum class Disposal { Keep, Clear, Restore };
struct DecodedFrame {
    int left { 0 };
    int top { 0 };
    int width { 0 };
    int height { 0 };
    std::vector<uint32_t> pixels;
    int delay { 100 };
    Disposal disposal { Disposal::Keep };
    bool clearsCanvas { false }; // the canvas is laid bare before the frame is drawn
};
struct DecodedAnimation {
    int width { 0 };
    int height { 0 };
    std::vector<DecodedFrame> frames;
};

// Each frame drawn onto the canvas (width x height pixels) over what is there, clipped to it.
void drawFrameOnto(std::vector<uint32_t>& canvas, int width, int height, const DecodedFrame& frame);

// Windows' own picture object (BMP, ICO, WMF, EMF, JPEG, GIF). What the picture leaves
// undrawn (an icon's mask, a GIF's transparent colour, a metafile's background) is
// transparent. Nothing for data it cannot decode.
std::optional<DecodedPixels> decodeWithOle(std::string_view bytes);
// The imaging component (PNG, and the entries of icons, counted from 0), its alpha channel
// kept. Nothing for data it cannot decode.
std::optional<DecodedPixels> decodeWithWic(std::string_view bytes, unsigned frameIndex = 0);
// The imaging component's GIF frames on the logical screen; nothing when it cannot read the
// first. Frames that would take more memory together than the decode budget keeps for frames
// are left out, all but the first.
std::optional<DecodedAnimation> decodeGifFrames(std::string_view bytes);
// An MNG's images as frames on its canvas (the header's frame, or the first image's size
// when it gives none): nothing when one of its images is none the PNG decoder reads; frames
// past the budget are left out as the GIF's are.
std::optional<DecodedAnimation> decodeMngFrames(std::string_view bytes);

}
