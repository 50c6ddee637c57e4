#pragma once

#include <utility>

namespace autorun {

// Sets `field` to `value` and tells whether it changed: a property set to the value it has
// must not mark its control for repainting, or an idle timer script that sets a caption to
// its own text would repaint the window at every tick.
template<typename T, typename V>
bool assignChanged(T& field, V&& value)
{
    if (field == value)
        return false;
    field = std::forward<V>(value);
    return true;
}

}
