/*
 * Turns one timer section of the menu into a timer object, reusing a timer of the same name or
 * adding a new one to the registry. Either way the interval, the enabled switch and the tag are
 * set anew.
 */
#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/MenuText.h"
#include "model/TTimer.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

void timer_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    // A negative interval is the unsigned number of the same 32 bits.
    auto readInterval = [&] { return static_cast<uint32_t>(menu.ReadInteger(section, "interval", 1000)); };

    // A reused timer keeps its name and tick handler. Keys absent from the section give 1000 and
    // true, not the timer's previous values.
    if (auto* timer = static_cast<TTimer*>(context.components.findReusable(name, ComponentKind::Timer))) {
        timer->setInterval(readInterval());
        timer->setEnabled(menu.ReadBool(section, "enabled", true));
        timer->setTag(k);
        return;
    }
    auto* timer = &context.components.add(std::make_unique<TTimer>(context.site.toolkit));
    timer->setInterval(readInterval());
    timer->setEnabled(menu.ReadBool(section, "enabled", true));
    timer->setTag(k);
    context.components.setName(*timer, name);
    ObjectEvents& events = context.events;
    // Attached last, because a timer without a handler does not count down: the first countdown
    // starts with the settings complete. The handler holds `events` by reference, so that object
    // must outlive the timer.
    timer->setOnTimer([&events](TTimer& ticking) { events.Timer1Timer(ticking); });
}

}
