/*
 * Checks the conversion between numbers and text with a decimal comma, in both directions, and the
 * reading of booleans, which takes numbers as well as words. One test switches the process locale
 * to show that the comma does not come from there.
 */
#include "core/BooleanText.h"
#include "core/Exception.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace autorun;

TEST(NumberText, FormatTable)
{
    // At most 15 significant digits are kept, which is why a third times three prints as 1. Plain
    // notation holds for 123456789012345 and 0,0001; 1E15 and 1E-5 already take an exponent.
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        { 0, "0" }, { 7, "7" }, { -3, "-3" }, { 2.5L, "2,5" }, { 0.0001L, "0,0001" },
        { 0.00001L, "1E-5" }, { 1e15L, "1E15" }, { 123456789012345.0L, "123456789012345" },
        { 1e20L, "1E20" }, { 1.5e-7L, "1,5E-7" }, { 1.0L / 3 * 3, "1" },
        { 0.999999999999999L, "0,999999999999999" }, { 3.14159265358979323846L, "3,14159265358979" },
        { std::exp(1.0L), "2,71828182845905" }, { -0.5L, "-0,5" }, { 100, "100" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(formatNumber(row.value), row.text);
    EXPECT_EQ(formatNumber(INFINITY), "INF");
}

TEST(NumberText, ParseTable)
{
    // A point is refused as decimal separator. Digits may be missing on one side of the comma, but
    // not after an E. An overflowing exponent gives infinity, not a refusal.
    const struct {
        const char* text;
        std::optional<long double> value;
    } cases[] = {
        { "1", 1 }, { "2,5", 2.5L }, { "-2,5", -2.5L }, { "+3", 3 }, { " 4 ", 4 }, { "1E20", 1e20L },
        { "1e-5", 1e-5L }, { ",5", 0.5L }, { "5,", 5 }, { "1.5", std::nullopt }, { "", std::nullopt },
        { "-", std::nullopt }, { "1,2,3", std::nullopt }, { "1E", std::nullopt }, { "abc", std::nullopt },
        { "1e99999", HUGE_VALL },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseNumber(row.text), row.value);
    }
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(parseNumber("2,5"), 2.5L);
    EXPECT_EQ(formatNumber(2.5L), "2,5");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(BooleanText, Table)
{
    // Any number other than zero is true, fractions and negatives included; words match regardless
    // of case.
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        { "0", false }, { "1", true }, { "-1", true }, { "0,5", true }, { "True", true }, { "FALSE", false },
        { "no", std::nullopt }, { "", std::nullopt }, { "yes", std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseBoolean(row.text), row.value);
    }
    EXPECT_THROW(toBoolean("no"), Exception);
}
