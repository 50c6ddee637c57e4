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

constexpr std::string_view KernelReason = "part of the kernel, in no file";
constexpr std::string_view DriverReason = "a graphics driver, which the player never opens: it draws without OpenGL";
constexpr std::string_view SoundServerReason = "a sound server's own library, which SDL tries only when it is there; SDL then speaks "
                                               "PulseAudio's protocol, which PipeWire serves too";

// The dispatch libraries of OpenGL (libGL, libGLX, libEGL, libOpenGL, libGLdispatch), libdrm
// and libgbm are bundled: Qt and SDL need them to load, and they open a vendor's driver only
// when asked to draw with it, which the player never does (the medium has no GL
// integration plugins, and SDL's video is not used).
constexpr Exclusion Exclusions[] = {
    { "linux-vdso.so", Match::Prefix, KernelReason },
    { "libGLX_", Match::Prefix, DriverReason },
    { "libEGL_", Match::Prefix, DriverReason },
    { "libdrm_", Match::Prefix, DriverReason },
    { "libvulkan.so", Match::Prefix, DriverReason },
    { "libpipewire-", Match::Prefix, SoundServerReason },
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
