/*
 * Draws decoded pictures through GDI and plays animations by composing their frames. Drawing picks
 * one way of letting pixels through, converts the pixels into a temporary bitmap and blends that,
 * scaled, into the target. An animation canvas keeps the running composition for one viewer, so
 * several images can play the same picture at different frames. The canvas holds only a reference
 * to its picture, which must outlive it.
 */
#include "win32/toolkit/Win32PictureData.h"

#include "win32/toolkit/TopDownDib.h"

#include <algorithm>

namespace autorun::win32 {

Win32PictureData::Win32PictureData(int width, int height, std::vector<uint32_t> pixels, Transparency transparency,
    std::string fileBytes)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_transparency(transparency),
      m_fileBytes(std::move(fileBytes))
{
}

uint64_t Win32PictureData::pixelBytes() const
{
    uint64_t bytes = PictureData::pixelBytes();
    // Each frame pixel takes four bytes: a 100 x 50 frame adds 20,000.
    for (const DecodedFrame& frame : m_frames)
        bytes += frame.pixels.size() * sizeof(uint32_t);
    return bytes;
}

namespace {

bool hasSeeThroughPixel(const std::vector<uint32_t>& pixels)
{
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0xFF; });
}

}

Win32PictureData::Keying Win32PictureData::keyingOf(Look look, const std::vector<uint32_t>& pixels) const
{
    // The order of the tests matters: a glyph ignores the format's rule, and AlphaAlways is asked
    // before the look, so even an opaque drawing of such a picture keeps its alpha.
    if (look == Look::Glyph)
        return hasSeeThroughPixel(pixels) ? Keying::Alpha : Keying::BottomLeftColor;
    if (m_transparency == Transparency::AlphaAlways)
        return Keying::Alpha;
    if (look == Look::Opaque || m_transparency == Transparency::Opaque)
        return Keying::None;
    return m_transparency == Transparency::BottomLeftColor ? Keying::BottomLeftColor : Keying::Alpha;
}

void Win32PictureData::draw(HDC dc, const RECT& destination, Look look, BYTE opacity, const std::vector<uint32_t>* canvas) const
{
    // A canvas of another size is passed over, because the loop below writes one bitmap pixel for
    // each source pixel.
    const std::vector<uint32_t>& pixels = canvas && canvas->size() == m_pixels.size() ? *canvas : m_pixels;
    if (m_width <= 0 || m_height <= 0)
        return;
    const Keying keying = keyingOf(look, pixels);
    // Rows run top down, so the bottom-left pixel opens the last row: index 8 in a 4 x 3 picture.
    // Alpha is forced to full on both sides of the comparison, so only the colour decides.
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
        if (keying == Keying::BottomLeftColor) {
            out[i] = (p | 0xFF000000u) == key ? 0 : (p | 0xFF000000u);
            continue;
        }
        const uint32_t a = p >> 24;
        const auto scaled = [a](uint32_t channel) { return channel * a / 255; };
        // Each channel is scaled by alpha, rounding down: 200 at alpha 128 becomes 100.
        out[i] = (a << 24) | (scaled((p >> 16) & 0xFF) << 16) | (scaled((p >> 8) & 0xFF) << 8) | scaled(p & 0xFF);
    }
    HGDIOBJ old = SelectObject(source, bitmap.bitmap());
    // The opacity multiplies with each pixel's own alpha; 255 leaves that alpha as it is.
    const BLENDFUNCTION blend { AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA };
    AlphaBlend(dc, destination.left, destination.top, destination.right - destination.left,
        destination.bottom - destination.top, source, 0, 0, m_width, m_height, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

AnimationCanvas::AnimationCanvas(const Win32PictureData& picture)
    : m_picture(picture), m_width(picture.size().width), m_height(picture.size().height),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0)
{
    drawCurrent();
}

void AnimationCanvas::drawCurrent()
{
    const DecodedFrame& frame = m_picture.frame(m_frame);
    // Frame 0 clears as well, so a new round starts without the last frame's remains.
    if (frame.clearsCanvas || m_frame == 0)
        std::fill(m_pixels.begin(), m_pixels.end(), 0);
    // The copy is taken after any clearing and before the frame is drawn; advance() puts it back.
    if (frame.disposal == Disposal::Restore)
        m_beforeFrame = m_pixels;
    drawFrameOnto(m_pixels, m_width, m_height, frame);
}

void AnimationCanvas::advance()
{
    // The shown frame's disposal is carried out before the index moves on, as it belongs to the
    // frame that leaves.
    const DecodedFrame& shown = m_picture.frame(m_frame);
    if (shown.disposal == Disposal::Clear) {
        // The rectangle is clipped to the canvas, since a frame may reach past its edges.
        for (int y = std::max(0, shown.top); y < shown.top + shown.height && y < m_height; ++y) {
            for (int x = std::max(0, shown.left); x < shown.left + shown.width && x < m_width; ++x)
                m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = 0;
        }
    } else if (shown.disposal == Disposal::Restore) {
        m_pixels.swap(m_beforeFrame);
    }
    m_frame = (m_frame + 1) % m_picture.frameCount();
    drawCurrent();
}

}
