#pragma once

#include <cstdint>
#include <string_view>

namespace autorun {

// The conversions of property assignments. They raise before anything is changed.

// The value as arithmetic (calc) read by the platform's integer rule; raises
// "'%s' is not a valid integer value" or the evaluator's errors.
int32_t assignedInteger(std::string_view value);

// A number (0 false) or true / false in any letter case; raises
// "'%s' is not a valid boolean value".
bool assignedBoolean(std::string_view value);

// The switches that only "true", spelt exactly so, turns on.
constexpr bool isWordTrue(std::string_view value) { return value == "true"; }

}
