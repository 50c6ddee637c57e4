#pragma once

#include "pictures/formats/DecodeBudget.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace autorun {

// The time a menu's start may still spend in isolated decoders (a metafile's helper, the
// MNG check), all of them together: pictures that each stay within their own limit must not
// together keep the window away. Set by the window for the length of a start; none outside
// one. Only the GUI thread decodes pictures.
class DecodeAllowance {
public:
    using Milliseconds = std::chrono::milliseconds;

    void set(std::optional<Milliseconds> allowance) { m_left = allowance; }
    const std::optional<Milliseconds>& left() const { return m_left; }
    bool isSpent() const { return m_left && m_left->count() <= 0; }
    // The time on the clock the next isolated decoder may take: the budget's own, or what
    // is left of the allowance when that is less.
    Milliseconds nextClock() const { return m_left ? std::min(*m_left, decodeBudget::helperWallClock) : decodeBudget::helperWallClock; }
    void spend(std::chrono::steady_clock::duration used)
    {
        if (m_left)
            *m_left -= std::chrono::duration_cast<Milliseconds>(used);
    }

private:
    std::optional<Milliseconds> m_left;
};

}
