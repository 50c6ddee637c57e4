#pragma once

#include "MenuCheck.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The notices a medium carries for what it holds: the project's licence, and for each
// Debian package whose files it bundles (Linux) or whose code autorun.exe links statically
// (Windows), that package's copyright file, in one folder at the medium's root:
//
//   licenses/autorun-menu.txt         the licence of the player and of autorun-pack
//   licenses/linux/PACKAGE.txt        /usr/share/doc/PACKAGE/copyright, for --media
//   licenses/linux/index.txt          each bundled file and the package it came from
//   licenses/windows/PACKAGE.txt      the same for --media --windows
namespace autorun::pack {

inline constexpr std::string_view MediaLicenseFolder = "licenses";

enum class LicensedPlatform {
    Linux,
    Windows,
};

// The text of LICENSE at the top of the source tree.
std::string_view projectLicense();

// A bundled file and the package it belongs to ("" when no package owns it).
struct PackagedFile {
    std::string target; // inside the bundle, as the index names it
    std::string source;
    std::string package; // "autorun-menu" for the project's own files
};

// The Debian packages that own the `source` of each file, as dpkg-query -S tells; a file of
// a merged /usr is also looked for under the name its package lists. Leaves `package` empty
// where none does, or where this machine has no dpkg-query.
void findDebianPackages(std::vector<PackagedFile>& files);

// Writes licenses/ under `root` for `platform`, replacing the platform's folder whole; a
// file whose package is already set keeps it.
// Linux: the notices of the packages of `files`, warning on `errors` for a file of no package
// or a package without a copyright file. Windows: those of the mingw-w64 runtime and GCC's
// libraries (`files` is unused). Raises naming the file that cannot be written.
void writeMediaLicenses(const std::string& root, LicensedPlatform platform, std::vector<PackagedFile> files, std::ostream& errors);

// For --check --media DIR: a warning for each laid-out medium of DIR (Linux, Windows) that
// lacks its notices.
std::vector<CheckWarning> mediaLicenseWarnings(const std::string& root);

}
