#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/MenuText.h"
#include "model/PictureLibrary.h"
#include "model/SectionFont.h"
#include "model/TLbSpeedButton.h"
#include "toolkit/Toolkit.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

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

    button->setLightColor(menu.ReadInteger("options", "LightColor", 16777215));
    button->setShadowColor(menu.ReadInteger("options", "ShadowColor", 0));
    button->setFaceColor(menu.ReadInteger("options", "Color", 12632256));
    button->setHotTrackColor(menu.ReadInteger("options", "HotTrackColor", 8813945));
    button->setColorWhenDown(menu.ReadInteger("options", "ColorWhenDown", 8421504));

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

    button->setEnabled(menu.ReadBool(section, "enabled", true));
    button->setHint(menu.ReadString(section, "hint", ""));
    button->move(button->x(), menu.ReadInteger(section, "y", 0));
    button->move(menu.ReadInteger(section, "x", 0), button->y());
    button->resize(menu.ReadInteger(section, "w", 0), button->height());
    button->resize(button->width(), menu.ReadInteger(section, "h", 0));
    button->setCursorNumber(cursorNumberFromKey(menu.ReadInteger(section, "cursor", 2)));
    button->setFlat(menu.ReadBool(section, "flat", false));
    button->setVisible(menu.ReadBool(section, "visible", true));
    button->setTransparent(menu.ReadBool(section, "flat", false));
    button->setMenuFont(sectionFont(menu, section, button->menuFont()));

    switch (menu.ReadInteger(section, "layout", 1)) {
    case 0: button->setLayout(TLbSpeedButton::Layout::GlyphBottom); break;
    case 1: button->setLayout(TLbSpeedButton::Layout::GlyphLeft); break;
    case 2: button->setLayout(TLbSpeedButton::Layout::GlyphRight); break;
    case 3: button->setLayout(TLbSpeedButton::Layout::GlyphTop); break;
    default: break;
    }
    button->setCaption(menu.ReadString(section, "caption", ""));
    // No file keeps the glyph a reused button had; an extension the glyphs do not know gives
    // no picture, which takes it away.
    if (auto glyph = context.site.pictures.loadGlyph(context.programDir + menu.ReadString(section, "pic", ""), button->glyph().get()))
        button->setGlyph(std::move(*glyph));
}

}
