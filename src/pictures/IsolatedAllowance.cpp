/*
 * Keeps one time allowance for the whole process and charges each isolated drawing's elapsed time
 * to it, even when the image is null; once it is spent, drawings are refused without being
 * started.
 */
#include "pictures/IsolatedDecode.h"

#include "pictures/formats/DecodeAllowance.h"

namespace autorun {

namespace {

DecodeAllowance allowance;

}

void setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> left) { allowance.set(left); }

std::optional<std::chrono::milliseconds> isolatedDecodeAllowance() { return allowance.left(); }

QImage drawIsolatedWithinAllowance(const std::function<QImage()>& draw)
{
    if (allowance.isSpent())
        return {};
    const auto started = std::chrono::steady_clock::now();
    QImage image = drawIsolated(draw, allowance.nextClock());
    allowance.spend(std::chrono::steady_clock::now() - started);
    return image;
}

}
