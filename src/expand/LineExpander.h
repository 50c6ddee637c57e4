#pragma once

#include "expand/ExpansionContext.h"
#include "expand/KeyIndex.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace autorun {

// Rewrites a script line before it runs: placeholders, the window's and the objects'
// read-outs, variables, the built-in calls and the logic words, in their fixed order, each
// step working on what the steps before it produced.
//
// The result is that of replacing every key of every step in the whole line, but a step only
// looks at the keys the line mentions: the component and variable names are indexed, and the
// indexes are kept while the context, its component generation and its variables' generation
// stay the same. Values are always read from the context at the moment of expansion.
class LineExpander {
public:
    // The expanded line; the current object is the context's. Raises "'%s' is not a valid boolean value" for a logic operand,
    // "'%s' is not a valid integer value" for a copy/cut position, whatever Calc raises, and
    // "Out of memory" for a line that would grow beyond the expansion limit.
    std::string constant(const ExpansionContext& context, std::string_view line);

private:
    struct CharacterKey {
        uint32_t variable;
        uint32_t position;
        auto operator<=>(const CharacterKey&) const = default;
    };

    void refreshComponents(const ExpansionContext& context);
    void refreshVariables(const VariableView& variables);
    bool variableExists(const VariableView& variables, std::string_view name);

    void expandFixedKeys(const ExpansionContext& context, std::string& line) const;
    void expandReadOuts(const ExpansionContext& context, std::string& line);
    void expandCharacters(const VariableView& variables, std::string& line) const;
    void expandVariables(const VariableView& variables, std::string& line) const;

    // Fill `found` (emptied first): kept by the caller across lines, so a line that names
    // nothing costs no allocation.
    void componentsIn(std::string_view line, uint32_t first, std::vector<uint32_t>& found) const;
    std::vector<CharacterKey> charactersIn(const VariableView& variables, std::string_view line, CharacterKey after) const;
    void variablesIn(std::string_view line, uint32_t first, std::vector<uint32_t>& found) const;

    const ExpansionContext* m_componentsContext { nullptr };
    uint64_t m_componentsGeneration { 0 };
    size_t m_componentCount { 0 };
    std::vector<std::string> m_componentNames;
    KeyIndex m_componentDots; // name + "." of every component that has read-outs

    const VariableView* m_variablesView { nullptr };
    uint64_t m_variablesGeneration { 0 };
    size_t m_variableCount { 0 };
    KeyIndex m_variableNames;
    KeyIndex m_variableBrackets; // name + "["
    std::unordered_set<std::string> m_upperVariableNames;
    bool m_upperNamesBuilt { false };

    mutable std::string m_key;
    mutable std::vector<uint32_t> m_pending; // the components or variables a step still has to visit
};

}
