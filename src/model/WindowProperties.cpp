/*
 * Lets scripts read and assign the window's properties by name through one table of function
 * pointers. Reading and assigning both look the row up with propertyOf() and then call its
 * pointer, which converts between text and the value TForm1 works with. The list of assignable
 * names comes from the same table, so a new row is enough to add a property everywhere.
 */
#include "model/WindowProperties.h"

#include "model/AssignedValue.h"
#include "model/MenuText.h"
#include "model/TForm1.h"
#include "toolkit/WindowPeer.h"

#include <vector>

namespace autorun {

namespace {

// A row reads as menu text (null: assigned only) and assigns (null: read only).
struct WindowProperty {
    // The rows name themselves with string literals, so the views windowPropertyNames() hands out
    // stay valid.
    std::string_view name;
    std::string (*get)(const TForm1&) { nullptr };
    // The window takes position and size in pairs, so a setter for one number passes the current
    // other one along: "form.x" set to 50 while y is 80 calls setOuterPosition(50, 80).
    void (*set)(TForm1&, std::string_view) { nullptr };
};

// `change` is a template argument so that each font row gets a plain function that fits the `set`
// pointer; a lambda capturing it would not convert.
template<void (*change)(MenuFont&, std::string_view)>
void changeFont(TForm1& window, std::string_view value)
{
    // Edits a copy, so the other font fields are kept and a value that fails to convert leaves the
    // window's font as it was.
    MenuFont font = window.windowFont();
    change(font, value);
    window.setWindowFont(font);
}

// Position and size are the outer frame's, title bar included.
constexpr WindowProperty windowProperties[] = {
    { "form.x", [](const TForm1& w) { return menuInteger(w.outerGeometry().x); },
        [](TForm1& w, std::string_view v) { w.setOuterPosition(assignedInteger(v), w.outerGeometry().y); } },
    { "form.y", [](const TForm1& w) { return menuInteger(w.outerGeometry().y); },
        [](TForm1& w, std::string_view v) { w.setOuterPosition(w.outerGeometry().x, assignedInteger(v)); } },
    { "form.w", [](const TForm1& w) { return menuInteger(w.outerGeometry().width); },
        [](TForm1& w, std::string_view v) { w.setOuterSize(assignedInteger(v), w.outerGeometry().height); } },
    { "form.h", [](const TForm1& w) { return menuInteger(w.outerGeometry().height); },
        [](TForm1& w, std::string_view v) { w.setOuterSize(w.outerGeometry().width, assignedInteger(v)); } },
    { "form.font.size", nullptr,
        changeFont<[](MenuFont& f, std::string_view v) { f.size = assignedInteger(v); }> },
    { "form.color", [](const TForm1& w) { return menuInteger(w.menuColor()); },
        [](TForm1& w, std::string_view v) { w.setMenuColor(assignedInteger(v)); } },
    { "form.font.color", nullptr,
        changeFont<[](MenuFont& f, std::string_view v) { f.color = assignedInteger(v); }> },
    { "form.font.name", nullptr, changeFont<[](MenuFont& f, std::string_view v) { f.name = v; }> },
    { "form.caption", [](const TForm1& w) { return w.caption(); },
        [](TForm1& w, std::string_view v) { w.setCaption(v); } },
    { "form.hint", [](const TForm1& w) { return w.hint(); },
        [](TForm1& w, std::string_view v) { w.setHint(std::string(v)); } },
    { "form.name", nullptr, [](TForm1& w, std::string_view v) { w.setFormName(v); } },
    { "form.visible", nullptr, [](TForm1& w, std::string_view v) { w.window().setVisible(assignedBoolean(v)); } },
    { "form.enabled", nullptr, [](TForm1& w, std::string_view v) { w.window().setEnabled(assignedBoolean(v)); } },
    { "form.transparent", nullptr, [](TForm1& w, std::string_view v) { w.setTransparent(assignedBoolean(v)); } },
};

const WindowProperty* propertyOf(std::string_view name)
{
    // The whole name must match, case included: "form.X" finds nothing.
    for (const WindowProperty& property : windowProperties) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

}

std::optional<std::string> windowReadOut(const TForm1& window, std::string_view key)
{
    const WindowProperty* property = propertyOf(key);
    // An assigned-only property such as "form.visible" gives the same answer as an unknown key. An
    // empty caption is different: it comes back as an empty string.
    if (!property || !property->get)
        return std::nullopt;
    return property->get(window);
}

bool setWindowProperty(TForm1& window, std::string_view name, std::string_view value)
{
    const WindowProperty* property = propertyOf(name);
    // Tested before the value is looked at, so an unknown name yields false even when the value
    // could not be converted.
    if (!property || !property->set)
        return false;
    property->set(window, value);
    return true;
}

std::span<const std::string_view> windowPropertyNames()
{
    // Built on the first call and static because the returned span points into it; the vector must
    // not change afterwards.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> assignable;
        for (const WindowProperty& property : windowProperties) {
            if (property.set)
                assignable.push_back(property.name);
        }
        return assignable;
    }();
    return names;
}

}
