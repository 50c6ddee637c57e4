#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun::pack {

enum class FileKind {
    Program, // 0755: the launcher, the probe, the player
    Data, // 0644: libraries, plugins, qt.conf, the soundfont
};

// Writes the file through a temporary file beside it and a rename, so a medium laid out
// again never shows a half-written launcher. The mode is set where the file system keeps
// one: FAT and exFAT refuse it, and the launcher copes with that. Each raises
// "Cannot create file" or "Cannot open file" naming the path and the system's reason; each
// returns the number of bytes written.
uint64_t writeMediaFile(const std::string& path, std::string_view bytes, FileKind kind);
uint64_t copyMediaFile(const std::string& source, const std::string& path, FileKind kind);

// A size for the report of a laid-out medium: "1.2 MB".
std::string megabytes(uint64_t bytes);

// A folder made with mkdtemp(3) under `parent` (0700), removed with its content unless
// kept.
class ScratchFolder {
public:
    ScratchFolder(const std::string& parent, std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept { false };
};

}
