#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/KeyTable.h"
#include "model/MenuText.h"
#include "model/SectionFont.h"
#include "model/TLabel.h"

#include "ini/TVirtualIniFile.h"

#include <vector>

namespace autorun {

namespace {

using menukeys::Value;
using Step = KeyStep<TLabel>;

// The size only when the label does not size itself, and the caption after the font.
constexpr Step labelSteps[] = {
    { { "alignment", Value::Integer },
        [](TLabel& l, const KeyRead& r, const KeyContext&) {
            switch (r.integer(1)) {
            case 0: l.setAlignment(TLabel::Alignment::Center); break;
            case 1: l.setAlignment(TLabel::Alignment::Left); break;
            case 2: l.setAlignment(TLabel::Alignment::Right); break;
            default: break;
            }
        } },
    { { "enabled", Value::Boolean }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setEnabled(r.boolean(true)); } },
    { { "hint", Value::Text }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setHint(r.text("")); } },
    { { "x", Value::Integer }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.move(r.integer(0), l.y()); } },
    { { "y", Value::Integer }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.move(l.x(), r.integer(0)); } },
    { { "auto_size", Value::Boolean }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setAutoSize(r.boolean(true)); } },
    { { "transparent", Value::Boolean },
        [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setTransparent(r.boolean(false)); } },
    { { "color", Value::Integer }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setColor(r.integer(16777215)); } },
    { { "cursor", Value::Integer },
        [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setCursorNumber(cursorNumberFromKey(r.integer(2))); } },
    fontStep<TLabel>(),
    { { "w", Value::Integer },
        [](TLabel& l, const KeyRead& r, const KeyContext&) {
            if (!l.autoSize())
                l.resize(r.integer(0), l.height());
        } },
    { { "h", Value::Integer },
        [](TLabel& l, const KeyRead& r, const KeyContext&) {
            if (!l.autoSize())
                l.resize(l.width(), r.integer(0));
        } },
    { { "caption", Value::Text }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setCaption(r.text("")); } },
    { { "big_text", Value::Boolean }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setWordWrap(r.boolean(false)); } },
    { { "visible", Value::Boolean }, [](TLabel& l, const KeyRead& r, const KeyContext&) { l.setVisible(r.boolean(true)); } },
};

}

void txt_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    auto* label = static_cast<TLabel*>(context.components.findReusable(name, ComponentKind::Label));
    if (!label) {
        label = &context.components.add(std::make_unique<TLabel>(context.site, context.windowFont));
        label->placeBelowMemos();
    }
    label->setTag(k);
    label->hide();
    ObjectEvents& events = context.events;
    label->setOnMouseUp([&events](TLabel& released) { events.Label1MouseUp(released); });
    context.components.setName(*label, name);

    applyKeys(labelSteps, *label, { context, section, k });
}

std::span<const menukeys::Key> labelKeys()
{
    static const std::vector<menukeys::Key> keys = keysOf(labelSteps);
    return keys;
}

}
