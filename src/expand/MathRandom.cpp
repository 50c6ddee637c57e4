/*
 * Draws whole random numbers below a limit from a 64-bit engine that each thread creates and seeds
 * on its first draw, so threads share no engine state.
 */
#include "expand/MathRandom.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace autorun::math {

namespace {

std::mt19937_64& generator()
{
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        std::seed_seq seed { device(), device(), static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32) };
        return std::mt19937_64(seed);
    }();
    return engine;
}

}

long double randomBelow(long double limit)
{
    const long double n = std::fabs(std::trunc(limit));
    // The negated comparison sends NaN to 0 too, along with limits such as 0.9.
    if (!(n >= 1))
        return 0;
    // Every 64-bit value lies below a limit of 2^64 or more.
    constexpr long double kFullRange = 18446744073709551616.0L;
    if (n >= kFullRange)
        return static_cast<long double>(generator()());
    // Both bounds are inclusive, hence the - 1: a limit of -5.9 gives n = 5 and draws from 0 to 4.
    std::uniform_int_distribution<uint64_t> distribution(0, static_cast<uint64_t>(n) - 1);
    return static_cast<long double>(distribution(generator()));
}

}
