#pragma once

// The generator behind the function "random".
namespace autorun::math {

// A whole number r with 0 <= r < |n|, n being the integer part of `limit`; 0 when n is 0.
// The generator is seeded once, from the clock mixed with the system's entropy source:
// reseeding from the clock before each draw, as a coarse clock would, repeats the same value
// for every draw within one tick.
long double randomBelow(long double limit);

}
