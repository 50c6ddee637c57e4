#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

// The file-system calls behind a menu's paths. Paths are native (UTF-8; see NativePath for
// the menu text they come from); the path in an error message is the one the user wrote,
// which the caller passes as `shownPath`.
//
// What counts as a file: a regular file, reached through any links. A folder is a folder; a
// FIFO, a device or a socket is neither, so no command opens, copies, replaces or deletes
// one as if it were a file (opening a FIFO waits for a writer, a device never ends); a
// dangling link names nothing.
namespace autorun {

inline constexpr const char* CannotOpenFile = "Cannot open file \"%s\". %s";
inline constexpr const char* CannotCreateFile = "Cannot create file \"%s\". %s";
inline constexpr std::string_view NotRegularFile = "The path is not a regular file";

// The two file errors every reader and writer of menu paths raises.
[[noreturn]] void raiseCannotOpen(std::string_view shownPath, std::string_view reason);
[[noreturn]] void raiseCannotCreate(std::string_view shownPath, std::string_view reason);

// The system's text for an errno value, as the reason of the file errors.
std::string systemReason(int error);

// A native path as the standard library's path (on Windows a narrow path would be read in
// the ANSI code page), and back.
std::filesystem::path filesystemPath(std::string_view nativePath);
std::string nativePathOf(const std::filesystem::path& path);

enum class PathKind {
    Nothing, // no such path, a dangling link, or one that cannot be looked at
    File,    // a regular file
    Folder,
    Other,   // a FIFO, a device, a socket
};

// What the path names, links followed. Never raises, never opens a FIFO or a device for
// reading or writing.
PathKind pathKind(const std::string& nativePath);

inline bool isExistingFile(const std::string& nativePath) { return pathKind(nativePath) == PathKind::File; }
inline bool isExistingFolder(const std::string& nativePath) { return pathKind(nativePath) == PathKind::Folder; }

// Whether both paths name one existing file or folder, however they are spelled (links,
// "..", a second hard link, or two spellings of one name on a file system that ignores
// letter case: a FAT or exFAT stick, whose user-space drivers number the two apart).
bool isSameFile(const std::string& a, const std::string& b);

// Whether the two paths are one file under two names that differ in letter case only
// ("notes.txt" and "Notes.txt" on a stick that ignores case).
bool isLetterCaseOnly(const std::string& a, const std::string& b);

// Gives the file the letter case of `to` through a temporary name beside it: a file system
// that ignores case takes the new name for the file itself, and some of its drivers fail a
// direct rename. False when a step fails; the file then keeps (or gets back) its old name.
bool renameLetterCase(const std::string& from, const std::string& to);

// What reading a file gave: its bytes, or (with no bytes) word that it holds more than the
// reader's limit.
struct BoundedFile {
    std::string bytes;
    bool tooLarge { false };
};

inline constexpr size_t NoLimit = std::numeric_limits<size_t>::max() - 1;

// Reads the whole file, never more than `limit` bytes. Raises "Cannot open file" when it
// cannot be opened or read, and when the path names no regular file, which is refused
// before any byte is read. A file found larger than `limit` (already, or grown while read)
// gives `tooLarge` and leaves the message to the caller.
BoundedFile readNativeFileBounded(const std::string& nativePath, size_t limit, std::string_view shownPath);

// Creates or empties the file and writes the bytes. Raises "Cannot create file" when it
// cannot be opened or written, the error of a delayed write included.
void writeWholeFile(const std::string& nativePath, std::string_view bytes, std::string_view shownPath);

// A regular file opened for reading; other readers may share it, writers may not (where
// the system can refuse them). Raises "Cannot open file" for a path that names no regular
// file, without waiting on a FIFO.
class FileReader {
public:
    FileReader(const std::string& nativePath, std::string_view shownPath);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // The file's size when it was opened.
    uint64_t size() const { return m_size; }
    // Up to `size` bytes into `into`; 0 at the end. Raises "Cannot open file" on a failed read.
    size_t read(char* into, size_t size);

private:
    std::string m_shownPath;
    int m_descriptor { -1 };
    uint64_t m_size { 0 };
};

// A new file beside the destination that replaces it only when complete, so a failed
// write leaves the old destination as it was. The new file is held (locked) while it is
// written; making one first sweeps the folder of the partial copies that killed players left
// there (sweepStaleCopies). A destination that is a link is followed:
// the file it points to is replaced. The new file takes an existing destination's
// permissions. Every failure raises "Cannot create file", also for a destination that is
// a folder or no regular file (a FIFO or a device is never replaced by a file).
class FileReplacement {
public:
    FileReplacement(const std::string& nativeDestination, std::string_view shownPath);
    // Removes the new file unless it replaced the destination.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Closes the new file and moves it over the destination.
    void commit();

private:
    std::string m_shownPath;
    std::string m_destination;
    std::string m_temporary;
    int m_descriptor { -1 };
    bool m_committed { false };
};

// Writes the bytes through a FileReplacement: the file is replaced only by a complete new
// one, so a full medium or a failed write leaves the old file whole. Raises "Cannot create
// file" with the reason.
void replaceWholeFile(const std::string& nativePath, std::string_view bytes, std::string_view shownPath);

// Deletes from the folder (native) the partial copies (".~copy" and eight letters or digits)
// whose writer is provably gone: a regular file of this user with one link, held by no
// writer, unchanged for a minute (so that one just made, or being renamed into place, is
// left alone). Never follows a link; reports nothing.
void sweepStaleCopies(const std::string& nativeFolder);

// The script's plain file operations; each reports only whether it succeeded.
// Removes the file, or a link itself (never what it points to).
bool removeFile(const std::string& nativePath);
bool removeEmptyFolder(const std::string& nativePath);
// Renames or moves a file, never over anything that is already at `to`.
bool moveWithoutReplacing(const std::string& from, const std::string& to);

// A name for a new file of our own beside others: a name of its own rather than another's
// with a suffix, as that one may be as long as the file system allows. `prefix` tells what
// the file is for: ".~copy" for a copy being written, which a killed player may leave.
std::string temporaryFileName(std::string_view prefix = ".~copy");

}
