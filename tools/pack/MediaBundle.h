#pragma once

#include "ElfDynamic.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace autorun::pack {

// A file of this machine to copy into the medium's bundle folder.
struct BundledFile {
    std::string source; // where the loader of this machine finds it
    std::string target; // relative to the bundle folder: "lib/NAME" or "plugins/KIND/NAME"
    ElfDynamic dynamic;
    std::string replaced; // for a stand-in (MediaStandIns.h): the machine's library it stands for
};

struct MediaBundle {
    std::vector<BundledFile> libraries;
    std::vector<BundledFile> plugins;
    std::string pluginFolder; // the Qt plugin folder the plugins came from
    std::string loader; // the dynamic loader the player names (PT_INTERP)
};

// The libraries that `player` needs, directly, through the Qt plugins it loads at run time
// and through the libraries it opens by name (platform/LazyLibraries.h), each under the name
// it is needed by, without those that must come from the playing
// machine (see whyNotBundled). Raises autorun::Exception when the player itself or a library
// it needs cannot be found; a plugin or an opened library whose libraries this machine lacks
// is left out with a warning on `errors`.
MediaBundle collectMediaBundle(const std::string& player, std::ostream& errors);

}
