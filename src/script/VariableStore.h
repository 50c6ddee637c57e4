#pragma once

#include "expand/ExpansionContext.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace autorun {

// The script variables `VarNames` / `VarValues`: names and values in creation order. Names
// are any text and compare without regard to case by the Windows-1251 table, so the store
// never holds two names that differ only in case. The expansion and the assignments look
// names up on every line, hence the index on the upper-cased name.
class VariableStore final : public VariableView {
public:
    // More variables than this cannot be useful to a menu (the expansion visits every one on
    // every line) and would only exhaust memory; creating one more raises "Out of memory".
    static constexpr size_t maxCount = size_t { 1 } << 20;

    size_t count() const override { return m_names.size(); }
    std::string_view name(size_t index) const override { return m_names[index]; }
    std::string_view value(size_t index) const override { return m_values[index]; }
    uint64_t generation() const override { return m_generation; }

    std::optional<size_t> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name).has_value(); }

    // Sets the variable's value, creating it at the end when there is none of that name.
    // Raises "Out of memory" when the store is full.
    void assign(std::string_view name, std::string_view value);
    // Creates the variable when there is none of that name; an existing one keeps its value.
    // Returns whether it was created. Raises "Out of memory" when the store is full.
    bool create(std::string_view name, std::string_view value);
    // Returns whether there was such a variable.
    bool remove(std::string_view name);

private:
    void append(std::string_view name, std::string_view value);

    std::vector<std::string> m_names;
    std::vector<std::string> m_values;
    std::unordered_map<std::string, size_t> m_index; // upper-cased name -> position
    uint64_t m_generation { 0 };
};

}
