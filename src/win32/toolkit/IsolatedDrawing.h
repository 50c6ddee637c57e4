#pragma once

#include "win32/toolkit/Win32PictureDecoders.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace autorun::win32 {

// Draws a metafile through the system's picture object in a helper process: this program
// started again in a drawing-only mode, its memory, processor time and time on the clock
// held to the decode budget (pictures/formats/DecodeBudget.h), the pixels sent back through
// a pipe. gdi32 plays a metafile's records as they come, and on a hostile file it can loop,
// grow without end or fault; none of that reaches the player, which gets nothing instead.
// Nothing as well when the helper cannot be started.
// Within what is left of the start's allowance (setMetafileDrawingAllowance), which its time
// is taken from: nothing at once when the allowance is spent.
std::optional<DecodedPixels> drawMetafileIsolated(std::string_view bytes);

// The time the helpers may still take together from now on; none lifts it.
void setMetafileDrawingAllowance(std::optional<std::chrono::milliseconds> allowance);

// The argument that starts a program linking this file as the helper. Such a program serves
// one drawing before its own main runs and ends.
inline constexpr wchar_t drawingHelperArgument[] = L"--autorun-draw-metafile";

}
