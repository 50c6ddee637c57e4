#pragma once

#include <filesystem>

// Shared temp folders (world-writable and sticky, like /tmp) let anyone plant a symbolic link
// under a name that a menu is about to write. The kernel can refuse to follow such links
// (protected_symlinks), but not every machine switches that on, and a copy that resolves the
// link itself would bypass it anyway; the file commands ask here first.
namespace autorun {

enum class LastComponent {
    Followed, // opened or created: a link there leads the write elsewhere
    NotFollowed, // renamed or deleted: only the folders on the way are followed
};

// Whether reaching `path` would follow a symbolic link that lies in a world-writable sticky
// folder and belongs neither to this user nor to that folder's owner, the links that
// protected_symlinks refuses. Every component of the path is looked at, as resolved so far.
bool crossesPlantedLink(const std::filesystem::path& path, LastComponent last);

}
