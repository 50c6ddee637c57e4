#pragma once

#include <functional>
#include <string>
#include <string_view>

// File-system work of the script commands. Paths are menu text (Windows-1251, "\" a
// separator); relative paths resolve against the process's current directory.
namespace autorun {

// Whether the path names an existing file (a regular file, through links: a folder, a FIFO,
// a device or a dangling link is none) or folder. Every command that acts on "an existing
// file", the bare line that opens one, and the expansion's fileexists and direxists ask here.
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// The folder part of a path: up to and including its last "/", "\" or ":"; empty if none.
std::string_view folderPart(std::string_view path);

// The path as the shell should be given it: absolute against the current directory.
std::string absoluteMenuPath(std::string_view path);

// Makes the folder the current directory when it names one; otherwise nothing changes.
void changeDirectory(std::string_view folder);

// Copies the bytes of `source` to `destination` (no dates, no attributes). The copy goes to
// a temporary file beside the destination that replaces it only when complete, so a failed
// copy leaves the old destination as it was; copying a file onto itself leaves it intact.
// Only a regular file is read, and only a regular file (or nothing) is replaced.
// `yield` runs once after both files are open and before any byte moves.
// Raises "Cannot open file \"%s\". %s" for the source and "Cannot create file \"%s\". %s"
// for the destination, with the system's reason.
void FileCopy(std::string_view source, std::string_view destination, const std::function<void()>& yield);

// Whether the two paths name the same existing file, however they are spelled.
bool isSameFile(std::string_view a, std::string_view b);

// Creates the folder with every missing parent. Raises "Unable to create directory" for an
// empty name; any other failure is ignored.
void createDirectory(std::string_view path);
// Removes an empty folder; failures are ignored.
void removeDirectory(std::string_view path);
// Renames or moves a file, never over an existing one (another letter case of its own name,
// on a medium that ignores case, is the file itself: it takes that spelling); failures are
// ignored.
void renameFile(std::string_view from, std::string_view to);
// Deletes a file; failures are ignored.
void deleteFile(std::string_view path);

}
