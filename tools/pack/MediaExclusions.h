#pragma once

#include <string_view>

namespace autorun::pack {

// Why the library named `soname` must come from the machine that plays the medium rather
// than from the medium, or an empty view when it is bundled.
std::string_view whyNotBundled(std::string_view soname);

}
