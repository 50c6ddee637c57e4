/*
 * Writes values as menu text: section 12 becomes "obj_12", and a true flag becomes "-1", not "1".
 */
#include "model/MenuText.h"

#include "core/BooleanText.h"

namespace autorun {

std::string menuInteger(int64_t value) { return std::to_string(value); }
std::string menuBoolean(bool value) { return std::string(booleanText(value)); }
std::string menuFlag(bool value) { return value ? "-1" : "0"; }
std::string objectSection(int32_t number) { return "obj_" + std::to_string(number); }

}
