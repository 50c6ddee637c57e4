/*
 * Turns a menu's timer section into a live timer, reusing one of the same name or adding a new
 * one. One step table both applies the keys and supplies the key list.
 */
#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/KeyTable.h"
#include "model/MenuText.h"
#include "model/TTimer.h"

#include "ini/TVirtualIniFile.h"

#include <vector>

namespace autorun {

namespace {

using menukeys::Value;
using Step = KeyStep<TTimer>;

constexpr Step timerSteps[] = {
    // A negative interval is the unsigned number of the same 32 bits.
    { { "interval", Value::Integer },
        [](TTimer& t, const KeyRead& r, const KeyContext&) { t.setInterval(static_cast<uint32_t>(r.integer(1000))); } },
    { { "enabled", Value::Boolean }, [](TTimer& t, const KeyRead& r, const KeyContext&) { t.setEnabled(r.boolean(true)); } },
    { {}, [](TTimer& t, const KeyRead&, const KeyContext& c) { t.setTag(c.k); } },
};

}

void timer_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    if (auto* timer = static_cast<TTimer*>(context.components.findReusable(name, ComponentKind::Timer))) {
        // A handler already attached stays, so only a changed interval or enabled value restarts
        // the countdown.
        applyKeys(timerSteps, *timer, { context, section, k });
        return;
    }
    auto* timer = &context.components.add(std::make_unique<TTimer>(context.site.toolkit));
    applyKeys(timerSteps, *timer, { context, section, k });
    context.components.setName(*timer, name);
    // Attached last: without a handler restart() arms nothing, so the countdown first starts with
    // the keys applied. The captured reference requires the events object to outlive the timer's
    // ticks.
    ObjectEvents& events = context.events;
    timer->setOnTimer([&events](TTimer& ticking) { events.Timer1Timer(ticking); });
}

std::span<const menukeys::Key> timerKeys()
{
    // Static, so the returned span stays valid after the call.
    static const std::vector<menukeys::Key> keys = keysOf(timerSteps);
    return keys;
}

}
