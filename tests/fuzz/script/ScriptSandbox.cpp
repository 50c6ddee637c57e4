/*
 * Gives each script run the same small file tree and checks that it stays there. The constructor
 * makes the folder, but only reset fills it and enters it, so reset has to come before a run. The
 * two checks complement each other: staysInside judges a line's text alone, holdsCurrentDirectory
 * the directory really in force.
 */
#include "ScriptSandbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace autorun::fuzz {

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}

ScriptSandbox::ScriptSandbox()
    : m_previous(fs::current_path())
{
    std::string pattern = (fs::temp_directory_path() / "autorun-fuzz-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    // Symbolic links are resolved because the current directory is reported resolved, and the two
    // are compared by component.
    m_path = fs::canonical(pattern);
}

ScriptSandbox::~ScriptSandbox()
{
    std::error_code ignored;
    // Leaves the folder before deleting it; errors are dropped since a destructor must not throw.
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_path, ignored);
}

void ScriptSandbox::reset()
{
    // A script may have ended in a subfolder that is about to be removed.
    fs::current_path(m_path);
    for (const auto& entry : fs::directory_iterator(m_path))
        fs::remove_all(entry.path());
    writeFile(m_path / "a.txt", "alpha\r\n");
    writeFile(m_path / "b.txt", "");
    writeFile(m_path / "menu.ini", "[main]\r\nrun1=x=loaded\r\nrun2=message(\"x\")\r\n");
    fs::create_directory(m_path / "d");
    writeFile(m_path / "d" / "c.txt", "gamma");
    fs::create_directory(m_path / "e");
}

bool ScriptSandbox::holdsCurrentDirectory() const
{
    std::error_code error;
    const fs::path current = fs::current_path(error);
    // Comparing whole components keeps /tmp/ab from counting as inside /tmp/a.
    const auto [inside, rest] = std::mismatch(m_path.begin(), m_path.end(), current.begin(), current.end());
    return !error && inside == m_path.end();
}

bool staysInside(std::string_view line)
{
    if (line.find("..") != std::string_view::npos)
        return false;
    for (size_t i = 0; i < line.size(); ++i) {
        // "d/c.txt" passes; "/d", "c:\d" and "d//c" do not.
        if ((line[i] == '/' || line[i] == '\\') && (i == 0 || !isNameCharacter(line[i - 1])))
            return false;
    }
    return true;
}

}
