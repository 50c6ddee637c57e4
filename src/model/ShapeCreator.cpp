/*
 * Sets up one shape from its numbered section of the menu. A shape found by name is reused,
 * otherwise a new one joins the registry, and the section's keys are then applied to either in the
 * same way. Most keys have a default, so a reused shape does not keep those settings from the menu
 * before.
 */
#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/MenuText.h"
#include "model/TShape.h"

#include "ini/TVirtualIniFile.h"

#include <array>
#include <utility>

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
    // Each call changes one value and passes on the current other one: a shape at (5, 5) with x=20
    // and y=30 goes through (20, 5) to (20, 30).
    shape->move(menu.ReadInteger(section, "x", 0), shape->y());
    shape->move(shape->x(), menu.ReadInteger(section, "y", 0));
    shape->resize(menu.ReadInteger(section, "w", 0), shape->height());
    shape->resize(shape->width(), menu.ReadInteger(section, "h", 0));
    context.components.setName(*shape, name);
    shape->setVisible(menu.ReadBool(section, "visible", true));
    const std::string figure = menu.ReadString(section, "shape", "");
    // The words are compared exactly, and one that matches no row, or a missing key, leaves the
    // figure the shape has.
    for (const auto& [word, value] : figures) {
        if (figure == word)
            shape->setFigure(value);
    }
    shape->setBrushColor(menu.ReadInteger(section, "color", 16777215));
    shape->setPenColor(menu.ReadInteger(section, "pen_color", 0));
    shape->setPenWidth(menu.ReadInteger(section, "pen_w", 1));
    shape->setTag(k);
    shape->setCursorNumber(cursorNumberFromKey(menu.ReadInteger(section, "cursor", 2)));
    shape->setHint(menu.ReadString(section, "hint", ""));
    shape->setEnabled(menu.ReadBool(section, "enabled", true));
}

}
