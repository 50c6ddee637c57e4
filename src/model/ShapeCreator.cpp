#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/KeyTable.h"
#include "model/MenuText.h"
#include "model/TShape.h"

#include "ini/TVirtualIniFile.h"

#include <array>
#include <utility>
#include <vector>

namespace autorun {

namespace {

constexpr std::array<std::pair<std::string_view, TShape::Figure>, 6> figures = { {
    { "rectangle", TShape::Figure::Rectangle },
    { "square", TShape::Figure::Square },
    { "roundrect", TShape::Figure::RoundRect },
    { "roundsquare", TShape::Figure::RoundSquare },
    { "ellipse", TShape::Figure::Ellipse },
    { "circle", TShape::Figure::Circle },
} };

using menukeys::Value;
using Step = KeyStep<TShape>;

constexpr Step shapeSteps[] = {
    { { "x", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.move(r.integer(0), s.y()); } },
    { { "y", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.move(s.x(), r.integer(0)); } },
    { { "w", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.resize(r.integer(0), s.height()); } },
    { { "h", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.resize(s.width(), r.integer(0)); } },
    { {}, [](TShape& s, const KeyRead&, const KeyContext& c) { c.creator.components.setName(s, c.name); } },
    { { "visible", Value::Boolean }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.setVisible(r.boolean(true)); } },
    // Any other word leaves the figure as it was.
    { { "shape", Value::Word },
        [](TShape& s, const KeyRead& r, const KeyContext&) {
            const std::string figure = r.text("");
            for (const auto& [word, value] : figures) {
                if (figure == word)
                    s.setFigure(value);
            }
        } },
    { { "color", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.setBrushColor(r.integer(16777215)); } },
    { { "pen_color", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.setPenColor(r.integer(0)); } },
    { { "pen_w", Value::Integer }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.setPenWidth(r.integer(1)); } },
    { {}, [](TShape& s, const KeyRead&, const KeyContext& c) { s.setTag(c.k); } },
    { { "cursor", Value::Integer },
        [](TShape& s, const KeyRead& r, const KeyContext&) { s.setCursorNumber(cursorNumberFromKey(r.integer(2))); } },
    { { "hint", Value::Text }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.setHint(r.text("")); } },
    { { "enabled", Value::Boolean }, [](TShape& s, const KeyRead& r, const KeyContext&) { s.setEnabled(r.boolean(true)); } },
};

}

void shape_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    auto* shape = static_cast<TShape*>(context.components.findReusable(name, ComponentKind::Shape));
    if (!shape) {
        // A new control is visible from the start; a reused one keeps its visibility until
        // the "visible" key.
        shape = &context.components.add(std::make_unique<TShape>(context.site));
        shape->placeBelowMemos();
    }
    applyKeys(shapeSteps, *shape, { context, section, k, name });
}

std::span<const menukeys::Key> shapeKeys()
{
    static const std::vector<menukeys::Key> keys = keysOf(shapeSteps);
    return keys;
}

std::span<const std::string_view> shapeWords()
{
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> all;
        for (const auto& [word, value] : figures)
            all.push_back(word);
        return all;
    }();
    return words;
}

}
