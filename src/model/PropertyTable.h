#pragma once

#include <array>
#include <cstddef>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

// One property of an object kind as scripts see it: the suffix ("button_1.caption"), how to
// read it as menu text (null where scripts can only assign it) and how to assign it (null
// where they can only read it). A setter converts the value first and raises before the
// property changes.
template<class T>
struct Property {
    using Getter = std::string (*)(const T&);
    using Setter = void (*)(T&, std::string_view);

    constexpr Property() = default;
    constexpr Property(std::string_view suffix, Getter get, Setter set = nullptr)
        : suffix(suffix), get(get), set(set), readable(true)
    {
    }
    // Assigned only.
    constexpr Property(std::string_view suffix, std::nullptr_t, Setter set) : suffix(suffix), set(set) { }

    std::string_view suffix;
    Getter get { nullptr };
    Setter set { nullptr };
    // Spelt out rather than read off `get`: a function pointer's test against null is not a
    // constant expression where null-pointer checks must be kept (the sanitizers' builds).
    bool readable { false };
};

// A kind's properties: the readable ones first, in the kind's read-out order, then those that
// can only be assigned. The suffixes stand beside them so the expansion can walk the
// read-outs without touching the objects.
template<class T, size_t N>
struct PropertyTable {
    using Object = T;

    std::array<Property<T>, N> rows;
    std::array<std::string_view, N> suffixes;
    size_t readable { 0 };

    std::span<const std::string_view> readOutSuffixes() const { return { suffixes.data(), readable }; }

    std::string readOut(const T& object, size_t index) const
    {
        return index < readable ? rows[index].get(object) : std::string();
    }

    std::vector<std::string_view> assignableSuffixes() const
    {
        std::vector<std::string_view> assignable;
        for (const Property<T>& row : rows) {
            if (row.set)
                assignable.push_back(row.suffix);
        }
        return assignable;
    }

    // Assigns the property of that suffix; false when the kind has none to assign.
    bool assign(T& object, std::string_view suffix, std::string_view value) const
    {
        for (const Property<T>& row : rows) {
            if (row.set && row.suffix == suffix) {
                row.set(object, value);
                return true;
            }
        }
        return false;
    }
};

template<class T, size_t N>
constexpr PropertyTable<T, N> makePropertyTable(const Property<T> (&rows)[N])
{
    PropertyTable<T, N> table {};
    for (size_t i = 0; i < N; ++i) {
        table.rows[i] = rows[i];
        table.suffixes[i] = rows[i].suffix;
        if (rows[i].readable) {
            // Evaluated at compile time, so a misordered table does not build.
            if (table.readable != i)
                throw "readable properties come before the assign-only ones";
            ++table.readable;
        }
    }
    return table;
}

}
