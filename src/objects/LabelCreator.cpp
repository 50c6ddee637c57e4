/*
 * Builds the label of one menu section, or resets one that already exists. The registry is asked
 * first for a reusable label; either way it is tagged, hidden, hooked to the mouse handler and
 * named before the section's keys are applied. Visibility comes last, so the label is not shown
 * half configured.
 */
#include "objects/ComponentRegistry.h"
#include "objects/Creators.h"
#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/Stacking.h"
#include "objects/TLabel.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

void txt_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    ObjectEvents& events = context.events;
    // Captures the events object itself, not the context, so the events must outlive the label
    // that keeps this handler.
    auto handler = [&events](TLabel& label) { events.Label1MouseUp(label); };
    auto* label = static_cast<TLabel*>(context.components.findReusable(name, ComponentKind::Label));
    if (label) {
        label->setTag(k);
        label->hide();
        label->onMouseUp = handler;
        context.components.setName(*label, name);
    } else {
        label = new TLabel(&context.window, context.windowFont);
        // A new child starts on top of its siblings, so it has to be moved under the memos here. A
        // reused label keeps its place.
        placeBelowMemos(context.window, *label);
        context.components.add(*label);
        label->setTag(k);
        label->hide();
        label->onMouseUp = handler;
        context.components.setName(*label, name);
    }

    // Any other number leaves the alignment the label already has, which on a reused label may
    // come from an earlier section.
    switch (menu.ReadInteger(section, "alignment", 1)) {
    case 0: label->setAlignment(TLabel::Alignment::Center); break;
    case 1: label->setAlignment(TLabel::Alignment::Left); break;
    case 2: label->setAlignment(TLabel::Alignment::Right); break;
    default: break;
    }
    label->setEnabled(menu.ReadBool(section, "enabled", true));
    label->setHint(menu.ReadString(section, "hint", ""));
    label->move(menu.ReadInteger(section, "x", 0), label->y());
    label->move(label->x(), menu.ReadInteger(section, "y", 0));
    label->setAutoSize(menu.ReadBool(section, "auto_size", true));
    label->setTransparent(menu.ReadBool(section, "transparent", false));
    label->setColor(menu.ReadInteger(section, "color", 16777215));

    // Works on a copy that starts from the label's present font, so the style lines below can see
    // the old styles; nothing changes until setMenuFont.
    MenuFont font = label->menuFont();
    font.color = menu.ReadInteger(section, "font_color", 0);
    font.size = menu.ReadInteger(section, "font_size", 10);
    font.name = menu.ReadString(section, "font_name", "Verdana");
    label->setCursorNumber(cursorNumberFromKey(menu.ReadInteger(section, "cursor", 2)));
    // A style key adds its style; a false value keeps what an earlier menu set.
    font.bold = font.bold || menu.ReadBool(section, "font_bold", false);
    font.italic = font.italic || menu.ReadBool(section, "font_italic", false);
    font.underline = font.underline || menu.ReadBool(section, "font_underline", false);
    font.strikeOut = font.strikeOut || menu.ReadBool(section, "font_strikeout", false);
    label->setMenuFont(font);

    // Needs the auto_size value set above: with auto-sizing on, "w" and "h" are not read at all.
    if (!label->autoSize()) {
        label->resize(menu.ReadInteger(section, "w", 0), label->height());
        label->resize(label->width(), menu.ReadInteger(section, "h", 0));
    }
    label->setCaption(menu.ReadString(section, "caption", ""));
    label->setWordWrap(menu.ReadBool(section, "big_text", false));
    label->setVisible(menu.ReadBool(section, "visible", true));
}

}
