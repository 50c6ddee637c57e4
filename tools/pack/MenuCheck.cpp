/*
 * Runs the checks over the menus of the command line and over the menu files their scripts load.
 * checkForUse picks the folder and calls checkMenus, which fills a CheckedPack and then gives each
 * menu a report of its own, sorted by line, folded by cause and appended to the result. The pack
 * must be complete before the first check runs, since the checks of one menu look up names and
 * files of the others. Warning texts stay in Windows-1251 until printWarnings converts them.
 */
#include "MenuCheck.h"
#include "MediaLicenses.h"

#include "InputFile.h"
#include "MenuSource.h"
#include "PackedPlayer.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/NativePath.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <ostream>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

// The menu files that the scripts of `menus` load and that exist under the root, read as
// the player reads them (UTF-8 converted). A file that cannot be read is left to the media
// check, which names it missing.
std::vector<MenuModel> loadedMenuFiles(const std::vector<MenuModel>& menus, const std::string& root)
{
    std::vector<MenuModel> loaded;
    // The search covers the scripts of `menus` alone: a file named only by a loaded file is not
    // followed.
    for (const MenuModel& menu : menus) {
        for (const MenuSection& section : menu.sections) {
            for (const MenuLine& line : section.lines) {
                const MenuSwitch menuSwitch = line.isKey ? menuSwitchOf(line.value) : MenuSwitch {};
                // A target that expansion may change is not known before the script runs, so it is
                // passed over.
                if (menuSwitch.kind != SwitchKind::File || mayChangeWhenExpanded(menuSwitch.target))
                    continue;
                // The native form becomes the `file` of the model. It keeps a file that two
                // scripts load from being read twice, and findLoadedFile compares against it.
                const std::string path = toNativePath(menuSwitch.target);
                const bool known = std::any_of(loaded.begin(), loaded.end(), [&](const MenuModel& m) { return m.file == path; });
                std::error_code error;
                const fs::path onDisk = fs::path(root) / path;
                if (known || !fs::is_regular_file(onDisk, error))
                    continue;
                try {
                    // The empty name marks a menu outside the package; checkLanguageVariants
                    // returns at once for it.
                    loaded.push_back(readMenuModel(path, {}, menuTextOf(readInputFile(onDisk.string()), path)));
                } catch (const Exception&) {
                }
            }
        }
    }
    return loaded;
}

void checkOneMenu(const CheckedPack& pack, const MenuModel& menu, std::string_view text, CheckReport& report)
{
    if (!checkIsMenu(menu, text, report))
        return;
    checkStructure(menu, report);
    checkEncoding(menu, text, report);
    checkScripts(pack, menu, report);
    checkSwitches(pack, menu, report);
    checkObjectsOverSwitches(pack, menu, report);
    checkMedia(pack, menu, report);
    checkNames(pack, menu, report);
    checkRuns(pack, menu, report);
    checkLanguageVariants(pack, menu, report);
    checkAccessibility(menu, report);
}

std::string lineList(const std::vector<size_t>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    return text;
}

}

void CheckReport::warn(const MenuModel& menu, size_t line, std::string text, std::string cause)
{
    m_warnings.push_back({ menu.file, line, std::move(text), std::move(cause) });
}

