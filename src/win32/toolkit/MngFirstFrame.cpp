/*
 * Walks an MNG stream chunk by chunk and copies chunks unchanged into the result, CRCs included
 * and unchecked, once the first IHDR has been seen.
 */
#include "win32/toolkit/MngFirstFrame.h"

#include <cstdint>

namespace autorun::win32 {

namespace {

constexpr std::string_view mngSignature { "\x8AMNG\r\n\x1A\n", 8 };
constexpr std::string_view pngSignature { "\x89PNG\r\n\x1A\n", 8 };
// Length, type and CRC around a chunk's data.
constexpr size_t chunkFrame = 12;

uint32_t bigEndian(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}

std::optional<std::string> mngFirstFrameAsPng(std::string_view mng)
{
    if (!mng.starts_with(mngSignature))
        return std::nullopt;
    std::string png(pngSignature);
    bool inImage = false;
    for (size_t at = mngSignature.size(); at + chunkFrame <= mng.size();) {
        const uint32_t length = bigEndian(mng, at);
        // Compared by subtraction because adding a huge length to the position could overflow; the
        // loop condition keeps the subtraction from wrapping. With 100 bytes and a chunk at 8,
        // lengths up to 80 pass.
        if (length > mng.size() - at - chunkFrame)
            return std::nullopt;
        const std::string_view type = mng.substr(at + 4, 4);
        const std::string_view chunk = mng.substr(at, chunkFrame + length);
        at += chunk.size();
        if (type == "IHDR")
            inImage = true;
        // Chunks ahead of the first IHDR belong to the animation, not to the image.
        if (!inImage)
            continue;
        png.append(chunk);
        if (type == "IEND")
            return png;
    }
    return std::nullopt;
}

}
