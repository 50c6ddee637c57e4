#include "model/SectionFont.h"

#include "ini/TVirtualIniFile.h"

#include <vector>

namespace autorun {

namespace {

using menukeys::Value;

struct FontKey {
    menukeys::Key key;
    void (*apply)(MenuFont&, const KeyRead&);
};

constexpr FontKey fontSteps[] = {
    { { "font_name", Value::Text }, [](MenuFont& f, const KeyRead& r) { f.name = r.text("Verdana"); } },
    { { "font_size", Value::Integer }, [](MenuFont& f, const KeyRead& r) { f.size = r.integer(10); } },
    { { "font_color", Value::Integer }, [](MenuFont& f, const KeyRead& r) { f.color = r.integer(0); } },
    { { "font_bold", Value::Boolean }, [](MenuFont& f, const KeyRead& r) { f.bold = f.bold || r.boolean(false); } },
    { { "font_italic", Value::Boolean }, [](MenuFont& f, const KeyRead& r) { f.italic = f.italic || r.boolean(false); } },
    { { "font_underline", Value::Boolean },
        [](MenuFont& f, const KeyRead& r) { f.underline = f.underline || r.boolean(false); } },
    { { "font_strikeout", Value::Boolean },
        [](MenuFont& f, const KeyRead& r) { f.strikeOut = f.strikeOut || r.boolean(false); } },
};

}

MenuFont sectionFont(const TVirtualIniFile& menu, std::string_view section, MenuFont font)
{
    for (const FontKey& step : fontSteps)
        step.apply(font, KeyRead(menu, section, step.key.name));
    return font;
}

std::span<const menukeys::Key> fontKeys()
{
    static const std::vector<menukeys::Key> keys = [] {
        std::vector<menukeys::Key> all;
        for (const FontKey& step : fontSteps)
            all.push_back(step.key);
        return all;
    }();
    return keys;
}

}
