/*
 * Checks the three steps of a script condition: conditionText takes the text out of an "if" line,
 * splitCondition divides it at an operator and CompareValues compares the two sides. The kind of
 * the pair decides how values are compared, and a pair of no known kind counts as equal.
 */
#include "script/Conditions.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace autorun;

namespace {

// Both sides are raw script text with any quotes included. CompareValues takes the operator last,
// unlike the order here.
struct CompareCase {
    const char* left;
    const char* op;
    const char* right;
    bool result;
};

// Quotes change the outcome: "10" is below "9" as text, because '1' sorts before '9', but above it
// as an integer. For an unrecognised pair =, <= and >= hold, while <>, < and > don't.
const CompareCase compareCases[] = {
    // text pairs: bytes, case-sensitive, a beginning is the smaller
    { "\"abc\"", "=", "\"abc\"", true },
    { "\"abc\"", "=", "\"ABC\"", false },
    { "\"10\"", ">", "\"9\"", false },
    { "\"ab\"", "<", "\"abc\"", true },
    { "\"\xE0\"", ">", "\"z\"", true }, // Cyrillic letters sort above ASCII
    { "\"\"", "=", "\"\"", true },
    { "\"", "=", "\"\"", true },
    // boolean pairs: exactly the lower-case words
    { "true", ">", "false", true },
    { "false", "<", "true", true },
    { "true", "=", "true", true },
    { "True", "=", "false", true }, // no boolean word: unrecognised pair
    // integer pairs: the platform's integer rule
    { "5", "=", "5", true },
    { "5", "=", "6", false },
    { "10", ">", "9", true },
    { "$A", "=", "10", true },
    { " 7", "=", "7", true },
    { "-3", "<", "2", true },
    { "+4", "=", "4", true },
    // number pairs: digits with at most one comma
    { "99999999999", ">", "2", true },
    { "2,5", ">", "2", true },
    { "2,5", "=", "2,50", true },
    { "-2,5", "<", "-2", true },
    // unrecognised pairs count as equal
    { "1,2,3", "=", "1", true },
    { "5 ", "=", " 6", true },
    { "abc", "=", "xyz", true },
    { "", "=", "5", true },
    { "x", "=", "", true },
    { "a", "<>", "b", false },
    { "a", "<", "b", false },
    { "a", ">", "b", false },
    { "a", "<=", "b", true },
    { "a", ">=", "b", true },
    { "2.5", ">", "3", false }, // a point is no decimal separator
    { "\"5\"", "=", "5", true },
};

}

TEST(Conditions, ComparesByTheKindOfThePair)
{
    for (const CompareCase& row : compareCases) {
        SCOPED_TRACE(std::string(row.left) + row.op + row.right);
        EXPECT_EQ(CompareValues(row.left, row.right, row.op), row.result);
    }
}

TEST(Conditions, LoneMinusRaisesTheNumberError)
{
    try {
        // A lone minus is accepted as a number by its form and fails in the conversion, so it
        // raises an error where "abc" would simply count as equal.
        CompareValues("-", "5", "=");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "'-' is not a valid floating point value");
    }
}

TEST(Conditions, SplitsAtTheFirstOperatorOfTheOrder)
{
    struct SplitCase {
        const char* line;
        const char* left;
        const char* op;
        const char* right;
    };
    // The operators are tried in a fixed order, not by position: "a=b>=c" is split at ">="
    // although "=" stands further left. "if x=1" has no brackets, yet its last character is
    // dropped like a closing one, which leaves the right side empty.
    const SplitCase cases[] = {
        { "if (a<>b)", "a", "<>", "b" },
        { "if (a=b>=c)", "a=b", ">=", "c" },
        { "if (a<b)", "a", "<", "b" },
        { "if (=5)", "", "=", "5" },
        { "if x=1", "if x", "=", "" },
        { "if ((true)=true)", "(true)", "=", "true" },
    };
    for (const SplitCase& row : cases) {
        SCOPED_TRACE(row.line);
        const auto condition = splitCondition(conditionText(row.line));
        // ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(condition);
        EXPECT_EQ(condition->left, row.left);
        EXPECT_EQ(condition->op, row.op);
        EXPECT_EQ(condition->right, row.right);
    }
    // Text without an operator gives no condition at all, rather than one with empty sides.
    EXPECT_FALSE(splitCondition(conditionText("if (close)")));
    EXPECT_EQ(conditionText("if (close)"), "close");
    EXPECT_EQ(conditionText(""), "");
    EXPECT_EQ(conditionText("if ("), "");
}
