#include "script/PlantedLinks.h"

#ifdef _WIN32

namespace autorun {

// Windows has no world-writable sticky folders: who may plant a link in a folder is its
// access list's matter, and creating a symbolic link takes a privilege of its own.
bool crossesPlantedLink(const std::filesystem::path&, LastComponent)
{
    return false;
}

}

#else

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace autorun {

namespace fs = std::filesystem;

namespace {

constexpr int MostLinksFollowed = 40; // the kernel's own limit on one lookup

bool isSharedStickyFolder(const struct stat& folder)
{
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

bool isPlanted(const fs::path& folder, const struct stat& link)
{
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0 || !isSharedStickyFolder(folderStatus))
        return false;
    return link.st_uid != ::geteuid() && link.st_uid != folderStatus.st_uid;
}

}

bool crossesPlantedLink(const fs::path& path, LastComponent last)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return false;

    // `reached` is always a resolved folder, so a link's folder is the real one.
    fs::path reached = absolute.root_path();
    const fs::path relative = absolute.relative_path();
    std::vector<fs::path> pending(relative.begin(), relative.end());
    std::reverse(pending.begin(), pending.end());
    int followed = 0;
    while (!pending.empty()) {
        const fs::path name = pending.back();
        pending.pop_back();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            reached = reached.parent_path();
            continue;
        }
        const fs::path next = reached / name;
        struct stat status {};
        if (::lstat(next.c_str(), &status) != 0)
            return false; // nothing there yet: the rest is created, not followed
        if (!S_ISLNK(status.st_mode)) {
            reached = next;
            continue;
        }
        if (pending.empty() && last == LastComponent::NotFollowed)
            return false;
        if (isPlanted(reached, status))
            return true;
        if (++followed > MostLinksFollowed)
            return false; // the system call itself fails with ELOOP
        const fs::path target = fs::read_symlink(next, error);
        if (error)
            return false;
        // The target's own components are walked next, from its start.
        const fs::path targetParts = target.relative_path();
        for (auto part = targetParts.end(); part != targetParts.begin();)
            pending.push_back(*--part);
        if (target.is_absolute())
            reached = target.root_path();
    }
    return false;
}

}

#endif
