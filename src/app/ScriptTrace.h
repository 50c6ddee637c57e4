#pragma once

#include "script/ScriptObserver.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace autorun {

// What the trace writes: every script line, or only where the errors came from.
enum class TraceLines {
    All,
    ErrorsOnly,
};

// The player's trace for menu authors, in UTF-8 lines on `out` (stderr):
//
//   trace: menu1 [obj_2] run1: x=calc("6*7")     a line as read
//   trace: menu1 [obj_2] run1 => x=42            the same line after the expansion
//   trace: menu1 [obj_2] run2 skipped: ...       a line passed over inside a false `if`
//   trace: menu1 [obj_2] run3 is true            what the condition of an `if` came out
//   trace: (12 lines seen before, left out)     repeats, as a fast timer makes them
//   error: menu1 [obj_3] run1 (from menu1 [obj_2] run3): Cannot open file ...
//   error: menu1 [obj_4]: Unknown picture file extension (.xyz)
//
// The error line carries the error box's exact text and the line it came from, the runs
// around that line after "from"; an error while a menu is built names the object's section
// ("building [obj_4]" after a script line that switched menus); any other error names only
// the menu.
class ScriptTrace final : public ScriptObserver {
public:
    // `menuName` gives the menu in use (its package name, or the file that `load` read).
    ScriptTrace(std::ostream& out, std::function<std::string()> menuName, TraceLines lines);

    // Only the lines of the sections whose object name, section name or menu name matches one
    // of the patterns ("*" any run of characters, "?" one; letter case ignored); none: all.
    // `objectName` gives the name of a section's object in the menu in use.
    void filter(std::vector<std::string> patterns, std::function<std::string(std::string_view section)> objectName);

    void lineRead(std::string_view section, size_t number, std::string_view line, LineRun run) noexcept override;
    void lineExpanded(std::string_view line) noexcept override;
    void lineFailed(std::string_view section, size_t number) noexcept override;
    void conditionTested(bool result) noexcept override;

    // The error box is about to show `text` (menu bytes): writes the error line and forgets
    // the places of that error. `applyingSection` is the section of the menu being built
    // when the error left it, or empty.
    void errorReported(std::string_view text, std::string_view applyingSection = {}) noexcept;
    // A note of the player's own, such as a menu name that the folder lacks.
    void warning(std::string_view text) noexcept;

private:
    std::string place(std::string_view section, size_t number) const;
    void write(const std::string& line) noexcept;
    // A trace line, left out when the same line was written not long before.
    void writeTraced(const std::string& line) noexcept;
    bool shown(std::string_view section) const;

    std::ostream& m_out;
    std::function<std::string()> m_menuName;
    TraceLines m_lines;
    std::string m_lastRead; // the place of the line last read
    std::vector<std::string> m_failedAt; // innermost first
    std::vector<std::string> m_patterns;
    std::function<std::string(std::string_view)> m_objectName;
    bool m_lastShown { true };
    std::unordered_set<std::string> m_seen; // trace lines written since the last new one
    size_t m_leftOut { 0 };
};

}
