#pragma once

#include "expand/MathExpression.h"

#include <cstdint>

// The operators of the reduction passes. A status other than 0 comes with the value 0;
// results without a finite value raise (see MathNumber.h).
namespace autorun::math {

using OperationResult = FunctionResult;

OperationResult power(long double base, long double exponent);
OperationResult divide(long double dividend, long double divisor);
OperationResult multiply(long double left, long double right);
OperationResult subtract(long double left, long double right);
OperationResult add(long double left, long double right);

// n! of the integer part n of `operand`, in unsigned 32-bit arithmetic; status 6 when the
// operand is negative.
OperationResult factorial(long double operand);

// The product 1 * 2 * ... * n modulo 2^32, except that 0 gives 0. From n = 34 on the product
// holds 32 factors of two, so it is 0 without multiplying n times; NaN gives 0 as well.
uint32_t factorialModulo32(long double n);

}
