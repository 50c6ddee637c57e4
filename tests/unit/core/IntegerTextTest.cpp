/*
 * Runs one table of texts through parseMenuInteger and parsePlatformInteger, which differ in the
 * hexadecimal prefixes they accept, and checks the message toInteger raises for a text that is no
 * number.
 */
#include "core/IntegerText.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace autorun;

namespace {

struct IntegerCase {
    const char* text;
    std::optional<int32_t> menu;
    std::optional<int32_t> platform;
};

// An empty optional means the text is refused. Only the menu rules take 0x and x; both take $.
// Hexadecimal is limited by value, not by digit count: $0000000FF gives 255, while $123456789
// needs more than 32 bits. $FFFFFFFF fills all 32 bits and wraps to -1.
const IntegerCase integerCases[] = {
    { "255", 255, 255 },
    { "0x1F", 31, std::nullopt },
    { "0X1F", 31, std::nullopt },
    { "$1f", 31, 31 },
    { "x1F", 31, std::nullopt },
    { "+0x1F", 31, std::nullopt },
    { "-$10", -16, -16 },
    { "$FFFFFFFF", -1, -1 },
    { "$80000000", INT32_MIN, INT32_MIN },
    { "$0000000FF", 255, 255 },
    { "$123456789", std::nullopt, std::nullopt },
    { "-2147483648", INT32_MIN, INT32_MIN },
    { "2147483647", INT32_MAX, INT32_MAX },
    { "2147483648", std::nullopt, std::nullopt },
    { "12 ", std::nullopt, std::nullopt },
    { "   12", 12, 12 },
    { "255 ;red", std::nullopt, std::nullopt },
    { "true", std::nullopt, std::nullopt },
    { "", std::nullopt, std::nullopt },
    { "-", std::nullopt, std::nullopt },
    { "$", std::nullopt, std::nullopt },
    { "0x", std::nullopt, std::nullopt },
    { "0", 0, 0 },
    { "007", 7, 7 },
    { "1,5", std::nullopt, std::nullopt },
    { "99999999999999999999999", std::nullopt, std::nullopt },
};

}

TEST(IntegerText, RulesTable)
{
    for (const auto& row : integerCases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseMenuInteger(row.text), row.menu);
        EXPECT_EQ(parsePlatformInteger(row.text), row.platform);
    }
}

TEST(IntegerText, ToIntegerRaisesThePlatformMessage)
{
    try {
        toInteger("12a");
        // FAIL returns from the test, so a call that raises nothing cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "'12a' is not a valid integer value");
    }
}
