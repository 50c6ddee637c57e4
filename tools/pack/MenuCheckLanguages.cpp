#include "MenuCheck.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "core/MenuLanguage.h"

#include <algorithm>
#include <optional>
#include <set>

namespace autorun::pack {

namespace {

// The base name of a menu: "menu1" for "menu1" and for each of its variants "menu1@TAG".
std::string baseOf(const MenuModel& menu)
{
    const std::optional<MenuVariant> variant = menuVariantOf(menu.name);
    return variant ? variant->base : menu.name;
}

std::string languageOf(const MenuModel& menu)
{
    const std::optional<MenuVariant> variant = menuVariantOf(menu.name);
    return variant ? variant->language : std::string();
}

std::string labelOf(const MenuModel& menu)
{
    const std::string language = languageOf(menu);
    return language.empty() ? "the plain " + baseOf(menu) : "the " + language + " variant";
}

// The names of the objects the menu makes, upper-cased (names match in any letter case),
// each with its spelling.
std::vector<std::pair<std::string, std::string>> objectNamesOf(const MenuModel& menu)
{
    std::vector<std::pair<std::string, std::string>> names;
    for (const MenuSection& section : menu.sections) {
        const std::optional<size_t> number = objectNumberOf(section.name);
        if (!number || !menu.isRead(section) || *number > static_cast<size_t>(std::max(menu.objectCount(), 0)))
            continue;
        if (const MenuLine* name = section.find("name"); name && !name->value.empty())
            names.emplace_back(upperAnsi(name->value), name->value);
    }
    return names;
}

// The menus the scripts switch to by load_menu, by the upper-cased base name (a switch to
// "readme" and one to "readme@de" lead to the same menu in two languages), with their
// spelling and line. A switch to a variant of the menu itself changes the language only.
struct Target {
    std::string spelling;
    size_t line;
};
std::vector<std::pair<std::string, Target>> switchTargetsOf(const MenuModel& menu)
{
    std::vector<std::pair<std::string, Target>> targets;
    const std::string own = upperAnsi(baseOf(menu));
    for (const MenuSection& section : menu.sections) {
        for (const MenuLine& line : section.lines) {
            const MenuSwitch menuSwitch = line.isKey ? menuSwitchOf(line.value) : MenuSwitch {};
            if (menuSwitch.kind != SwitchKind::Package || mayChangeWhenExpanded(menuSwitch.target))
                continue;
            const std::optional<MenuVariant> variant = menuVariantOf(menuSwitch.target);
            const std::string base = upperAnsi(variant ? variant->base : menuSwitch.target);
            if (base != own)
                targets.emplace_back(base, Target { menuSwitch.target, line.line });
        }
    }
    return targets;
}

template<typename Pairs>
bool holds(const Pairs& pairs, const std::string& key)
{
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == key; });
}

}

// The variants of a menu ("menu1", "menu1@de", ...) are one menu in several languages: a
// language that has variants of some menus should have them of all that have variants, and
// the siblings should make the same objects and switch to the same menus, or the scripts and
// switches shared between them break in one language only.
void checkLanguageVariants(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    if (menu.name.empty())
        return;
    const std::string base = baseOf(menu);
    std::vector<const MenuModel*> siblings;
    std::set<std::string> languages; // of the whole pack, upper-cased, with a spelling each
    std::vector<std::string> languageSpellings;
    for (const MenuModel& other : pack.menus) {
        const std::string language = languageOf(other);
        if (!language.empty() && languages.insert(upperAnsi(language)).second)
            languageSpellings.push_back(language);
        if (&other != &menu && equalsIgnoreCaseAnsi(baseOf(other), base))
            siblings.push_back(&other);
    }
    const bool isVariant = !languageOf(menu).empty();
    if (siblings.empty() && !isVariant)
        return;

    if (isVariant && !pack.findMenu(base)) {
        report.warn(menu, 1,
            "menu " + menu.name + " is the " + languageOf(menu) + " variant of " + base + ", but there is no plain menu "
                + base + ": users of the languages without a variant get an empty menu");
    }
    // The plain menu names the languages its variants lack, once for all of them.
    if (!isVariant) {
        std::vector<std::string> lacking;
        for (const std::string& language : languageSpellings) {
            if (!pack.findMenu(base + "@" + language))
                lacking.push_back(language);
        }
        if (!lacking.empty()) {
            std::string list;
            for (const std::string& language : lacking)
                list += (list.empty() ? "" : ", ") + language;
            report.warn(menu, 1,
                "menu " + base + " has language variants, but none in " + list + ", which other menus have: "
                    + "those users see the plain " + base + " there");
        }
    }

    const auto names = objectNamesOf(menu);
    const auto targets = switchTargetsOf(menu);
    std::set<std::string> missingNames;
    std::set<std::string> missingTargets;
    for (const MenuModel* sibling : siblings) {
        for (const auto& [key, spelling] : objectNamesOf(*sibling)) {
            if (!holds(names, key) && missingNames.insert(key).second) {
                report.warn(menu, 1,
                    "menu " + menu.name + " makes no object named " + spelling + ", which " + labelOf(*sibling) + " ("
                        + sibling->name + ") makes: scripts shared by the variants miss it in this language");
            }
        }
        const auto theirs = switchTargetsOf(*sibling);
        for (const auto& [key, target] : targets) {
            if (!holds(theirs, key) && missingTargets.insert(key).second) {
                report.warn(menu, target.line,
                    "load_menu(\"" + target.spelling + "\") switches to a menu that " + labelOf(*sibling) + " ("
                        + sibling->name + ") never switches to: the variants should lead to the same menus");
            }
        }
    }
}

}
