/*
 * Changes one property of the window from a name and a text value. setFormProperty walks a
 * constant table until a name fits and calls the setter beside it. The setter converts the text
 * while it prepares its call to the window, so a conversion that raises leaves the property as it
 * was.
 */
#include "app/FormProperties.h"

#include "app/TForm1.h"
#include "objects/AssignedValue.h"
#include "objects/MenuText.h"

namespace autorun {

namespace {

// The name views a string literal and the setter is a plain function pointer, so the whole table
// can be constexpr. Only a lambda without captures converts to such a pointer.
struct FormProperty {
    std::string_view name;
    void (*set)(TForm1&, std::string_view);
};

// Position and size are the outer frame's, as the read-outs "form.x" ... "form.h" give them.
void setLeft(TForm1& w, std::string_view v) { w.setOuterPosition(assignedInteger(v), w.outerGeometry().y()); }
void setTop(TForm1& w, std::string_view v) { w.setOuterPosition(w.outerGeometry().x(), assignedInteger(v)); }
void setWidth(TForm1& w, std::string_view v) { w.setOuterSize(assignedInteger(v), w.outerGeometry().height()); }
void setHeight(TForm1& w, std::string_view v) { w.setOuterSize(w.outerGeometry().width(), assignedInteger(v)); }

void setFontSize(TForm1& w, std::string_view v)
{
    // The window takes its font as a whole, so a copy is changed in one field and handed back; the
    // name and colour keep their values.
    MenuFont font = w.windowFont();
    font.size = assignedInteger(v);
    w.setWindowFont(font);
}

void setFontColor(TForm1& w, std::string_view v)
{
    MenuFont font = w.windowFont();
    font.color = assignedInteger(v);
    w.setWindowFont(font);
}

void setFontName(TForm1& w, std::string_view v)
{
    MenuFont font = w.windowFont();
    font.name = v;
    w.setWindowFont(font);
}

constexpr FormProperty formProperties[] = {
    { "form.x", setLeft },
    { "form.y", setTop },
    { "form.w", setWidth },
    { "form.h", setHeight },
    { "form.font.size", setFontSize },
    { "form.color", [](TForm1& w, std::string_view v) { w.setMenuColor(assignedInteger(v)); } },
    { "form.font.color", setFontColor },
    { "form.font.name", setFontName },
    { "form.caption", [](TForm1& w, std::string_view v) { w.setWindowTitle(toQString(v)); } },
    { "form.hint", [](TForm1& w, std::string_view v) { w.setHint(std::string(v)); } },
    { "form.name", [](TForm1& w, std::string_view v) { w.setFormName(v); } },
    { "form.visible", [](TForm1& w, std::string_view v) { w.setVisible(assignedBoolean(v)); } },
    { "form.enabled", [](TForm1& w, std::string_view v) { w.setEnabled(assignedBoolean(v)); } },
    { "form.transparent", [](TForm1& w, std::string_view v) { w.setTransparent(assignedBoolean(v)); } },
};

}

bool setFormProperty(TForm1& window, std::string_view name, std::string_view value)
{
    // Names are compared exactly, letter case included: "form.X" ends in false, and ComponentSet
    // then looks for an object that answers to it.
    for (const FormProperty& property : formProperties) {
        if (property.name == name) {
            property.set(window, value);
            return true;
        }
    }
    return false;
}

}
