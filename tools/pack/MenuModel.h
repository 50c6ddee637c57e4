#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace autorun::pack {

// A menu description read the way the player's INI store reads it, keeping the line number
// of every section header and key so the checker can name the place of each warning.
struct MenuLine {
    std::string key; // empty for a line without "="
    std::string value; // the key's value, or the whole line when it has no "="
    size_t line { 0 };
    bool isKey { false };
};

struct MenuSection {
    std::string name;
    size_t line { 0 };
    std::vector<MenuLine> lines;

    // The key line the player reads (the last of that name, any letter case), or nullptr.
    const MenuLine* find(std::string_view key) const;

    std::unordered_map<std::string, size_t> keyIndex; // upper-cased key: its last line
};

struct MenuModel {
    std::string file; // as given on the command line (UTF-8)
    std::string name; // the menu's entry name (Windows-1251)
    std::vector<MenuSection> sections;
    std::vector<size_t> linesBeforeFirstSection;
    bool startsWithByteOrderMark { false };
    size_t zeroByteLine { 0 }; // the line of a zero byte, where the player stops reading; 0: none

    // The section the player reads (the last of that name, any letter case), or nullptr.
    const MenuSection* find(std::string_view section) const;
    // Whether the player reads this section (no later one has its name).
    bool isRead(const MenuSection& section) const { return find(section.name) == &section; }
    // The value the player reads, or nullptr.
    const MenuLine* find(std::string_view section, std::string_view key) const;
    // The script lines run1, run2, ... up to the first missing number.
    std::vector<const MenuLine*> script(std::string_view section) const;
    int32_t objectCount() const;

    std::unordered_map<std::string, size_t> sectionIndex; // upper-cased name: its last section
};

// `text` is the menu's Windows-1251 text as packed.
MenuModel readMenuModel(std::string file, std::string name, std::string_view text);

std::string runKey(size_t number);

// K of a section named "obj_K" (any letter case, no leading zeros), or nothing.
std::optional<size_t> objectNumberOf(std::string_view section);

// A value as a warning quotes it: long ones cut short.
std::string excerpt(std::string_view text);
// "[section] key=value", the line a warning is about.
std::string placeOf(const MenuSection& section, const MenuLine& line);

}