std::vector<CheckWarning> foldWarnings(std::vector<CheckWarning> warnings)
{
    std::vector<CheckWarning> folded;
    // Runs parallel to `folded`: alsoOn[i] holds the further lines of folded[i], so both must grow
    // together.
    std::vector<std::vector<size_t>> alsoOn;
    std::unordered_map<std::string, size_t> firstOfCause; // file and cause: the warning shown
    for (CheckWarning& warning : warnings) {
        if (!warning.cause.empty()) {
            // folded.size() is the index this warning gets from the push_back below. If the key is
            // there already, emplace changes nothing and returns the index of the earlier warning.
            const auto [first, isNew] = firstOfCause.emplace(warning.file + '\n' + warning.cause, folded.size());
            if (!isNew) {
                std::vector<size_t>& lines = alsoOn[first->second];
                // A line that is shown already, as the first place or in the list, is not named
                // again.
                if (std::find(lines.begin(), lines.end(), warning.line) == lines.end() && warning.line != folded[first->second].line)
                    lines.push_back(warning.line);
                continue;
            }
        }
        folded.push_back(std::move(warning));
        alsoOn.emplace_back();
    }
    // The texts are completed last, when the lines of each cause are all known.
    for (size_t i = 0; i < folded.size(); ++i) {
        if (!alsoOn[i].empty())
            folded[i].text += " (the same on line" + std::string(alsoOn[i].size() > 1 ? "s " : " ") + lineList(alsoOn[i]) + ")";
    }
    return folded;
}

// An empty list would be warned about for lacking menu1, so checkMenus does not call this without
// menus.
std::vector<CheckWarning> checkMenuNames(const std::vector<std::string>& names)
{
    constexpr std::string_view packer = "autorun-pack";
    std::vector<CheckWarning> warnings;
    bool hasFirstMenu = false;
    for (size_t i = 0; i < names.size(); ++i) {
        hasFirstMenu = hasFirstMenu || equalsIgnoreCaseAnsi(names[i], "menu1");
        for (size_t j = 0; j < i; ++j) {
            if (equalsIgnoreCaseAnsi(names[i], names[j])) {
                warnings.push_back({ std::string(packer), 0, "the menu name \"" + names[i]
                        + "\" is given twice; the player only ever finds the first: give each menu a name of its own (NAME=FILE)" });
                // One equal earlier name is enough: a name given three times is warned about
                // twice, at its second and third place.
                break;
            }
        }
    }
    if (!hasFirstMenu)
        warnings.push_back({ std::string(packer), 0, "no menu is named menu1; the player starts with that one and shows "
                "an empty window without it: name the start menu menu1 (menu1=FILE)" });
    return warnings;
}

const MenuModel* CheckedPack::findMenu(std::string_view name) const
{
    // The package finds the first entry of a name, in any letter case.
    for (const MenuModel& menu : menus) {
        if (equalsIgnoreCaseAnsi(menu.name, name))
            return &menu;
    }
    return nullptr;
}

const MenuModel* CheckedPack::findLoadedFile(std::string_view path) const
{
    const std::string native = toNativePath(path);
    for (const MenuModel& menu : loadedFiles) {
        if (menu.file == native)
            return &menu;
    }
    return nullptr;
}

// Needs `menus` and `loadedFiles` filled. Spellings are gathered under the upper-cased name, kinds
// under the name exactly as spelled, and repeats are kept, so one name can have several kinds.
void CheckedPack::collectObjectNames()
{
    for (const std::vector<MenuModel>* list : { &menus, &loadedFiles }) {
        for (const MenuModel& menu : *list) {
            const int32_t count = menu.objectCount();
            for (const MenuSection& section : menu.sections) {
                const auto number = objectNumberOf(section.name);
                const MenuLine* name = section.find("name");
                // A negative count is raised to 0 before the cast, since -1 as a size_t would let
                // every number through. Objects numbered above the count are left out.
                if (!number || *number > static_cast<size_t>(std::max(count, 0)) || !menu.isRead(section) || !name)
                    continue;
                objectNames[upperAnsi(name->value)].push_back(name->value);
                const MenuLine* type = section.find("type");
                for (const menukeys::Kind& kind : menukeys::kinds()) {
                    if (type && type->value == kind.type)
                        objectKinds[name->value].push_back(&kind);
                }
            }
        }
    }
}

bool CheckedPack::hasFile(std::string_view menuPath) const
{
    // With the error code, a path that cannot be examined counts as no file instead of raising.
    std::error_code error;
    return !menuPath.empty() && fs::is_regular_file(fs::path(mediaRoot.empty() ? "." : mediaRoot) / toNativePath(menuPath), error);
}

