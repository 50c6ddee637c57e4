/*
 * Decides from a library's soname alone whether it stays off the medium, and gives the reason as
 * text. A constant table pairs names with a way of matching and one of a few shared reasons; the
 * lookup walks it in order and stops at the first match. What the table doesn't mention is
 * bundled, so a library that has to come from the playing machine needs an entry here.
 */
#include "MediaExclusions.h"

namespace autorun::pack {

namespace {

// Prefix entries mostly end in ".so" so that they cover later versions without catching longer
// names: "libm.so" takes "libm.so.6" but not "libmvec.so.1", which therefore has its own entry.
enum class Match {
    Prefix, // the soname starts with the text
    // "libxcb.so.1" matches that version only; "libxcb.so.2" would be bundled.
    Exact,
};

struct Exclusion {
    std::string_view name;
    Match match;
    std::string_view reason;
};

// The reasons are views of string literals, so a view returned to a caller stays valid for the
// whole run.
constexpr std::string_view GlibcReason = "part of the C library, which must match the machine's kernel and loader";
constexpr std::string_view DriverReason = "the graphics stack, which must match the machine's drivers";
constexpr std::string_view SoundReason = "the sound system, which must match the machine's daemons and configuration";
constexpr std::string_view DisplayReason = "the display client core, which the machine's graphics drivers link to";
constexpr std::string_view FontReason = "the font configuration, which must read the machine's own configuration files";
constexpr std::string_view ServiceReason = "the system services, which must match the machine's daemons";

// libstdc++ and libgcc_s are bundled: a machine with an older compiler runtime than the
// build machine's could not start the player otherwise, and both keep their old symbols.
constexpr Exclusion Exclusions[] = {
    { "ld-linux", Match::Prefix, GlibcReason },
    { "linux-vdso.so", Match::Prefix, GlibcReason },
    { "libc.so", Match::Prefix, GlibcReason },
    { "libm.so", Match::Prefix, GlibcReason },
    { "libmvec.so", Match::Prefix, GlibcReason },
    { "libpthread.so", Match::Prefix, GlibcReason },
    { "libdl.so", Match::Prefix, GlibcReason },
    { "librt.so", Match::Prefix, GlibcReason },
    { "libresolv.so", Match::Prefix, GlibcReason },
    { "libutil.so", Match::Prefix, GlibcReason },
    { "libanl.so", Match::Prefix, GlibcReason },
    { "libnsl.so", Match::Prefix, GlibcReason },
    { "libBrokenLocale.so", Match::Prefix, GlibcReason },
    { "libthread_db.so", Match::Prefix, GlibcReason },
    { "libcrypt.so", Match::Prefix, GlibcReason },
    { "libGL.so", Match::Prefix, DriverReason },
    { "libGLX.so", Match::Prefix, DriverReason },
    { "libGLX_", Match::Prefix, DriverReason },
    { "libEGL.so", Match::Prefix, DriverReason },
    { "libEGL_", Match::Prefix, DriverReason },
    { "libGLESv", Match::Prefix, DriverReason },
    { "libGLdispatch.so", Match::Prefix, DriverReason },
    { "libOpenGL.so", Match::Prefix, DriverReason },
    { "libgbm.so", Match::Prefix, DriverReason },
    { "libdrm.so", Match::Prefix, DriverReason },
    { "libdrm_", Match::Prefix, DriverReason },
    { "libvulkan.so", Match::Prefix, DriverReason },
    { "libasound.so", Match::Prefix, SoundReason },
    { "libjack.so", Match::Prefix, SoundReason },
    { "libpipewire-", Match::Prefix, SoundReason },
    { "libX11.so.6", Match::Exact, DisplayReason },
    { "libX11-xcb.so.1", Match::Exact, DisplayReason },
    { "libxcb.so.1", Match::Exact, DisplayReason },
    { "libwayland-client.so", Match::Prefix, DisplayReason },
    { "libwayland-server.so", Match::Prefix, DisplayReason },
    { "libwayland-egl.so", Match::Prefix, DisplayReason },
    { "libwayland-cursor.so", Match::Prefix, DisplayReason },
    { "libfontconfig.so", Match::Prefix, FontReason },
    { "libfreetype.so", Match::Prefix, FontReason },
    { "libdbus-1.so", Match::Prefix, ServiceReason },
    { "libsystemd.so", Match::Prefix, ServiceReason },
    { "libudev.so", Match::Prefix, ServiceReason },
};

}

// Expects a bare soname, compared case-sensitively: "/lib/libc.so.6" begins with a slash, matches
// no entry and would count as bundled.
std::string_view whyNotBundled(std::string_view soname)
{
    for (const Exclusion& exclusion : Exclusions) {
        const bool matches = exclusion.match == Match::Exact ? soname == exclusion.name : soname.starts_with(exclusion.name);
        if (matches)
            return exclusion.reason;
    }
    // Callers tell the two answers apart by emptiness, so no entry may have an empty reason.
    return {};
}

}
