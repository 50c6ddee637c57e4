/*
 * Measures and draws captions with a GDI font built for each call, so no font is kept between
 * calls. Both paths convert the text and select the font alike, so a measured extent fits the
 * drawn text when fonts, flags and width agree.
 */
#include "win32/toolkit/Win32Caption.h"

#include "model/Colors.h"
#include "win32/toolkit/Win32Colors.h"
#include "win32/toolkit/Win32Font.h"
#include "win32/WideText.h"

namespace autorun::win32 {

void fillRect(HDC dc, const RECT& box, int32_t menuColor)
{
    HBRUSH brush = CreateSolidBrush(colorRefFromMenu(menuColor));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

void drawCaption(HDC dc, RECT box, std::string_view caption, const CaptionStyle& style)
{
    const Win32Font font(style.font, style.baseFont);
    // Declared after the font so that it goes first: the font is out of the DC before it is
    // deleted.
    const SelectedObject selected(dc, font.handle());
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = wideFromMenuText(caption);
    const int length = static_cast<int>(text.size());
    if (style.enabled) {
        SetTextColor(dc, colorRefFromMenu(style.enabledColor));
        DrawTextW(dc, text.c_str(), length, &box, style.flags);
        return;
    }
    RECT shifted { box.left + 1, box.top + 1, box.right + 1, box.bottom + 1 };
    SetTextColor(dc, colorRefFromMenu(clBtnHighlight));
    DrawTextW(dc, text.c_str(), length, &shifted, style.flags);
    SetTextColor(dc, colorRefFromMenu(clBtnShadow));
    // Drawn second, so the shadow colour covers the highlight wherever the two copies overlap.
    DrawTextW(dc, text.c_str(), length, &box, style.flags);
}

SIZE captionExtent(HDC dc, std::string_view caption, const MenuFont& font, const MenuFont& baseFont, UINT flags, int width)
{
    const Win32Font gdiFont(font, baseFont);
    const SelectedObject selected(dc, gdiFont.handle());
    const std::wstring text = wideFromMenuText(caption);
    RECT box { 0, 0, width, 0 };
    // DT_CALCRECT draws nothing and only resizes the box, which starts at 0, 0, so right and
    // bottom are the extent.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, flags | DT_CALCRECT);
    return { box.right, box.bottom };
}

}
