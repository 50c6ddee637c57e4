#pragma once

// One entry of every kind a menu path can name, made in a test's own folder, for the tables
// that hold each "is it a file" rule of the player against all of them.
#include "support/Files.h"

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace autorun::test {

struct PathKindRow {
    std::string name; // the entry's name in the folder, or a path of the system's own
    bool isFile { false };
    bool isFolder { false };
    bool isOther { false }; // a FIFO or a device
    // The system's own device: only looked at, never written to or deleted by a test.
    bool isSystemPath { false };
    // A link to the system's own device: it may go, but nothing is ever written through it
    // (a fault there would replace the device for the whole machine).
    bool leadsToSystem { false };
};

// Makes the entries in `folder` and returns a row for each: a regular file, a folder, a
// FIFO, the null device, a dangling link and links to a file, a folder, a FIFO and the null
// device, and a name that is not there. Files hold "content". Windows gets no FIFOs and
// (from its runtime) no symbolic links; its device is NUL.
inline std::vector<PathKindRow> makePathKinds(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    writeFile(folder / "file.txt", "content");
    fs::create_directory(folder / "folder");
    std::vector<PathKindRow> rows {
        { "file.txt", true },
        { "folder", false, true },
        { "nothing.txt" },
    };
#ifdef _WIN32
    rows.push_back({ "NUL", false, false, true, true });
#else
    ::mkfifo((folder / "fifo").c_str(), 0600);
    fs::create_symlink("missing.txt", folder / "dangling");
    fs::create_symlink("file.txt", folder / "link-to-file");
    fs::create_symlink("folder", folder / "link-to-folder");
    fs::create_symlink("fifo", folder / "link-to-fifo");
    fs::create_symlink("/dev/null", folder / "link-to-device");
    rows.insert(rows.end(), {
        { "fifo", false, false, true },
        { "/dev/null", false, false, true, true },
        { "dangling" },
        { "link-to-file", true },
        { "link-to-folder", false, true },
        { "link-to-fifo", false, false, true },
        { "link-to-device", false, false, true, false, true },
    });
#endif
    return rows;
}

}
