#include "ini/TVirtualIniFile.h"
#include "platform/Recording.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"
#include "unit/expand/FakeContext.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace autorun;

namespace {

// What the expansion reads: a window without objects, with the engine's variables. The
// expansion is the real one, so the figures include its cost on these short lines.
class BenchContext : public test::FakeContext {
public:
    explicit BenchContext(const ScriptEngine& engine) : m_engine(engine) { }
    const VariableView& variables() const override { return m_engine.variables(); }

private:
    const ScriptEngine& m_engine;
};

// A window that does nothing but count its repaints.
class BenchHost : public ScriptHost {
public:
    TVirtualIniFile& menu() override { return ini; }
    void menu_load(std::string_view) override { }
    void dat_load(std::string_view) override { }
    void ComponentSet(std::string_view, std::string_view) override { }
    bool IsObjectName(std::string_view) const override { return false; }
    void ComponentMethod(std::string_view) override { }
    void hideMainWindow() override { }
    void showMainWindow() override { }
    void repaintMainWindow() override
    {
        // The identity loop never ends by itself: after enough lines the menu goes, and the
        // runner, reading the store afresh, finds no next line.
        if (++repaints == stopAfter)
            ini.LoadFromText("");
    }
    void requestQuit() override { }
    void minimizeApplication() override { }
    void processPendingEvents() override { }
    Dialogs& dialogs() override { return m_dialogs; }
    Shell& shell() override { return m_shell; }
    SoundPlayer& clickPlayer() override { return m_player; }

    TVirtualIniFile ini;
    ScriptEngine engine { *this, context };
    BenchContext context { engine };
    long repaints { 0 };
    long stopAfter { -1 };

private:
    platform::RecordingDialogs m_dialogs;
    platform::RecordingShell m_shell;
    platform::RecordingSoundPlayer m_player;
};

constexpr int loopCount = 10000;
// Lines the runner handles per round: the label, the condition, the assignment, the jump.
constexpr int linesPerRound = 4;

void CountingLoop(benchmark::State& state)
{
    BenchHost host;
    ScriptEngine& engine = host.engine;
    host.ini.LoadFromText("[main]\nrun1=loop:\nrun2=if (i<" + std::to_string(loopCount)
        + ")\nrun3=i=calc(\"i+1\")\nrun4=goto loop\nrun5=$end_if$\n");
    for (auto _ : state) {
        engine.variables().assign("i", "0");
        engine.ScriptDoing("main");
    }
    if (engine.variables().value(0) != std::to_string(loopCount))
        state.SkipWithError("the loop did not count");
    state.SetItemsProcessed(state.iterations() * loopCount * linesPerRound);
}
BENCHMARK(CountingLoop)->Unit(benchmark::kMillisecond);

// Lines the expansion leaves as written: what the runner and the interpreter cost by themselves.
void IdentityLoop(benchmark::State& state)
{
    BenchHost host;
    ScriptEngine& engine = host.engine;
    const std::string menu = "[main]\nrun1=loop:\nrun2=if (1<2)\nrun3=i=1\nrun4=goto loop\nrun5=$end_if$\n";
    constexpr long lines = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        host.ini.LoadFromText(menu);
        host.repaints = 0;
        host.stopAfter = lines * 3 / linesPerRound; // the jump does not repaint
        state.ResumeTiming();
        engine.ScriptDoing("main");
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(IdentityLoop)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
