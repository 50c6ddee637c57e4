// The menu description as it comes off damaged media: load, read what the text itself names,
// save, and reload what was saved. The store never throws; the saved text must read back as
// the same sections with the same numbers of lines.
#include "core/Cp1251.h"
#include "ini/TVirtualIniFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace autorun;

// Bounds the looked-up words as well as the sections and the names per section, so one
// readEverything makes at most 64 * 64 = 4096 keyed reads.
constexpr size_t readsPerList = 64;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "ini invariant broken: %s\n", what);
    std::abort();
}

// The input's own lines, and their parts around "=" and inside "[...]", as names to look up.
std::vector<std::string_view> wordsOf(std::string_view text)
{
    // The words are views into text, which must outlive them. The limit is tested once per line
    // and a line adds up to four words, so the list can reach 67.
    std::vector<std::string_view> words;
    size_t start = 0;
    // With "<=" an empty text, or one ending in a newline, still gives a last empty word, so the
    // list is never empty.
    while (start <= text.size() && words.size() < readsPerList) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        words.push_back(line);
        if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            words.push_back(line.substr(0, equals));
            words.push_back(line.substr(equals + 1));
        }
        if (line.size() >= 2 && line.front() == '[')
            words.push_back(line.substr(1, line.size() - 2));
        start = end + 1;
    }
    return words;
}

// The lookup done the slow way, straight from the stored lines: the last section of that
// name, in it the last line whose text before its first "=" is the key.
std::string slowLookup(const TVirtualIniFile& ini, std::string_view section, std::string_view key)
{
    const TLocateHashedStringList& sections = ini.sections();
    for (int s = sections.count() - 1; s >= 0; --s) {
        if (!equalsIgnoreCaseAnsi(sections.line(s), section))
            continue;
        const TLocateHashedStringList& keys = *sections.object(s);
        for (int k = keys.count() - 1; k >= 0; --k) {
            const std::string_view line = keys.line(k);
            const size_t equals = line.find('=');
            if (equals != std::string_view::npos && equalsIgnoreCaseAnsi(line.substr(0, equals), key))
                return std::string(line.substr(equals + 1));
        }
        // An earlier section of the same name is not searched, even when the key is missing from
        // this one.
        break;
    }
    // Must equal the default readKey passes to ReadString, so that a miss on both sides compares
    // equal.
    return "\x01missing";
}

// Holds the store's answer against slowLookup, which uses no hash. After a write or delete, an
// index left stale therefore shows up as a disagreement.
void readKey(const TVirtualIniFile& ini, std::string_view section, std::string_view key)
{
    const std::string value = ini.ReadString(section, key, "\x01missing");
    if (value != slowLookup(ini, section, key))
        fail("the hashed lookup and the line-by-line lookup disagree");
    const int32_t number = ini.ReadInteger(section, key, 7);
    const bool flag = ini.ReadBool(section, key, true);
    if (value == "\x01missing" && (number != 7 || !flag))
        fail("a missing key did not give the defaults");
}

void readEverything(const TVirtualIniFile& ini)
{
    std::vector<std::string> sections;
    ini.ReadSections(&sections);
    if (sections.size() != static_cast<size_t>(ini.sections().count()))
        fail("ReadSections lists another number of sections");
    std::vector<std::string> names;
    std::vector<std::string> lines;
    for (size_t s = 0; s < sections.size() && s < readsPerList; ++s) {
        ini.ReadSection(sections[s], &names);
        ini.ReadSectionValues(sections[s], &lines);
        if (names.size() != lines.size())
            fail("a section has another number of names than lines");
        // A name may occur several times in a section; each occurrence must then resolve to the
        // last matching line.
        for (size_t k = 0; k < names.size() && k < readsPerList; ++k)
            readKey(ini, sections[s], names[k]);
    }
    // Null lists leave nothing to compare, so these calls only show that the store survives them.
    ini.ReadSection("no such section", nullptr);
    ini.ReadSections(nullptr);
}

// The section count followed by each section's line count: two sections with three lines and none
// give { 2, 3, 0 }.
std::vector<int> shapeOf(const TVirtualIniFile& ini)
{
    std::vector<int> shape { ini.sections().count() };
    for (int s = 0; s < ini.sections().count(); ++s)
        shape.push_back(ini.sections().object(s)->count());
    return shape;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TVirtualIniFile ini;
    ini.LoadFromText(text);
    readEverything(ini);

    const std::vector<std::string_view> words = wordsOf(text);
    // Each word serves as a section with its successor as the key, the last one wrapping round to
    // the first; a single word is paired with itself.
    for (size_t i = 0; i < words.size(); ++i)
        readKey(ini, words[i], words[(i + 1) % words.size()]);

    const std::string saved = ini.SaveToText();
    TVirtualIniFile reloaded;
    reloaded.LoadFromText(saved);
    if (shapeOf(reloaded) != shapeOf(ini))
        fail("the saved text reads back as other sections or lines");
    // Equal shapes can still hide changed text, so a second save must match the first byte for
    // byte.
    if (reloaded.SaveToText() != saved)
        fail("saving the reloaded text gives another text");

    // Writes on names the input chose, then the reads again.
    if (!words.empty()) {
        const std::string_view section = words.front();
        const std::string_view key = words.back();
        // The value may hold newlines and the key an "=", so reading it back need not give the
        // same text; only the two lookups are compared. It is written first because the key may
        // itself be "n" or "b", which the checked writes below must then win.
        ini.WriteString(section, key, text.substr(0, 32));
        ini.WriteInteger(section, "n", static_cast<int32_t>(size));
        ini.WriteBool(section, "b", size % 2 == 0);
        // The defaults here differ from what was written, so a lost write cannot pass: a size of 4
        // writes true and reads with the default false.
        if (ini.ReadInteger(section, "n", -1) != static_cast<int32_t>(size))
            fail("an integer written does not read back");
        if (ini.ReadBool(section, "b", size % 2 != 0) != (size % 2 == 0))
            fail("a boolean written does not read back");
        readKey(ini, section, key);
        readKey(ini, section, "n");
        ini.DeleteKey(section, key);
        readKey(ini, section, key);
        readEverything(ini);
        // The middle word may or may not name a section; the remaining lists must agree either
        // way.
        ini.EraseSection(words[words.size() / 2]);
        readEverything(ini);
    }
    // Loading must replace the old content, not add to it.
    ini.LoadFromText({});
    if (ini.sections().count() != 0)
        fail("an empty text leaves sections");
    return 0;
}
