#pragma once

#include <cstdint>
#include <string>

namespace autorun {

// Value texts of the read-outs.
std::string menuInteger(int64_t value);
std::string menuBoolean(bool value); // "true" / "false"
std::string menuFlag(bool value); // "-1" / "0", the platform's boolean as a number

// "obj_" followed by the section number.
std::string objectSection(int32_t number);

}
