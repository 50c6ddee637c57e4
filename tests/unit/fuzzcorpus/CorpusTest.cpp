/*
 * Replays the stored corpus of each fuzz target as ordinary tests. A table pairs a target's name
 * with its entry function; the parameterised test finds the folder of that name, reads its files
 * in sorted order and passes the bytes of each to the entry, which must return 0. Optional targets
 * take part only when their macros are defined.
 */
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The fuzz targets' entry points, renamed at compile time (see CMakeLists.txt).
extern "C" int fuzz_package_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_ini_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_calc_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_constant_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_script_entry(const uint8_t* data, size_t size);
#ifdef AUTORUN_FUZZ_RTF
extern "C" int fuzz_rtf_entry(const uint8_t* data, size_t size);
#endif
#ifdef AUTORUN_FUZZ_PICTURES
extern "C" int fuzz_picture_wmf_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_picture_emf_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_picture_pcx_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_picture_gif_entry(const uint8_t* data, size_t size);
extern "C" int fuzz_picture_mng_entry(const uint8_t* data, size_t size);
#endif

namespace {

namespace fs = std::filesystem;

// The name serves as both corpus folder and test name, so it must be unique and hold only letters,
// digits and underscores.
struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

const Target targets[] = {
    { "package", fuzz_package_entry },
    { "ini", fuzz_ini_entry },
    { "calc", fuzz_calc_entry },
    { "constant", fuzz_constant_entry },
    { "script", fuzz_script_entry },
#ifdef AUTORUN_FUZZ_RTF
    { "rtf", fuzz_rtf_entry },
#endif
#ifdef AUTORUN_FUZZ_PICTURES
    { "picture_wmf", fuzz_picture_wmf_entry },
    { "picture_emf", fuzz_picture_emf_entry },
    { "picture_pcx", fuzz_picture_pcx_entry },
    { "picture_gif", fuzz_picture_gif_entry },
    { "picture_mng", fuzz_picture_mng_entry },
#endif
};

// An absolute path: the script target changes the current directory.
fs::path corpusOf(const char* target)
{
    // The environment variable wins over the directory compiled in, so a moved source tree can be
    // used without rebuilding.
    const char* source = std::getenv("AUTORUN_SOURCE_DIR");
    return fs::absolute(fs::path(source ? source : AUTORUN_TEST_SOURCE_DIR) / "tests" / "fuzz" / target / "corpus");
}

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    // Throws if the folder does not exist, which fails the test as well.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> { };

// A crash, a leak or undefined behaviour ends the program (or, under the sanitizers, reports
// it); an input that breaks a target's invariant aborts. The trace names the input.
TEST_P(FuzzCorpus, EveryInputRunsCleanly)
{
    const Target target = GetParam();
    const std::vector<fs::path> files = filesIn(corpusOf(target.name));
    // Without this check an empty folder would pass with nothing tested.
    ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = autorun::test::readFile(file);
        // Zero is what a libFuzzer entry point returns for an input it has handled normally.
        EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

// The last argument names each instance after its target, giving
// Targets/FuzzCorpus.EveryInputRunsCleanly/calc instead of a number.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(targets),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}
