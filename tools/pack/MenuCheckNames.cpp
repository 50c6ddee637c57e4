#include "MenuCheck.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "model/AuxiliaryComponents.h"
#include "model/ComponentRegistry.h"
#include "model/MenuKeys.h"
#include "script/CommandInterpreter.h"
#include "script/RunnerWords.h"

#include <algorithm>
#include <optional>

namespace autorun::pack {

namespace {

// An object the player makes: a section up to obj_count, read, of a known kind.
struct MadeObject {
    const MenuSection* section;
    const MenuLine* name;
    const menukeys::Kind* kind;
};

std::vector<MadeObject> madeObjects(const MenuModel& menu)
{
    std::vector<MadeObject> objects;
    const int32_t count = menu.objectCount();
    for (const MenuSection& section : menu.sections) {
        const auto number = objectNumberOf(section.name);
        const MenuLine* name = section.find("name");
        const MenuLine* type = section.find("type");
        if (!number || *number > static_cast<size_t>(std::max(count, 0)) || !menu.isRead(section) || !name || !type
            || name->value.empty())
            continue;
        for (const menukeys::Kind& kind : menukeys::kinds()) {
            if (type->value == kind.type)
                objects.push_back({ &section, name, &kind });
        }
    }
    // The player makes them by their section numbers.
    std::stable_sort(objects.begin(), objects.end(), [](const MadeObject& a, const MadeObject& b) {
        return *objectNumberOf(a.section->name) < *objectNumberOf(b.section->name);
    });
    return objects;
}

bool isButton(const menukeys::Kind& kind) { return kind.type == "button"; }

// A name the player accepts, made of the given one: Latin letters, digits and "_", not
// starting with a digit; the section's name when the given one has no Latin letter at all.
std::string validNameLike(std::string_view name, std::string_view section)
{
    if (std::none_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return lowerAnsi(section);
    std::string valid;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        valid += letter || digit ? c : '_';
    }
    if (valid.empty() || (valid.front() >= '0' && valid.front() <= '9'))
        valid.insert(valid.begin(), '_');
    return valid;
}

// "Timer1" becomes "Timer_1", "kar" "kar_1".
std::string otherNameLike(std::string_view name)
{
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits == name.size())
        return std::string(name) + "_1";
    return std::string(name.substr(0, digits)) + "_" + std::string(name.substr(digits));
}

// A script line that reads `key` (anywhere but at its start, where a name is assigned).
const MenuLine* lineReading(const MenuModel& menu, const std::string& key)
{
    for (const MenuSection& section : menu.sections) {
        for (const MenuLine* line : menu.script(section.name)) {
            if (line->value.find(key, 1) != std::string::npos)
                return line;
        }
    }
    return nullptr;
}

std::string menuLabel(const MenuModel& menu)
{
    return menu.name.empty() ? menu.file : "menu " + menu.name;
}

struct Clash {
    const MenuModel* menu;
    MadeObject object;
};

// An object of another kind and the same name in another menu: it stays, hidden, over a
// switch and keeps its name.
std::optional<Clash> clashInOtherMenu(const CheckedPack& pack, const MenuModel& menu, const MadeObject& object)
{
    for (const auto* menus : { &pack.menus, &pack.loadedFiles }) {
        for (const MenuModel& other : *menus) {
            if (&other == &menu)
                continue;
            for (const MadeObject& made : madeObjects(other)) {
                if (made.kind != object.kind && equalsIgnoreCaseAscii(made.name->value, object.name->value))
                    return Clash { &other, made };
            }
        }
    }
    return std::nullopt;
}

}

