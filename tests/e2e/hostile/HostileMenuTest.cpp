// Menus written to hurt the player: endless recursion, enormous arrays, lines and names,
// floods of objects and timers, lying pictures and texts. The player must never crash,
// never grow without bound, and end by itself wherever the menu says so.
#include "HostilePlayer.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace autorun::hostile {

namespace {

using namespace std::chrono_literals;

// What a menu that raises is expected to leave: the player up in its error box, serving
// events (the alive timer), not spinning, with its memory small.
constexpr long maxErrorRssKiB = 400 * 1024;

// GoogleTest makes a new fixture object for each test, so the tests do not share `folder`. Tests
// that run a table of menus make further folders of their own.
class HostileMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (buildBin().empty())
            GTEST_SKIP() << "AUTORUN_BUILD_BIN is not set";
        // A fatal failure in SetUp keeps the body from running, so a test does not start without a
        // folder to pack into.
        ASSERT_FALSE(folder.root().empty());
    }

    // A failed assertion is recorded but returns only from this helper, not from the test that
    // called it.
    void pack(const std::string& menu)
    {
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1", menu } }, error)) << error;
    }

    // The checks go from the coarse to the fine: ended in time, not killed by a signal, exit code
    // 0. Tests that have already waited in a loop of their own pass a timeout as short as 1 ms, so
    // a player still running then fails at once.
    void expectEndsCleanly(PlayerRun& run, std::chrono::milliseconds timeout = 10s)
    {
        const bool ended = run.waitForExit(timeout);
        ASSERT_TRUE(ended) << "the player did not end by itself within " << timeout.count() << " ms";
        EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal() << "\n" << run.stderrText();
        EXPECT_EQ(run.exitCode(), 0) << run.stderrText();
    }

    // The player shows an error box: alive, idle, small, and (where the text is known) the
    // box holds it.
    void expectErrorBox(PlayerRun& run, const std::string& text = {})
    {
        expectErrorBox(run, watchIdle(run, 1500ms, 1000ms), text);
    }

    // Static because it needs nothing from the fixture: tests with many folders pass in a run and
    // its report from a shared watch. The memory search comes before the stop, as it reads the
    // live process, and an answer without a value leaves the text unchecked.
    static void expectErrorBox(PlayerRun& run, const IdleReport& report, const std::string& text = {})
    {
        ASSERT_TRUE(report.alive) << "the player ended: signal " << run.signal() << ", exit " << run.exitCode()
                                  << "\n" << run.stderrText();
        EXPECT_TRUE(report.idle) << report.describe();
        EXPECT_LT(report.rssKiB, maxErrorRssKiB) << report.describe();
        if (!text.empty()) {
            const std::optional<bool> shown = memoryHoldsUtf16(run.pid(), text);
            if (shown) {
                EXPECT_TRUE(*shown) << "no box holds \"" << text << "\"";
            }
        }
        run.stop();
    }

    PlayerFolder folder;
};

TEST_F(HostileMenuTest, AScriptThatRunsItselfEndsInStackOverflow)
{
    // The start script calls b, and b's first line calls b again, so the nesting has no end of its
    // own. The player has to raise the error itself. obj_count is 2 because the alive timer is the
    // second object.
    pack("[main]\nobj_count=2\nrun1=script(\"b\")\nrun2=create_dir(\"after\")\nrun3=close\n"
         "[obj_1]\ntype=label\nname=b\ncaption=b\nrun1=script(\"b\")\n"
        + aliveTimerSection(2));
    PlayerRun run(folder);
    ASSERT_TRUE(run.started());
    expectErrorBox(run, "Stack overflow");
    EXPECT_TRUE(folder.exists("alive")) << "no timer tick was served while the box waited";
    EXPECT_FALSE(folder.exists("after")) << "the error did not end the start script";
}

TEST_F(HostileMenuTest, AButtonThatClicksItselfOverflowsOrEndsCleanly)
{
    pack("[main]\nobj_count=2\nrun1=button_1.click\nrun2=create_dir(\"after\")\nrun3=close\n"
         "[obj_1]\ntype=button\nname=button_1\nw=80\nh=24\ncaption=again\nrun1=button_1.click\n"
        + aliveTimerSection(2));
    PlayerRun run(folder);
    ASSERT_TRUE(run.started());
    // Without a click method the line does nothing and the script closes; with one, the
    // button clicks itself until the runs nest too deep.
    if (run.waitForExit(4s)) {
        EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal();
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_TRUE(folder.exists("after"));
        return;
    }
    expectErrorBox(run, "Stack overflow");
    EXPECT_FALSE(folder.exists("after"));
}

