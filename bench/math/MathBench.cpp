/*
 * Times Calc on four kinds of expression: a short one, one with functions, a very long one and a
 * very deeply nested one. An item is one whole expression, so the rates do not compare per
 * character.
 */
#include "expand/MathExpression.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace autorun;

namespace {

void benchCalcSimple(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Calc("1+2*3"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(benchCalcSimple);

void benchCalcFunctions(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Calc("2*pi*sin(0.5)+sqrt(16)/(1+2)^2"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(benchCalcFunctions);

void benchCalcLongSum(benchmark::State& state)
{
    // Built before timing: 5,001 ones joined by 5,000 plus signs.
    std::string expression = "1";
    for (int i = 0; i < 5000; ++i)
        expression += "+1";
    for (auto _ : state)
        benchmark::DoNotOptimize(Calc(expression));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(benchCalcLongSum);

void benchCalcDeepGroups(benchmark::State& state)
{
    // The sum sits inside 10,000 nested groups, so an evaluation that recursed for each group
    // would need stack in proportion.
    const std::string expression = std::string(10000, '(') + "1+1" + std::string(10000, ')');
    for (auto _ : state)
        benchmark::DoNotOptimize(Calc(expression));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(benchCalcDeepGroups);

}

BENCHMARK_MAIN();
