#pragma once

#include "pictures/formats/DecodeBudget.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <optional>

namespace autorun {

// Runs `draw` in a child process under the decode budget's limits (DecodeBudget.h: memory
// beyond the player's own, processor time, time on the clock) and gives back the image it
// drew. A null image when the child fails, crashes, is stopped by a limit or runs out of
// time: the library it drives can loop or allocate without end on a hostile file, and the
// window must neither wait for it without bound nor share its memory. Where processes
// cannot be forked, `draw` runs here. `wallClock` is the time on the clock it may take.
QImage drawIsolated(const std::function<QImage()>& draw, std::chrono::milliseconds wallClock = decodeBudget::helperWallClock);

// The time that the isolated drawings below may still take together, from now on; none
// lifts it. A menu's start is given one, so that pictures that each stay within their own
// limit cannot together keep its window away.
void setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance);
// What is left of it; none when none is set.
std::optional<std::chrono::milliseconds> isolatedDecodeAllowance();

// drawIsolated within what is left of the allowance, which its time is taken from: a null
// image at once when the allowance is spent.
QImage drawIsolatedWithinAllowance(const std::function<QImage()>& draw);

}
