/*
 * Loads damaged, oversized and odd text into the ini store and checks what remains. Text arrives
 * either as a string or through a stream, including streams that fail or never end, and
 * contentOf() turns the store into lines that can be compared. expectStable() adds a round trip
 * through saving and loading. Many tests load into a store already in use, so they also show that
 * a load replaces the old content.
 */
#include "ini/TVirtualIniFile.h"

#include <gtest/gtest.h>

#include <istream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

using namespace autorun;
using namespace std::string_literals;

namespace {

// Differs from every value stored here, so getting it back means the key was not found.
const std::string fallback = "<default>";

std::vector<std::string> contentOf(const TVirtualIniFile& ini)
{
    std::vector<std::string> lines;
    ini.GetStrings(lines);
    return lines;
}

// Whatever was loaded, saving and loading again must give the same content, and no stored
// line may hold a line end or a zero byte.
void expectStable(const TVirtualIniFile& ini)
{
    const std::vector<std::string> first = contentOf(ini);
    // The explicit length of 3 keeps the zero byte in the set; without it the literal would end
    // there. A failed assertion leaves only this function, and the calling test goes on.
    for (const std::string& line : first)
        ASSERT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    TVirtualIniFile again;
    again.LoadFromText(ini.SaveToText());
    EXPECT_EQ(contentOf(again), first);
}

// Serves `text`, then either fails or serves zero bytes without end.
class ScriptedBuffer : public std::streambuf {
public:
    enum class After { Throw, Zeros };

    // The read area points into the member string, so the text is served without a call to
    // underflow() until it is used up.
    ScriptedBuffer(std::string text, After after)
        : m_text(std::move(text))
        , m_after(after)
    {
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

protected:
    int_type underflow() override
    {
        // The reading functions of std::istream catch this and set badbit, unless the stream's
        // exception mask asks for it to be thrown.
        if (m_after == After::Throw)
            throw std::runtime_error("device gone");
        m_zeros.assign(4096, '\0');
        // Refills the read area each time it runs dry, so the stream never reports its end.
        setg(m_zeros.data(), m_zeros.data(), m_zeros.data() + m_zeros.size());
        return traits_type::to_int_type(m_zeros[0]);
    }

private:
    std::string m_text;
    std::string m_zeros;
    After m_after;
};

}

TEST(TVirtualIniFileBadInput, GarbageLoadsToStableContent)
{
    // A fixed seed gives the same texts on every run, so the round number in the trace is enough
    // to find a failure again.
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Short random lines with plenty of brackets, equals and line ends among the noise.
        const std::string alphabet = "[]=; \t\r\n\x01\xef\xbb\xbf\xcc\xe5" "abkAB";
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            // One draw serves twice: the remainder by 3 chooses between any byte and the alphabet,
            // and the bits from 8 upwards choose the character.
            const unsigned pick = random();
            text.push_back(pick % 3 == 0 ? static_cast<char>(pick >> 8)
                                         : alphabet[(pick >> 8) % alphabet.size()]);
        }
        TVirtualIniFile ini;
        ini.LoadFromText(text);
        expectStable(ini);
        std::istringstream stream(text);
        TVirtualIniFile fromStream;
        fromStream.LoadFromStream(&stream);
        EXPECT_EQ(contentOf(fromStream), contentOf(ini));
        std::vector<std::string> names;
        ini.ReadSections(&names);
        // The result does not matter; section names made of noise just have to be usable for a
        // lookup.
        for (const std::string& name : names)
            ini.ReadString(name, "a", fallback);
    }
}

TEST(TVirtualIniFileBadInput, EveryByteValue)
{
    std::string visible;
    for (int c = 33; c < 256; ++c)
        visible.push_back(static_cast<char>(c));
    // Starts at 1 because a zero byte would end the text.
    std::string every;
    for (int c = 1; c < 256; ++c)
        every.push_back(static_cast<char>(c));

    TVirtualIniFile ini;
    ini.LoadFromText("[s]\nv=" + visible + "\n" + every + "\n[t]\n" + every);
    EXPECT_EQ(ini.ReadString("s", "v", fallback), visible);
    // Bytes 1 to 255 on one line: LF (10) and CR (13) end lines, so it falls apart into
    // 1 to 9 and 11 to 12 (blanks only, skipped) and 14 to 255, whose blanks are trimmed.
    std::vector<std::string> lines;
    ini.ReadSectionValues("t", &lines);
    ASSERT_EQ(lines.size(), 1u);
    // Index 0 holds byte 1, so index 32 holds byte 33, the first one that is not trimmed.
    EXPECT_EQ(lines[0], every.substr(32));
    expectStable(ini);

    std::string withZero = "[z]\nk=1\n";
    for (int c = 0; c < 256; ++c)
        withZero.push_back(static_cast<char>(c));
    ini.LoadFromText(withZero);
    // The zero is the first byte after k=1 and ends the text, so the other 255 leave no trace.
    EXPECT_EQ(contentOf(ini), (std::vector<std::string> { "[z]", "k=1", "" }));
}

