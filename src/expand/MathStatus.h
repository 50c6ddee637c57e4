/*
 * Gives success the value zero and each kind of failure a nonzero number of its own.
 */
#pragma once

// The statuses of Evaluation and FunctionResult.
namespace autorun::math {

constexpr int kSuccess = 0;
constexpr int kUnbalanced = 1;
constexpr int kEmpty = 2;
constexpr int kUnknownFunction = 3;
constexpr int kOutsideDomain = 4;
constexpr int kDivisionByZero = 5;
constexpr int kOutOfRange = 6;
constexpr int kNotANumber = 7;

}
