#pragma once

#include "pictures/formats/PictureFormats.h"
#include "toolkit/PictureData.h"
#include "win32/toolkit/Win32PictureDecoders.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace autorun::win32 {

// A decoded picture: its pixels as 0xAARRGGBB rows top to bottom, whether the alpha counts,
// and the file's own bytes, which saving writes back (a picture holds the format it was read
// in, whatever the new name says).
class Win32PictureData final : public PictureData {
public:
    // Which pixels a transparent drawing lets through, as the format says.
    using Transparency = PictureTransparency;
    // Glyph: a button's glyph, whatever its format: its own alpha where some pixel is
    // see-through, otherwise the colour of its bottom-left pixel, as the button pack keys its
    // bitmaps.
    enum class Look { Opaque, Transparent, Glyph };

    Win32PictureData(int width, int height, std::vector<uint32_t> pixels, Transparency transparency, std::string fileBytes);

    // An animation's frames, the first of which makes the still picture; each image that
    // plays them draws them on a canvas of its own (AnimationCanvas).
    void setFrames(std::vector<DecodedFrame> frames) { m_frames = std::move(frames); }
    int frameCount() const { return static_cast<int>(m_frames.empty() ? 1 : m_frames.size()); }
    const DecodedFrame& frame(int index) const { return m_frames[static_cast<size_t>(index)]; }

    Size size() const override { return { m_width, m_height }; }
    // The still picture and the frames kept besides it.
    uint64_t pixelBytes() const override;
    std::string fileBytes() const override { return m_fileBytes; }

    Transparency transparency() const { return m_transparency; }
    uint32_t pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    // Draws the picture (or the pixels of an animation's canvas, of the picture's size) scaled
    // into the rectangle; `opacity` 0 to 255 over all of it.
    void draw(HDC dc, const RECT& destination, Look look, BYTE opacity = 255, const std::vector<uint32_t>* canvas = nullptr) const;

private:
    // How a drawing lets pixels through.
    enum class Keying { None, BottomLeftColor, Alpha };
    Keying keyingOf(Look look, const std::vector<uint32_t>& pixels) const;

    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    std::vector<DecodedFrame> m_frames;
    Transparency m_transparency;
    std::string m_fileBytes;
};

// An animated picture as one image shows it: the canvas its frames are drawn on in turn,
// from the first, over what each frame before left as its disposal says.
class AnimationCanvas {
public:
    explicit AnimationCanvas(const Win32PictureData& picture);

    int frame() const { return m_frame; }
    // The milliseconds the frame shown now stays.
    int delay() const { return m_picture.frame(m_frame).delay; }
    const std::vector<uint32_t>& pixels() const { return m_pixels; }
    // On to the next frame; after the last, the first again on a bare canvas.
    void advance();

private:
    void drawCurrent();

    const Win32PictureData& m_picture;
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    std::vector<uint32_t> m_beforeFrame; // what a frame to be put back covered
    int m_frame { 0 };
};

}
