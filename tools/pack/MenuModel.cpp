/*
 * Turns a menu's INI text into sections and key lines that remember their line numbers, and
 * answers lookups on the result. readMenuModel splits the text first and builds the indexes last,
 * and every lookup by name goes through those indexes. They hold positions in the vectors, so a
 * change to the sections or lines afterwards would leave them stale. The pointers that lookups
 * return point into the model and last only as long as its vectors stay unchanged.
 */
#include "MenuModel.h"

#include "core/Cp1251.h"
#include "core/IntegerText.h"
#include "core/Replace.h"

namespace autorun::pack {

namespace {

template<typename Item>
const Item* findIndexed(const std::vector<Item>& items, const std::unordered_map<std::string, size_t>& index,
    std::string_view wanted)
{
    const auto found = index.find(upperAnsi(wanted));
    return found == index.end() ? nullptr : &items[found->second];
}

}

const MenuLine* MenuSection::find(std::string_view key) const
{
    return findIndexed(lines, keyIndex, key);
}

const MenuSection* MenuModel::find(std::string_view section) const
{
    return findIndexed(sections, sectionIndex, section);
}

const MenuLine* MenuModel::find(std::string_view section, std::string_view key) const
{
    const MenuSection* found = find(section);
    return found ? found->find(key) : nullptr;
}

// Stops at the first gap: with run1, run2 and run4 present, only the first two are returned.
std::vector<const MenuLine*> MenuModel::script(std::string_view section) const
{
    std::vector<const MenuLine*> lines;
    const MenuSection* found = find(section);
    if (!found)
        return lines;
    for (size_t number = 1;; ++number) {
        const MenuLine* line = found->find(runKey(number));
        if (!line)
            return lines;
        lines.push_back(line);
    }
}

int32_t MenuModel::objectCount() const
{
    const MenuLine* count = find("main", "obj_count");
    // A missing key and a value that does not parse both count as zero objects.
    return count ? parseMenuInteger(count->value).value_or(0) : 0;
}

std::string runKey(size_t number)
{
    return "run" + std::to_string(number);
}

std::optional<size_t> objectNumberOf(std::string_view section)
{
    constexpr std::string_view prefix = "obj_";
    // No menu holds a billion objects, and nine digits cannot overflow the number.
    constexpr size_t mostDigits = 9;
    // The length test comes first, so that section[prefix.size()] exists. Refusing a leading zero
    // rejects "obj_0" and "obj_07", which gives each number a single spelling.
    if (section.size() <= prefix.size() || section.size() > prefix.size() + mostDigits
        || !equalsIgnoreCaseAscii(section.substr(0, prefix.size()), prefix) || section[prefix.size()] == '0')
        return std::nullopt;
    size_t number = 0;
    for (char c : section.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + static_cast<size_t>(c - '0');
    }
    return number;
}

std::string excerpt(std::string_view text)
{
    constexpr size_t longest = 120;
    return text.size() <= longest ? std::string(text) : std::string(text.substr(0, longest)) + "...";
}

std::string placeOf(const MenuSection& section, const MenuLine& line)
{
    return "[" + section.name + "] " + line.key + "=" + excerpt(line.value);
}

// The same splitting, trimming and skipping as the player's INI store.
MenuModel readMenuModel(std::string file, std::string name, std::string_view text)
{
    MenuModel model;
    model.file = std::move(file);
    model.name = std::move(name);
    model.startsWithByteOrderMark = text.starts_with("\xEF\xBB\xBF");
    size_t lineNumber = 1;
    size_t start = 0;
    while (start < text.size() && model.zeroByteLine == 0) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0')
            ++end;
        // The text before the zero byte is still parsed as a line; the loop condition then ends
        // the reading.
        if (end < text.size() && text[end] == '\0')
            model.zeroByteLine = lineNumber;
        const std::string_view line = trimControl(text.substr(start, end - start));
        if (!line.empty() && line.front() != ';') {
            if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
                model.sections.push_back({ std::string(trimControl(line.substr(1, line.size() - 2))), lineNumber, {}, {} });
            } else if (model.sections.empty()) {
                // Without a section there is nowhere to store the line, so only its number is
                // kept.
                model.linesBeforeFirstSection.push_back(lineNumber);
            } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
                model.sections.back().lines.push_back({ std::string(trimControl(line.substr(0, equals))),
                    std::string(trimControl(line.substr(equals + 1))), lineNumber, true });
            } else {
                model.sections.back().lines.push_back({ {}, std::string(line), lineNumber, false });
            }
        }
        // CR LF counts as one line break, while a lone CR or LF is a break of its own; otherwise
        // the line numbers would drift.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
        ++lineNumber;
    }
    // Later entries overwrite earlier ones, so the last duplicate wins. Sections of the same name
    // are not merged: keys found only in the earlier one stay out of reach of a lookup by section
    // name.
    for (size_t i = 0; i < model.sections.size(); ++i) {
        MenuSection& section = model.sections[i];
        model.sectionIndex[upperAnsi(section.name)] = i;
        for (size_t j = 0; j < section.lines.size(); ++j) {
            if (section.lines[j].isKey)
                section.keyIndex[upperAnsi(section.lines[j].key)] = j;
        }
    }
    return model;
}

}
