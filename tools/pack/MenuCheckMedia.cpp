/*
 * Warns about files that a menu names but that the media root lacks, or has only in another letter
 * case. checkMedia passes the sections the player reads to a MediaChecker, which finds paths in
 * two places: the values of file keys, and script lines that open, play or load something. Both
 * ways end in checkFile, which gets a verdict from lookUp and words the warning. In scripts, a
 * path that is absolute or may change when expanded is not looked up.
 */
#include "MenuCheck.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "core/NativePath.h"
#include "core/Replace.h"
#include "model/MenuKeys.h"
#include "script/LineArguments.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

// The verdict on a whole path: one name that differs in letter case makes it OtherCase, and one
// name that is not found makes it Missing at once.
enum class Found { Exact, OtherCase, Missing };

struct Lookup {
    Found found { Found::Missing };
    std::string onDisk; // the path as the medium spells it, for Found::OtherCase
};

// Looks a relative menu path up under `root` one name at a time, so that a name that exists
// only in another letter case is told apart from one that does not exist at all.
Lookup lookUp(const fs::path& root, std::string_view menuPath)
{
    Lookup lookup { Found::Exact, {} };
    fs::path current = root;
    std::string spelled;
    const std::string native = toNativePath(menuPath);
    size_t start = 0;
    // The <= lets an end of path without a slash close the last name. For "img/a.png", 9 bytes
    // long, start goes 0, 4, 10 and the names are "img" and "a.png". An empty path yields one
    // empty name, which is skipped, so it stays Exact.
    while (start <= native.size()) {
        const size_t end = std::min(native.find('/', start), native.size());
        const std::string name = native.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".")
            continue;
        std::error_code error;
        std::string chosen = name;
        // With an error_code, a folder that cannot be read does not throw here: the iterator
        // starts at its end, chosen stays empty and the path counts as Missing.
        if (!fs::exists(current / name, error)) {
            chosen.clear();
            for (const auto& entry : fs::directory_iterator(current, error)) {
                const std::string candidate = entry.path().filename().string();
                if (equalsIgnoreCaseAnsi(fromNativePath(candidate), fromNativePath(name))) {
                    chosen = candidate;
                    break;
                }
            }
            if (chosen.empty())
                return { Found::Missing, {} };
            lookup.found = Found::OtherCase;
        }
        // The walk goes on through the name found on disk, so a wrong case in a folder does not
        // hide the names below it. "IMG/A.png" over "img/a.png" corrects both names, and onDisk
        // becomes "img/a.png".
        current /= chosen;
        spelled += (spelled.empty() ? "" : "/") + chosen;
    }
    lookup.onDisk = fromNativePath(spelled);
    return lookup;
}

bool isAbsolute(std::string_view path)
{
    return startsWith(path, "/") || startsWith(path, "\\") || (path.size() > 1 && path[1] == ':');
}

// A line that the interpreter would open as a file when it exists: a relative path with a
// file extension and no command syntax.
bool looksLikeRelativeFile(std::string_view line)
{
    if (line.find_first_of("()=\"$ ") != std::string_view::npos || isAbsolute(line) || startsWith(line, "http"))
        return false;
    // The last dot must stand inside the last name, with text on both sides: "dir/a.png" passes,
    // while "dir/.png", "a." and "v1.2/readme" do not.
    const size_t dot = line.rfind('.');
    const size_t separator = line.find_last_of("/\\");
    return dot != std::string_view::npos && dot > 0 && dot + 1 < line.size()
        && (separator == std::string_view::npos || dot > separator + 1);
}

class MediaChecker {
public:
    MediaChecker(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
        : m_pack(pack), m_root(pack.mediaRoot.empty() ? fs::path(".") : fs::path(pack.mediaRoot)), m_menu(menu),
          m_report(report)
    {
    }

    void checkKeyFiles(const MenuSection& section, std::span<const menukeys::Key> keys)
    {
        for (const menukeys::Key& key : keys) {
            if (key.value != menukeys::Value::File)
                continue;
            const MenuLine* line = section.find(key.name);
            if (!line || line->value.empty())
                continue;
            const std::string place = placeOf(section, *line);
            if (isAbsolute(line->value)) {
                m_report.warn(m_menu, line->line, place + ": the player puts the program folder in front of the "
                        "value, so an absolute path names no file: write the path relative to the medium's root");
                continue;
            }
            checkFile(*line, place, line->value);
        }
    }

    void checkScriptFiles(const MenuSection& section)
    {
        for (const MenuLine* line : m_menu.script(section.name)) {
            const std::string place = placeOf(section, *line);
            const std::string_view text = line->value;
            // "clock.hide" has the shape of a file name too, so a line whose first part addresses
            // an object is left to the script checks.
            if (looksLikeRelativeFile(text) && !m_pack.addressesObject(text)) {
                checkFile(*line, place, text, ", and it names no object either; so the line does nothing");
                continue;
            }
            for (std::string_view prefix : { "execute(\"", "beep(\"", "load(\"" }) {
                if (!startsWith(text, prefix))
                    continue;
                const auto argument = quotedArgument(text);
                // The argument is looked up only when its text is final and names something on the
                // medium, so web and mail addresses drop out. For execute it must also look like a
                // file, because a bare program name need not lie on the medium.
                if (argument && !argument->empty() && !mayChangeWhenExpanded(*argument) && !isAbsolute(*argument)
                    && argument->find("://") == std::string_view::npos && !startsWith(*argument, "mailto:")
                    && (prefix != "execute(\"" || looksLikeRelativeFile(*argument)))
                    checkFile(*line, place, *argument);
            }
        }
    }

private:
    void checkFile(const MenuLine& line, const std::string& place, std::string_view path,
        std::string_view consequence = ", so the player skips it")
    {
        const Lookup lookup = lookUp(m_root, path);
        if (lookup.found == Found::Exact)
            return;
        const std::string root = m_root == "." ? "the current folder" : fromNativePath(m_root.string());
        if (lookup.found == Found::OtherCase) {
            m_report.warn(m_menu, line.line, place + ": the medium has this file only as " + lookup.onDisk
                    + "; file names on Linux keep their letter case, so the player does not find it: write "
                    + lookup.onDisk);
            return;
        }
        m_report.warn(m_menu, line.line, place + ": the file " + std::string(path) + " is missing from " + root
                + " (where the medium's files come from)" + std::string(consequence) + ": put the file there or "
                  "correct the path");
    }

    const CheckedPack& m_pack;
    fs::path m_root;
    const MenuModel& m_menu;
    CheckReport& m_report;
};

}

void checkMedia(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    MediaChecker checker(pack, menu, report);
    const int32_t count = menu.objectCount();
    for (const MenuSection& section : menu.sections) {
        if (!menu.isRead(section))
            continue;
        if (equalsIgnoreCaseAscii(section.name, "main")) {
            checker.checkKeyFiles(section, menukeys::mainKeys);
        } else {
            const auto number = objectNumberOf(section.name);
            // A negative obj_count is raised to 0 before the cast; as a size_t it would turn into
            // a huge number and let each obj_N pass.
            if (number && *number <= static_cast<size_t>(std::max(count, 0))) {
                checker.checkKeyFiles(section, menukeys::objectKeys);
                const MenuLine* type = section.find("type");
                for (const menukeys::Kind& kind : menukeys::kinds()) {
                    if (type && type->value == kind.type)
                        checker.checkKeyFiles(section, kind.keys);
                }
            }
        }
        checker.checkScriptFiles(section);
    }
}

}
