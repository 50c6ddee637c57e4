#pragma once

// Files and folders as the tests make and read them: whole files as bytes, and temporary
// folders that go with everything in them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace autorun::test {

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Creates or replaces the file with exactly `bytes`.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The names in `folder` (not recursive), sorted; empty when it cannot be listed.
std::vector<std::string> folderNames(const std::filesystem::path& folder);

// A fresh folder of its own (owner only) under the system's temp folder, named after
// `prefix`. Removed with everything in it, also where a test made parts of it unwritable or
// unsearchable.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "autorun-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(std::string_view name) const { return (m_path / name).string(); }
    // The folder as a temp folder is reported: with its trailing separator.
    std::string withSeparator() const { return (m_path / "").string(); }

private:
    std::filesystem::path m_path;
};

// A temporary folder that is the current folder for its life; the previous one is current
// again at its end.
class TemporaryCurrentFolder {
public:
    explicit TemporaryCurrentFolder(std::string_view prefix = "autorun-test");
    ~TemporaryCurrentFolder();
    TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
    TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

    // Without links, as the current folder reports itself.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    TemporaryFolder m_folder;
    std::filesystem::path m_path;
};

}
