#pragma once

#include <array>
#include <string_view>

// No Qt and no SDL here: autorun-pack reads this table too, to bundle these libraries with a
// medium's player although the player's file does not name them.
namespace autorun::platform {

// The player maps the libraries of music and of the rarer picture formats only when a menu
// first needs them: together they pull in about fifty more shared objects (the synthesizer,
// the sound servers' clients, codecs), which would double the loader's work at every start
// of a menu that plays no music and shows no metafile picture.
inline constexpr std::string_view Sdl2Library = "libSDL2-2.0.so.0";
inline constexpr std::string_view Sdl2MixerLibrary = "libSDL2_mixer-2.0.so.0";
inline constexpr std::string_view WmfLibrary = "libwmf-0.2.so.7"; // needs libwmflite
inline constexpr std::string_view WmfLiteLibrary = "libwmflite-0.2.so.7";
inline constexpr std::string_view Emf2SvgLibrary = "libemf2svg.so.1";

// Every library that is opened by name at run time, by its soname with the major version.
inline constexpr std::array LazyLibraries {
    Sdl2Library,
    Sdl2MixerLibrary,
    WmfLibrary,
    WmfLiteLibrary,
    Emf2SvgLibrary,
};

}
