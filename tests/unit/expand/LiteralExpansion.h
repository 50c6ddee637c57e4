#pragma once

#include "expand/ExpansionContext.h"

#include <string>
#include <string_view>

namespace autorun::test {

// The expansion done exactly as its steps read: every key of every step replaced in the
// whole line, one after the other, with no index and no shortcut. Slow; the reference that
// the real expansion must agree with.
std::string literalConstant(const ExpansionContext& context, std::string_view line);

}
