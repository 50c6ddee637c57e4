#pragma once

#include "model/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace autorun::test {

// A component's read-outs as suffix and value, in the kind's order.
using ReadOuts = std::vector<std::pair<std::string, std::string>>;

inline ReadOuts readOuts(const Component& component)
{
    ReadOuts result;
    const auto suffixes = component.readOutSuffixes();
    for (size_t i = 0; i < suffixes.size(); ++i)
        result.emplace_back(std::string(suffixes[i]), component.readOut(i));
    return result;
}

}
