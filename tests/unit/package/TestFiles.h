/*
 * Gives tests a folder of their own, whole-file reading and writing and, outside Windows, a
 * temporary change of the environment. TemporaryFolder and ScopedEnvironment undo their work in
 * the destructor and can't be copied, since a copy would undo it a second time.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace autorun::test {

// A fresh folder under the system's temp folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        do {
            // create_directory returns false if the folder already exists, which makes the loop
            // draw another number. Errors such as a missing parent throw and so end it.
            m_path = base / ("autorun-package-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(m_path));
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(std::string_view name) const { return (m_path / name).string(); }
    // The folder as the temp directory is reported: with its trailing separator.
    std::string withSeparator() const { return (m_path / "").string(); }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::string& path, std::string_view bytes)
{
    // Binary mode keeps "\r\n" and other bytes unchanged on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path)
{
    // A file that can't be opened reads as an empty string, so a test that expects "" must check
    // separately that the file exists.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

#ifndef _WIN32
// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value) : m_name(std::move(name))
    {
        // Copied before the change below, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv(m_name.c_str()))
            m_old = old;
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    // Empty if the variable wasn't set, which differs from being set to an empty text.
    std::optional<std::string> m_old;
};
#endif

}