TEST_F(HostileMenuTest, AnArrayOfTwoThousandMillionElementsIsRefusedAtOnce)
{
    struct Case {
        const char* declaration;
    };
    // The first row asks for 2000000001 elements, a count that still fits a signed 32-bit number.
    // The other two give 2147483647 + 1, one more than such a number can hold. The last row spans
    // just 8 indices and is refused all the same.
    const Case cases[] = {
        { "array a[0..2000000000]" },
        { "array a[-5..2147483647]" },
        // The count is the upper bound plus one whatever the lower bound is.
        { "array a[2147483640..2147483647]" },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& own = folders.emplace_back(std::make_unique<PlayerFolder>());
        std::string error;
        ASSERT_TRUE(own->pack({ { "menu1",
                                  std::string("[main]\nobj_count=1\nrun1=") + row.declaration
                                      + "\nrun2=create_dir(\"after\")\nrun3=close\n" + aliveTimerSection(1) } },
            error))
            << error;
        runs.push_back(std::make_unique<PlayerRun>(*own));
    }
    std::vector<PlayerRun*> all;
    for (auto& run : runs)
        all.push_back(run.get());
    // The reports come from one watch over the whole table, so they are matched to the rows by
    // position.
    const std::vector<IdleReport> reports = watchIdle(all, 1500ms, 1000ms);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].declaration);
        PlayerRun& run = *runs[i];
        expectErrorBox(run, reports[i], "Out of memory");
        EXPECT_FALSE(folders[i]->exists("after"));
        // The timer's directory shows that the player still serves events behind its error box,
        // where an idle process alone could also be a stuck one.
        EXPECT_TRUE(folders[i]->exists("alive"));
    }
}

TEST_F(HostileMenuTest, AMillionElementArrayIsMadeAndTheMenuCloses)
{
    // The bounds include both ends, so this makes 1000001 elements and a[1000000] is the last. Its
    // value is used as a directory name in run3: finding "last" proves that the element was
    // written and read back.
    pack("[main]\nrun1=array a[0..1000000]\nrun2=a[1000000]=last\nrun3=create_dir(\"a[1000000]\")\nrun4=close\n");
    PlayerRun run(folder);
    long peakKiB = 0;
    // A guard against a hang, not a figure: under the sanitizers the run itself takes 20 s.
    while (run.running() && run.elapsed() < 90s) {
        // The peak is the highest of the samples taken every 50 ms, so a shorter rise can go
        // unseen. A round without a sample leaves the figure as it was.
        if (const auto sample = run.sample())
            peakKiB = std::max(peakKiB, sample->rssKiB);
        std::this_thread::sleep_for(50ms);
    }
    // The loop above ends when the player does or after 90 s, so one more second is enough here to
    // tell the two apart.
    expectEndsCleanly(run, 1s);
    EXPECT_TRUE(folder.exists("last"));
    std::printf("array of 1000001 elements: %lld ms, peak RSS %ld KiB\n", static_cast<long long>(run.elapsed().count()),
        peakKiB);
}

