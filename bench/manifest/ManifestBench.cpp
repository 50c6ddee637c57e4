/*
 * Measures SHA-256 over a buffer in memory and the check of a whole folder against its manifest.
 * The folder is written to a temporary place, digested and given its manifest before timing
 * starts, and removed when its object goes. Both benchmarks report bytes per second, so the check
 * can be set against bare hashing.
 */
#include "core/MediumManifest.h"
#include "core/Sha256.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace autorun;

namespace {

namespace fs = std::filesystem;

// The fixed seed gives the same bytes for the same size on every call. Only whole words of eight
// are filled: a size of 20 would leave the last 4 bytes zero.
std::string randomBytes(size_t size)
{
    std::mt19937_64 random(42);
    std::string bytes(size, '\0');
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t word = random();
        for (int j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<char>(word >> (8 * j));
    }
    return bytes;
}

void Sha256OfOneBuffer(benchmark::State& state)
{
    const std::string bytes = randomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Sha256::hexOf(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(Sha256OfOneBuffer)->Arg(1 << 20)->Arg(64 << 20);

// A medium of a few large files and many small ones, as a disc with a setup program has.
class MediumFolder {
public:
    MediumFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "autorun-bench-medium-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the writable string.
        m_root = ::mkdtemp(pattern.data());
        const std::string large = randomBytes(64 << 20);
        for (int i = 0; i < 4; ++i)
            std::ofstream(fs::path(m_root) / ("setup" + std::to_string(i) + ".cab"), std::ios::binary) << large;
        fs::create_directories(fs::path(m_root) / "small");
        const std::string small = randomBytes(16 << 10);
        for (int i = 0; i < 1000; ++i)
            std::ofstream(fs::path(m_root) / "small" / ("f" + std::to_string(i)), std::ios::binary) << small;
        std::vector<ManifestEntry> entries;
        // Listed before the manifest is written, so the manifest has no entry for itself and
        // m_bytes leaves it out. The sum is 4 x 64 MiB plus 1,000 x 16 KiB, about 272 MiB.
        for (const std::string& file : mediumFiles(m_root)) {
            entries.push_back(digestOfFile(m_root, file));
            m_bytes += entries.back().size;
        }
        std::ofstream(fs::path(m_root) / MediumManifestName, std::ios::binary) << manifestText(entries);
    }
    ~MediumFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    const std::string& root() const { return m_root; }
    uint64_t bytes() const { return m_bytes; }

private:
    std::string m_root;
    uint64_t m_bytes { 0 };
};

void CheckOfAMediumFolder(benchmark::State& state)
{
    const MediumFolder medium;
    for (auto _ : state) {
        const MediumCheck check = checkMediumAgainstItsManifest(medium.root());
        if (!check.whole())
            state.SkipWithError("the medium is not whole");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * medium.bytes()));
}
// The fixed count spares trial runs, each of which would build the folder again.
BENCHMARK(CheckOfAMediumFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}

BENCHMARK_MAIN();
