#pragma once

#include "toolkit/PictureData.h"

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
    // Which pixels a transparent drawing lets through.
    enum class Transparency {
        BottomLeftColour, // bitmaps and PCX: the colour of the bottom-left pixel
        AlphaWhenAsked,   // GIF and PNG: their alpha channel
        AlphaAlways,      // icons and metafiles draw their shapes only, whatever the setting
        Opaque,           // JPEG
    };
    enum class Look { Opaque, Transparent };

    Win32PictureData(int width, int height, std::vector<uint32_t> pixels, Transparency transparency, std::string fileBytes);

    // An animation's frames after its first, which is the still picture: each frame's pixels
    // and the milliseconds it shows.
    struct Frame {
        std::vector<uint32_t> pixels;
        int delay;
    };
    void setFrames(std::vector<Frame> frames) { m_frames = std::move(frames); }
    int frameCount() const { return static_cast<int>(m_frames.empty() ? 1 : m_frames.size()); }
    int frameDelay(int frame) const { return m_frames.empty() ? 0 : m_frames[static_cast<size_t>(frame)].delay; }

    Size size() const override { return { m_width, m_height }; }
    // The still picture and the frames kept besides it.
    uint64_t pixelBytes() const override { return PictureData::pixelBytes() * (1 + m_frames.size()); }
    void save(std::string_view menuPath) const override;

    Transparency transparency() const { return m_transparency; }
    uint32_t pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    // Draws the picture (or an animation's frame) scaled into the rectangle; `opacity` 0 to
    // 255 over all of it.
    void draw(HDC dc, const RECT& destination, Look look, BYTE opacity = 255, int frame = 0) const;

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    std::vector<Frame> m_frames;
    Transparency m_transparency;
    std::string m_fileBytes;
};

}
