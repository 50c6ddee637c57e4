#pragma once

#include <string_view>

namespace autorun::pack {

// Why the library named `soname` is left out of the medium, or an empty view when it is
// bundled. The medium carries everything down to the C library and its loader, so the
// player runs alike on every distribution and loads nothing of the playing machine's;
// only the graphics drivers stay out, which a player that draws without OpenGL never opens.
std::string_view whyNotBundled(std::string_view soname);

}
