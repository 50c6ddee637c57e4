/*
 * Converts fonts both ways; the sign of a menu font's size carries its unit, positive for points
 * and negative for pixels.
 */
#include "qt/QtFont.h"

#include "qt/QtText.h"

namespace autorun {

QFont toQFont(const MenuFont& menuFont, const QFont& base)
{
    QFont font(base);
    font.setFamily(toQString(menuFont.name));
    // Size 0 matches neither branch and keeps the size of base.
    if (menuFont.size > 0)
        font.setPointSize(menuFont.size);
    else if (menuFont.size < 0)
        font.setPixelSize(-menuFont.size);
    font.setBold(menuFont.bold);
    font.setItalic(menuFont.italic);
    font.setUnderline(menuFont.underline);
    font.setStrikeOut(menuFont.strikeOut);
    return font;
}

MenuFont menuFontOf(const QFont& font)
{
    MenuFont result;
    result.name = fromQString(font.family());
    // QFont reports -1 points when sized in pixels, so 12 pixels become -12.
    result.size = font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
    result.bold = font.bold();
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeOut = font.strikeOut();
    return result;
}

}