// 10 MiB of text in one line. The figures are printed; a line that takes longer than the
// timeout fails the test.
TEST_F(HostileMenuTest, TenMebibyteLinesRunToClose)
{
    constexpr size_t size = size_t { 10 } << 20;
    std::string repeatedCalls;
    // Whole calls are appended until the size is reached. A call is 14 characters, so the loop
    // stops at 748983 calls and 10485762 bytes, 2 more than the target, and no call is cut in
    // half.
    while (repeatedCalls.size() < size)
        repeatedCalls += "copy(\"ab\",1,1)";
    struct Case {
        const char* label;
        std::string menu;
    };
    const Case cases[] = {
        { "plain 10 MiB run line", "[main]\nrun1=" + std::string(size, 'x') + "\nrun2=close\n" },
        { "10 MiB value in [main]", "[main]\nfiller=" + std::string(size, 'y') + "\nrun1=close\n" },
        { "10 MiB variable assignment",
            "[main]\nrun1=v=" + std::string(size, 'z') + "\nrun2=close\n" },
        { "10 MiB of copy calls",
            "[main]\nrun1=v=" + repeatedCalls + "\nrun2=close\n" },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& own = folders.emplace_back(std::make_unique<PlayerFolder>());
        std::string error;
        ASSERT_TRUE(own->pack({ { "menu1", row.menu } }, error)) << error;
        runs.push_back(std::make_unique<PlayerRun>(*own));
    }
    std::vector<PlayerRun*> all;
    for (auto& run : runs)
        all.push_back(run.get());
    // One wait of 15 s covers the whole table. The check in the loop then allows just 1 ms, so a
    // player that is still running fails there after its figures have been printed.
    waitForAll(all, 15s);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        PlayerRun& run = *runs[i];
        std::printf("%s: %s after %lld ms, peak RSS %ld KiB\n", cases[i].label, run.running() ? "still running" : "ended",
            static_cast<long long>(run.runTime().count()), run.peakRssKiB());
        expectEndsCleanly(run, 1ms);
    }
}

TEST_F(HostileMenuTest, AHundredThousandLabelsStartAndClose)
{
    constexpr int count = 100000;
    std::string menu = "[main]\nobj_count=" + std::to_string(count) + "\nrun1=close\n";
    for (int k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        // The positions stay within 300 by 200, so the labels lie on top of each other: number
        // 1234 goes to x 34, y 34. The pattern repeats after 600 labels.
        menu += "[obj_" + n + "]\ntype=label\nname=l" + n + "\ncaption=" + n + "\nx=" + std::to_string(k % 300)
            + "\ny=" + std::to_string(k % 200) + "\n";
    }
    pack(menu);
    PlayerRun run(folder);
    long peakKiB = 0;
    while (run.running() && run.elapsed() < 60s) {
        if (const auto sample = run.sample())
            peakKiB = std::max(peakKiB, sample->rssKiB);
        std::this_thread::sleep_for(50ms);
    }
    std::printf("100000 labels: %s after %lld ms, peak RSS %ld KiB\n", run.running() ? "still running" : "ended",
        static_cast<long long>(run.elapsed().count()), peakKiB);
    // The time allowed is the loop's 60 s. This call only reads the result, after the figures have
    // been printed for a slow run too.
    expectEndsCleanly(run, 1ms);
}

TEST_F(HostileMenuTest, ATimerOfOneMillisecondOpeningBoxesStaysBounded)
{
    // The menu has no close, so the player is expected to be still there at the end. A tick comes
    // due long before anyone could answer the box of the one before, which would let the boxes
    // nest without end if nothing held them back.
    pack("[main]\nobj_count=1\n"
         "[obj_1]\ntype=timer\nname=flood\ninterval=1\nenabled=1\nrun1=message(\"tick\")\n");
    PlayerRun run(folder);
    long peakKiB = 0;
    while (run.running() && run.elapsed() < 3s) {
        if (const auto sample = run.sample())
            peakKiB = std::max(peakKiB, sample->rssKiB);
        std::this_thread::sleep_for(50ms);
    }
    const bool alive = run.running();
    std::printf("timer of 1 ms with a message box: %s after 3 s, peak RSS %ld KiB\n", alive ? "alive" : "ended", peakKiB);
    ASSERT_TRUE(alive) << "signal " << run.signal() << "\n" << run.stderrText();
    EXPECT_LT(peakKiB, maxErrorRssKiB);
    // Still bounded a second later: the nesting has stopped growing.
    std::this_thread::sleep_for(1s);
    // The second sample is held against the same fixed limit and not against the earlier peak, so
    // a small rise is accepted.
    const auto later = run.sample();
    ASSERT_TRUE(later.has_value()) << "the player ended: signal " << run.signal();
    EXPECT_LT(later->rssKiB, maxErrorRssKiB);
    // Nothing in the menu ends this player, so the test has to.
    run.stop();
}

