#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/Cursors.h"
#include "model/MenuText.h"
#include "model/PictureLibrary.h"
#include "model/TImage.h"
#include "toolkit/Toolkit.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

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

    picture->setAutoSize(menu.ReadBool(section, "auto_size", false));
    picture->setTransparent(menu.ReadBool(section, "transparent", false));
    picture->setCenter(menu.ReadBool(section, "center", false));
    picture->setStretch(menu.ReadBool(section, "stretch", false));
    picture->setProportional(menu.ReadBool(section, "proportional", false));
    picture->setVisible(menu.ReadBool(section, "visible", true));
    picture->move(menu.ReadInteger(section, "x", 0), picture->y());
    picture->move(picture->x(), menu.ReadInteger(section, "y", 0));
    picture->resize(menu.ReadInteger(section, "w", 0), picture->height());
    picture->resize(picture->width(), menu.ReadInteger(section, "h", 0));
    // An auto-sized picture keeps its picture's size whatever width and height it is given.
    if (picture->autoSize())
        picture->setAutoSize(true);

    context.components.setName(*picture, name);
    picture->setHint(menu.ReadString(section, "hint", ""));
    // Not a key of the Windows menus: the picture's name for a screen reader.
    picture->setAltText(menu.ReadString(section, "alt", ""));
    ObjectEvents& events = context.events;
    picture->setOnMouseDown([&events](TImage& pressed) { events.karMouseDown(pressed); });
    picture->setCursorNumber(cursorNumberFromKey(menu.ReadInteger(section, "cursor", 3)));

    // No file keeps what the picture shows (nothing on a new one); an extension the loader
    // does not know raises before the tag is set.
    if (auto loaded = context.site.pictures.loadIfExists(context.programDir + menu.ReadString(section, "file_name", ""), picture->picture().get()))
        picture->setPicture(std::move(loaded));

    picture->setTag(k);
}

}
