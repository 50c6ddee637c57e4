/*
 * Shows the model's picture in a child window and plays an animation on that window's timer. A
 * change of picture replaces the canvas and starts the timer; each tick advances the canvas, sets
 * the timer for the new frame's delay and asks for a repaint. Painting reads the model afresh and
 * takes the canvas pixels in place of the still ones while an animation plays.
 */
#include "win32/toolkit/Win32Image.h"

#include "model/TImage.h"
#include "win32/toolkit/Win32PictureData.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

namespace autorun::win32 {

const TControl* Win32Image::describedControl() const { return &m_image; }

namespace {

constexpr UINT_PTR frameTimer = 1;

}

Win32Image::Win32Image(Win32Window& window, TImage& image) : Win32Control(window.handle()), m_window(window), m_image(image) { }

Win32Image::~Win32Image() { KillTimer(handle(), frameTimer); }

// A new picture's animation starts from its first frame; the one it replaces stops.
void Win32Image::pictureChanged()
{
    // Pictures are compared by pointer, so announcing the same one again only repaints and the
    // animation keeps its place.
    if (m_image.picture() != m_playing) {
        KillTimer(handle(), frameTimer);
        // The canvas refers to the picture that m_playing keeps alive, so it goes before m_playing
        // is replaced.
        m_canvas.reset();
        m_playing = m_image.picture();
        const auto* picture = dynamic_cast<const Win32PictureData*>(m_playing.get());
        if (picture && picture->frameCount() > 1) {
            m_canvas = std::make_unique<AnimationCanvas>(*picture);
            SetTimer(handle(), frameTimer, static_cast<UINT>(m_canvas->delay()), nullptr);
        }
    }
    update();
}

int Win32Image::currentFrame() const
{
    return m_canvas ? m_canvas->frame() : 0;
}

void Win32Image::paint(HDC dc, SIZE size)
{
    m_window.paintBackgroundOf(handle(), dc, size);
    const auto* picture = dynamic_cast<const Win32PictureData*>(m_image.picture().get());
    if (!picture)
        return;
    const Rect destination = m_image.destinationRect();
    if (destination.size().isEmpty())
        return;
    // The canvas counts only while the model still holds the picture it was made from.
    picture->draw(dc, { destination.x, destination.y, destination.right(), destination.bottom() },
        m_image.transparent() ? Win32PictureData::Look::Transparent : Win32PictureData::Look::Opaque, 255,
        m_canvas && picture == m_playing.get() ? &m_canvas->pixels() : nullptr);
}

std::optional<LRESULT> Win32Image::handleMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_image.mouseDown();
        return 0;
    case WM_TIMER:
        // A tick already queued when the timer was killed can still arrive, with no canvas left to
        // advance.
        if (!m_canvas)
            return 0;
        m_canvas->advance();
        SetTimer(handle(), frameTimer, static_cast<UINT>(m_canvas->delay()), nullptr);
        update();
        return 0;
    default:
        return std::nullopt;
    }
}

std::unique_ptr<ImagePeer> Win32Toolkit::createImage(WindowPeer& window, TImage& image)
{
    return std::make_unique<Win32Image>(windowOf(window), image);
}

}
