/*
 * Finds the known word nearest to a mistyped one and words the hint for it. didYouMean calls
 * nearestWord, which measures each candidate of similar length with editDistance and keeps the
 * closest.
 */
#include "NearestWord.h"

#include "core/Cp1251.h"

#include <algorithm>
#include <vector>

namespace autorun::pack {

namespace {

// Optimal string alignment distance over lower-cased bytes.
size_t editDistance(std::string_view a, std::string_view b)
{
    const std::string x = lowerAnsi(a);
    const std::string y = lowerAnsi(b);
    // d[i][j] is the distance between the first i bytes of x and the first j bytes of y.
    std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
    for (size_t i = 0; i <= x.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= y.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        for (size_t j = 1; j <= y.size(); ++j) {
            const size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            // Swapped neighbours cost one change instead of two: "ab" to "ba" takes d[0][0] + 1 =
            // 1.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[x.size()][y.size()];
}

}

std::optional<std::string> nearestWord(std::string_view word, std::span<const std::string> known)
{
    // Longer words may differ more: up to 6 bytes allow one change, 7 allow (7 + 1) / 4 = 2.
    const size_t allowed = std::max<size_t>(1, (word.size() + 1) / 4);
    std::optional<std::string> best;
    size_t bestDistance = allowed + 1;
    for (const std::string& candidate : known) {
        const size_t gap = word.size() > candidate.size() ? word.size() - candidate.size() : candidate.size() - word.size();
        if (gap > allowed)
            continue; // too far apart to be a slip, and no need to compare long texts
        const size_t distance = editDistance(word, candidate);
        // The strict comparison keeps the earliest of equally near candidates, and the starting
        // value of allowed + 1 shuts out those too far away.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

std::string didYouMean(std::string_view word, std::span<const std::string> known)
{
    const auto nearest = nearestWord(word, known);
    return nearest ? " (did you mean \"" + *nearest + "\"?)" : std::string();
}

}
