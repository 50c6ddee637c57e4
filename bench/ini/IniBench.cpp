#include "ini/TVirtualIniFile.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace autorun;

namespace {

constexpr int sectionCount = 1000;
constexpr int keysPerSection = 30;

// A menu shaped like the real ones: object sections of short keys with short values.
std::string menuText(int sections, int keys)
{
    std::string text = "[main]\r\nobj_count=" + std::to_string(sections) + "\r\n";
    for (int s = 1; s <= sections; ++s) {
        text += "[obj_" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < keys; ++k)
            text += "Key_" + std::to_string(k) + " = value " + std::to_string(s * 100 + k) + "\r\n";
        text += "\r\n";
    }
    return text;
}

struct Probe {
    std::string section;
    std::string key;
};

// Random existing pairs, with one probe in eight missing (an unknown key of a known section
// or a key of an unknown section), as a menu's optional keys do.
std::vector<Probe> probes(size_t count)
{
    std::mt19937 random(42);
    std::vector<Probe> result;
    result.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned s = 1 + random() % sectionCount;
        const unsigned k = random() % keysPerSection;
        switch (random() % 16) {
        case 0:
            result.push_back({ "obj_" + std::to_string(s), "missing_" + std::to_string(k) });
            break;
        case 1:
            result.push_back({ "OBJ_" + std::to_string(s + sectionCount), "key_" + std::to_string(k) });
            break;
        default:
            result.push_back({ "OBJ_" + std::to_string(s), "key_" + std::to_string(k) });
        }
    }
    return result;
}

void BM_ReadString(benchmark::State& state)
{
    TVirtualIniFile ini;
    ini.LoadFromText(menuText(sectionCount, keysPerSection));
    const std::vector<Probe> pairs = probes(1 << 16);
    size_t next = 0;
    for (auto _ : state) {
        const Probe& probe = pairs[next++ & (pairs.size() - 1)];
        std::string value = ini.ReadString(probe.section, probe.key, "");
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadString);

void BM_ReadInteger(benchmark::State& state)
{
    TVirtualIniFile ini;
    ini.LoadFromText(menuText(sectionCount, keysPerSection));
    const std::vector<Probe> pairs = probes(1 << 16);
    size_t next = 0;
    for (auto _ : state) {
        const Probe& probe = pairs[next++ & (pairs.size() - 1)];
        benchmark::DoNotOptimize(ini.ReadInteger(probe.section, probe.key, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadInteger);

// The first lookup after a load builds the tables of the section list and of one key list.
void BM_FirstLookupAfterLoad(benchmark::State& state)
{
    const std::string text = menuText(sectionCount, keysPerSection);
    TVirtualIniFile ini;
    for (auto _ : state) {
        state.PauseTiming();
        ini.LoadFromText(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ini.ReadString("obj_500", "key_7", ""));
    }
}
// Each timed lookup costs an untimed load, so a fixed count keeps the run short.
BENCHMARK(BM_FirstLookupAfterLoad)->Unit(benchmark::kMicrosecond)->Iterations(300);

// One mebibyte of menu text, a little more.
void BM_LoadFromStream(benchmark::State& state)
{
    int keys = keysPerSection;
    std::string text = menuText(sectionCount, keys);
    while (text.size() < (1u << 20))
        text = menuText(sectionCount, ++keys);
    std::istringstream stream(text);
    TVirtualIniFile ini;
    for (auto _ : state) {
        stream.clear();
        stream.seekg(0);
        ini.LoadFromStream(&stream);
        benchmark::DoNotOptimize(ini.sections().count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadFromStream)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
