#include "core/MenuFiles.h"

#include "core/Exception.h"
#include "core/Cp1251.h"
#include "core/MenuFileChecks.h"
#include "core/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <random>

namespace autorun {

void raiseCannotOpen(std::string_view shownPath, std::string_view reason)
{
    raise(CannotOpenFile, { shownPath, reason });
}

void raiseCannotCreate(std::string_view shownPath, std::string_view reason)
{
    raise(CannotCreateFile, { shownPath, reason });
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

std::string refusalOf(const std::string& nativePath, std::string_view folderReason)
{
    switch (pathKind(nativePath)) {
    case PathKind::Folder:
        return std::string(folderReason);
    case PathKind::Other:
        return std::string(NotRegularFile);
    case PathKind::File:
    // A missing path passes, since a destination may well be a new file.
    case PathKind::Nothing:
        break;
    }
    return {};
}

void refuseAsDestination(const std::string& nativePath, std::string_view shownPath)
{
    if (const std::string refusal = refusalOf(nativePath, systemReason(EISDIR)); !refusal.empty())
        raiseCannotCreate(shownPath, refusal);
}

std::string resolvedDestination(const std::string& nativePath)
{
    std::error_code error;
    const std::filesystem::path path = filesystemPath(nativePath);
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return nativePath;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    // When the link cannot be resolved, the path is used as it was given.
    return error ? nativePath : nativePathOf(resolved);
}

std::filesystem::path filesystemPath(std::string_view nativePath)
{
    return std::filesystem::path(std::u8string(nativePath.begin(), nativePath.end()));
}

std::string nativePathOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isCopyName(std::string_view name)
{
    constexpr std::string_view prefix = ".~copy";
    if (name.size() != prefix.size() + 8 || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

std::string temporaryFileName(std::string_view prefix)
{
    static std::mt19937 generator { std::random_device {}() };
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name(prefix);
    std::uniform_int_distribution<int> pick(0, 35);
    for (int i = 0; i < 8; ++i)
        name += digits[pick(generator)];
    return name;
}

bool isLetterCaseOnly(const std::string& a, const std::string& b)
{
    const std::filesystem::path first = filesystemPath(a);
    const std::filesystem::path second = filesystemPath(b);
    const std::string firstName = nativePathOf(first.filename());
    const std::string secondName = nativePathOf(second.filename());
    return firstName != secondName && upperAnsi(fromNativePath(firstName)) == upperAnsi(fromNativePath(secondName))
        && isSameFile(a, b);
}

bool renameLetterCase(const std::string& from, const std::string& to)
{
    // Not a copy's name: what a rename cut short leaves there is the user's file, and no sweep
    // of stale copies may take it.
    const std::filesystem::path folder = filesystemPath(from).parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string between = nativePathOf(folder / temporaryFileName(".~case"));
        if (!moveWithoutReplacing(from, between))
            continue;
        if (moveWithoutReplacing(between, to))
            return true;
        moveWithoutReplacing(between, from);
        return false;
    }
    return false;
}

void replaceWholeFile(const std::string& nativePath, std::string_view bytes, std::string_view shownPath)
{
    FileReplacement replacement(nativePath, shownPath);
    replacement.write(bytes);
    replacement.commit();
}

BoundedFile readNativeFileBounded(const std::string& nativePath, size_t limit, std::string_view shownPath)
{
    FileReader reader(nativePath, shownPath);
    if (reader.size() > limit)
        return { {}, true };
    // Up to one byte past the limit, so that a file that grows while read is seen to be too
    // large rather than cut.
    BoundedFile file;
    std::array<char, 65536> chunk;
    while (file.bytes.size() <= limit) {
        const size_t wanted = std::min(chunk.size(), limit + 1 - file.bytes.size());
        const size_t count = reader.read(chunk.data(), wanted);
        if (count == 0)
            break;
        file.bytes.append(chunk.data(), count);
    }
    if (file.bytes.size() > limit)
        return { {}, true };
    return file;
}

}
