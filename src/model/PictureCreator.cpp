#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/KeyTable.h"
#include "model/MenuText.h"
#include "model/PictureLibrary.h"
#include "model/TImage.h"
#include "toolkit/Toolkit.h"

#include "ini/TVirtualIniFile.h"

#include <vector>

namespace autorun {

namespace {

using menukeys::Value;
using Step = KeyStep<TImage>;

constexpr Step pictureSteps[] = {
    { { "auto_size", Value::Boolean }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.setAutoSize(r.boolean(false)); } },
    { { "transparent", Value::Boolean },
        [](TImage& p, const KeyRead& r, const KeyContext&) { p.setTransparent(r.boolean(false)); } },
    { { "center", Value::Boolean }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.setCenter(r.boolean(false)); } },
    { { "stretch", Value::Boolean }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.setStretch(r.boolean(false)); } },
    { { "proportional", Value::Boolean },
        [](TImage& p, const KeyRead& r, const KeyContext&) { p.setProportional(r.boolean(false)); } },
    { { "visible", Value::Boolean }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.setVisible(r.boolean(true)); } },
    { { "x", Value::Integer }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.move(r.integer(0), p.y()); } },
    { { "y", Value::Integer }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.move(p.x(), r.integer(0)); } },
    { { "w", Value::Integer }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.resize(r.integer(0), p.height()); } },
    { { "h", Value::Integer }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.resize(p.width(), r.integer(0)); } },
    // An auto-sized picture keeps its picture's size whatever width and height it is given.
    { {},
        [](TImage& p, const KeyRead&, const KeyContext&) {
            if (p.autoSize())
                p.setAutoSize(true);
        } },
    { {}, [](TImage& p, const KeyRead&, const KeyContext& c) { c.creator.components.setName(p, c.name); } },
    { { "hint", Value::Text }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.setHint(r.text("")); } },
    // Not a key of the Windows menus: the picture's name for a screen reader.
    { { "alt", Value::Text }, [](TImage& p, const KeyRead& r, const KeyContext&) { p.setAltText(r.text("")); } },
    { {},
        [](TImage& p, const KeyRead&, const KeyContext& c) {
            ObjectEvents& events = c.creator.events;
            p.setOnMouseDown([&events](TImage& pressed) { events.karMouseDown(pressed); });
        } },
    { { "cursor", Value::Integer },
        [](TImage& p, const KeyRead& r, const KeyContext&) { p.setCursorNumber(cursorNumberFromKey(r.integer(3))); } },
    // No file keeps what the picture shows (nothing on a new one); an extension the loader
    // does not know raises before the tag is set.
    { { "file_name", Value::File },
        [](TImage& p, const KeyRead& r, const KeyContext& c) {
            if (auto loaded = c.creator.site.pictures.loadIfExists(c.creator.programDir + r.text(""), p.picture().get()))
                p.setPicture(std::move(loaded));
        } },
    { {}, [](TImage& p, const KeyRead&, const KeyContext& c) { p.setTag(c.k); } },
};

}

void pic_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    // A picture is configured where it stands, visible or not: it is never hidden meanwhile.
    auto* picture = static_cast<TImage*>(context.components.findReusable(name, ComponentKind::Picture));
    if (!picture) {
        picture = &context.components.add(std::make_unique<TImage>(context.site));
        picture->placeBelowMemos();
    }
    applyKeys(pictureSteps, *picture, { context, section, k, name });
}

std::span<const menukeys::Key> pictureKeys()
{
    static const std::vector<menukeys::Key> keys = keysOf(pictureSteps);
    return keys;
}

}
