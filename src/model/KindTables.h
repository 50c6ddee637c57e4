#pragma once

#include "model/MethodTable.h"
#include "model/PropertyTable.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace autorun {

class ObjectMethodContext;

// A kind's property and method tables bound once: what the component answers to read-outs,
// assignments and methods, and the lists of what scripts can assign and call.
template<class T>
struct KindTables {
    std::span<const std::string_view> readOutSuffixes;
    std::string (*readOut)(const T&, size_t);
    bool (*assign)(T&, std::string_view, std::string_view);
    bool (*call)(T&, std::string_view, ObjectMethodContext&);
    std::vector<std::string_view> assignable;
    std::vector<std::string_view> methods;
};

template<const auto& properties, const auto& methods>
auto bindTables()
{
    using T = typename std::remove_cvref_t<decltype(properties)>::Object;
    return KindTables<T> {
        properties.readOutSuffixes(),
        [](const T& object, size_t index) { return properties.readOut(object, index); },
        [](T& object, std::string_view suffix, std::string_view value) { return properties.assign(object, suffix, value); },
        [](T& object, std::string_view method, ObjectMethodContext& context) {
            return callMethod(methods, object, method, context);
        },
        properties.assignableSuffixes(),
        methodNames(methods),
    };
}

// The component side of a kind whose `tables()` binds its tables: each kind states them once
// and the overrides come from here.
template<class T, class Base>
class TabledKind : public Base {
public:
    using Base::Base;

    std::span<const std::string_view> readOutSuffixes() const override { return T::tables().readOutSuffixes; }
    std::string readOut(size_t suffixIndex) const override
    {
        return T::tables().readOut(static_cast<const T&>(*this), suffixIndex);
    }
    bool assign(std::string_view suffix, std::string_view value) override
    {
        return T::tables().assign(static_cast<T&>(*this), suffix, value);
    }
    bool callMethod(std::string_view method, ObjectMethodContext& context) override
    {
        return T::tables().call(static_cast<T&>(*this), method, context);
    }

    // The suffixes scripts can assign and the methods they can call, in the tables' order.
    static std::span<const std::string_view> assignableSuffixes() { return T::tables().assignable; }
    static std::span<const std::string_view> methodNames() { return T::tables().methods; }
};

}
