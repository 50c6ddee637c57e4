#include "win32/toolkit/MngFrames.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace autorun::win32 {

namespace {

constexpr std::string_view mngSignature { "\x8AMNG\r\n\x1A\n", 8 };
constexpr std::string_view pngSignature { "\x89PNG\r\n\x1A\n", 8 };
// Length, type and CRC around a chunk's data.
constexpr size_t chunkFrame = 12;
// A frame shows at least this long, as GIF frames of next to no delay do.
constexpr int shortestDelay = 10;
constexpr int usualDelay = 100;

uint32_t bigEndian(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int32_t signedBigEndian(std::string_view bytes, size_t at)
{
    return static_cast<int32_t>(bigEndian(bytes, at));
}

// The state the FRAM chunks set: the framing mode and the delay, in ticks, of the frames
// to come (a change for the next frame only goes after it).
struct Framing {
    uint32_t ticksPerSecond { 0 };
    int mode { 1 };
    uint32_t delay { 1 };
    int64_t nextDelay { -1 }; // none

    int delayMilliseconds() const
    {
        if (ticksPerSecond == 0)
            return usualDelay;
        const uint64_t ms = static_cast<uint64_t>(nextDelay >= 0 ? nextDelay : int64_t { delay }) * 1000 / ticksPerSecond;
        return ms < shortestDelay ? usualDelay : static_cast<int>(std::min<uint64_t>(ms, 65535));
    }

    // FRAM: a mode (0 keeps it), a name up to its NUL, then four change flags, and the delay
    // when its flag says so: 1 for the next frame, 2 from now on.
    void read(std::string_view data)
    {
        if (data.empty())
            return;
        if (const int newMode = static_cast<unsigned char>(data[0]); newMode != 0)
            mode = newMode;
        const size_t nameEnd = data.find('\0', 1);
        if (nameEnd == std::string_view::npos || nameEnd + 5 > data.size())
            return;
        const int changeDelay = static_cast<unsigned char>(data[nameEnd + 1]);
        if (changeDelay == 0 || nameEnd + 9 > data.size())
            return;
        const uint32_t ticks = bigEndian(data, nameEnd + 5);
        if (changeDelay == 2)
            delay = ticks;
        nextDelay = ticks;
    }
};

}

std::optional<MngLayout> mngLayout(std::string_view mng)
{
    if (!mng.starts_with(mngSignature))
        return std::nullopt;
    MngLayout layout;
    Framing framing;
    int left = 0, top = 0;
    std::optional<std::string> image;
    for (size_t at = mngSignature.size(); at + chunkFrame <= mng.size();) {
        const uint32_t length = bigEndian(mng, at);
        if (length > mng.size() - at - chunkFrame)
            break;
        const std::string_view type = mng.substr(at + 4, 4);
        const std::string_view data = mng.substr(at + 8, length);
        const std::string_view chunk = mng.substr(at, chunkFrame + length);
        at += chunk.size();
        if (type == "MHDR" && data.size() >= 12) {
            layout.width = static_cast<int>(std::min<uint32_t>(bigEndian(data, 0), INT32_MAX));
            layout.height = static_cast<int>(std::min<uint32_t>(bigEndian(data, 4), INT32_MAX));
            framing.ticksPerSecond = bigEndian(data, 8);
        } else if (type == "FRAM") {
            framing.read(data);
        } else if (type == "DEFI" && data.size() >= 12) {
            left = signedBigEndian(data, 4);
            top = signedBigEndian(data, 8);
        } else if (type == "IHDR") {
            image = std::string(pngSignature);
        } else if (type == "MEND") {
            break;
        }
        if (!image)
            continue;
        image->append(chunk);
        if (type == "IEND") {
            // Framing modes 3 and 4 lay the background before every frame; 1 and 2 only
            // before the first.
            layout.images.push_back({ std::move(*image), left, top, framing.delayMilliseconds(), framing.mode == 3 || framing.mode == 4 });
            framing.nextDelay = -1;
            image.reset();
        }
    }
    if (layout.images.empty())
        return std::nullopt;
    return layout;
}

}
