/*
 * Reduces a token list to one text by running the passes in order of precedence, each repeated
 * until a walk changes nothing or one token is left. A walk moves the surviving tokens into a
 * second list, and the two lists then trade places. Values return to the list as 15-digit text, so
 * order shows in the digits: 2*1/3 divides first and gives 0,666666666666666. The first status
 * other than success ends the whole reduction.
 */
#include "expand/MathReduction.h"

#include "expand/MathArithmetic.h"
#include "expand/MathNumber.h"
#include "expand/MathStatus.h"
#include "expand/MathTokens.h"

#include <array>

namespace autorun::math {

namespace {

enum class PassKind { Function, Factorial, Operator };

// `apply` is set only for operator passes; the function pass has no symbol, since it recognises
// its tokens by isNameToken.
struct Pass {
    PassKind kind;
    std::string_view symbol;
    OperationResult (*apply)(long double, long double) = nullptr;
};

// In order of precedence. Division comes before multiplication and subtraction before
// addition, and every operator associates to the left.
constexpr std::array kPasses = {
    Pass { PassKind::Function, {} },
    Pass { PassKind::Factorial, "!" },
    Pass { PassKind::Operator, "^", power },
    Pass { PassKind::Operator, "/", divide },
    Pass { PassKind::Operator, "*", multiply },
    Pass { PassKind::Operator, "-", subtract },
    Pass { PassKind::Operator, "+", add },
};

struct Walk {
    bool reduced = false;
    int status = kSuccess;
    std::string failedText; // the first token left when status is not 0
};

Walk fail(int status, const std::vector<std::string>& done, const std::string& current)
{
    return { false, status, done.empty() ? current : done.front() };
}

// One walk of a pass over `in`, writing the tokens left to `out`. After a reduction the
// walk goes on behind the tokens it consumed, so a value just made is a left operand (of an
// operator) but is never visited itself.
Walk walk(const Pass& pass, std::vector<std::string>& in, std::vector<std::string>& out)
{
    out.clear();
    Walk result;
    size_t i = 0;
    while (i < in.size()) {
        std::string& token = in[i];
        // The last token has no right neighbour, so it can start no reduction and is kept as it
        // is.
        if (i + 1 == in.size()) {
            out.push_back(std::move(token));
            break;
        }
        const std::string& next = in[i + 1];
        switch (pass.kind) {
        case PassKind::Function:
            if (isNameToken(token)) {
                const FunctionResult value = ApplyFunction(token, operandValue(next));
                if (value.status != kSuccess) {
                    // The failed function's token holds 0.
                    const std::string zero = "0";
                    return fail(value.status, out, zero);
                }
                out.push_back(valueText(value.value));
                i += 2;
                result.reduced = true;
                continue;
            }
            break;
        case PassKind::Factorial:
            // The operand is visited before its sign, so the tokens 3 ! ! become 6 ! in one walk,
            // and the repeat in reduce makes them 720.
            if (next == pass.symbol) {
                if (!isNumberToken(token))
                    return fail(kNotANumber, out, token);
                const OperationResult value = factorial(operandValue(token));
                if (value.status != kSuccess)
                    return fail(value.status, out, token);
                out.push_back(valueText(value.value));
                i += 2;
                result.reduced = true;
                continue;
            }
            break;
        case PassKind::Operator:
            if (token == pass.symbol) {
                if (out.empty())
                    return fail(kNotANumber, out, token);
                // The left operand is the last token written, and the result replaces it in place.
                // That makes chains associate to the left within one walk: 8-3-2 becomes 5-2, then
                // 3.
                std::string& left = out.back();
                // Testing both sides before operandValue turns a missing number into a status
                // instead of a conversion error.
                if (!isNumberToken(left) || !isNumberToken(next))
                    return fail(kNotANumber, out, token);
                const OperationResult value = pass.apply(operandValue(left), operandValue(next));
                if (value.status != kSuccess)
                    return fail(value.status, out, token);
                left = valueText(value.value);
                i += 2;
                result.reduced = true;
                continue;
            }
            break;
        }
        // Moved only once no case has matched, because the failure paths above still read the
        // token's text.
        out.push_back(std::move(token));
        ++i;
    }
    return result;
}

}

Evaluation reduce(std::vector<std::string>& tokens, std::vector<std::string>& scratch)
{
    for (const Pass& pass : kPasses) {
        while (tokens.size() > 1) {
            Walk result = walk(pass, tokens, scratch);
            if (result.status != kSuccess)
                return { std::move(result.failedText), result.status };
            // The swap must come before the break: even a walk that reduced nothing has moved the
            // strings out of `tokens`.
            tokens.swap(scratch);
            if (!result.reduced)
                break;
        }
    }
    // If several tokens remain that no pass can join, the first one is the result; an empty list
    // gives an empty text.
    return { tokens.empty() ? std::string() : tokens.front(), kSuccess };
}

}
