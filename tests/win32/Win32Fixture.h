#pragma once

#include "model/TControl.h"
#include "support/ModelFixture.h"
#include "win32/toolkit/ChildWindow.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace autorun::test {

// What a window painted: 0x00RRGGBB pixels, rows top to bottom.
class Pixels {
public:
    Pixels(int width, int height) : m_width(width), m_height(height) { }
    uint32_t at(int x, int y) const { return m_bits[static_cast<size_t>(y * m_width + x)] & 0xFFFFFF; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // How many pixels have the colour.
    int count(uint32_t rgb) const;
    uint32_t* bits() { return m_bits.data(); }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_bits = std::vector<uint32_t>(static_cast<size_t>(m_width * m_height));
};

// A window's client area as it paints it for WM_PRINTCLIENT, into a memory bitmap.
Pixels renderClient(HWND window);

// 0x00RRGGBB of a menu colour 0x00BBGGRR.
constexpr uint32_t rgbOf(uint32_t menuColor)
{
    return ((menuColor & 0xFF) << 16) | (menuColor & 0xFF00) | ((menuColor >> 16) & 0xFF);
}

// A menu window on the Win32 toolkit with a name space and a menu, and the handlers
// recording what fired, the window's own events too.
class Win32Fixture : public ModelFixture<win32::Win32Toolkit> {
protected:
    Win32Fixture() : ModelFixture(WindowEventRecord::All)
    {
        programDir = ".\\";
        windowPeer->setOuterSize(400, 300);
        windowFont.name = "Tahoma";
        windowFont.size = 9;
    }

    static HWND handleOf(const TControl& control) { return dynamic_cast<const win32::ChildWindow&>(control.peer()).handle(); }
    // The control's window geometry in the menu window's client area.
    Rect placeOf(const TControl& control) const;
    static Pixels pixelsOf(const TControl& control) { return renderClient(handleOf(control)); }

    win32::Win32Window& window { win32::Win32Toolkit::windowOf(*windowPeer) };
};

}
