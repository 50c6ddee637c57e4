#pragma once

#include <QImage>

#include <functional>

namespace autorun {

// Runs `draw` in a child process under the decode budget's limits (DecodeBudget.h: memory
// beyond the player's own, processor time, time on the clock) and gives back the image it
// drew. A null image when the child fails, crashes, is stopped by a limit or runs out of
// time: the library it drives can loop or allocate without end on a hostile file, and the
// window must neither wait for it without bound nor share its memory. Where processes
// cannot be forked, `draw` runs here.
QImage drawIsolated(const std::function<QImage()>& draw);

}
