#include "core/Replace.h"
#include "core/IntegerText.h"
#include "ini/TVirtualIniFile.h"
#include "platform/Recording.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace autorun;

namespace {

enum class Expansion { Identity, Variables };

// A window that does nothing but count its repaints. Its expansion is either the identity or
// a plain substitution of the variables followed by calc("a+b") calls on integers: the cost
// of the real evaluator is measured with the evaluator.
class BenchHost : public ScriptHost {
public:
    explicit BenchHost(Expansion expansion) : m_expansion(expansion) { }

    TVirtualIniFile& menu() override { return ini; }
    std::string constant(std::string_view line, std::string_view) override
    {
        if (m_expansion == Expansion::Identity)
            return std::string(line);
        std::string text(line);
        const VariableStore& variables = engine->variables();
        for (size_t i = 0; i < variables.count(); ++i)
            text = replaceKeepLeading(text, variables.name(i), variables.value(i));
        constexpr std::string_view opener = "calc(\"";
        for (size_t at; (at = text.find(opener)) != std::string::npos;) {
            const size_t end = text.find("\")", at);
            if (end == std::string::npos)
                break;
            const size_t begin = at + opener.size();
            const std::string_view sum = std::string_view(text).substr(begin, end - begin);
            const size_t plus = sum.find('+');
            const int32_t value = toInteger(sum.substr(0, plus)) + toInteger(sum.substr(plus + 1));
            text.replace(at, end + 2 - at, std::to_string(value));
        }
        return text;
    }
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
    platform::Dialogs& dialogs() override { return m_dialogs; }
    platform::Shell& shell() override { return m_shell; }
    platform::SoundPlayer& clickPlayer() override { return m_player; }

    TVirtualIniFile ini;
    ScriptEngine* engine { nullptr };
    long repaints { 0 };
    long stopAfter { -1 };

private:
    Expansion m_expansion;
    platform::RecordingDialogs m_dialogs;
    platform::RecordingShell m_shell;
    platform::RecordingSoundPlayer m_player;
};

constexpr int loopCount = 10000;
// Lines the runner handles per round: the label, the condition, the assignment, the jump.
constexpr int linesPerRound = 4;

void CountingLoop(benchmark::State& state)
{
    BenchHost host(Expansion::Variables);
    ScriptEngine engine(host);
    host.engine = &engine;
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

void IdentityLoop(benchmark::State& state)
{
    BenchHost host(Expansion::Identity);
    ScriptEngine engine(host);
    host.engine = &engine;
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
