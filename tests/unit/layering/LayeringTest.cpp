#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The layers of the tree as docs/architecture.md draws them, held to the sources: a folder
// includes only headers of its own floor or below, and of the libraries it links; no folder
// below the toolkits includes a toolkit's header.

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot { AUTORUN_TEST_SOURCE_DIR };

// Each folder of the tree and its floor. A folder missing here fails the test: a new folder
// must take its place in the drawing first.
const std::map<std::string, int> floors = {
    { "src/core", 1 },
    { "src/ini", 2 },
    { "src/package", 2 },
    { "src/expand", 2 },
    { "src/pictures/pcx", 2 },
    { "src/pictures/formats", 2 },
    { "src/toolkit", 3 },
    { "src/script", 4 },
    { "src/model", 5 },
    { "src/platform", 6 },
    { "src/pictures", 6 },
    { "src/rtf", 6 },
    { "src/qt", 6 },
    { "src/win32", 6 },
    { "src/win32/toolkit", 6 },
    { "tools/pack", 6 },
    { "src/app", 7 },
    { "src/win32/program", 7 },
};

// Header-only tables of the Linux player that autorun-pack reads too, to carry what the player
// opens at run time onto a medium; they include nothing of a toolkit.
const std::set<std::pair<std::string, std::string>> sharedTables = {
    { "tools/pack", "platform/LazyLibraries.h" },
    { "tools/pack", "platform/MetafileFonts.h" },
};

// The highest floor that includes no toolkit header.
constexpr int lastPortableFloor = 5;

std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<fs::path> sourcesOf(const std::string& folder)
{
    std::vector<fs::path> sources;
    const fs::path root = sourceRoot / folder;
    if (!fs::exists(root))
        return sources;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            sources.push_back(entry.path());
    }
    return sources;
}

// The folder of the tree that an include such as "model/TLabel.h" or "pictures/pcx/PcxReader.h"
// names: the longest known folder that holds it.
std::string folderOfInclude(const std::string& include)
{
    std::string best;
    for (const auto& [folder, floor] : floors) {
        const std::string prefix = folder.substr(folder.find('/') + 1) + "/";
        if (folder.starts_with("src/") && include.starts_with(prefix) && folder.size() > best.size()
            && include.find('/', prefix.size()) == std::string::npos)
            best = folder;
    }
    return best;
}

struct Include {
    std::string header;
    bool system;
};

std::vector<Include> includesOf(const fs::path& source)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])", std::regex::multiline);
    std::vector<Include> includes;
    const std::string text = readText(source);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), includeLine); it != std::sregex_iterator(); ++it)
        includes.push_back({ (*it)[2].str(), (*it)[1].str() == "<" });
    return includes;
}

// The library a folder's CMakeLists.txt makes and the libraries it links, from its
// autorun_library(NAME LINKS ...), add_library(NAME ...) or add_executable(NAME ...), and
// target_link_libraries(NAME ...).
struct Library {
    std::string name;
    std::set<std::string> links;
};

std::map<std::string, Library> librariesByFolder()
{
    static const std::regex made(R"((?:autorun_library|add_library|add_executable)\(\s*([\w-]+))");
    static const std::regex linked(R"((?:autorun_library|target_link_libraries)\(\s*([\w-]+)([^)]*)\))");
    static const std::regex word(R"([\w:]+)");
    std::map<std::string, Library> libraries;
    for (const auto& [folder, floor] : floors) {
        const fs::path file = sourceRoot / folder / "CMakeLists.txt";
        if (!fs::exists(file))
            continue;
        const std::string text = readText(file);
        std::smatch first;
        if (!std::regex_search(text, first, made))
            continue;
        Library library { first[1].str(), {} };
        for (auto it = std::sregex_iterator(text.begin(), text.end(), linked); it != std::sregex_iterator(); ++it) {
            const std::string rest = (*it)[2].str();
            for (auto w = std::sregex_iterator(rest.begin(), rest.end(), word); w != std::sregex_iterator(); ++w)
                library.links.insert(w->str());
        }
        libraries[folder] = library;
    }
    return libraries;
}

std::set<std::string> reachable(const std::map<std::string, Library>& libraries, const std::string& folder)
{
    std::map<std::string, std::string> folderOfLibrary;
    for (const auto& [name, library] : libraries)
        folderOfLibrary[library.name] = name;
    std::set<std::string> seen;
    std::vector<std::string> pending { folder };
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        if (!seen.insert(current).second)
            continue;
        const auto found = libraries.find(current);
        if (found == libraries.end())
            continue;
        for (const std::string& link : found->second.links) {
            if (const auto target = folderOfLibrary.find(link); target != folderOfLibrary.end())
                pending.push_back(target->second);
        }
    }
    return seen;
}

bool isToolkitHeader(const std::string& header)
{
    return header.starts_with("Q") || header.starts_with("qt") || header.starts_with("SDL")
        || header.starts_with("libwmf") || header.starts_with("emf2svg");
}

}

TEST(Layering, EveryFolderHasAFloor)
{
    for (const std::string top : { "src", "tools" }) {
        for (const auto& entry : fs::directory_iterator(sourceRoot / top)) {
            if (!entry.is_directory())
                continue;
            const std::string folder = top + "/" + entry.path().filename().string();
            EXPECT_TRUE(floors.contains(folder)) << folder << " is not drawn in the layers";
        }
    }
}

TEST(Layering, IncludesStayOnTheirFloorOrBelow)
{
    for (const auto& [folder, floor] : floors) {
        for (const fs::path& source : sourcesOf(folder)) {
            for (const Include& include : includesOf(source)) {
                if (include.system)
                    continue;
                const std::string target = folderOfInclude(include.header);
                if (target.empty())
                    continue;
                EXPECT_LE(floors.at(target), floor)
                    << source.lexically_relative(sourceRoot).string() << " includes " << include.header
                    << " from floor " << floors.at(target) << " above its own " << floor;
            }
        }
    }
}

TEST(Layering, AFolderSeesOnlyTheHeadersOfWhatItLinks)
{
    const auto libraries = librariesByFolder();
    for (const auto& [folder, floor] : floors) {
        // A folder that makes no library of its own (a program's resources) has nothing to
        // hold its includes to but the floors.
        if (!libraries.contains(folder))
            continue;
        const std::set<std::string> visible = reachable(libraries, folder);
        for (const fs::path& source : sourcesOf(folder)) {
            for (const Include& include : includesOf(source)) {
                const std::string target = include.system ? std::string() : folderOfInclude(include.header);
                if (target.empty() || target == folder || sharedTables.contains({ folder, include.header }))
                    continue;
                EXPECT_TRUE(visible.contains(target))
                    << source.lexically_relative(sourceRoot).string() << " includes " << include.header << " but "
                    << folder << " does not link " << target;
            }
        }
    }
}

TEST(Layering, TheEngineAndTheModelIncludeNoToolkitHeader)
{
    for (const auto& [folder, floor] : floors) {
        if (floor > lastPortableFloor)
            continue;
        for (const fs::path& source : sourcesOf(folder)) {
            for (const Include& include : includesOf(source)) {
                EXPECT_FALSE(include.system && isToolkitHeader(include.header))
                    << source.lexically_relative(sourceRoot).string() << " includes <" << include.header << ">";
            }
        }
    }
}
