#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace autorun {

// One property of an object kind as scripts see it: the suffix of its read-out
// ("button_1.caption"), how to read it as menu text and how to assign it (null where the
// kind's property cannot be assigned).
template<class T>
struct Property {
    std::string_view suffix;
    std::string (*get)(const T&);
    void (*set)(T&, std::string_view) { nullptr };
};

// A kind's properties in the kind's fixed order, with the suffixes alone beside them so the
// expansion can walk them without touching the objects.
template<class T, size_t N>
struct PropertyTable {
    std::array<Property<T>, N> rows;
    std::array<std::string_view, N> suffixes;
};

template<class T, size_t N>
constexpr PropertyTable<T, N> makePropertyTable(const Property<T> (&rows)[N])
{
    PropertyTable<T, N> table {};
    for (size_t i = 0; i < N; ++i) {
        table.rows[i] = rows[i];
        table.suffixes[i] = rows[i].suffix;
    }
    return table;
}

}
