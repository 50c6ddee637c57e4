#include "MediaStandIns.h"

#include <filesystem>

namespace autorun::pack {

namespace {

std::filesystem::path standInFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path() / "stand-in";
}

}

const StandIn* standInRow(std::string_view soname)
{
    for (const StandIn& row : StandIns) {
        // "libicudata.so." takes libicudata.so.1 but not libicudata.so; "libreadline.so.8" takes
        // nothing but itself.
        const bool matches = row.name.ends_with('.') ? soname.starts_with(row.name) : soname == row.name;
        if (matches)
            return &row;
    }
    return nullptr;
}

std::optional<std::string> standInFor(std::string_view soname)
{
    const std::filesystem::path folder = standInFolder();
    std::error_code error;
    if (!standInRow(soname) || folder.empty() || !std::filesystem::is_regular_file(folder / soname, error))
        return std::nullopt;
    return (folder / soname).string();
}

bool isStandIn(const std::string& path)
{
    const std::filesystem::path file(path);
    return !standInFolder().empty() && file.parent_path() == standInFolder() && standInRow(file.filename().string());
}

}
