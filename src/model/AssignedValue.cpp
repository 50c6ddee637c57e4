/*
 * Turns assigned text into property values: integers are evaluated as arithmetic first, booleans
 * convert directly.
 */
#include "model/AssignedValue.h"

#include "core/BooleanText.h"
#include "core/IntegerText.h"
#include "expand/MathExpression.h"

namespace autorun {

int32_t assignedInteger(std::string_view value) { return toInteger(Calc(value)); }

bool assignedBoolean(std::string_view value) { return toBoolean(value); }

}
