/*
 * Checks an expression evaluator that returns its result as text with a status, where 0 means
 * success. FlattenGroups replaces each parenthesized group with its value in square brackets,
 * EvaluateFlat works on that bracketed form, and Evaluate takes the raw expression. Calc returns
 * the text alone. Some failures stop with a nonzero status and the text held so far, while others
 * throw an Exception, so callers must handle both.
 */
#include "core/Exception.h"
#include "expand/MathExpression.h"

#include <gtest/gtest.h>

using namespace autorun;

namespace {

struct Case {
    const char* expression;
    const char* text;
    // Zero by default, so rows that succeed can leave it out.
    int status = 0;
};

void expectEvaluations(std::initializer_list<Case> cases)
{
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expression);
        const Evaluation result = Evaluate(row.expression);
        EXPECT_EQ(result.text, row.text);
        EXPECT_EQ(result.status, row.status);
    }
}

}

TEST(Evaluate, Arithmetic)
{
    // Either a point or a comma is read as the decimal sign, but a comma is written. Powers group
    // from the left: 2^3^2 is 8^2 = 64, not 2^9. Results keep 15 significant digits, which is why
    // 1/3*3 shows 0,999999999999999. In "1e3" the e is the constant, put in as text between the 1
    // and the 3, giving 12,718281828459053.
    expectEvaluations({
        { "1+2*3", "7" }, { "(1+2)*3", "9" }, { "10/4", "2,5" }, { "7:2", "3,5" }, { "2**3", "8" },
        { "2^3", "8" }, { "1.5+1", "2,5" }, { "1,5+1", "2,5" }, { "-5+2", "-3" }, { "2--3", "5" },
        { "2+-3", "-1" }, { "2^3^2", "64" }, { "2-3-4", "-5" }, { "2*(-3)", "-6" }, { "1/3*3", "0,999999999999999" },
        { "10^20", "1E20" }, { "1/100000", "1E-5" }, { "1/10000", "0,0001" }, { "2*(3+(4-1))", "12" },
        { " 1 + 2 ", "3" }, { "1-2+3", "2" }, { "8/2/2", "2" }, { "((2))", "2" }, { "1e3", "12,718281828459053" },
        { "123456789012345+0", "123456789012345" }, { "1000000000000000+0", "1E15" },
    });
}

TEST(Evaluate, FactorialAndPower)
{
    // Factorials drop the fraction, so 2,9! is 2, and wrap at 32 bits: 13! is 6227020800, less
    // 4294967296 leaves 1932053504. 33! contains the factor 2 exactly 31 times, leaving
    // 2147483648, and 34! contains it 32 times, leaving 0.
    expectEvaluations({
        { "3!", "6" }, { "3!^2", "36" }, { "0!", "0" }, { "1!", "1" }, { "2,9!", "2" }, { "13!", "1932053504" },
        { "33!", "2147483648" }, { "34!", "0" }, { "1000000000000!", "0" }, { "99999999999999999999!", "0" },
        { "-3!", "-6" }, { "(-3)!", "-3", 6 }, { "+!", "0", 7 }, { "3!!", "3" },
        { "0^0", "1" }, { "0^2", "0" }, { "(-2)^3", "-8" }, { "(-8)^2", "64" }, { "2^(-2)", "0,25" },
        { "4^0,5", "2" }, { "(-8)^(1/3)", "-8", 6 }, { "(-8)^0", "1" }, { "2^(-100000)", "0" },
        { "1,0000001^2", "1,00000020000001" },
    });
}

TEST(Evaluate, ConstantsAreLowerCaseWords)
{
    // A constant is replaced only as a whole word, so the pi inside "spin" stays and the name
    // fails as an unknown function with status 3.
    expectEvaluations({
        { "2*pi", "6,28318530717958" }, { "pi", "3,14159265358979" }, { "e", "2,71828182845905" },
        { "2*e", "5,4365636569181" }, { "e+1", "3,71828182845905" }, { "(e)", "2,71828182845905" },
        { "PI", "pi" }, { "E", "e" }, { "ee", "ee" }, { "E(1)", "0", 3 }, { "sin(pi)*0", "0" },
        { "spin(0)", "0", 3 }, { "1e", "12,71828182845905" },
    });
}

// A digit ends a name token, so "log2(8)" asks for the function "log" and fails.
TEST(Evaluate, FunctionsAndTheirStatuses)
{
    // Status 3 is an unknown function and 4 an argument outside the function's domain. After a
    // failure the left operand remains, as the 1 in "1+sqrt(-1)". Halves round to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4, together 6.
    expectEvaluations({
        { "sin(0)", "0" }, { "cosh(0)", "1" }, { "sqrt(16)", "4" }, { "sqrt(-1)", "0", 4 }, { "ln(-1)", "0", 4 },
        { "ln(0)", "0", 4 }, { "foo(1)", "0", 3 }, { "ceil(2.1)", "3" }, { "secant(0)", "1" },
        { "random(1)", "0" }, { "2sin(0)", "2" }, { "sin(0)cos(0)", "0" }, { "1+sqrt(-1)", "1", 4 },
        { "SIN(0)", "0" }, { "log2(8)", "0", 3 }, { "abs(-2)*3", "6" }, { "sin", "sin" }, { "round(2.5)+round(3.5)", "6" },
    });
}

