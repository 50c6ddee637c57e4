/*
 * Checks the calculator's numeric core from tables: named functions through ApplyFunction, then
 * factorials and powers from the math namespace. A result carries a value and a status, and values
 * are mostly compared as formatted text with a decimal comma. Some bad arguments come back as a
 * nonzero status while others raise Exception, so the tests check for both. Random draws have no
 * fixed value and are tested by range and spread.
 */
#include "core/Exception.h"
#include "core/NumberText.h"
#include "expand/MathArithmetic.h"
#include "expand/MathExpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace autorun;

TEST(ApplyFunction, Table)
{
    const long double pi = std::acos(-1.0L);
    // Rows that leave out the status expect 0. Halves round to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4. ceil and floor wrap to a signed 32-bit integer: 3e9 minus 4294967296 is
    // -1294967296. Names match by case and in full, so Sin and log end in status 3.
    const struct {
        const char* name;
        long double x;
        const char* value;
        int status = 0;
    } cases[] = {
        { "ln", 1, "0" }, { "ln", std::exp(2.0L), "2" }, { "ln", 0, "0", 4 }, { "ln", -1, "0", 4 },
        { "sin", 0, "0" }, { "sin", pi / 2, "1" }, { "cos", 0, "1" }, { "tg", pi / 4, "1" }, { "ctg", pi / 4, "1" },
        { "secant", 0, "1" }, { "cosecant", pi / 2, "1" }, { "arcsin", 1, "1,5707963267949" },
        { "arccos", 1, "0" }, { "sinh", 0, "0" }, { "cosh", 0, "1" }, { "tanh", 0, "0" }, { "arcsinh", 0, "0" },
        { "arccosh", 1, "0" }, { "arctanh", 0, "0" }, { "lg", 1000, "3" }, { "log2", 8, "3" },
        { "sqrt", 16, "4" }, { "sqrt", 0, "0" }, { "sqrt", -1, "0", 4 }, { "abs", -2.5L, "2,5" },
        { "sign", -0.1L, "-1" }, { "sign", 0, "0" }, { "sign", 7, "1" },
        { "round", 2.5L, "2" }, { "round", 3.5L, "4" }, { "round", -2.5L, "-2" }, { "round", -3.5L, "-4" },
        { "round", 2.4L, "2" }, { "round", 2.6L, "3" }, { "round", 0.5L, "0" },
        { "trunc", -2.7L, "-2" }, { "trunc", 2.7L, "2" }, { "frac", 2.75L, "0,75" }, { "frac", -2.5L, "-0,5" },
        { "ceil", 2.1L, "3" }, { "ceil", -2.1L, "-2" }, { "floor", 2.9L, "2" }, { "floor", -2.1L, "-3" },
        { "ceil", 3e9L, "-1294967296" }, { "floor", -3e9L, "1294967296" }, { "ceil", 2147483647, "2147483647" },
        { "random", 1, "0" }, { "random", 0, "0" }, { "random", 0.9L, "0" },
        { "xyz", 1, "0", 3 }, { "", 1, "0", 3 }, { "Sin", 0, "0", 3 }, { "log", 2, "0", 3 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.name) + " " + formatNumber(row.x));
        const FunctionResult result = ApplyFunction(row.name, row.x);
        // Comparing text absorbs noise in the last digits: pi / 2 is 1.570796326794896..., and the
        // expected text is 1,5707963267949.
        EXPECT_EQ(formatNumber(result.value), row.value);
        EXPECT_EQ(result.status, row.status);
    }
}

