/*
 * Sets up the timer described by menu section k: a timer that findReusable returns for the name is
 * given the section's values, otherwise a new one is built, registered, named and connected to the
 * window's events.
 */
#include "objects/ComponentRegistry.h"
#include "objects/Creators.h"
#include "objects/MenuText.h"
#include "objects/TTimer.h"

#include "ini/TVirtualIniFile.h"

#include <QWidget>

namespace autorun {

void timer_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    // A negative interval is the unsigned number of the same 32 bits.
    auto readInterval = [&] { return static_cast<uint32_t>(menu.ReadInteger(section, "interval", 1000)); };

    // On reuse only the interval, the enabled state and the tag are set here; name and tick
    // handler are left alone.
    if (auto* timer = static_cast<TTimer*>(context.components.findReusable(name, ComponentKind::Timer))) {
        timer->setInterval(readInterval());
        timer->setEnabled(menu.ReadBool(section, "enabled", true));
        timer->setTag(k);
        return;
    }
    auto* timer = new TTimer(&context.window);
    context.components.add(*timer);
    timer->setInterval(readInterval());
    timer->setEnabled(menu.ReadBool(section, "enabled", true));
    timer->setTag(k);
    context.components.setName(*timer, name);
    ObjectEvents& events = context.events;
    // Holds the ObjectEvents by reference, so that object must outlive the last tick.
    timer->setOnTimer([&events](TTimer& ticking) { events.Timer1Timer(ticking); });
}

}
