#pragma once

#include <optional>
#include <string>
#include <string_view>

// Libraries of our own that a medium carries in place of the packing machine's, built
// beside autorun-pack in bin/stand-in/ under the names the bundle needs.
namespace autorun::pack {

enum class StandInNotices {
    Project, // our own code: the project's licence
    Replaced, // the replaced library's own data, cut: that library's package's notices
};

struct StandIn {
    std::string_view name; // the soname, or its start when it ends in "."
    std::string_view why;
    StandInNotices notices;
};

// FluidSynth needs GNU readline (GPL-3) for its command shell alone; the player also loads
// libemf2svg and libuemf (GPL-2 only), and the two licences cannot meet on one medium. ICU's
// data is three quarters locale tables that Qt never reads for a menu (IcuData.cmake).
inline constexpr StandIn StandIns[] = {
    { "libreadline.so.8", "GNU readline is under the GPL version 3, which the GPL-2-only libemf2svg on the same medium excludes",
        StandInNotices::Project },
    { "libicudata.so.", "the whole ICU data is 31 MB, of which the player reads the converters and the root locale",
        StandInNotices::Replaced },
};

// The notices of a stand-in of our own are the project's.
inline constexpr std::string_view StandInPackage = "autorun-menu";

// The path of the stand-in for `soname` beside autorun-pack; nothing when the library has
// none, or when this autorun-pack was copied away from its stand-ins.
std::optional<std::string> standInFor(std::string_view soname);

// The stand-in row of `soname`, or nothing.
const StandIn* standInRow(std::string_view soname);

// Whether `path` is one of the stand-ins beside autorun-pack.
bool isStandIn(const std::string& path);

}
