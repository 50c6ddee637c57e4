#include "MediaLicenses.h"

#include "AutorunInf.h"
#include "ExternalProgram.h"
#include "MediaFiles.h"
#include "MediaLauncher.h"

#include "core/Exception.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ProjectLicenseFile = "autorun-menu.txt";
constexpr std::string_view ProjectPackage = "autorun-menu"; // our own files: the project's licence
constexpr std::string_view IndexFile = "index.txt";

// autorun.exe links these statically: the mingw-w64 C runtime and winpthreads, and GCC's
// libgcc and libstdc++ (under the GCC runtime library exception).
constexpr std::string_view WindowsRuntimePackages[] = { "mingw-w64-x86-64-dev", "gcc-mingw-w64-base" };

std::string_view platformFolder(LicensedPlatform platform)
{
    return platform == LicensedPlatform::Linux ? "linux" : "windows";
}

fs::path copyrightOf(const std::string& package)
{
    return fs::path("/usr/share/doc") / package / "copyright";
}

// On a merged /usr, /lib/x86_64-linux-gnu/libz.so.1 and /usr/lib/... are one file, and
// the package lists only one of the names.
std::vector<std::string> namesOf(const std::string& source)
{
    std::vector<std::string> names { source };
    std::error_code error;
    // The overload with an error code does not throw for a path that cannot be resolved; the
    // source name alone is then used.
    const std::string canonical = fs::canonical(source, error).string();
    if (!error && canonical != source)
        names.push_back(canonical);
    // The count is taken before the loop because the loop appends: /usr/lib/x adds /lib/x, which
    // would add /usr/lib/x again without end if new names were visited too.
    for (size_t i = 0, count = names.size(); i < count; ++i) {
        if (names[i].starts_with("/usr/lib/"))
            names.push_back(names[i].substr(4));
        else if (names[i].starts_with("/lib/"))
            names.push_back("/usr" + names[i]);
    }
    return names;
}

}

// Works in two passes, so that one run of dpkg-query answers for all the files: the first gathers
// every name to ask for, the second looks the names up in the parsed answer.
void findDebianPackages(std::vector<PackagedFile>& files)
{
    if (files.empty() || !hasExternalProgram("dpkg-query"))
        return;
    std::vector<std::string> arguments { "--search" };
    for (const PackagedFile& file : files) {
        if (!file.package.empty())
            continue;
        for (const std::string& name : namesOf(file.source))
            arguments.push_back(name);
    }
    // "libfoo1:amd64, libfoo-extra: /usr/lib/.../libfoo.so.1": the first package is taken.
    std::map<std::string, std::string> owners;
    const std::string output = externalProgramOutput("dpkg-query", arguments);
    size_t start = 0;
    while (start < output.size()) {
        // A last line without a newline gives npos, which min turns into the end of the output;
        // start then passes the end and the loop stops.
        const size_t end = std::min(output.find('\n', start), output.size());
        const std::string_view line = std::string_view(output).substr(start, end - start);
        start = end + 1;
        // The slash is part of the separator because a colon alone also stands before the
        // architecture, as in libfoo1:amd64.
        const size_t separator = line.find(": /");
        if (separator == std::string_view::npos)
            continue;
        // In the example above the first colon or comma is at index 7, which leaves "libfoo1".
        std::string_view package = line.substr(0, std::min(line.find_first_of(":,"), separator));
        // Skipping two characters drops the colon and blank but keeps the path's slash. emplace
        // keeps the first owner found for a path.
        owners.emplace(std::string(line.substr(separator + 2)), std::string(package));
    }
    for (PackagedFile& file : files) {
        if (!file.package.empty())
            continue;
        // The names come in the same order as for the query, so an owner of the source name itself
        // wins over one of the resolved name.
        for (const std::string& name : namesOf(file.source)) {
            if (const auto owner = owners.find(name); owner != owners.end()) {
                file.package = owner->second;
                break;
            }
        }
    }
}

// The list is taken by value because it is filled in and sorted here; the caller's own list stays
// as it was.
void writeMediaLicenses(const std::string& root, LicensedPlatform platform, std::vector<PackagedFile> files, std::ostream& errors)
{
    const fs::path folder = fs::path(root) / MediaLicenseFolder;
    const fs::path own = folder / platformFolder(platform);
    std::error_code error;
    // Clearing the folder keeps notices of packages that are no longer bundled from staying
    // behind. Only this platform's folder goes, so a medium laid out for both keeps the other's
    // notices.
    fs::remove_all(own, error);
    fs::create_directories(own, error);
    if (error)
        raise("Cannot create file \"%s\". %s", { own.string(), error.message() });
    writeMediaFile((folder / ProjectLicenseFile).string(), projectLicense(), FileKind::Data);

    // A set, since many files can come from one package and its notice is copied once.
    std::set<std::string> packages;
    if (platform == LicensedPlatform::Windows) {
        packages.insert(std::begin(WindowsRuntimePackages), std::end(WindowsRuntimePackages));
    } else {
        findDebianPackages(files);
        std::string index;
        // Sorting by target makes the index independent of the order in which the files were
        // gathered.
        std::sort(files.begin(), files.end(), [](const PackagedFile& a, const PackagedFile& b) { return a.target < b.target; });
        for (const PackagedFile& file : files) {
            index += file.target + "\t" + (file.package.empty() ? "(no Debian package)" : file.package) + "\n";
            if (file.package.empty())
                errors << "autorun-pack: warning: " << file.source << " belongs to no Debian package; the medium carries no notice for it\n";
            else if (file.package != ProjectPackage)
                packages.insert(file.package);
        }
        writeMediaFile((own / IndexFile).string(), index, FileKind::Data);
    }
    for (const std::string& package : packages) {
        if (!fs::is_regular_file(copyrightOf(package), error)) {
            errors << "autorun-pack: warning: " << copyrightOf(package).string() << " is missing; the medium carries no notice for "
                   << package << '\n';
            continue;
        }
        copyMediaFile(copyrightOf(package).string(), (own / (package + ".txt")).string(), FileKind::Data);
    }
}

std::vector<CheckWarning> mediaLicenseWarnings(const std::string& root)
{
    struct Medium {
        std::string_view marker; // what a laid-out medium of the platform holds
        LicensedPlatform platform;
    };
    const Medium media[] = { { MediaBundleFolder, LicensedPlatform::Linux }, { WindowsPlayerName, LicensedPlatform::Windows } };
    std::vector<CheckWarning> warnings;
    std::error_code error;
    const fs::path folder = fs::path(root) / MediaLicenseFolder;
    for (const Medium& medium : media) {
        if (!fs::exists(fs::path(root) / medium.marker, error))
            continue;
        const fs::path own = folder / platformFolder(medium.platform);
        // The order matters: is_empty is asked only once the folder is known to exist. A medium
        // holding both platforms can get two warnings, one for each folder.
        if (!fs::is_directory(own, error) || fs::is_empty(own, error) || !fs::is_regular_file(folder / ProjectLicenseFile, error)) {
            warnings.push_back({ own.string(), 0,
                "the medium lacks the licence notices of what it carries (" + std::string(MediaLicenseFolder) + "/"
                    + std::string(ProjectLicenseFile) + ", " + own.filename().string() + "/); lay it out again with this autorun-pack" });
        }
    }
    return warnings;
}

}