TEST(TVirtualIniFileBadInput, HugeLines)
{
    const std::string big(1 << 20, 'x');
    TVirtualIniFile ini;
    ini.LoadFromText("[" + big + "]\n" + big + "=" + big + "\n[s]\nk=" + big);
    EXPECT_EQ(ini.ReadString(big, big, fallback), big);
    EXPECT_EQ(ini.ReadString("s", "k", fallback), big);
    // A value that is not a number yields the default, as does one far too large for an integer
    // further down.
    EXPECT_EQ(ini.ReadInteger("s", "k", 5), 5);

    // One megabyte without a line end and without a header holds nothing.
    ini.LoadFromText(big);
    EXPECT_EQ(ini.sections().count(), 0);
    const std::string digits(1 << 20, '9');
    ini.LoadFromText("[s]\nk=" + digits);
    EXPECT_EQ(ini.ReadInteger("s", "k", 5), 5);
}

TEST(TVirtualIniFileBadInput, MillionsOfLines)
{
    std::string text(3'000'000, '\n');
    text += "[s]\n";
    constexpr int keys = 1'000'000;
    for (int i = 0; i < keys; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r";
    // The second k0 is stored as an entry of its own, hence keys + 1 below, and lookups return the
    // later one.
    text += std::string(1'000'000, '\r') + "k0=last";
    TVirtualIniFile ini;
    ini.LoadFromText(text);
    ASSERT_EQ(ini.sections().count(), 1);
    EXPECT_EQ(ini.sections().object(0)->count(), keys + 1);
    EXPECT_EQ(ini.ReadString("s", "k0", fallback), "last");
    EXPECT_EQ(ini.ReadInteger("s", "k999999", 0), 999999);
    // The keys run from k0 to k999999, so this one does not exist.
    EXPECT_EQ(ini.ReadString("s", "k1000000", fallback), fallback);
}

TEST(TVirtualIniFileBadInput, ByteOrderMarkStaysInTheFirstLine)
{
    TVirtualIniFile ini;
    ini.LoadFromText("\xef\xbb\xbf[main]\r\nk=1\r\n[obj_1]\r\nname=b\r\n");
    std::vector<std::string> names;
    ini.ReadSections(&names);
    // The mark keeps the first line from starting with a bracket, so [main] is no header and the
    // k=1 below it belongs to no section.
    EXPECT_EQ(names, (std::vector<std::string> { "obj_1" }));

    // Behind a header the mark is only a key's first bytes.
    ini.LoadFromText("[s]\n\xef\xbb\xbfk=1\n");
    EXPECT_EQ(ini.ReadString("s", "k", fallback), fallback);
    EXPECT_EQ(ini.ReadString("s", "\xef\xbb\xbfk", fallback), "1");
}

TEST(TVirtualIniFileBadInput, StreamReadsFromItsPositionToTheFirstZero)
{
    std::istringstream stream("[skipped]\na=1\n[s]\nk=v\n\0[t]\nj=w\n"s);
    // The first two lines take 10 + 4 characters, so reading starts at [s]. The s suffix on the
    // literal keeps the zero byte and the text behind it.
    stream.seekg(14);
    TVirtualIniFile ini;
    ini.LoadFromStream(&stream);
    EXPECT_EQ(contentOf(ini), (std::vector<std::string> { "[s]", "k=v", "" }));
}

TEST(TVirtualIniFileBadInput, StreamWithExceptionsEnabledLoadsNormally)
{
    std::istringstream stream("[s]\nk=v");
    // With this mask, merely reaching the end makes the stream throw, which must not disturb the
    // load.
    stream.exceptions(std::ios::failbit | std::ios::badbit | std::ios::eofbit);
    TVirtualIniFile ini;
    ini.LoadFromStream(&stream);
    EXPECT_EQ(ini.ReadString("s", "k", fallback), "v");
}

TEST(TVirtualIniFileBadInput, FailingStreamLeavesAnEmptyStore)
{
    TVirtualIniFile ini;
    // Old content is loaded before each attempt, so an empty store proves that it was dropped and
    // not just left unfilled.
    ini.LoadFromText("[old]\nk=1\n");
    // Both lines can be read before the failure, yet nothing of them may be kept.
    ScriptedBuffer failing("[s]\nk=v\n", ScriptedBuffer::After::Throw);
    std::istream stream(&failing);
    ini.LoadFromStream(&stream);
    EXPECT_EQ(ini.sections().count(), 0);

    ini.LoadFromText("[old]\nk=1\n");
    std::istringstream broken("[s]\nk=v\n");
    broken.setstate(std::ios::failbit);
    ini.LoadFromStream(&broken);
    EXPECT_EQ(ini.sections().count(), 0);

    ini.LoadFromText("[old]\nk=1\n");
    // A stream without a buffer starts out with badbit set.
    std::istream noBuffer(nullptr);
    ini.LoadFromStream(&noBuffer);
    EXPECT_EQ(ini.sections().count(), 0);
}

TEST(TVirtualIniFileBadInput, EndlessZerosEndTheText)
{
    // Waiting for the end of this stream would take forever; the load has to stop at the first
    // zero.
    ScriptedBuffer zeros("[s]\nk=v\n", ScriptedBuffer::After::Zeros);
    std::istream stream(&zeros);
    TVirtualIniFile ini;
    ini.LoadFromStream(&stream);
    EXPECT_EQ(ini.ReadString("s", "k", fallback), "v");
}
