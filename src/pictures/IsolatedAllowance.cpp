#include "pictures/IsolatedDecode.h"

#include <algorithm>

namespace autorun {

namespace {

// Only the GUI thread decodes pictures.
std::optional<std::chrono::milliseconds> allowanceLeft;

}

void setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance) { allowanceLeft = allowance; }

std::optional<std::chrono::milliseconds> isolatedDecodeAllowance() { return allowanceLeft; }

QImage drawIsolatedWithinAllowance(const std::function<QImage()>& draw)
{
    if (!allowanceLeft)
        return drawIsolated(draw);
    if (allowanceLeft->count() <= 0)
        return {};
    const auto started = std::chrono::steady_clock::now();
    QImage image = drawIsolated(draw, std::min(*allowanceLeft, decodeBudget::helperWallClock));
    *allowanceLeft -= std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return image;
}

}
