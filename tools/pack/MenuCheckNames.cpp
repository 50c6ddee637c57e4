/*
 * Warns about the names of a menu's objects that would stop the player making them, clash with
 * other names or spoil script lines. checkNames lists the objects made by this menu and by the
 * other menus of the pack, then takes this menu's objects in the order the player makes them. Each
 * goes through the tests in turn, and a name the player cannot use ends the tests for that object.
 * A last pass reads the script lines for names that end in another object's name. The lists and
 * indexes hold pointers into the menus and into each other, so none of these may change while the
 * check runs.
 */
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
#include <unordered_map>

namespace autorun::pack {

namespace {

// An object the player makes: a section up to obj_count, read, of a known kind.
struct MadeObject {
    // All three are borrowed: section and name point into the menu, kind into the table of
    // menukeys::kinds(). Two objects are of one kind when their kind pointers are equal, so that
    // table has to hand out the same entries at each call.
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
        // The count is raised to 0 before the cast, since a negative one would turn into a huge
        // size_t and let every section number through. With a count of 3, a section numbered 4 is
        // left out.
        if (!number || *number > static_cast<size_t>(std::max(count, 0)) || !menu.isRead(section) || !name || !type
            || name->value.empty())
            continue;
        // A type that matches no kind adds nothing, so such a section is no object for the checks.
        for (const menukeys::Kind& kind : menukeys::kinds()) {
            if (type->value == kind.type)
                objects.push_back({ &section, name, &kind });
        }
    }
    // The player makes them by their section numbers.
    std::stable_sort(objects.begin(), objects.end(), [](const MadeObject& a, const MadeObject& b) {
        // Only sections with a number got into the list, so both optionals hold a value here.
        // Sections with equal numbers keep their order in the file.
        return *objectNumberOf(a.section->name) < *objectNumberOf(b.section->name);
    });
    return objects;
}

bool isButton(const menukeys::Kind& kind) { return kind.type == "button"; }

// A name the player accepts, made of the given one: Latin letters, digits and "_", not
// starting with a digit; the section's name when the given one has no Latin letter at all.
std::string validNameLike(std::string_view name, std::string_view section)
{
    // Without this a name in another script would come out as a row of "_", which tells the reader
    // nothing; the section's name serves instead.
    if (std::none_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return lowerAnsi(section);
    std::string valid;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // One byte gives one byte, so "my button" becomes "my_button" and the length stays the
        // same.
        valid += letter || digit ? c : '_';
    }
    // "2nd" becomes "_2nd", because a digit may not come first.
    if (valid.empty() || (valid.front() >= '0' && valid.front() <= '9'))
        valid.insert(valid.begin(), '_');
    return valid;
}

// "Timer1" becomes "Timer_1", "kar" "kar_1".
std::string otherNameLike(std::string_view name)
{
    // Ends as the index of the first trailing digit: for "Timer1" it goes from 6 to 5, which
    // splits the name into "Timer" and "1". For "kar" it stays at the size, and a number is added.
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits == name.size())
        return std::string(name) + "_1";
    return std::string(name.substr(0, digits)) + "_" + std::string(name.substr(digits));
}

std::string menuLabel(const MenuModel& menu)
{
    return menu.name.empty() ? menu.file : "menu " + menu.name;
}

// The lower-case key that names are compared by (ASCII letters only, as the player does).
std::string nameKey(std::string_view name)
{
    // Other bytes stay as they are, so two names that differ only in the case of a non-Latin
    // letter have different keys.
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The objects of one menu by their compared names, the first of each name.
std::unordered_map<std::string, const MadeObject*> byName(const std::vector<MadeObject>& objects)
{
    // The values point at elements of the given vector, so it has to outlive the index and must
    // not grow afterwards. emplace leaves an existing entry alone, which is what keeps the first
    // object of a name.
    std::unordered_map<std::string, const MadeObject*> index;
    for (const MadeObject& object : objects)
        index.emplace(nameKey(object.name->value), &object);
    return index;
}

// Every name that a script line of the menu writes before a ".", with the first such line.
std::unordered_map<std::string, const MenuLine*> namesBeforeDots(const MenuModel& menu)
{
    std::unordered_map<std::string, const MenuLine*> names;
    for (const MenuSection& section : menu.sections) {
        for (const MenuLine* line : menu.script(section.name)) {
            const std::string_view text = line->value;
            // Each dot is taken as the possible end of a name, and the word bytes before it are
            // walked back to its start. "a.b.c" gives "a" and "b", while a dot with no word before
            // it gives nothing.
            for (size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', dot + 1)) {
                size_t start = dot;
                while (start > 0 && isWordByte(text[start - 1]))
                    --start;
                if (start < dot)
                    names.emplace(std::string(text.substr(start, dot - start)), line);
            }
        }
    }
    return names;
}

struct OtherMenu {
    // The index holds addresses of elements of objects in the same entry, so the two belong
    // together and objects stays as it is once the index is filled.
    const MenuModel* menu;
    std::vector<MadeObject> objects;
    std::unordered_map<std::string, const MadeObject*> index;
};

}

