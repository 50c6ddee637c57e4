#pragma once

#include "toolkit/MenuFont.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace autorun::win32 {

// Draws a caption (Windows-1251, "&" underlining the next character) with DrawTextW in the
// menu font, the window's font filling in what the menu font leaves open. Disabled text is
// a light copy one pixel down and right under a shadow-coloured one.
struct CaptionStyle {
    const MenuFont& font;
    const MenuFont& baseFont;
    UINT flags;
    bool enabled;
    int32_t enabledColor;
};
void drawCaption(HDC dc, RECT box, std::string_view caption, const CaptionStyle& style);
// The extent DrawTextW gives the caption for the flags (DT_WORDBREAK: within the box's width).
SIZE captionExtent(HDC dc, std::string_view caption, const MenuFont& font, const MenuFont& baseFont, UINT flags, int width);

void fillRect(HDC dc, const RECT& box, int32_t menuColor);

}
