#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/KeyTable.h"
#include "model/MenuText.h"
#include "model/PictureLibrary.h"
#include "model/SectionFont.h"
#include "model/TLbSpeedButton.h"
#include "toolkit/Toolkit.h"

#include "ini/TVirtualIniFile.h"

#include <vector>

namespace autorun {

namespace {

using menukeys::Value;
using Step = KeyStep<TLbSpeedButton>;

// The [options] section's colours, for every button of the menu.
constexpr Step optionsSteps[] = {
    { { "LightColor", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setLightColor(r.integer(16777215)); } },
    { { "ShadowColor", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setShadowColor(r.integer(0)); } },
    { { "Color", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setFaceColor(r.integer(12632256)); } },
    { { "HotTrackColor", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setHotTrackColor(r.integer(8813945)); } },
    { { "ColorWhenDown", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setColorWhenDown(r.integer(8421504)); } },
};

// "flat" is read twice: a flat button is also a transparent one.
constexpr Step buttonSteps[] = {
    { { "enabled", Value::Boolean },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setEnabled(r.boolean(true)); } },
    { { "hint", Value::Text }, [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setHint(r.text("")); } },
    { { "y", Value::Integer }, [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.move(b.x(), r.integer(0)); } },
    { { "x", Value::Integer }, [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.move(r.integer(0), b.y()); } },
    { { "w", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.resize(r.integer(0), b.height()); } },
    { { "h", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.resize(b.width(), r.integer(0)); } },
    { { "cursor", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setCursorNumber(cursorNumberFromKey(r.integer(2))); } },
    { { "flat", Value::Boolean }, [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setFlat(r.boolean(false)); } },
    { { "visible", Value::Boolean },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setVisible(r.boolean(true)); } },
    { { "flat", Value::Boolean },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setTransparent(r.boolean(false)); } },
    fontStep<TLbSpeedButton>(),
    { { "layout", Value::Integer },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) {
            switch (r.integer(1)) {
            case 0: b.setLayout(TLbSpeedButton::Layout::GlyphBottom); break;
            case 1: b.setLayout(TLbSpeedButton::Layout::GlyphLeft); break;
            case 2: b.setLayout(TLbSpeedButton::Layout::GlyphRight); break;
            case 3: b.setLayout(TLbSpeedButton::Layout::GlyphTop); break;
            default: break;
            }
        } },
    { { "caption", Value::Text }, [](TLbSpeedButton& b, const KeyRead& r, const KeyContext&) { b.setCaption(r.text("")); } },
    // No file keeps the glyph a reused button had; an extension the glyphs do not know gives
    // no picture, which takes it away.
    { { "pic", Value::File },
        [](TLbSpeedButton& b, const KeyRead& r, const KeyContext& c) {
            if (auto glyph = c.creator.site.pictures.loadGlyph(c.creator.programDir + r.text(""), b.glyph().get()))
                b.setGlyph(std::move(*glyph));
        } },
};

}

void knk_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    auto* button = static_cast<TLbSpeedButton*>(context.components.findReusable(name, ComponentKind::Button));
    const bool reused = button != nullptr;
    if (!button) {
        button = &context.components.add(std::make_unique<TLbSpeedButton>(context.site, context.windowFont));
        button->placeBelowMemos();
    }
    button->hide();
    button->setTag(k);

    applyKeys(optionsSteps, *button, { context, "options", k });

    if (!reused) {
        // A button takes its name over from a component of another kind, which goes.
        // Auxiliary components keep theirs: setName then reports the duplicate.
        if (Component* holder = context.components.find(name); holder && !holder->isAuxiliary()
            && ComponentRegistry::isValidIdentifier(name))
            context.components.destroyLater(*holder);
        context.components.setName(*button, name);
    }
    ObjectEvents& events = context.events;
    button->setOnClick([&events](TLbSpeedButton& clicked) { events.SpeedButton1Click(clicked); });

    applyKeys(buttonSteps, *button, { context, section, k });
}

std::span<const menukeys::Key> buttonKeys()
{
    static const std::vector<menukeys::Key> keys = keysOf(buttonSteps);
    return keys;
}

std::span<const menukeys::Key> buttonOptionsKeys()
{
    static const std::vector<menukeys::Key> keys = keysOf(optionsSteps);
    return keys;
}

}
