#include "script/FileCommands.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "script/PlantedLinks.h"

#include <cerrno>
#include <filesystem>
#include <vector>

namespace autorun {

namespace fs = std::filesystem;

namespace {

fs::path nativePath(std::string_view menuPath)
{
    return filesystemPath(toNativePath(menuPath));
}

}

// Every script line is tested as a file name, so this is one plain look at the path.
bool FileExists(std::string_view path)
{
    return isExistingFile(toNativePath(path));
}

bool DirectoryExists(std::string_view path)
{
    return isExistingFolder(toNativePath(path));
}

std::string_view folderPart(std::string_view path)
{
    const size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? std::string_view {} : path.substr(0, last + 1);
}

std::string absoluteMenuPath(std::string_view path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(nativePath(path), error);
    if (error)
        return std::string(path);
    return fromNativePath(nativePathOf(absolute));
}

void changeDirectory(std::string_view folder)
{
    if (!DirectoryExists(folder))
        return;
    std::error_code ignored;
    fs::current_path(nativePath(folder), ignored);
}

bool isSameFile(std::string_view a, std::string_view b)
{
    // The converted arguments select the overload for native paths; this function does not call
    // itself.
    return isSameFile(toNativePath(a), toNativePath(b));
}

void FileCopy(std::string_view source, std::string_view destination, const std::function<void()>& yield)
{
    // Opening a file goes through a link in the last place too, so that link is checked as well.
    // Both checks come before either file is opened.
    if (crossesPlantedLink(nativePath(source), LastComponent::Followed))
        raiseCannotOpen(source, systemReason(EACCES));
    if (crossesPlantedLink(nativePath(destination), LastComponent::Followed))
        raiseCannotCreate(destination, systemReason(EACCES));

    FileReader input(toNativePath(source), source);
    // Emptying the destination first would empty the source too when both are one file.
    if (isSameFile(source, destination)) {
        // The caller's yield still runs once here, as it does for a real copy.
        yield();
        return;
    }
    FileReplacement output(toNativePath(destination), destination);

    yield();

    // Moves the data in blocks of 65536 bytes; a read of 0 ends the loop. An error raised on the
    // way skips commit, which must stay last.
    std::vector<char> buffer(size_t { 1 } << 16);
    while (const size_t got = input.read(buffer.data(), buffer.size()))
        output.write({ buffer.data(), got });
    output.commit();
}

void createDirectory(std::string_view path)
{
    if (path.empty())
        raise("Unable to create directory");
    const fs::path folder = nativePath(path);
    if (crossesPlantedLink(folder, LastComponent::Followed))
        return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

void removeDirectory(std::string_view path)
{
    if (path.empty())
        return;
    const fs::path folder = nativePath(path);
    if (!crossesPlantedLink(folder, LastComponent::NotFollowed))
        removeEmptyFolder(nativePathOf(folder));
}

void renameFile(std::string_view from, std::string_view to)
{
    const fs::path source = nativePath(from);
    const fs::path target = nativePath(to);
    if (crossesPlantedLink(source, LastComponent::NotFollowed) || crossesPlantedLink(target, LastComponent::NotFollowed))
        return;
    // A rename never replaces a file that is already there; a new letter case of the same
    // name, on a medium that ignores case, is no other file.
    if (isLetterCaseOnly(nativePathOf(source), nativePathOf(target)))
        renameLetterCase(nativePathOf(source), nativePathOf(target));
    else
        moveWithoutReplacing(nativePathOf(source), nativePathOf(target));
}

void deleteFile(std::string_view path)
{
    const fs::path file = nativePath(path);
    if (!crossesPlantedLink(file, LastComponent::NotFollowed))
        removeFile(nativePathOf(file));
}

}
