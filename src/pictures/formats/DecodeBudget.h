#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace autorun {

// What one picture may cost to decode. A menu's files come from anyone; a header that claims
// a picture of gigabytes, or a metafile that makes its converter loop, fails as a damaged
// file of its format instead of holding or flooding the window.
namespace decodeBudget {

// The largest picture file read (also for button glyphs).
inline constexpr size_t maximumFileBytes = 256u << 20;

// The largest picture a header may claim: 64 Mi pixels (256 MiB as 32-bit pixels), and no
// side beyond 32768 pixels.
inline constexpr uint64_t maximumPixels = uint64_t { 64 } << 20;
inline constexpr uint64_t maximumSide = 32768;

// A metafile's frame sets the size of the image it is drawn on: no side beyond 8192 pixels
// (256 MiB of pixels).
inline constexpr int maximumMetafileSide = 8192;

// The frames of an animation are kept decoded while all of them together stay below this;
// a longer or larger animation decodes each frame as it comes.
inline constexpr uint64_t maximumFrameCacheBytes = uint64_t { 64 } << 20;

// A metafile is converted and drawn by libraries that can loop or allocate without end on a
// hostile file; that runs in a child process with these limits: memory beyond the player's
// own, processor time, and time on the clock.
inline constexpr uint64_t helperMemoryBytes = uint64_t { 1 } << 30;
inline constexpr int helperCpuSeconds = 4;
inline constexpr std::chrono::milliseconds helperWallClock { 5000 };

// Whether a header's width and height stay inside the limits above (zero is left to the
// decoder, which refuses it itself).
constexpr bool fits(uint64_t width, uint64_t height)
{
    return width <= maximumSide && height <= maximumSide && width * height <= maximumPixels;
}

}

}
