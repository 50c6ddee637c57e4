#include "MenuCheck.h"

#include "core/Cp1251.h"

namespace autorun::pack {

// A picture that runs a script when clicked is a button to a screen reader, which names it
// by its alt= text; without one the user hears an unnamed button.
void checkAccessibility(const MenuModel& menu, CheckReport& report)
{
    const int32_t count = menu.objectCount();
    for (const MenuSection& section : menu.sections) {
        const auto number = objectNumberOf(section.name);
        if (!number || *number > static_cast<size_t>(std::max(count, 0)) || !menu.isRead(section))
            continue;
        const MenuLine* type = section.find("type");
        if (!type || type->value != "picture" || menu.script(section.name).empty())
            continue;
        const MenuLine* alt = section.find("alt");
        if (alt && !alt->value.empty())
            continue;
        const MenuLine* name = section.find("name");
        const std::string called = name && !name->value.empty() ? " \"" + name->value + "\"" : "";
        report.warn(menu, section.line,
            "[" + section.name + "]: the picture" + called
                + " runs a script when clicked but has no alt=: a screen reader announces an unnamed button;"
                  " write alt= and what a click does");
    }
}

}