TEST_F(HostileMenuTest, ANameOfTenThousandCharactersIsReadAndAssigned)
{
    // The caption becomes part of a directory name before and after the assignment. The first
    // directory must be "first-one"; the other is "then-second" if the assignment took effect and
    // "then-one" if it did not.
    auto menu = [](const std::string& name) {
        return "[main]\nobj_count=1\n"
               "run1=create_dir(\"first-" + name + ".caption\")\n"
               "run2=" + name + ".caption=second\n"
               "run3=create_dir(\"then-" + name + ".caption\")\n"
               "run4=close\n"
               "[obj_1]\ntype=label\nname=" + name + "\ncaption=one\n";
    };
    // The same menu with a short name tells what the player does with the assignment.
    PlayerFolder control;
    std::string error;
    ASSERT_TRUE(control.pack({ { "menu1", menu("label_1") } }, error)) << error;
    // One n and 9999 times a make the 10000 characters.
    pack(menu("n" + std::string(9999, 'a')));
    PlayerRun run(folder);
    PlayerRun controlRun(control);
    expectEndsCleanly(controlRun);
    expectEndsCleanly(run);
    EXPECT_TRUE(folder.exists("first-one"));
    if (control.exists("then-one"))
        std::printf("label captions cannot be assigned yet: only the read-out is checked\n");
    // Both possible names are compared with the control, so the test asks that the long name
    // behave like the short one, whichever way the assignment goes.
    for (const char* name : { "then-one", "then-second" })
        EXPECT_EQ(folder.exists(name), control.exists(name)) << name;
}

// Files that lie: each row is one menu, run in parallel with the others. Either nothing is
// shown and the menu closes, or an error box waits; never a crash, never a flood of memory.
std::string pngClaiming(uint32_t width, uint32_t height)
{
    // The header chunk is complete and carries the claimed size, but the data chunk announces 100
    // bytes and the file ends after 20. A decoder that trusted 100000 by 100000 at 4 bytes a pixel
    // would ask for 40000000000 bytes.
    test::ByteWriter png;
    png.text(std::string_view("\x89PNG\r\n\x1a\n", 8));
    png.be32(13).text("IHDR").be32(width).be32(height);
    // The length is given explicitly because the bytes include zeros, at which a plain C string
    // would end.
    png.text(std::string_view("\x08\x06\x00\x00\x00", 5)); // 8-bit RGBA
    png.be32(0);                                              // a wrong CRC as well
    png.be32(100).text("IDAT").text(std::string(20, '\x78'));
    return png.bytes;
}

std::string bmpClaiming(int32_t width, int32_t height, uint32_t fileSize)
{
    test::ByteWriter bmp;
    bmp.text("BM").le32(fileSize).le32(0).le32(54);
    // The casts keep the bit pattern of a negative number: -2000000000 is stored as 2294967296 and
    // reads back as negative. In this format a negative height means that the rows run from top to
    // bottom.
    bmp.le32(40).le32(static_cast<uint32_t>(width)).le32(static_cast<uint32_t>(height)).le16(1).le16(24);
    bmp.le32(0).le32(0xFFFFFFF0u); // image size
    bmp.le32(2835).le32(2835).le32(0).le32(0);
    // These 64 bytes are the whole of the pixel data, whatever sizes the headers claim.
    bmp.text(std::string(64, '\x7f'));
    return bmp.bytes;
}

