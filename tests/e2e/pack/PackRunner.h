#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace autorun::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` in `folder` (no shell) and collects its output.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& folder);

// The built autorun-pack (AUTORUN_BUILD_BIN).
std::string packProgram();

// A fresh folder removed with its content.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
std::vector<std::string> folderListing(const std::filesystem::path& folder);

}
