#include "expand/MathExpression.h"
#include "expand/MathShortcut.h"

#include <gtest/gtest.h>

#include <random>

using namespace autorun;

namespace {

// The shortcut must give exactly the evaluator's text wherever it answers: compared with
// the flat evaluation (which the shortcut is in front of) on edge values and random pairs.
TEST(SimpleSum, AgreesWithTheEvaluator)
{
    std::vector<std::string> numbers { "0", "1", "9", "10", "00", "07", "999999999", "100000000", "123456789",
        "000000001" };
    std::mt19937 random(18);
    for (int i = 0; i < 300; ++i)
        numbers.push_back(std::to_string(std::uniform_int_distribution<int64_t>(0, 999999999)(random) >> (i % 30)));
    size_t answered = 0;
    for (const std::string& left : numbers) {
        for (const std::string& right : { std::string("0"), std::string("1"), numbers[answered % numbers.size()] }) {
            for (const char operation : { '+', '-' }) {
                const std::string expression = left + operation + right;
                const auto sum = simpleSum(expression);
                ASSERT_TRUE(sum.has_value()) << expression;
                EXPECT_EQ(*sum, EvaluateFlat(expression).text) << expression;
                ++answered;
            }
        }
    }
}

TEST(SimpleSum, LeavesEverythingElseToTheEvaluator)
{
    for (const char* expression : { "", "1", "+1", "-1+2", "1+", "1++2", "1+-2", "1 +2", "1+2+3", "2*3", "1,5+1",
             "1e3+1", "1234567890+1", "1+1234567890", "(1)+2", "a+1", "1+2)" })
        EXPECT_FALSE(simpleSum(expression).has_value()) << expression;
}

}
