#include "MenuCheck.h"
#include "NearestWord.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "model/ComponentKind.h"

#include <algorithm>
#include <set>

namespace autorun::pack {

namespace {

constexpr size_t longestChain = 20;

struct Continuation {
    const MenuModel* menu;
    const MenuLine* line; // nullptr: the script ends there
};

// The menu a switch line leads to, when the pack or the medium holds it.
const MenuModel* switchTarget(const CheckedPack& pack, const MenuSwitch& menuSwitch)
{
    if (menuSwitch.kind == SwitchKind::Package)
        return pack.findMenu(menuSwitch.target);
    if (menuSwitch.kind == SwitchKind::File)
        return pack.findLoadedFile(menuSwitch.target);
    return nullptr;
}

std::string menuLabel(const MenuModel& menu)
{
    return menu.name.empty() ? menu.file : "menu " + menu.name;
}

// What the runner does after line `number` of `section` switched to `target`: it reads the
// next numbers from the new menu, and every further switch moves it on again.
std::string describeContinuation(const CheckedPack& pack, const MenuModel* target, std::string_view section,
    size_t number, const MenuModel& origin)
{
    std::string text;
    for (size_t step = 0; step < longestChain && target; ++step) {
        // The runner reads the next number straight from the new menu, gap or no gap before it.
        const MenuLine* next = target->find(section, runKey(number + 1));
        if (!next) {
            text += step == 0 ? "" : ", and then the script ends in " + menuLabel(*target);
            return text;
        }
        text += std::string(step == 0 ? "" : ", then ") + runKey(number + 1) + " of [" + std::string(section) + "] in "
            + menuLabel(*target) + " (" + excerpt(next->value) + ")";
        const MenuSwitch further = menuSwitchOf(next->value);
        const MenuModel* after = switchTarget(pack, further);
        if (further.kind != SwitchKind::None) {
            text += after == &origin ? ", which switches back" : "";
            target = after;
        }
        ++number;
    }
    return text;
}

// Whether `other` makes an object called `name`: a switch to it takes over the object that
// stayed and sets it up from its own keys.
bool makesObjectNamed(const MenuModel& other, std::string_view name)
{
    for (int32_t number = 1; number <= other.objectCount(); ++number) {
        const MenuLine* line = other.find("obj_" + std::to_string(number), "name");
        if (line && equalsIgnoreCaseAnsi(line->value, name))
            return true;
    }
    return false;
}

// Whether every other menu a switch can lead to makes an object of the name the section's
// object has, so that staying over the switch is what the author means (a footer shared by
// all menus).
bool everyOtherMenuTakesItOver(const CheckedPack& pack, const MenuModel& menu, std::string_view section)
{
    const MenuLine* name = menu.find(section, "name");
    if (!name)
        return false;
    std::vector<const MenuModel*> others;
    for (const auto* menus : { &pack.menus, &pack.loadedFiles }) {
        for (const MenuModel& other : *menus) {
            if (&other != &menu)
                others.push_back(&other);
        }
    }
    return !others.empty()
        && std::ranges::all_of(others, [&](const MenuModel* other) { return makesObjectNamed(*other, name->value); });
}

}

void checkSwitches(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    std::vector<std::string> menuNames;
    for (const MenuModel& other : pack.menus) {
        if (!other.name.empty())
            menuNames.push_back(other.name);
    }
    for (const MenuSection& section : menu.sections) {
        if (!menu.isRead(section))
            continue;
        const std::vector<const MenuLine*> lines = menu.script(section.name);
        for (size_t i = 0; i < lines.size(); ++i) {
            const MenuLine& line = *lines[i];
            const MenuSwitch menuSwitch = menuSwitchOf(line.value);
            if (menuSwitch.kind == SwitchKind::None || mayChangeWhenExpanded(menuSwitch.target))
                continue;
            const std::string place = placeOf(section, line);
            const MenuModel* target = switchTarget(pack, menuSwitch);
            if (!target) {
                if (menuSwitch.kind == SwitchKind::Package) {
                    report.warn(menu, line.line, place + ": no menu of that name is packed, so the window loses "
                            "every object and shows an empty menu" + didYouMean(menuSwitch.target, menuNames)
                            + ": give the name of a packed menu (autorun-pack NAME=FILE)");
                }
                continue; // a missing menu file is the media check's
            }
            if (target == &menu)
                continue; // the same lines go on
            const bool linesAfter = i + 1 < lines.size();
            const std::string next = describeContinuation(pack, target, section.name, i + 1, menu);
            if (!linesAfter && next.empty())
                continue;
            std::string text = place + ": the script goes on in the new menu, because the player reads each line "
                                       "afresh:";
            if (linesAfter)
                text += " " + runKey(i + 2) + " and the lines after it here never run;";
            text += next.empty() ? " nothing more runs" : " next runs " + next;
            text += ". Make the switch the last line of its script";
            if (!next.empty())
                text += ", and give [" + section.name + "] of " + menuLabel(*target) + " no lines past "
                    + runKey(i + 1) + " (or another section number)";
            report.warn(menu, line.line, text);
        }
    }
}

void checkObjectsOverSwitches(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    bool anySwitch = pack.menus.size() > 1;
    for (const MenuModel& other : pack.menus) {
        for (const MenuSection& section : other.sections) {
            for (const MenuLine& line : section.lines)
                anySwitch = anySwitch || (line.isKey && menuSwitchOf(line.value).kind != SwitchKind::None);
        }
    }
    const std::string section = "obj_" + std::to_string(auxiliaryTag);
    const MenuLine* type = menu.find(section, "type");
    // A hidden object stays out of sight over a switch too: mostly padding up to a number.
    const MenuLine* visible = menu.find(section, "visible");
    if (visible && visible->value == "0")
        return;
    if (!anySwitch || !type || type->value == "timer" || menu.objectCount() < auxiliaryTag
        || everyOtherMenuTakesItOver(pack, menu, section))
        return;
    report.warn(menu, menu.find(section)->line, "[" + section + "] stays on the window after a menu switch: the "
            "player hides the objects of every other section number but not 13, the number of its own hidden "
            "helpers; give the object another section number");
}

}