void checkNames(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    const std::vector<MadeObject> objects = madeObjects(menu);
    for (size_t i = 0; i < objects.size(); ++i) {
        const MadeObject& object = objects[i];
        const std::string& name = object.name->value;
        const std::string place = placeOf(*object.section, *object.name);
        if (!ComponentRegistry::isValidIdentifier(name)) {
            report.warn(menu, object.name->line, place + ": the player shows the error box \"''" + name + "'' is not a "
                    "valid component name\" when it shows the menu and makes none of the objects after it: a name "
                    "holds only Latin letters, digits and _ and does not start with a digit; write name="
                    + validNameLike(name, object.section->name));
            continue;
        }
        const auto auxiliary = std::find_if(std::begin(auxiliaryComponentNames), std::end(auxiliaryComponentNames),
            [&](std::string_view own) { return equalsIgnoreCaseAscii(own, name); });
        if (auxiliary != std::end(auxiliaryComponentNames)) {
            report.warn(menu, object.name->line, place + ": " + std::string(*auxiliary) + " is the name of one of the "
                    "player's own hidden components, so it shows the error box \"A component named " + name
                    + " already exists\" when it shows the menu and makes none of the objects after it: write name="
                    + otherNameLike(name));
            continue;
        }
        for (const CommandWord& command : commandWords()) {
            if (command.wholeLine && equalsIgnoreCaseAscii(command.word, name)) {
                report.warn(menu, object.name->line, place + ": a line " + std::string(command.word) + " now calls this "
                        "object (the player looks for an object of a line's name before it tries the commands), so the "
                        "command " + std::string(command.word) + " no longer works in this menu: give the object "
                        "another name");
            }
        }
        for (const MadeObject& other : objects) {
            const std::string& longer = other.name->value;
            if (longer.size() <= name.size() || !longer.ends_with(name) || !isWordByte(longer[longer.size() - name.size() - 1]))
                continue;
            if (const MenuLine* reading = lineReading(menu, longer + ".")) {
                report.warn(menu, reading->line, "the player replaces read-outs such as " + name + ".caption wherever "
                        "they stand in a line, inside " + longer + ".caption too, so this line reads " + longer
                        + " mangled: give the objects names that do not end one another (" + name + " on line "
                        + std::to_string(object.name->line) + ")");
                break;
            }
        }
        if (startsWith(name, "if") || startsWith(name, gotoWord)) {
            report.warn(menu, object.name->line, place + ": a script line that starts with \""
                    + std::string(startsWith(name, "if") ? "if" : gotoWord) + "\" is a "
                    + (startsWith(name, "if") ? "condition" : "jump") + " to the player, so every line that addresses "
                    "this object (" + name + ".caption=...) does something else: give it a name that starts otherwise");
        }
        const auto earlier = std::find_if(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(i),
            [&](const MadeObject& other) { return equalsIgnoreCaseAscii(other.name->value, name); });
        if (earlier != objects.begin() + static_cast<std::ptrdiff_t>(i)) {
            std::string what;
            if (earlier->kind == object.kind)
                what = "the player sets up that " + std::string(object.kind->type) + " again from this section, so the "
                       "window has one object less";
            else if (isButton(*object.kind))
                what = "the button takes the name over and the " + std::string(earlier->kind->type) + " goes";
            else
                what = "the player shows the error box \"A component named " + name + " already exists\" and makes "
                       "none of the objects after it";
            report.warn(menu, object.name->line, place + ": [" + earlier->section->name + "] on line "
                    + std::to_string(earlier->name->line) + " is named " + earlier->name->value + " already (names are "
                    "compared without their letter case); " + what + ": give each object a name of its own");
            continue;
        }
        if (isButton(*object.kind))
            continue; // a button takes a name over from an object of another kind
        if (const auto clash = clashInOtherMenu(pack, menu, object)) {
            report.warn(menu, object.name->line, place + ": in " + menuLabel(*clash->menu) + " " + clash->object.name->value
                    + " is a " + std::string(clash->object.kind->type) + " (" + clash->menu->file + ":"
                    + std::to_string(clash->object.name->line) + "), which stays, hidden, over a switch; after a switch "
                    "from there the player shows the error box \"A component named " + name + " already exists\" "
                    "and makes none of the objects after it: give the objects of different kinds different names");
        }
    }
}

}
