/*
 * Pins down the two steps that turn expression text into tokens, normalize and tokenize, and the
 * checks that sort tokens into numbers and names. normalize is held to a slow reference,
 * normalizeByRounds, which must itself pass the same table. The tokenizer cases are written
 * directly with square brackets and are not normalised first.
 */
#include "expand/MathTokens.h"

#include <gtest/gtest.h>

#include <random>

using namespace autorun;
using namespace autorun::math;

namespace {

// The replacement rounds exactly as they are defined: each rule on every occurrence, in
// order, until a whole round changes nothing.
std::string normalizeByRounds(std::string text)
{
    static const std::pair<std::string, std::string> rules[] = {
        { "+-", "-" }, { "-+", "-" }, { "--", "+" }, { "++", "+" }, { "[[", "[" },
        { "]]", "]" }, { ":", "/" }, { "**", "^" }, { ".", "," },
    };
    // Ends for every input: a rule either shortens the text or swaps in a character that no rule
    // looks for. One round may not be enough: --- first becomes +-, and the next round makes that
    // -.
    for (;;) {
        const std::string before = text;
        for (const auto& [from, to] : rules) {
            std::string result;
            size_t pos = 0;
            // The search resumes behind the match in the old text, so a replacement is not matched
            // again in the same pass: [[[ gives [[ and needs another round.
            for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size())
                result.append(text, pos, hit - pos).append(to);
            result.append(text, pos);
            text = result;
        }
        if (text == before)
            return text;
    }
}

}

TEST(MathNormalize, Table)
{
    const struct {
        const char* text;
        const char* normalized;
    } cases[] = {
        { "+-", "-" }, { "-+", "-" }, { "--", "+" }, { "++", "+" }, { "---", "-" }, { "2+-+-3", "2+3" },
        { "[[1]]", "[1]" }, { "[[[1]]]", "[1]" }, { "7:2", "7/2" }, { "2**3", "2^3" }, { "2***3", "2^*3" },
        { "2****3", "2^^3" }, { "1.5", "1,5" }, { "2*-3", "2*-3" }, { "1..5", "1,,5" }, { "", "" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(normalize(row.text), row.normalized);
        EXPECT_EQ(normalizeByRounds(row.text), row.normalized);
    }
}

// The one-walk normalisation must reach the same text as the repeated rounds.
TEST(MathNormalize, AgreesWithRepeatedRounds)
{
    // A small alphabet, mostly of characters the rules act on, makes neighbouring operators
    // common.
    const std::string alphabet = "+-[]:*.,1a";
    std::mt19937 random(12345);
    std::uniform_int_distribution<size_t> length(0, 14);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (int sample = 0; sample < 20000; ++sample) {
        std::string text;
        for (size_t n = length(random); n > 0; --n)
            text.push_back(alphabet[pick(random)]);
        ASSERT_EQ(normalize(text), normalizeByRounds(text)) << text;
    }
}

TEST(MathTokenize, Table)
{
    // A sign at the start or right after $ gets a 0 in front, but not after a group: [2]-3 gives
    // 2, - and 3. A group becomes one token without its brackets, even if empty or unclosed.
    // Digits end a name, so log2 arrives as log and 2.
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        { "12,5", { "12,5" } }, { "sin[0,5]", { "sin", "0,5" } }, { "-5", { "0", "-", "5" } },
        { "+5", { "0", "+", "5" } }, { "2//3", { "2", "//", "3" } }, { "*//*", { "*", "//", "*" } },
        { "[]+[]", { "", "+", "" } }, { "2sin[0]", { "2", "sin", "0" } }, { "$5+1", { "$", "5", "+", "1" } },
        { "$-5", { "$", "0", "-", "5" } }, { "1$2", { "1$2" } }, { "[2]$", { "2", "$" } }, { "[abc", { "abc" } },
        { "[2]-3", { "2", "-", "3" } }, { "3!!", { "3", "!!" } }, { "[-2]*[]", { "-2", "*", "" } },
        { "[x+1]", { "x+1" } }, { "2]", { "2]" } }, { "log2[8]", { "log", "2", "8" } }, { "", {} },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        std::vector<std::string> tokens;
        tokenize(row.text, tokens);
        EXPECT_EQ(tokens, row.tokens);
    }
}

TEST(MathTokenize, CutsLongTokens)
{
    std::vector<std::string> tokens;
    tokenize(std::string(1000, '9') + "+[" + std::string(1000, 'x') + "]", tokens);
    // The rest of an overlong token is dropped, not split off as another token. The size must hold
    // before the elements are indexed.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], std::string(kMaxTokenLength, '9'));
    EXPECT_EQ(tokens[2], std::string(kMaxTokenLength, 'x'));
}

TEST(MathTokenKinds, Table)
{
    // The number check does not validate the whole token: 1,2,3 passes. A lone sign is neither
    // kind, nor is Sin, because of its capital.
    const struct {
        const char* token;
        bool number;
        bool name;
    } cases[] = {
        { "1", true, false }, { ",5", true, false }, { ".5", true, false }, { "-2", true, false }, { "+2", true, false },
        { "-", false, false }, { "+", false, false }, { "", false, false }, { "sin", false, true }, { "Sin", false, false },
        { "1,2,3", true, false }, { "$", false, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.token);
        EXPECT_EQ(isNumberToken(row.token), row.number);
        EXPECT_EQ(isNameToken(row.token), row.name);
    }
}
