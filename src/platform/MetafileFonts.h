#pragma once

#include <string_view>

// No Qt here: autorun-pack reads these too, to carry the fonts with a medium's player.
namespace autorun::platform {

// libwmf draws every WMF with the URW base-35 Type 1 fonts (it opens its default font even
// for a picture without text, and fails without it). It looks for them in the folder it was
// built with, and first in the folders the player names: the medium's bundle keeps a copy
// of them in this folder beside the player, for machines that do not have them.
inline constexpr std::string_view WmfSystemFontFolder = "/usr/share/fonts/type1/urw-base35";
inline constexpr std::string_view WmfFontFileExtension = ".t1";
inline constexpr std::string_view WmfBundledFontFolder = "fonts/urw-base35"; // beside the player

}