bool CheckedPack::addressesObject(std::string_view line) const
{
    const size_t dot = line.find('.');
    if (dot == std::string_view::npos)
        return false;
    // For "Logo.hide" the name is "Logo", which is found through its upper-cased form. The words
    // form and self count in this lower-case spelling.
    const std::string_view name = line.substr(0, dot);
    return name == "form" || name == "self" || objectNames.contains(upperAnsi(name));
}

std::vector<CheckWarning> checkMenus(const Options& options, const std::string& mediaRoot)
{
    CheckedPack pack;
    pack.mediaRoot = mediaRoot;
    std::vector<std::string> texts;
    std::vector<std::string> names;
    for (const std::string& argument : options.menus) {
        MenuEntry entry = readMenu(argument, options.conversion);
        pack.menus.push_back(readMenuModel(entry.file, entry.name, entry.text));
        names.push_back(entry.name);
        // texts[i] belongs to pack.menus[i], which the loop over the checks relies on. The text is
        // moved away last, after the model has been read from it.
        texts.push_back(std::move(entry.text));
    }
    // The order matters: the loaded files are found through the scripts of `menus`, and the object
    // names are collected from both lists.
    pack.loadedFiles = loadedMenuFiles(pack.menus, mediaRoot);
    pack.collectObjectNames();

    std::vector<CheckWarning> warnings;
    const auto checkAll = [&](const MenuModel& menu, std::string_view text) {
        CheckReport report;
        checkOneMenu(pack, menu, text, report);
        std::vector<CheckWarning> found = report.warnings();
        // A stable sort keeps warnings of one line in the order the checks gave them, and puts the
        // lowest line of a cause first for foldWarnings.
        std::stable_sort(found.begin(), found.end(), [](const CheckWarning& a, const CheckWarning& b) { return a.line < b.line; });
        found = foldWarnings(std::move(found));
        warnings.insert(warnings.end(), found.begin(), found.end());
    };
    for (size_t i = 0; i < pack.menus.size(); ++i)
        checkAll(pack.menus[i], texts[i]);
    for (const MenuModel& loaded : pack.loadedFiles)
        checkAll(loaded, {}); // read as text already: no signature to look for
    // --list, --extract and the like name no menus: only the modes that pack have names to check.
    if (!options.menus.empty()) {
        const std::vector<CheckWarning> own = checkMenuNames(names);
        warnings.insert(warnings.end(), own.begin(), own.end());
    }
    return warnings;
}

std::vector<CheckWarning> checkForUse(const Options& options, std::ostream& errors)
{
    // Outside --media the menus' relative paths are looked up from the current folder.
    const std::string root = options.mode == Mode::Media ? options.mediaFolder : ".";
    std::vector<CheckWarning> warnings = checkMenus(options, root);
    // The licence warnings join the list before the --strict test, so they too can fail the run.
    if (options.mode == Mode::Media && options.checkOnly) {
        for (CheckWarning& warning : mediaLicenseWarnings(root))
            warnings.push_back(std::move(warning));
    }
    // Printed here because the raise keeps the list from being returned to the caller.
    if (options.strict && !warnings.empty()) {
        printWarnings(warnings, errors);
        raise("%s warning(s), and --strict makes them errors: nothing was written", { std::to_string(warnings.size()) });
    }
    return warnings;
}

void printWarnings(const std::vector<CheckWarning>& warnings, std::ostream& errors)
{
    for (const CheckWarning& warning : warnings) {
        errors << warning.file;
        if (warning.line > 0)
            errors << ':' << warning.line;
        errors << ": warning: " << cp1251ToUtf8(warning.text) << '\n';
    }
}

void reportChecked(const Options& options, const std::vector<CheckWarning>& warnings, std::ostream& out,
    std::ostream& errors)
{
    printWarnings(warnings, errors);
    if (!options.checkOnly)
        return;
    out << "autorun-pack: checked " << options.menus.size() << " menu(s): " << warnings.size() << " warning(s)\n";
}

}
