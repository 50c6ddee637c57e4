/*
 * Reads and writes whole files in binary mode, so no byte is translated, and manages temporary
 * folders whose destructors clean up without throwing.
 */
#include "Files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace autorun::test {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // The error code keeps a folder that cannot be opened from throwing; the loop then has no
    // entries.
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TemporaryFolder::TemporaryFolder(std::string_view prefix)
{
    std::random_device seed;
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false when the name is already there, and the loop draws another
    // number; other failures throw.
    do {
        m_path = base / (std::string(prefix) + "-" + std::to_string(seed()));
    } while (!fs::create_directory(m_path));
    fs::permissions(m_path, fs::perms::owner_all);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each folder gets its permissions back before the iterator steps into it. Links are left out,
    // because the change would reach their target outside this folder.
    for (auto it = fs::recursive_directory_iterator(m_path, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}

TemporaryCurrentFolder::TemporaryCurrentFolder(std::string_view prefix)
    : m_previous(fs::current_path())
    , m_folder(prefix)
    , m_path(fs::canonical(m_folder.path()))
{
    fs::current_path(m_path);
}

// Runs before m_folder is destroyed, so the folder is no longer the current one when it is
// removed.
TemporaryCurrentFolder::~TemporaryCurrentFolder()
{
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
}

}
