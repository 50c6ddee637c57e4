#pragma once

#include <windows.h>

#include <cstdint>

namespace autorun::win32 {

// A 32-bit DIB section whose rows run from the top, as the pictures' pixels do: the pixels
// (0xAARRGGBB) are read and written in place. Empty when the system refuses the bitmap.
// The bitmap must be out of any DC when the object goes.
class TopDownDib {
public:
    TopDownDib(HDC dc, int width, int height);
    ~TopDownDib();
    TopDownDib(const TopDownDib&) = delete;
    TopDownDib& operator=(const TopDownDib&) = delete;

    explicit operator bool() const { return m_bitmap != nullptr; }
    HBITMAP bitmap() const { return m_bitmap; }
    uint32_t* pixels() const { return static_cast<uint32_t*>(m_bits); }

private:
    HBITMAP m_bitmap { nullptr };
    void* m_bits { nullptr };
};

}
