// The menu package as it comes off damaged media: the bytes are both a whole executable
// (trailer, then container) and a bare container. Every entry must be reachable by index and
// by name, and nothing but autorun::Exception may come out.
#include "core/Exception.h"
#include "package/ExtractPackage.h"
#include "package/TStreamDirector.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace autorun;

// A count can promise two thousand million entries over a few bytes; the walk looks at the
// first ones and at the last, which is what a lookup by name reaches anyway.
constexpr uint32_t walkedEntries = 512;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "package invariant broken: %s\n", what);
    std::abort();
}

void checkEntry(const TStreamDirector& sd, uint32_t index, std::string_view source)
{
    TStreamEntry entry;
    sd.GetEntry(index, entry);
    if (entry.Name.size() > 128)
        fail("name longer than a header holds");
    if (entry.Stream && entry.Stream->size() > source.size())
        fail("entry data larger than its source");
    const int found = sd.IndexOfEntry(entry.Name);
    if (found < 0 || static_cast<uint32_t>(found) > index)
        fail("an entry's own name does not find it or an earlier one");
    TStreamEntry again;
    sd.GetEntry(static_cast<uint32_t>(found), again);
    if (again.Name.size() != entry.Name.size())
        fail("the entry found by name has a name of another length");
}

void walk(std::string_view source)
{
    TStreamDirector sd;
    try {
        sd.LoadFromStream(source);
    } catch (const Exception&) {
        // The entries read so far stay; they must still be safe to walk.
    }
    const auto count = static_cast<uint32_t>(sd.Count());
    for (uint32_t i = 0; i < count && i < walkedEntries; ++i)
        checkEntry(sd, i, source);
    if (count > walkedEntries)
        checkEntry(sd, count - 1, source);

    TStreamEntry outside;
    sd.GetEntry(count, outside);
    sd.GetEntry(UINT32_MAX, outside);
    if (!outside.Name.empty() || outside.Stream)
        fail("an index past the end gives an entry");
    sd.IndexOfEntry("menu1");
    sd.IndexOfEntry("");

    // A container may be loaded again from its own entry's data.
    TStreamEntry first;
    sd.GetEntry(0, first);
    if (first.Stream) {
        try {
            sd.LoadFromStream(*first.Stream);
        } catch (const Exception&) {
        }
        sd.GetEntry(0, first);
    }
}

// One file per process for the executable, removed at exit.
class ExecutableFile {
public:
    ExecutableFile()
    {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/autorun-fuzz-package-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            fail("cannot create the executable file");
        close(fd);
        m_path = pattern;
    }
    ~ExecutableFile() { std::remove(m_path.c_str()); }
    ExecutableFile(const ExecutableFile&) = delete;
    ExecutableFile& operator=(const ExecutableFile&) = delete;

    const std::string& write(std::string_view bytes) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return m_path;
    }

private:
    std::string m_path;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const ExecutableFile executable;

    std::string package = "untouched";
    try {
        if (ExtractPackage(executable.write(bytes), package)) {
            if (package.size() + 4 > bytes.size())
                fail("package larger than the executable");
            walk(package);
        } else if (package != "untouched") {
            fail("a failed extraction changed the destination");
        }
    } catch (const Exception&) {
    }
    walk(bytes);
    return 0;
}