// What the caller sees when evaluation stops: the text the evaluator held at that moment.
TEST(Evaluate, FailureTexts)
{
    // Status 1 is unbalanced parentheses, 2 an empty expression, 5 a division by zero and 7 a
    // missing operand. In "1+(2*(1/0))" the innermost group stops with its left operand 1, and
    // each enclosing group is then only bracketed, not calculated, which leaves "1+[2*[1]]".
    expectEvaluations({
        { "(1/0)+2", "[1]", 5 }, { "1/0", "1", 5 }, { "2*-3", "2", 7 }, { "(1+2", "", 1 }, { ")(", "", 1 },
        { "", "", 2 }, { "   ", "", 2 }, { "2+()", "2", 7 }, { "()", "" }, { "*2", "*", 7 }, { "*//*", "*", 7 },
        { "2//3", "2" }, { "1+(2*(1/0))", "1+[2*[1]]", 5 }, { "((1/0)+2)*3", "[[1]]", 5 }, { "(0/0)", "[0]", 5 },
        { "007", "007" }, { "3.50", "3,50" }, { "1,2,3", "1,2,3" }, { "[2]+3", "5" }, { "$5+1", "$" },
    });
}

TEST(Evaluate, Errors)
{
    // These throw instead of setting a status, even where a near relative does not: ln(-1) returns
    // status 4 but lg(-1) throws, and 1/0 returns status 5 but 0^(-1) throws. In the last row both
    // factors fit the number range and only their product, 10^8000, overflows.
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        { "sin+1", "'+' is not a valid floating point value" },
        { "1,2,3+1", "'1,2,3' is not a valid floating point value" },
        { "PI*2", "'*' is not a valid floating point value" },
        { "sin()", "'' is not a valid floating point value" },
        { "arcsin(2)", "Invalid floating point operation" },
        { "lg(-1)", "Invalid floating point operation" },
        { "(-8)^(1,5)", "Invalid floating point operation" },
        { "(-8)^(-0,5)", "Invalid floating point operation" },
        { "ctg(0)", "Floating point division by zero" },
        { "lg(0)", "Floating point division by zero" },
        { "0^(-1)", "Floating point division by zero" },
        { "0^(-0,5)", "Floating point division by zero" },
        { "10^5000", "Floating point overflow" },
        { "0,5^(-100000)", "Floating point overflow" },
        { "sinh(100000)", "Floating point overflow" },
        { "2^99999,5", "Floating point overflow" },
        { "[1E5000]+1", "Floating point overflow" },
        { "(10^4000)*(10^4000)", "Floating point overflow" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expression);
        try {
            Evaluate(row.expression);
            // Reached only if Evaluate returns normally; without it, a row that stopped throwing
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

TEST(Calc, DropsTheStatus)
{
    // Without the status, a failed "(1+2" is just an empty string, the same text that "()" gives
    // on success.
    EXPECT_EQ(Calc("1+2*3"), "7");
    EXPECT_EQ(Calc("(1/0)+2"), "[1]");
    EXPECT_EQ(Calc("(1+2"), "");
}

TEST(FlattenGroups, WritesGroupValuesInBrackets)
{
    // Only groups are calculated, from the inside out: in "2*(3+(4-1))" the inner group gives 3
    // and the outer 6, leaving "2*[6]". Unbalanced input is not refused at this stage: "(2" is
    // closed as "[2]" and "2)" passes through, both with status 0.
    const Case cases[] = {
        { "sin(0.5)", "sin[0,5]" }, { "2*(3+(4-1))", "2*[6]" }, { "(-2)", "[-2]" }, { "()", "[]" },
        { "1+2", "1+2" }, { "(1/0)+2", "[1]", 5 }, { "(2", "[2]" }, { "2)", "2)" }, { "((1/0)", "[[1]]", 5 },
        { "(abc)", "[abc]" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expression);
        const Evaluation result = FlattenGroups(row.expression);
        EXPECT_EQ(result.text, row.text);
        EXPECT_EQ(result.status, row.status);
    }
}

TEST(EvaluateFlat, Table)
{
    // Brackets hold values that are already calculated, so "-[2]" is -2 and "sin[0]" applies the
    // function to 0. Empty text succeeds here with status 0, whereas Evaluate reports status 2 for
    // it.
    const Case cases[] = {
        { "", "" }, { "1+2", "3" }, { "sin[0]", "0" }, { "-[2]", "-2" }, { "[[1]]+1", "2" }, { "2,5", "2,5" },
        { "2.5*2", "5" }, { "[]", "" }, { "ln[0]+1", "0", 4 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expression);
        const Evaluation result = EvaluateFlat(row.expression);
        EXPECT_EQ(result.text, row.text);
        EXPECT_EQ(result.status, row.status);
    }
}
