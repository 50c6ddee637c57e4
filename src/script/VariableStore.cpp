/*
 * Keeps names and values in two parallel vectors, with a map from the upper-cased name to the
 * position in both. Creating and removing must change all three together. The generation moves on
 * when a variable is added or removed, but not when an existing one gets a new value.
 */
#include "script/VariableStore.h"

#include "core/Cp1251.h"
#include "core/Exception.h"

namespace autorun {

std::optional<size_t> VariableStore::find(std::string_view name) const
{
    const auto found = m_index.find(upperAnsi(name));
    if (found == m_index.end())
        return std::nullopt;
    return found->second;
}

void VariableStore::assign(std::string_view name, std::string_view value)
{
    if (const auto index = find(name)) {
        m_values[*index] = value;
        return;
    }
    append(name, value);
}

bool VariableStore::create(std::string_view name, std::string_view value)
{
    if (contains(name))
        return false;
    append(name, value);
    return true;
}

bool VariableStore::remove(std::string_view name)
{
    const auto found = m_index.find(upperAnsi(name));
    if (found == m_index.end())
        return false;
    const size_t index = found->second;
    m_index.erase(found);
    m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(index));
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(index));
    // Deleting is rare next to lookups: shifting the positions behind it keeps lookups O(1).
    for (auto& entry : m_index) {
        // Removing position 1 of three moves the last variable from 2 to 1, and its index entry
        // must follow.
        if (entry.second > index)
            --entry.second;
    }
    ++m_generation;
    return true;
}

void VariableStore::append(std::string_view name, std::string_view value)
{
    if (m_names.size() >= maxCount)
        raise("Out of memory");
    m_names.emplace_back(name);
    try {
        m_values.emplace_back(value);
        m_index.emplace(upperAnsi(name), m_names.size() - 1);
    } catch (...) {
        // Equal sizes mean the value went in and the index failed, so both are taken back;
        // otherwise only the name was added.
        if (m_values.size() == m_names.size())
            m_values.pop_back();
        m_names.pop_back();
        throw;
    }
    ++m_generation;
}

}
