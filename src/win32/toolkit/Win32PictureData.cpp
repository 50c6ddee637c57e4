#include "win32/toolkit/Win32PictureData.h"

#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "win32/toolkit/TopDownDib.h"

#include <algorithm>

namespace autorun::win32 {

Win32PictureData::Win32PictureData(int width, int height, std::vector<uint32_t> pixels, Transparency transparency,
    std::string fileBytes)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_transparency(transparency),
      m_fileBytes(std::move(fileBytes))
{
}

void Win32PictureData::save(std::string_view menuPath) const
{
    writeWholeFile(toNativePath(menuPath), m_fileBytes, menuPath);
}

namespace {

bool hasSeeThroughPixel(const std::vector<uint32_t>& pixels)
{
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0xFF; });
}

}

Win32PictureData::Keying Win32PictureData::keyingOf(Look look, const std::vector<uint32_t>& pixels) const
{
    if (look == Look::Glyph)
        return hasSeeThroughPixel(pixels) ? Keying::Alpha : Keying::BottomLeftColour;
    if (m_transparency == Transparency::AlphaAlways)
        return Keying::Alpha;
    if (look == Look::Opaque || m_transparency == Transparency::Opaque)
        return Keying::None;
    return m_transparency == Transparency::BottomLeftColour ? Keying::BottomLeftColour : Keying::Alpha;
}

void Win32PictureData::draw(HDC dc, const RECT& destination, Look look, BYTE opacity, int frame) const
{
    const std::vector<uint32_t>& pixels = m_frames.empty() ? m_pixels : m_frames[static_cast<size_t>(frame)].pixels;
    if (m_width <= 0 || m_height <= 0)
        return;
    const Keying keying = keyingOf(look, pixels);
    const uint32_t key = pixels[static_cast<size_t>((m_height - 1) * m_width)] | 0xFF000000u;
    HDC source = CreateCompatibleDC(dc);
    const TopDownDib bitmap(source, m_width, m_height);
    if (!bitmap) {
        DeleteDC(source);
        return;
    }
    // AlphaBlend takes premultiplied pixels.
    uint32_t* out = bitmap.pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        if (keying == Keying::None) {
            out[i] = p | 0xFF000000u;
            continue;
        }
        if (keying == Keying::BottomLeftColour) {
            out[i] = (p | 0xFF000000u) == key ? 0 : (p | 0xFF000000u);
            continue;
        }
        const uint32_t a = p >> 24;
        const auto scaled = [a](uint32_t channel) { return channel * a / 255; };
        out[i] = (a << 24) | (scaled((p >> 16) & 0xFF) << 16) | (scaled((p >> 8) & 0xFF) << 8) | scaled(p & 0xFF);
    }
    HGDIOBJ old = SelectObject(source, bitmap.bitmap());
    const BLENDFUNCTION blend { AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA };
    AlphaBlend(dc, destination.left, destination.top, destination.right - destination.left,
        destination.bottom - destination.top, source, 0, 0, m_width, m_height, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

}
