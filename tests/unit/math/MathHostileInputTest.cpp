/*
 * Feeds the expression evaluator input that is very deep, very long or plain nonsense, and checks
 * that it still ends in an orderly way. Where the outcome is known, the tests compare text and
 * status; single bytes and random texts go through evaluateAnything, which accepts a status from 0
 * to 7 or the engine's Exception.
 */
#include "core/Exception.h"
#include "expand/MathExpression.h"

#include <gtest/gtest.h>

#include <random>

using namespace autorun;

namespace {

// Any input ends with a result or the engine's own error, never anything else.
void evaluateAnything(const std::string& expression)
{
    // Only Exception is swallowed; any other type escapes the test body and fails the test.
    try {
        const Evaluation result = Evaluate(expression);
        EXPECT_GE(result.status, 0);
        EXPECT_LE(result.status, 7);
    } catch (const Exception&) {
    }
}

std::string repeat(std::string_view text, size_t count)
{
    std::string result;
    for (size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

}

TEST(MathHostileInput, DeepParentheses)
{
    constexpr size_t depth = 100000;
    // A recursive evaluator with one call per level could exhaust the stack at this depth.
    const Evaluation nested = Evaluate(std::string(depth, '(') + "1+1" + std::string(depth, ')'));
    EXPECT_EQ(nested.text, "2");
    EXPECT_EQ(nested.status, 0);

    EXPECT_EQ(Evaluate(std::string(depth, '(')).status, 1);
    EXPECT_EQ(FlattenGroups(std::string(depth, '(')).text, "[]");
    EXPECT_EQ(Evaluate(repeat("sin(", depth) + "0" + std::string(depth, ')')).text, "0");

    const Evaluation failing = Evaluate(std::string(depth, '(') + "1/0" + std::string(depth, ')'));
    EXPECT_EQ(failing.status, 5);
    EXPECT_EQ(failing.text, repeat("[", depth) + "1" + repeat("]", depth));
}

TEST(MathHostileInput, LongExpressions)
{
    // Long tokens are cut at 255 characters: 10000 stars become 5000 carets, of which 255 are
    // left, and 255 nines plus 1 print as 1E255. Powers group from the left, so 2^2^2^2 is
    // ((2^2)^2)^2 = 256, not 65536.
    const struct {
        std::string expression;
        std::string text;
        int status = 0;
    } cases[] = {
        { "1" + repeat("+1", 5000), "5001" },
        { repeat("+-", 5000), "0" },
        { repeat("-", 10001) + "1", "-1" },
        { std::string(10000, '['), "" },
        { std::string(10000, '*'), std::string(255, '^') },
        { std::string(10000, '9'), std::string(255, '9') },
        { std::string(10000, '9') + "+1", "1E255" },
        { repeat("2*", 5000) + "0", "0" },
        { repeat("1/", 5000) + "1", "1" },
        { repeat("2^", 3) + "2", "256" },
        { repeat("(1)", 3000), "1" },
        { std::string(10000, 'a'), std::string(255, 'a') },
        { repeat("3!", 3000), "6" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expression.substr(0, 40));
        const Evaluation result = Evaluate(row.expression);
        EXPECT_EQ(result.text, row.text);
        EXPECT_EQ(result.status, row.status);
    }
    // Each factor is cut to 255 digits, so 21 of them reach about 1e5355, beyond even an 80-bit
    // long double (about 1.2e4932).
    const std::string huge(300, '9');
    EXPECT_THROW(Evaluate(huge + repeat("*" + huge, 20)), Exception);
}

TEST(MathHostileInput, EveryByte)
{
    // The counter is an int because an 8-bit type could not reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        SCOPED_TRACE(byte);
        for (const std::string& expression : { std::string(1, c), "1" + std::string(1, c) + "2",
                 std::string(1, c) + "(1)", "(" + std::string(1, c) + ")", "sin(" + std::string(1, c) + ")",
                 std::string(1, c) + "+" + std::string(1, c), std::string(300, c) })
            evaluateAnything(expression);
    }
}

TEST(MathHostileInput, RandomTexts)
{
    const std::string alphabet = "0123456789,.+-*/^!:()[] pieEsinlgrdom$\x80\xff";
    // The fixed seed lets a failing sample come back on the next run.
    std::mt19937 random(2024);
    std::uniform_int_distribution<size_t> length(0, 40);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (int sample = 0; sample < 20000; ++sample) {
        std::string text;
        for (size_t n = length(random); n > 0; --n)
            text.push_back(alphabet[pick(random)]);
        evaluateAnything(text);
    }
}
