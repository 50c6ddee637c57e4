#include "TestHost.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace autorun::test {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory()
    : m_previous(fs::current_path())
{
    std::random_device random;
    for (;;) {
        m_path = fs::temp_directory_path() / ("autorun-script-" + std::to_string(random()));
        if (fs::create_directory(m_path))
            break;
    }
    m_path = fs::canonical(m_path);
    fs::current_path(m_path);
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_path, ignored);
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeFile(const fs::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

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
