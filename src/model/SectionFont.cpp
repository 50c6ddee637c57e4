/*
 * Lays a section's font keys over a font passed by value, so the caller must store the result.
 */
#include "model/SectionFont.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

MenuFont sectionFont(const TVirtualIniFile& menu, std::string_view section, MenuFont font)
{
    font.name = menu.ReadString(section, "font_name", "Verdana");
    font.size = menu.ReadInteger(section, "font_size", 10);
    font.color = menu.ReadInteger(section, "font_color", 0);
    // A style already on skips its read: a bold font stays bold with font_bold=0.
    font.bold = font.bold || menu.ReadBool(section, "font_bold", false);
    font.italic = font.italic || menu.ReadBool(section, "font_italic", false);
    font.underline = font.underline || menu.ReadBool(section, "font_underline", false);
    font.strikeOut = font.strikeOut || menu.ReadBool(section, "font_strikeout", false);
    return font;
}

}
