#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace autorun {

class ObjectMethodContext;

// One method of an object kind ("picture_1.hide"): its name in lower case and what it does.
template<class T>
struct Method {
    std::string_view name;
    void (*call)(T&, ObjectMethodContext&);
};

// Performs the method of that name from a kind's table; false when the kind has none.
template<class T, size_t N>
bool callMethod(const Method<T> (&table)[N], T& object, std::string_view name, ObjectMethodContext& context)
{
    for (const Method<T>& row : table) {
        if (row.name == name) {
            row.call(object, context);
            return true;
        }
    }
    return false;
}

template<class T, size_t N>
std::vector<std::string_view> methodNames(const Method<T> (&table)[N])
{
    std::vector<std::string_view> names;
    for (const Method<T>& row : table)
        names.push_back(row.name);
    return names;
}

}
