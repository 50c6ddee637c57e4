#pragma once

#include "MediaBundle.h"

#include <iosfwd>

namespace autorun::pack {

// The medium carries only the display plugins installed on this machine; warns for each
// desktop kind (X11, Wayland) that the bundle cannot show a window on.
void warnAboutDisplayPlugins(const MediaBundle& bundle, std::ostream& errors);

}
