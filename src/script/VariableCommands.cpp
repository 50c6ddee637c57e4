/*
 * Carries out the script lines that change variables: assignment, array declaration and deletion.
 * An array is no type of its own, just separate variables whose names contain the index, such as
 * "a[3]", so the store knows nothing of arrays. Assignment alone may leave the store aside and set
 * a property through the host.
 */
#include "script/VariableCommands.h"

#include "core/Exception.h"
#include "core/IntegerText.h"
#include "core/Replace.h"
#include "script/ScriptHost.h"
#include "script/VariableStore.h"

#include <cstdint>
#include <new>
#include <string>

namespace autorun {

namespace {

std::string elementName(std::string_view name, int64_t index)
{
    // Indexes past the 32-bit range wrap, as the 32-bit arithmetic of the bounds does.
    const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(index));
    std::string element(name);
    element += '[';
    element += std::to_string(wrapped);
    element += ']';
    return element;
}

}

void assignLine(std::string_view line, VariableStore& variables, ScriptHost& host)
{
    // "a=b=c" gives the name "a" and the value "b=c"; a line without "=" is all name, with an
    // empty value.
    const size_t equals = line.find('=');
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view {} : line.substr(equals + 1);
    if (host.IsObjectName(name) || startsWith(name, "form.")) {
        host.ComponentSet(name, value);
        return;
    }
    variables.assign(name, value);
}

void declareArray(std::string_view line, VariableStore& variables)
{
    const size_t open = line.find('[');
    const size_t close = line.find(']');
    const size_t range = line.find("..");
    if (open == std::string_view::npos || close == std::string_view::npos || range == std::string_view::npos)
        return;
    if (open > close || range > close || range < open)
        return;

    constexpr size_t keywordLength = 6; // "array "
    if (open < keywordLength)
        return;
    const std::string_view name = line.substr(keywordLength, open - keywordLength);
    const int32_t lower = toInteger(line.substr(open + 1, range - open - 1));
    std::string_view upperText = line.substr(range + 2);
    // Drops the closing bracket, so that "2]" is read as 2.
    if (!upperText.empty())
        upperText.remove_suffix(1);
    // The second bound is added to the first, not an end index: "array a[5..2]" wants 3 elements,
    // a[5], a[6] and a[7].
    const int32_t upper = toInteger(upperText);
    if (upper < 0)
        return;

    // The declaration makes upper + 1 elements, up to two thousand million of them: refuse
    // before creating any rather than run out of memory part way.
    const uint64_t wanted = static_cast<uint64_t>(upper) + 1;
    const uint64_t room = VariableStore::maxCount - variables.count();
    if (wanted > room) {
        // Elements that already exist take no room. With room for 10 and 15 wanted, 6 of them
        // present, 9 are missing and the declaration passes. The names are counted only when
        // `wanted` is within maxCount, which bounds the loop.
        uint64_t missing = 0;
        if (wanted <= VariableStore::maxCount) {
            for (uint64_t i = 0; i < wanted; ++i) {
                if (!variables.contains(elementName(name, int64_t { lower } + static_cast<int64_t>(i))))
                    ++missing;
            }
        }
        if (wanted > VariableStore::maxCount || missing > room)
            raise("Out of memory");
    }
    try {
        for (uint64_t i = 0; i < wanted; ++i)
            variables.create(elementName(name, int64_t { lower } + static_cast<int64_t>(i)), " ");
    } catch (const std::bad_alloc&) {
        raise("Out of memory");
    }
}

void deleteVariable(std::string_view name, VariableStore& variables)
{
    variables.remove(name);
}

}
