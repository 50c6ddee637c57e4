/*
 * Times the expansion of script lines against a fake window filled with a chosen number of objects
 * and variables. Most benchmarks expand a few fixed lines per iteration through one LineExpander;
 * one sends the counting loop through literalConstant instead, as a yardstick, and the last grows
 * a single line to megabytes. Windows and lines are built before the timed loop, so the figures
 * hold expansion alone.
 */
#include "expand/LineExpander.h"
#include "unit/expand/FakeContext.h"
#include "unit/expand/LiteralExpansion.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace autorun;
using namespace autorun::test;

namespace {

constexpr test::Kind kinds[] = { Kind::Button, Kind::Label, Kind::Picture, Kind::Shape, Kind::Memo, Kind::Timer };

// A window of `objects` objects of every kind and `variables` variables, a tenth of them
// holding 10,000 characters.
void fill(FakeContext& context, size_t objects, size_t variables)
{
    context.addAuxiliaryComponents();
    // The name says nothing of the kind, which cycles through the table: 7 % 6 = 1 makes button_7
    // a label.
    for (size_t i = 0; i < objects; ++i)
        context.add("button_" + std::to_string(i), kinds[i % std::size(kinds)]);
    // var_0, var_10, var_20 and so on get the long value, the others their own number, so var_5
    // holds "5".
    for (size_t i = 0; i < variables; ++i)
        context.vars.set("var_" + std::to_string(i), i % 10 == 0 ? std::string(10000, 'v') : std::to_string(i));
}

// None of these lines contains a button_ or var_ name, so the window's size is the only thing that
// varies between the runs.
constexpr std::array quietLines {
    "message(\"Setup is ready to go\")",
    "goto start",
    "$end_if$",
    "run_wait(\"setup\\setup.exe\")",
};

constexpr std::array countingLoop {
    "if (i<1000)",
    "i=calc(\"i+1\")",
    "goto start",
    "$end_if$",
};

template<size_t N>
void expandAll(benchmark::State& state, const FakeContext& context, const std::array<const char*, N>& lines)
{
    LineExpander expander;
    for (auto _ : state) {
        for (const char* line : lines)
            benchmark::DoNotOptimize(expander.constant(context, line));
    }
    // An item is one line, so sets of different length compare by lines per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

void LineNamingNothing(benchmark::State& state)
{
    FakeContext context;
    fill(context, static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(0)));
    expandAll(state, context, quietLines);
}
BENCHMARK(LineNamingNothing)->Arg(10)->Arg(1000);

void CountingLoop(benchmark::State& state)
{
    FakeContext context;
    fill(context, 1000, 999);
    // With fill's 999 this makes 1,000 variables. Nothing runs the assignment, so i stays 500 and
    // each iteration expands the same text.
    context.vars.set("i", "500");
    expandAll(state, context, countingLoop);
}
BENCHMARK(CountingLoop);

void ReadOutsOfTwoObjects(benchmark::State& state)
{
    FakeContext context;
    fill(context, 1000, 1000);
    // Gives the calc line numbers to read: button_7.x is 17 and var_5 is 5.
    context.setValue("button_7", ".x", "17");
    const std::array lines { "button_1.caption=button_500.caption", "var_3=calc(\"button_7.x+var_5\")" };
    expandAll(state, context, lines);
}
BENCHMARK(ReadOutsOfTwoObjects);

void LiteralCountingLoop(benchmark::State& state)
{
    FakeContext context;
    fill(context, 1000, 999);
    // Replaces the long values too, so this figure and CountingLoop's come from different values.
    // i is set afterwards to keep its 500.
    for (size_t i = 0; i < context.vars.count(); ++i)
        context.vars.set(context.vars.name(i), std::to_string(i)); // the literal steps walk every character
    context.vars.set("i", "500");
    for (auto _ : state) {
        for (const char* line : countingLoop)
            benchmark::DoNotOptimize(literalConstant(context, line));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * countingLoop.size()));
}
BENCHMARK(LiteralCountingLoop);

// A long line of distinct calls of one kind. Each call is resolved once and every copy of its
// text takes the result, so a line that names thousands of different calls must still cost
// in proportion to its length, not to its square.
struct CallKind {
    const char* name;
    std::string (*call)(size_t i);
};

// The position here is the benchmark's first argument. Each text contains i, which keeps the calls
// distinct even where i % 7 repeats.
const CallKind callKinds[] = {
    { "copy", [](size_t i) { return "copy(\"abc" + std::to_string(i) + "\",1," + std::to_string(i % 7) + ")"; } },
    { "cut", [](size_t i) { return "cut(\"abc" + std::to_string(i) + "\",2," + std::to_string(i % 7) + ")"; } },
    { "calc", [](size_t i) { return "calc(\"i+" + std::to_string(i) + "\")"; } },
    { "varexists", [](size_t i) { return "varexists(\"v" + std::to_string(i) + "\")"; } },
    { "fileexists", [](size_t i) { return "fileexists(\"f" + std::to_string(i) + "\")"; } },
    { "direxists", [](size_t i) { return "direxists(\"d" + std::to_string(i) + "\")"; } },
    { "or", [](size_t i) { return "(0)or(" + std::to_string(i) + ")"; } },
    { "||", [](size_t i) { return "(" + std::to_string(i) + ")||(0)"; } },
    { "and", [](size_t i) { return "(1)and(" + std::to_string(i) + ")"; } },
    { "!", [](size_t i) { return "!(" + std::to_string(i) + ")"; } },
    { "not", [](size_t i) { return "not(" + std::to_string(i) + ")"; } },
};

void DistinctCalls(benchmark::State& state)
{
    const CallKind& kind = callKinds[state.range(0)];
    state.SetLabel(kind.name);
    FakeContext context;
    if (kind.name == std::string_view("calc"))
        context.vars.set("i", "7"); // elsewhere it would turn every "i" of the line into 7
    std::string line;
    // Whole calls are appended until the size is reached, so the line overshoots by less than one
    // call.
    for (size_t i = 0; line.size() < static_cast<size_t>(state.range(1)); ++i)
        line += kind.call(i);
    LineExpander expander;
    for (auto _ : state)
        benchmark::DoNotOptimize(expander.constant(context, line));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
// If cost follows length, the 10 MiB line takes about ten times as long as the 1 MiB one, at the
// same bytes per second.
BENCHMARK(DistinctCalls)
    ->ArgsProduct({ benchmark::CreateDenseRange(0, std::size(callKinds) - 1, 1), { 1 << 20, 10 << 20 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}
BENCHMARK_MAIN();
