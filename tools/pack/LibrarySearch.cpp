/*
 * Resolves a library name to a file as the loader would. The system folders are gathered once,
 * from the loader configuration and the defaults, when a search object is made. Each lookup then
 * puts the run path folders that apply to the requesting object in front of them and takes the
 * first file whose ELF class and machine match the executable.
 */
#include "LibrarySearch.h"

#include "core/Replace.h"

#include <filesystem>
#include <fstream>
#include <glob.h>
#include <set>

namespace autorun::pack {

namespace {

std::string trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Reads a loader configuration file: one folder a line, "#" comments, "include PATTERN"
// lines whose files are read in place (relative patterns against the file's folder).
void readLoaderConfig(const std::filesystem::path& file, std::vector<std::string>& folders, int depth)
{
    if (depth > 8)
        return; // a file that includes itself
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The comment goes first and the blanks after it, so "/opt/lib # local" becomes
        // "/opt/lib".
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        constexpr std::string_view include = "include";
        if (line.starts_with(include) && line.size() > include.size() && (line[include.size()] == ' ' || line[include.size()] == '\t')) {
            std::string pattern = trimmed(std::string_view(line).substr(include.size() + 1));
            if (!pattern.starts_with('/'))
                pattern = (file.parent_path() / pattern).string();
            glob_t matches {};
            if (::glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
                for (size_t i = 0; i < matches.gl_pathc; ++i)
                    readLoaderConfig(matches.gl_pathv[i], folders, depth + 1);
            }
            ::globfree(&matches);
            continue;
        }
        if (!line.starts_with("hwcap"))
            folders.push_back(line);
    }
}

std::vector<std::string> loaderFolders()
{
    std::vector<std::string> folders;
    readLoaderConfig("/etc/ld.so.conf", folders, 0);
    for (const char* folder : { "/lib64", "/usr/lib64", "/lib", "/usr/lib" })
        folders.emplace_back(folder);
    std::vector<std::string> unique;
    // The first mention of a folder keeps its place, since the order of the list is the order of
    // the search.
    std::set<std::string> seen;
    for (std::string& folder : folders) {
        // The set holds its own copy, so the string can be moved afterwards.
        if (seen.insert(folder).second)
            unique.push_back(std::move(folder));
    }
    return unique;
}

}

// For an object at /app/bin/tool, "$ORIGIN/../lib::/opt" gives "/app/bin/../lib" and "/opt".
std::vector<std::string> searchPathFolders(std::string_view path, const std::string& objectPath)
{
    const std::string origin = std::filesystem::path(objectPath).parent_path().string();
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= path.size()) {
        // The last field has no colon and runs to the end; `start` then passes the size and ends
        // the loop.
        const size_t colon = std::min(path.find(':', start), path.size());
        std::string folder(path.substr(start, colon - start));
        folder = replaceAll(replaceAll(folder, "${ORIGIN}", origin), "$ORIGIN", origin);
        if (!folder.empty())
            folders.push_back(folder);
        start = colon + 1;
    }
    return folders;
}

LibrarySearch::LibrarySearch(const ElfDynamic& executable, const std::string& executablePath)
    : m_executable(executable)
    , m_executablePath(executablePath)
    , m_systemFolders(loaderFolders())
{
}

// The file type is tested first because readElfDynamic raises on a path it cannot open, while a
// missing candidate must only let the search go on. A 32-bit library met on the way to a 64-bit
// one is passed over in the same manner.
bool LibrarySearch::fits(const std::string& path) const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const auto object = readElfDynamic(path);
    return object && object->elfClass == m_executable.elfClass && object->machine == m_executable.machine;
}

std::optional<std::string> LibrarySearch::find(std::string_view name, const ElfDynamic& object, const std::string& objectPath) const
{
    // A name with a slash is a path already, so no folder is searched.
    if (name.find('/') != std::string_view::npos)
        return fits(std::string(name)) ? std::optional<std::string>(name) : std::nullopt;

    std::vector<std::string> folders;
    const auto add = [&folders](const std::optional<std::string>& path, const std::string& owner) {
        if (path) {
            for (std::string& folder : searchPathFolders(*path, owner))
                folders.push_back(std::move(folder));
        }
    };
    // A DT_RUNPATH shuts out the executable's DT_RPATH as well as the object's own.
    if (object.runPath) {
        add(object.runPath, objectPath);
    } else {
        add(object.rPath, objectPath);
        add(m_executable.rPath, m_executablePath);
    }
    folders.insert(folders.end(), m_systemFolders.begin(), m_systemFolders.end());

    for (const std::string& folder : folders) {
        const std::string candidate = (std::filesystem::path(folder) / std::string(name)).string();
        if (fits(candidate))
            return candidate;
    }
    return std::nullopt;
}

}
