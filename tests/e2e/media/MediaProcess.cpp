/*
 * Reads facts about running processes out of /proc for the media tests. The stat lines go through
 * one helper that turns a failed read into an empty string, so the parsers need no case of their
 * own for a process that ends meanwhile. The fields are then found by counting from the last
 * closing parenthesis.
 */
#include "MediaProcess.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace autorun::test {

std::string readProcessFile(const std::filesystem::path& path)
{
    try {
        return readFile(path);
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

std::vector<std::string> mappedFiles(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        // The path is the last column and runs to the end of the line, spaces included. Anonymous
        // mappings such as [heap] have no slash and drop out.
        const size_t slash = line.find('/');
        if (slash != std::string::npos)
            files.insert(line.substr(slash));
    }
    return { files.begin(), files.end() };
}

std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // The command name in parentheses may hold spaces: the fields after it are fixed.
        const std::string stat = readProcessFile(entry.path() / "stat");
        // Searched from the end because the name may hold a ')' itself: "12 (a) b) S 7" leaves " S
        // 7", so the parent is 7.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == pid)
            children.push_back(std::stoi(name));
    }
    return children;
}

bool isAlive(pid_t pid)
{
    const std::string stat = readProcessFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    // Skips the ')' and one space: in "12 (sh) Z 1" this reads the Z. The size check also covers
    // an empty stat.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}
