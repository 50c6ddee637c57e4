#ifdef _WIN32

#include "core/MenuFiles.h"

#include "core/MenuFileChecks.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

namespace autorun {

namespace {

std::wstring wide(const std::string& nativePath)
{
    return filesystemPath(nativePath).wstring();
}

std::string lastErrorReason()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}

// Paths in the device namespace ("\\.\COM1", "\\.\pipe\name") are never opened to look at:
// opening a pipe connects to its server.
bool isDevicePath(std::string_view nativePath)
{
    return nativePath.size() >= 4 && (nativePath[0] == '\\' || nativePath[0] == '/')
        && (nativePath[1] == '\\' || nativePath[1] == '/') && nativePath[2] == '.'
        && (nativePath[3] == '\\' || nativePath[3] == '/');
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices in every folder and with
// any extension ("C:\\menu\\nul.txt" is the null device).
bool hasDeviceName(std::string_view nativePath)
{
    std::string_view name = nativePath.substr(nativePath.find_last_of("\\/:") + 1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (name.size() != 3 && name.size() != 4)
        return false;
    std::string upper(name);
    for (char& c : upper)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper.size() == 3)
        return upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL";
    return (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9';
}

// A handle that only looks at a file (no reading, no writing), through any links; a folder
// needs the backup flag to be opened at all.
HANDLE openToLookAt(const std::string& nativePath)
{
    return CreateFileW(wide(nativePath).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const int written = _write(fd, bytes.data(), static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30)));
        if (written < 0)
            return errno;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

}

PathKind pathKind(const std::string& nativePath)
{
    if (nativePath.empty())
        return PathKind::Nothing;
    if (isDevicePath(nativePath) || hasDeviceName(nativePath))
        return PathKind::Other;
    const DWORD attributes = GetFileAttributesW(wide(nativePath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Nothing;
    const bool link = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!link && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return PathKind::Folder;
    const HANDLE handle = openToLookAt(nativePath);
    if (handle == INVALID_HANDLE_VALUE) {
        // A file that another program holds without sharing is still a file; a link that
        // cannot be followed names nothing.
        return !link && GetLastError() == ERROR_SHARING_VIOLATION ? PathKind::File : PathKind::Nothing;
    }
    BY_HANDLE_FILE_INFORMATION information {};
    PathKind kind = PathKind::Other;
    // Devices such as NUL or CON look like files to the attribute call.
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information))
        kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
    CloseHandle(handle);
    return kind;
}

bool isSameFile(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION first {};
    BY_HANDLE_FILE_INFORMATION second {};
    const auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& information) {
        if (isDevicePath(path))
            return false;
        const HANDLE handle = openToLookAt(path);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        const bool known = GetFileInformationByHandle(handle, &information);
        CloseHandle(handle);
        return known;
    };
    return identify(a, first) && identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
        && first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

FileReader::FileReader(const std::string& nativePath, std::string_view shownPath)
    : m_shownPath(shownPath)
{
    if (const std::string refusal = refusalOf(nativePath, NotRegularFile); !refusal.empty())
        raiseCannotOpen(shownPath, refusal);
    // Others may read the file while it is read, no one may write it.
    if (_wsopen_s(&m_descriptor, wide(nativePath).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYWR, 0) != 0)
        raiseCannotOpen(shownPath, systemReason(errno));
    const long long size = _filelengthi64(m_descriptor);
    m_size = size > 0 ? static_cast<uint64_t>(size) : 0;
}

FileReader::~FileReader()
{
    _close(m_descriptor);
}

size_t FileReader::read(char* into, size_t size)
{
    const int count = _read(m_descriptor, into, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
    if (count < 0)
        raiseCannotOpen(m_shownPath, systemReason(errno));
    return static_cast<size_t>(count);
}

void writeWholeFile(const std::string& nativePath, std::string_view bytes, std::string_view shownPath)
{
    refuseAsDestination(nativePath, shownPath);
    int fd = -1;
    if (_wsopen_s(&fd, wide(nativePath).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
            _S_IREAD | _S_IWRITE)
        != 0)
        raiseCannotCreate(shownPath, systemReason(errno));
    const int writeError = writeAll(fd, bytes);
    const int closeError = _close(fd) == 0 ? 0 : errno;
    if (writeError != 0 || closeError != 0)
        raiseCannotCreate(shownPath, systemReason(writeError != 0 ? writeError : closeError));
}

FileReplacement::FileReplacement(const std::string& nativeDestination, std::string_view shownPath)
    : m_shownPath(shownPath)
    , m_destination(resolvedDestination(nativeDestination))
{
    refuseAsDestination(m_destination, shownPath);
    const std::filesystem::path folder = filesystemPath(m_destination).parent_path();
    sweepStaleCopies(folder.empty() ? std::string(".") : nativePathOf(folder));
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && m_descriptor < 0 && error == EEXIST; ++attempt) {
        const std::string candidate = nativePathOf(folder / temporaryFileName());
        error = _wsopen_s(&m_descriptor, wide(candidate).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
            _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (error == 0)
            m_temporary = candidate;
    }
    if (m_descriptor < 0)
        raiseCannotCreate(shownPath, systemReason(error));
}

FileReplacement::~FileReplacement()
{
    if (m_descriptor >= 0)
        _close(m_descriptor);
    if (!m_committed && !m_temporary.empty())
        DeleteFileW(wide(m_temporary).c_str());
}

void FileReplacement::write(std::string_view bytes)
{
    if (const int error = writeAll(m_descriptor, bytes))
        raiseCannotCreate(m_shownPath, systemReason(error));
}

void FileReplacement::commit()
{
    const int closed = _close(m_descriptor);
    m_descriptor = -1;
    if (closed != 0)
        raiseCannotCreate(m_shownPath, systemReason(errno));
    // ReplaceFileW keeps the destination's attributes and security; a destination that is
    // not there yet (or that it cannot replace) is moved over plainly.
    const std::wstring temporary = wide(m_temporary);
    const std::wstring destination = wide(m_destination);
    if (!ReplaceFileW(destination.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
        && !MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        raiseCannotCreate(m_shownPath, lastErrorReason());
    m_committed = true;
}

void sweepStaleCopies(const std::string& nativeFolder)
{
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileW(wide(nativePathOf(filesystemPath(nativeFolder) / ".~copy*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now {};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    do {
        const std::string name = nativePathOf(std::filesystem::path(found.cFileName));
        if (!isCopyName(name) || (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            || ticks(now) < ticks(found.ftLastWriteTime) + StaleCopySeconds * 10000000ull)
            continue;
        // A copy being written is held open without sharing: only a left one can be deleted.
        DeleteFileW(wide(nativePathOf(filesystemPath(nativeFolder) / std::filesystem::path(found.cFileName))).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool removeFile(const std::string& nativePath)
{
    return DeleteFileW(wide(nativePath).c_str());
}

bool removeEmptyFolder(const std::string& nativePath)
{
    return RemoveDirectoryW(wide(nativePath).c_str());
}

bool moveWithoutReplacing(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING a name already taken fails the move; a file may go
    // to another volume, as a rename there does.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_COPY_ALLOWED);
}

}

#endif
