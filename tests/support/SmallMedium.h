#pragma once

// A medium that really fills up: a small tmpfs mounted over a folder. POSIX only.

#include <sys/mount.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace autorun::test {

// A small tmpfs mounted over a folder for the life of the object: a medium that really fills
// up. Mounting needs the right to; without it isMounted() is false.
class SmallMedium {
public:
    SmallMedium(const std::string& folder, const char* size) : m_folder(folder)
    {
        const std::string options = std::string("size=") + size + ",mode=0700";
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallMedium()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallMedium(const SmallMedium&) = delete;
    SmallMedium& operator=(const SmallMedium&) = delete;
    bool isMounted() const { return m_mounted; }

    // Fills the medium up to `leftBytes` of free space with one file of that name.
    void fillLeaving(const std::string& filler, uint64_t leftBytes) const
    {
        const std::filesystem::space_info space = std::filesystem::space(m_folder);
        const uint64_t fill = space.available > leftBytes ? space.available - leftBytes : 0;
        std::string chunk(1 << 16, 'f');
        FILE* file = std::fopen(filler.c_str(), "wb");
        for (uint64_t written = 0; file && written < fill; written += chunk.size())
            std::fwrite(chunk.data(), 1, static_cast<size_t>(std::min<uint64_t>(chunk.size(), fill - written)), file);
        if (file)
            std::fclose(file);
    }

private:
    std::string m_folder;
    bool m_mounted { false };
};

}