TEST(ApplyFunction, Errors)
{
    // lg throws on 0, while ln reports the same argument as status 4.
    const struct {
        const char* name;
        long double x;
        const char* message;
    } cases[] = {
        { "ctg", 0, "Floating point division by zero" }, { "cosecant", 0, "Floating point division by zero" },
        { "lg", 0, "Floating point division by zero" }, { "log2", 0, "Floating point division by zero" },
        { "arctanh", 1, "Floating point division by zero" }, { "arctanh", -1, "Floating point division by zero" },
        { "arcsin", 2, "Invalid floating point operation" }, { "arccos", -2, "Invalid floating point operation" },
        { "arccosh", 0.5L, "Invalid floating point operation" }, { "arctanh", 2, "Invalid floating point operation" },
        { "lg", -1, "Invalid floating point operation" }, { "sin", NAN, "Invalid floating point operation" },
        { "sinh", 1e5L, "Floating point overflow" }, { "cosh", -1e5L, "Floating point overflow" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            ApplyFunction(row.name, row.x);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

// Drawn values must vary: reseeding from a coarse clock before every draw would repeat one.
TEST(ApplyFunction, RandomStaysInRangeAndVaries)
{
    // The second column is an exclusive bound: the limit loses its fraction and its sign, so 6.9
    // and -6 both draw from 0 to 5.
    const struct {
        long double limit;
        long double below;
    } cases[] = { { 6, 6 }, { 6.9L, 6 }, { -6, 6 }, { 2, 2 }, { 1e30L, 1e30L } };
    for (const auto& row : cases) {
        SCOPED_TRACE(formatNumber(row.limit));
        std::set<long double> seen;
        for (int draw = 0; draw < 200; ++draw) {
            const FunctionResult result = ApplyFunction("random", row.limit);
            ASSERT_EQ(result.status, 0);
            ASSERT_GE(result.value, 0);
            ASSERT_LT(result.value, row.below);
            ASSERT_EQ(result.value, std::trunc(result.value));
            seen.insert(result.value);
        }
        // Even for limit 2, the chance that 200 fair draws all come out alike is 2 in 2^200, so
        // bad luck will not fail this.
        EXPECT_GT(seen.size(), 1u);
    }
    for (int draw = 0; draw < 50; ++draw) {
        const std::string text = Calc("random(6)");
        ASSERT_TRUE(text.size() == 1 && text[0] >= '0' && text[0] <= '5') << text;
    }
}

// The product modulo 2^32 comes out without multiplying n times, whatever n is.
TEST(Factorial, Modulo32)
{
    // Zero gives 0 here, not the mathematical 1, and fractions are cut, so 2.9 counts as 2. 13! is
    // 6227020800, which less 4294967296 leaves 1932053504. 34! holds 17+8+4+2+1 = 32 factors of
    // two, so from there on the remainder is 0.
    const struct {
        long double n;
        uint32_t value;
    } cases[] = {
        { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 6 }, { 2.9L, 2 }, { 12, 479001600u }, { 13, 1932053504u },
        { 20, 2192834560u }, { 32, 2147483648u }, { 33, 2147483648u }, { 34, 0 }, { 1e12L, 0 },
        { 4294967296.0L, 0 }, { 1e4000L, 0 }, { INFINITY, 0 }, { NAN, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(formatNumber(row.n));
        EXPECT_EQ(math::factorialModulo32(row.n), row.value);
    }
    // -0.5 would truncate to 0, so the sign has to be tested before the fraction is dropped.
    EXPECT_EQ(math::factorial(-1).status, 6);
    EXPECT_EQ(math::factorial(-0.5L).status, 6);
}

TEST(Power, Rules)
{
    // A status of -1 marks a row that must throw; its value is not looked at. The huge exponent is
    // an even whole number, which is why -1 raised to it gives 1.
    const struct {
        long double base;
        long double exponent;
        const char* value;
        int status = 0;
    } cases[] = {
        { 0, 0, "1" }, { 5, 0, "1" }, { -5, 0, "1" }, { 0, 3, "0" }, { 0, 0.5L, "0" }, { 2, 10, "1024" },
        { -2, 3, "-8" }, { -2, -2, "0,25" }, { 2, -1, "0,5" }, { 9, 0.5L, "3" }, { -8, 0.5L, "0", 6 },
        { -8, 0.999L, "0", 6 }, { 10, 20, "1E20" }, { 2, 1e4000L, "0", -1 }, { 0.5L, 1e4000L, "0" },
        { 1, 1e4000L, "1" }, { -1, 1e4000L, "1" }, { 2, -1e4000L, "0" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(formatNumber(row.base) + "^" + formatNumber(row.exponent));
        if (row.status < 0) {
            EXPECT_THROW(math::power(row.base, row.exponent), Exception);
            continue;
        }
        const FunctionResult result = math::power(row.base, row.exponent);
        EXPECT_EQ(formatNumber(result.value), row.value);
        EXPECT_EQ(result.status, row.status);
    }
}
