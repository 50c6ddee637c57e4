// The line expansion on any line over a fixed window: the auxiliary components, a few
// objects of every kind, and variables whose values hold placeholders, read-outs, calls and
// other variables' names. The input's first line is the script line; each further line
// "name=value" sets a variable before it runs, so names as well as values come from the input.
#include "core/Exception.h"
#include "expand/LineExpander.h"
#include "unit/expand/FakeContext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace autorun;
using namespace autorun::test;

constexpr size_t inputVariables = 16;

void buildWindow(FakeContext& context)
{
    context.addAuxiliaryComponents();
    context.add("button_1", Kind::Button);
    context.add("label_1", Kind::Label);
    context.add("picture_1", Kind::Picture);
    context.add("shape_1", Kind::Shape);
    context.add("memo_1", Kind::Memo);
    context.add("timer_1", Kind::Timer);
    context.add("media_1", Kind::Other);
    context.add("b", Kind::Label); // a name inside other names
    context.setValue("button_1", ".caption", "Install $date$ label_1.caption");
    context.setValue("label_1", ".caption", "calc(\"2*(3+4)\")");
    context.setValue("memo_1", ".text", "line one\r\nline two s[1] x");
    context.setValue("label_1", ".transparent", "true");
    context.setValue("button_1", ".flat", "-1");
    context.vars.set("s", "abc");
    context.vars.set("x", "5");
    context.vars.set("path", "$temp$setup\\setup.exe");
    context.vars.set("call", "calc(\"x*2\")");
    context.vars.set("self", "self self");
    context.vars.set("s[1]", "button_1.caption");
    context.vars.set("empty", "");
}

void addInputVariables(FakeContext& context, std::string_view rest)
{
    size_t count = 0;
    size_t start = 0;
    while (start < rest.size() && count < inputVariables) {
        const size_t end = std::min(rest.find('\n', start), rest.size());
        const std::string_view line = rest.substr(start, end - start);
        if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            context.vars.set(line.substr(0, equals), line.substr(equals + 1));
            ++count;
        }
        start = end + 1;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view line = input.substr(0, newline);

    FakeContext context;
    buildWindow(context);
    if (newline != std::string_view::npos)
        addInputVariables(context, input.substr(newline + 1));

    // Twice through one expander: the second pass runs on the indexes the first one built.
    LineExpander expander;
    for (int pass = 0; pass < 2; ++pass) {
        try {
            expander.constant(context, line);
        } catch (const Exception&) {
        }
    }
    return 0;
}
