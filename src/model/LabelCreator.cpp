/*
 * Builds or reconfigures a label from its menu section. The label is found or made first, then
 * hidden, named and given its properties one by one, and the "visible" key is applied last, so the
 * intermediate states are not shown.
 */
#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/MenuText.h"
#include "model/SectionFont.h"
#include "model/TLabel.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

void txt_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    // The cast relies on findReusable() having checked the kind. An empty name finds nothing, so
    // an unnamed section makes a new label each time.
    auto* label = static_cast<TLabel*>(context.components.findReusable(name, ComponentKind::Label));
    if (!label) {
        label = &context.components.add(std::make_unique<TLabel>(context.site, context.windowFont));
        label->placeBelowMemos();
    }
    label->setTag(k);
    label->hide();
    ObjectEvents& events = context.events;
    label->setOnMouseUp([&events](TLabel& released) { events.Label1MouseUp(released); });
    // An invalid name, or one borne by another kind, raises here; a new label is already
    // registered by then and stays, unnamed and hidden.
    context.components.setName(*label, name);

    switch (menu.ReadInteger(section, "alignment", 1)) {
    case 0: label->setAlignment(TLabel::Alignment::Center); break;
    case 1: label->setAlignment(TLabel::Alignment::Left); break;
    case 2: label->setAlignment(TLabel::Alignment::Right); break;
    // Any other number keeps the alignment the label already has.
    default: break;
    }
    label->setEnabled(menu.ReadBool(section, "enabled", true));
    label->setHint(menu.ReadString(section, "hint", ""));
    label->move(menu.ReadInteger(section, "x", 0), label->y());
    label->move(label->x(), menu.ReadInteger(section, "y", 0));
    label->setAutoSize(menu.ReadBool(section, "auto_size", true));
    label->setTransparent(menu.ReadBool(section, "transparent", false));
    label->setColor(menu.ReadInteger(section, "color", 16777215));

    label->setCursorNumber(cursorNumberFromKey(menu.ReadInteger(section, "cursor", 2)));
    label->setMenuFont(sectionFont(menu, section, label->menuFont()));

    // The "w" and "h" keys count only when "auto_size" is off, so that key has to be applied
    // before this test.
    if (!label->autoSize()) {
        label->resize(menu.ReadInteger(section, "w", 0), label->height());
        label->resize(label->width(), menu.ReadInteger(section, "h", 0));
    }
    label->setCaption(menu.ReadString(section, "caption", ""));
    label->setWordWrap(menu.ReadBool(section, "big_text", false));
    label->setVisible(menu.ReadBool(section, "visible", true));
}

}
