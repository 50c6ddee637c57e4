#include "expand/MathArithmetic.h"

#include "expand/MathNumber.h"
#include "expand/MathStatus.h"

#include <cmath>

namespace autorun::math {

namespace {

// Square and multiply over the bits of a whole exponent: at most about 16,400 steps even for
// the largest extended value, where multiplying |exponent| times could run for ever.
long double wholePower(long double base, long double exponent)
{
    long double result = 1;
    long double square = base;
    long double remaining = std::fabs(exponent);
    while (remaining >= 1) {
        if (std::fmod(remaining, 2.0L) == 1)
            result *= square;
        remaining = std::floor(remaining / 2);
        if (remaining >= 1)
            square *= square;
    }
    if (exponent > 0)
        return result;
    // A positive power that overflowed has a reciprocal too small to tell from zero; one that
    // underflowed to zero has a reciprocal too large to hold.
    if (std::isinf(result))
        return 0;
    if (result == 0)
        raiseOverflow();
    return 1 / result;
}

}

OperationResult power(long double base, long double exponent)
{
    if (exponent == 0)
        return { 1, kSuccess };
    if (base == 0) {
        if (exponent > 0)
            return { 0, kSuccess };
        raiseDivisionByZero();
    }
    if (exponent == std::trunc(exponent))
        return { checkedResult(wholePower(base, exponent)), kSuccess };
    if (base < 0) {
        if (exponent > 0 && exponent < 1)
            return { 0, kOutOfRange };
        raiseInvalidOperation();
    }
    return { checkedResult(std::exp(exponent * std::log(base))), kSuccess };
}

OperationResult divide(long double dividend, long double divisor)
{
    if (divisor == 0)
        return { 0, kDivisionByZero };
    return { checkedResult(dividend / divisor), kSuccess };
}

OperationResult multiply(long double left, long double right)
{
    return { checkedResult(left * right), kSuccess };
}

OperationResult subtract(long double left, long double right)
{
    return { checkedResult(left - right), kSuccess };
}

OperationResult add(long double left, long double right)
{
    return { checkedResult(left + right), kSuccess };
}

uint32_t factorialModulo32(long double n)
{
    n = std::trunc(n);
    if (!(n >= 1 && n < 34))
        return 0;
    const auto count = static_cast<uint32_t>(n);
    uint32_t product = 1;
    for (uint32_t factor = 2; factor <= count; ++factor)
        product *= factor;
    return product;
}

OperationResult factorial(long double operand)
{
    if (operand < 0)
        return { 0, kOutOfRange };
    return { static_cast<long double>(factorialModulo32(operand)), kSuccess };
}

}
