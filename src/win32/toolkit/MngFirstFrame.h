#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace autorun::win32 {

// The first image of an MNG animation as a PNG file: the PNG chunks from its first IHDR to
// the IEND after it, behind the PNG signature. Nothing when the data is no MNG or holds no
// complete PNG image (delta and JPEG images are not read).
std::optional<std::string> mngFirstFrameAsPng(std::string_view mng);

}
