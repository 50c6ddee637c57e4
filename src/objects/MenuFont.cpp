/*
 * Converts between the menu's font record and QFont, the sign of the size telling points from
 * pixels both ways.
 */
#include "objects/MenuFont.h"

#include "objects/MenuText.h"

namespace autorun {

QFont MenuFont::toQFont(const QFont& base) const
{
    QFont font(base);
    font.setFamily(toQString(name));
    // Zero passes both branches and keeps the size of base.
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(-size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

MenuFont MenuFont::fromQFont(const QFont& font)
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
