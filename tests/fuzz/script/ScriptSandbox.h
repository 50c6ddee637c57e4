#pragma once

#include <filesystem>

namespace autorun::fuzz {

// The folder the script target runs in. Menu scripts really create, copy, rename and delete
// files and change the current directory, so every input starts in a fresh copy of a few
// small files inside a private temporary folder, which goes when the process ends.
class ScriptSandbox {
public:
    ScriptSandbox();
    ~ScriptSandbox();
    ScriptSandbox(const ScriptSandbox&) = delete;
    ScriptSandbox& operator=(const ScriptSandbox&) = delete;

    // Empties the folder, lays out the files again and makes it the current directory.
    void reset();
    // Whether the current directory is the folder or one below it.
    bool holdsCurrentDirectory() const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

// Whether a line may reach the file system: no "..", and no "/" or "\" that does not follow
// a plain name character, so every path a command can form stays below the current folder.
bool staysInside(std::string_view line);

}