std::string truncatedJpeg()
{
    // Start of image, a quantisation table, a frame header of 65000 x 65000, then nothing.
    std::string jpeg("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    // The table's length field, 0x43 or 67, counts its own 2 bytes, 1 byte for the table's number
    // and these 64 values, so this part is well formed and a decoder gets as far as the frame
    // header.
    jpeg += std::string(64, '\x10');
    jpeg += std::string("\xFF\xC0\x00\x11\x08\xFD\xE8\xFD\xE8\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
    jpeg += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
    jpeg += std::string(10, '\x55');
    return jpeg;
}

TEST_F(HostileMenuTest, LyingPicturesAndTextsNeverCrash)
{
    // The text combines groups that are never closed, a \bin that announces 999999999 raw bytes
    // where few follow, a character number far outside 16 bits and an escape without hex digits.
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{{{{{{{{ text \\bin999999999 abc" + std::string(1000, '{')
        + " more \\u-99999999? \\'zz \\par";
    struct Case {
        const char* label;
        const char* file;
        std::string bytes;
        const char* section; // the object's keys; "%s" is the file
    };
    // Several files appear twice, as a picture and as a button's glyph, because the two kinds of
    // object name their file under different keys. The sizes reach up to 2147483647 square, where
    // width times height no longer fits 32 bits.
    const Case cases[] = {
        { "png of 100000x100000 as picture", "big.png", pngClaiming(100000, 100000), "type=picture\nfile_name=%s\nw=50\nh=50\nauto_size=1\n" },
        { "png of 100000x100000 as glyph", "big.png", pngClaiming(100000, 100000), "type=button\nw=50\nh=50\npic=%s\n" },
        { "png of 2^31-1 square as picture", "max.png", pngClaiming(0x7FFFFFFF, 0x7FFFFFFF), "type=picture\nfile_name=%s\nstretch=1\n" },
        { "truncated jpeg as picture", "cut.jpg", truncatedJpeg(), "type=picture\nfile_name=%s\nauto_size=1\n" },
        { "truncated jpeg as glyph", "cut.jpg", truncatedJpeg(), "type=button\npic=%s\n" },
        { "bmp with huge sizes as picture", "huge.bmp", bmpClaiming(2000000000, -2000000000, 0xFFFFFFFFu), "type=picture\nfile_name=%s\n" },
        { "bmp with huge sizes as glyph", "huge.bmp", bmpClaiming(100000, 100000, 200), "type=button\npic=%s\n" },
        { "empty gif as picture", "none.gif", "", "type=picture\nfile_name=%s\n" },
        { "text named ico", "text.ico", "not an icon at all", "type=picture\nfile_name=%s\n" },
        { "text named wmf", "text.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\xFF'), "type=picture\nfile_name=%s\n" },
        { "text named emf", "text.emf", std::string("\x01\x00\x00\x00\xFF\xFF\xFF\x7F", 8) + std::string(80, '\xFF'), "type=picture\nfile_name=%s\n" },
        { "pcx claiming 65535 square", "big.pcx", std::string("\x0A\x05\x01\x08\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 12) + std::string(116, '\0'), "type=picture\nfile_name=%s\n" },
        { "broken rtf as memo", "bad.rtf", rtf, "type=memo\nfile_name=%s\nw=100\nh=100\n" },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& own = folders.emplace_back(std::make_unique<PlayerFolder>());
        own->write(row.file, row.bytes);
        // The row's section is the format string, so it must hold a single %s and no other percent
        // sign. snprintf cuts the result at 255 characters; the present rows stay well below that,
        // but a longer list of keys needs a larger buffer.
        char section[256];
        std::snprintf(section, sizeof section, row.section, row.file);
        std::string error;
        ASSERT_TRUE(own->pack({ { "menu1",
                                  std::string("[main]\nobj_count=1\nrun1=create_dir(\"after\")\nrun2=close\n[obj_1]\nname=thing\n")
                                      + section } },
            error))
            << error;
        runs.push_back(std::make_unique<PlayerRun>(*own));
    }
    std::vector<PlayerRun*> all;
    for (auto& run : runs)
        all.push_back(run.get());
    // The first wait lets the menus that close do so. The watch after it can then start at 0 ms,
    // and it covers the ended players too, so that reports[i] still belongs to runs[i].
    waitForAll(all, 4s);
    const std::vector<IdleReport> reports = watchIdle(all, 0ms, 1000ms);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        PlayerRun& run = *runs[i];
        const long peakKiB = run.peakRssKiB();
        std::printf("%s: %s after %lld ms, peak RSS %ld KiB\n", cases[i].label, run.running() ? "error box" : "closed",
            static_cast<long long>(run.runTime().count()), peakKiB);
        // The limit applies to the peak and to both endings, so a picture that takes up a great
        // deal of memory and gives it back before the menu closes is caught as well.
        EXPECT_LT(peakKiB, maxErrorRssKiB);
        if (run.running()) {
            expectErrorBox(run, reports[i]);
            continue;
        }
        EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal() << "\n" << run.stderrText();
        EXPECT_EQ(run.exitCode(), 0);
        // A player that closed must have come through its start script, with the damaged file
        // passed over: "after" is made by the line before close.
        EXPECT_TRUE(folders[i]->exists("after"));
    }
}

}

}
