/*
 * Turns a folder's immediate entries into one blank-separated line, sorted because directory
 * iteration has no fixed order, so a test can compare it with one string.
 */
#include "TestHost.h"

#include <algorithm>

namespace autorun::test {

namespace fs = std::filesystem;

std::string listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

}
