// The arithmetic of calc("...") on any text: every failure is a status or an
// autorun::Exception, never a crash, a hang or undefined behaviour.
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "expand/MathExpression.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "calc invariant broken: %s\n", what);
    std::abort();
}

bool containsRandom(std::string_view text)
{
    std::string lower;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 32)
            lower.push_back(autorun::lowerAnsi(c));
    }
    return lower.find("random") != std::string::npos;
}

template<typename Call>
void guarded(Call call)
{
    try {
        call();
    } catch (const autorun::Exception&) {
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    guarded([&] {
        const autorun::Evaluation evaluation = autorun::Evaluate(text);
        if (evaluation.status < 0 || evaluation.status > 7)
            fail("a status outside 0 to 7");
        // "random" draws anew on each evaluation; anything else must come out the same.
        if (!containsRandom(text) && autorun::Calc(text) != evaluation.text)
            fail("Calc and Evaluate disagree");
    });
    guarded([&] { autorun::FlattenGroups(text); });
    if (text.find_first_of("()") == std::string_view::npos)
        guarded([&] { autorun::EvaluateFlat(text); });
    return 0;
}