// Names that the player rejects or has taken already leave the loop early. Names that are merely
// awkward get their warning and go on to the later tests, because the object is still made.
void checkNames(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    const std::vector<MadeObject> objects = madeObjects(menu);
    std::vector<OtherMenu> others;
    for (const auto* menus : { &pack.menus, &pack.loadedFiles }) {
        for (const MenuModel& other : *menus) {
            // The menu is told from the others by its address, so the caller has to pass the
            // element of the pack itself; a copy would be taken for another menu.
            if (&other != &menu)
                others.push_back({ &other, madeObjects(other), {} });
        }
    }
    // Filled only after the list has stopped growing. Growth may copy the entries, and indexes
    // filled earlier would then point into freed vectors.
    for (OtherMenu& other : others)
        other.index = byName(other.objects);
    std::vector<std::string_view> wholeLineCommands;
    for (const CommandWord& command : commandWords()) {
        if (command.wholeLine)
            wholeLineCommands.push_back(command.word);
    }
    // Filled as the loop goes, so a hit is an object that was made earlier. Its keys ignore letter
    // case, while exact needs the whole list beforehand and keeps the spelling.
    std::unordered_map<std::string, const MadeObject*> seen;
    std::unordered_map<std::string, const MadeObject*> exact; // by the name as spelt
    for (const MadeObject& object : objects)
        exact.emplace(object.name->value, &object);

    for (const MadeObject& object : objects) {
        const std::string& name = object.name->value;
        const std::string place = placeOf(*object.section, *object.name);
        // A rejected name is not entered in seen, so a later object of the same name gets this
        // warning again and not the one about duplicates.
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
        // This test does not end the loop round: the object is made, only the command is lost, so
        // the clash tests below still matter.
        for (std::string_view command : wholeLineCommands) {
            if (equalsIgnoreCaseAscii(command, name)) {
                report.warn(menu, object.name->line, place + ": a line " + std::string(command) + " now calls this "
                        "object (the player looks for an object of a line's name before it tries the commands), so the "
                        "command " + std::string(command) + " no longer works in this menu: give the object "
                        "another name");
            }
        }
        // The beginning alone decides, so a name like "ifield" is caught too.
        if (startsWith(name, "if") || startsWith(name, gotoWord)) {
            report.warn(menu, object.name->line, place + ": a script line that starts with \""
                    + std::string(startsWith(name, "if") ? "if" : gotoWord) + "\" is a "
                    + (startsWith(name, "if") ? "condition" : "jump") + " to the player, so every line that addresses "
                    "this object (" + name + ".caption=...) does something else: give it a name that starts otherwise");
        }
        // A repeated name leaves the stored object in place, so a third object of that name is
        // also compared with the first one, not the second.
        const auto [earlier, first] = seen.emplace(nameKey(name), &object);
        if (!first) {
            const MadeObject& before = *earlier->second;
            std::string what;
            // The outcome hangs on both kinds: the same kind is set up twice, a later button
            // replaces the earlier object, and any other later object fails.
            if (before.kind == object.kind)
                what = "the player sets up that " + std::string(object.kind->type) + " again from this section, so the "
                       "window has one object less";
            else if (isButton(*object.kind))
                what = "the button takes the name over and the " + std::string(before.kind->type) + " goes";
            else
                what = "the player shows the error box \"A component named " + name + " already exists\" and makes "
                       "none of the objects after it";
            report.warn(menu, object.name->line, place + ": [" + before.section->name + "] on line "
                    + std::to_string(before.name->line) + " is named " + before.name->value + " already (names are "
                    "compared without their letter case); " + what + ": give each object a name of its own");
            continue;
        }
        if (isButton(*object.kind))
            continue; // a button takes a name over from an object of another kind
        for (const OtherMenu& other : others) {
            const auto clash = other.index.find(nameKey(name));
            // Objects of the same kind may share a name between menus. Here "Title" of one menu
            // and "title" of another clash only when their kinds differ.
            if (clash == other.index.end() || clash->second->kind == object.kind)
                continue;
            const MadeObject& made = *clash->second;
            report.warn(menu, object.name->line, place + ": in " + menuLabel(*other.menu) + " " + made.name->value
                    + " is a " + std::string(made.kind->type) + " (" + other.menu->file + ":"
                    + std::to_string(made.name->line) + "), which stays, hidden, over a switch; after a switch "
                    "from there the player shows the error box \"A component named " + name + " already exists\" "
                    "and makes none of the objects after it: give the objects of different kinds different names");
            // One warning per object is enough, even when several menus hold a clashing name.
            break;
        }
    }

    // A read-out is replaced inside longer words too: "title." inside "subtitle.".
    for (const auto& [longer, line] : namesBeforeDots(menu)) {
        // Only words spelt exactly like an object of this menu count; others before a dot, such as
        // part of a file name, are passed over.
        if (!exact.contains(longer))
            continue;
        // Tries the endings from the longest to the shortest. For "subtitle" the start at 3 gives
        // "title", and if that is an object the line is reported and the search ends.
        for (size_t start = 1; start < longer.size(); ++start) {
            const auto shorter = exact.find(longer.substr(start));
            if (!isWordByte(longer[start - 1]) || shorter == exact.end())
                continue;
            const std::string& name = shorter->first;
            report.warn(menu, line->line, "the player replaces read-outs such as " + name + ".caption wherever they "
                    "stand in a line, inside " + longer + ".caption too, so this line reads " + longer + " mangled: "
                    "give the objects names that do not end one another (" + name + " on line "
                    + std::to_string(shorter->second->name->line) + ")");
            break;
        }
    }
}

}
