#pragma once

#include "CommandLine.h"
#include "MenuModel.h"

#include "model/MenuKeys.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace autorun::pack {

// One mistake of a menu: where it is and what to do about it.
struct CheckWarning {
    std::string file; // the packer's own warnings: "autorun-pack", with no line
    size_t line { 0 };
    std::string text; // Windows-1251, like the menu text it quotes
    // Warnings of one menu that share a cause (one missing file, one misspelt object) are
    // shown once, at the first place, naming the other lines; empty: never folded.
    std::string cause {};
};

class CheckReport {
public:
    void warn(const MenuModel& menu, size_t line, std::string text, std::string cause = {});
    const std::vector<CheckWarning>& warnings() const { return m_warnings; }

private:
    std::vector<CheckWarning> m_warnings;
};

// What the checks look at: the packed menus, the menu files that scripts load, and the
// folder that the menus' relative paths name files in (the medium's root when it plays).
struct CheckedPack {
    std::vector<MenuModel> menus; // in the package, named
    std::vector<MenuModel> loadedFiles; // named by load("..."): `file` is the path as written
    std::string mediaRoot;

    // The spellings of the object names of every menu, by their upper-cased form.
    std::unordered_map<std::string, std::vector<std::string>> objectNames;
    // The kinds of the objects of each name, as spelled, over every menu.
    std::unordered_map<std::string, std::vector<const menukeys::Kind*>> objectKinds;

    const MenuModel* findMenu(std::string_view name) const;
    const MenuModel* findLoadedFile(std::string_view path) const;
    void collectObjectNames();
    // Whether a relative menu path names an existing file under the media root, as spelled.
    bool hasFile(std::string_view menuPath) const;
    // Whether a script line's text before its first "." addresses the window or an object
    // of some menu (in any letter case).
    bool addressesObject(std::string_view line) const;
};

// The checks, in files of their own.
// False, after a warning, for a file that is no menu description at all (a picture given as
// a menu); the other checks then skip it.
bool checkIsMenu(const MenuModel& menu, std::string_view text, CheckReport& report);
void checkStructure(const MenuModel& menu, CheckReport& report);
// Lines of another code page than the file's.
void checkEncoding(const MenuModel& menu, std::string_view text, CheckReport& report);
struct EncodingFault {
    size_t line;
    std::string text; // what the line is, after "this line "
};
// The first line of a text (a menu or a memo text) in another code page than the rest.
std::optional<EncodingFault> encodingFault(std::string_view text);
void checkScripts(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);
void checkSwitches(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);
void checkObjectsOverSwitches(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);
void checkMedia(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);
void checkNames(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);
// What stops a script at a click or does other than written: values, calc, loops, variables.
void checkRuns(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);

// The package's own mistakes: no menu1, a menu name given twice.
std::vector<CheckWarning> checkMenuNames(const std::vector<std::string>& names);

// Warnings of one cause after the first are folded into it.
std::vector<CheckWarning> foldWarnings(std::vector<CheckWarning> warnings);
void checkLanguageVariants(const CheckedPack& pack, const MenuModel& menu, CheckReport& report);
void checkAccessibility(const MenuModel& menu, CheckReport& report);

// Every check over the menus of the command line, relative to `mediaRoot`.
std::vector<CheckWarning> checkMenus(const Options& options, const std::string& mediaRoot);

// The checks of a run that writes or plays (packing, --media, --run, --check): relative to
// --media's DIR, or to the current folder. With --strict a warning is an error: prints the
// warnings and raises.
std::vector<CheckWarning> checkForUse(const Options& options, std::ostream& errors);

// "FILE:LINE: warning: TEXT" lines ("autorun-pack: warning: TEXT" for the packer's own).
void printWarnings(const std::vector<CheckWarning>& warnings, std::ostream& errors);

// After the run succeeded: the warnings, and with --check a summary on `out`. A failed run
// reports its error alone.
void reportChecked(const Options& options, const std::vector<CheckWarning>& warnings, std::ostream& out,
    std::ostream& errors);

}
