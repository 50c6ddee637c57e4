/*
 * Pins the package layout from both sides: packageOf writes it, and packagedEntries,
 * containerLength, carriesMenuPackage and withoutPackage read it back. A package is a 4-byte
 * count, one 136-byte header per menu, the data blocks, and a 4-byte trailer that counts
 * everything including itself. Some tests compare with bytes spelt out by hand, so a mistake
 * shared by writer and reader still shows. Others feed damaged counts, sizes and trailers, which
 * must be told apart from a real package.
 */
#include "PackageBytes.h"
#include "PackagedEntries.h"
#include "support/Files.h"

#include "core/Exception.h"
#include "package/ContainerLength.h"
#include "package/PackageFormat.h"
#include "package/TStreamDirector.h"

#include <gtest/gtest.h>

#include <optional>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace autorun {
namespace {

using test::container;
using test::header;
using test::le32;

using Entry = test::PackagedEntry;
using test::packagedEntries;

std::string packageOfEntries(const std::vector<Entry>& entries)
{
    // The views are built from the strings in `entries`, which outlive the call, so packageOf
    // reads live data.
    std::vector<PackageEntry> views;
    for (const Entry& entry : entries)
        views.push_back({ entry.name, entry.data });
    return packageOf(views);
}

// The length 18 keeps the two closing zero bytes, which a plain conversion from a literal would
// drop. The literal is split after \x7F because the E that follows would otherwise be read as
// another hex digit.
const std::string Player = std::string("\x7F" "ELF player code\0\0", 18);

// Packages written before keep reading the same: these are the bytes of a package of two
// menus as the packer writes it, spelt out by hand.
TEST(PackageFormat, WritesTheFixedBytes)
{
    // Each header is a length byte, 128 bytes of name filled up with spaces (5 + 123, 4 + 124),
    // three padding bytes and a 4-byte size: 136 in all. The explicit length 4 keeps the zero
    // bytes of the numbers. The trailer 0x011E is 286, the size of the whole package.
    const std::string fixture = std::string("\x02\x00\x00\x00", 4) // count
        + "\x05" "menu1" + std::string(123, ' ') + "   " + std::string("\x06\x00\x00\x00", 4)
        + "\x04" "\xEC\xE5\xED\xFE" + std::string(124, ' ') + "   " + std::string("\x00\x00\x00\x00", 4)
        + "[main]"
        + std::string("\x1E\x01\x00\x00", 4); // 4 + 2 * 136 + 6 + 4 = 286
    ASSERT_EQ(fixture.size(), 286u);

    EXPECT_EQ(packageOfEntries({ { "menu1", "[main]" }, { "\xEC\xE5\xED\xFE", "" } }), fixture);

    test::TemporaryFolder folder;
    const std::string path = folder.file("player");
    test::writeFile(path, Player + fixture);
    // The second menu must come back as empty data: packagedEntries would give "<no data>" if the
    // reader returned no stream for it.
    EXPECT_EQ(packagedEntries(path), (std::vector<Entry> { { "menu1", "[main]" }, { "\xEC\xE5\xED\xFE", "" } }));
    EXPECT_TRUE(carriesMenuPackage(path));
    EXPECT_EQ(withoutPackage(Player + fixture), Player);
}

TEST(PackageFormat, WhatTheWriterWritesTheReaderReads)
{
    // Data lengths run from 0 to 300 bytes in steps of 50, and every seventh menu is empty. For
    // example, menu m8 holds 50 times the letter i. A wrong offset after any block would therefore
    // shift the entries behind it.
    std::vector<Entry> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({ "m" + std::to_string(i), std::string(static_cast<size_t>(i % 7) * 50, static_cast<char>('a' + i % 26)) });
    const struct {
        const char* title;
        std::vector<Entry> entries;
    } rows[] = {
        { "no menus", {} },
        { "one menu", { { "menu1", "[main]\r\ncaption=Menu\r\n" } } },
        { "empty data between blocks", { { "a", "AAA" }, { "b", "" }, { "c", "C" } } },
        { "a name of the full 128 bytes", { { std::string(128, 'N'), "x" } } },
        { "an empty name", { { "", "unnamed" } } },
        { "any bytes in names and data", { { "\xC0\xFF\x01", std::string("\0\xFF\r\n\x1A", 5) } } },
        { "data that is itself a package", { { "inner", packageOfEntries({ { "menu1", "deep" } }) } } },
        { "three hundred menus", many },
    };
    test::TemporaryFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        const std::string package = packageOfEntries(row.entries);
        const std::string executable = Player + package;
        const std::string path = folder.file("player");
        test::writeFile(path, executable);

        EXPECT_EQ(packagedEntries(path), row.entries);
        // containerLength gets the package with its trailer still attached and must stop at the
        // end of the last data block.
        EXPECT_EQ(containerLength(package), package.size() - PackageTrailerSize);
        // The trailer is judged together with the file size, since a count is only valid if that
        // many bytes exist.
        EXPECT_EQ(packageSizeOfTrailer(std::string_view(executable).substr(executable.size() - 4), executable.size()),
            package.size());
        EXPECT_TRUE(carriesMenuPackage(path));
        EXPECT_EQ(withoutPackage(executable), Player);
        // Packing a packaged player again replaces its package.
        EXPECT_EQ(withoutPackage(std::string(withoutPackage(executable)) + packageOfEntries({ { "menu1", "" } })), Player);
    }
}

TEST(PackageFormat, TheWriterCutsANameToWhatAHeaderHolds)
{
    // The name is cut from 200 to 128 bytes, and its header keeps the fixed size: 4 for the count,
    // 136 for the header, 1 for the data and 4 for the trailer make 145.
    const std::string package = packageOfEntries({ { std::string(200, 'L'), "x" } });
    EXPECT_EQ(package.size(), 4 + 136 + 1 + 4u);
    TStreamDirector sd;
    sd.LoadFromStream(package);
    TStreamEntry entry;
    sd.GetEntry(0, entry);
    EXPECT_EQ(entry.Name, std::string(PackageNameCapacity, 'L'));
    // Stops the test here on a null stream, because the next line dereferences it.
    ASSERT_NE(entry.Stream, nullptr);
    EXPECT_EQ(*entry.Stream, "x");
}

#ifndef _WIN32
// Data views over address space that is reserved but never touched: the writer must refuse
// a package beyond its 32-bit fields before it copies a byte.
TEST(PackageFormat, TheWriterRefusesPackagesBeyondTwoGibibytes)
{
    constexpr size_t reserved = size_t(1) << 32;
    void* space = ::mmap(nullptr, reserved, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(space, MAP_FAILED);
    const char* bytes = static_cast<const char*>(space);
    const std::string_view oneGibibyte(bytes, size_t(1) << 30);
    // In the first row, count, header and trailer add 4 + 136 + 4 bytes to the data, which makes
    // exactly 2^31, one more than a signed 32-bit number holds. In the second, each menu fits but
    // the sum does not. In the third, the size 2^32 would become 0 if it were narrowed before the
    // check.
    const struct {
        const char* title;
        std::vector<PackageEntry> entries;
    } rows[] = {
        { "one menu one byte too large", { { "menu1", std::string_view(bytes, (size_t(1) << 31) - 4 - 136 - 4) } } },
        { "two menus of 1 GiB", { { "menu1", oneGibibyte }, { "menu2", oneGibibyte } } },
        { "a menu beyond a 32-bit size", { { "menu1", std::string_view(bytes, reserved) } } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        try {
            packageOf(row.entries);
            // Records the failure without leaving the function, so the loop goes on and the
            // mapping is still released below.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), "the menus are too large for a package (at most 2 GiB in all)");
        }
    }
    ::munmap(space, reserved);
}
#endif

TEST(PackageFormat, ContainerLengthCountsOnlyWholeContainers)
{
    // The row with four billion needs sums wider than 32 bits: 0xFFFFFFF0 + 0x20 wraps to 16, just
    // the number of data bytes that follow, and would pass as a whole container. Two billion
    // headers of 136 bytes likewise come to 272 billion bytes, so the count has to be checked
    // against the input before anything is sized by it.
    const struct {
        const char* title;
        std::string bytes;
        std::optional<uint64_t> length;
    } rows[] = {
        { "nothing", "", std::nullopt },
        { "shorter than the count", "\x00\x00", std::nullopt },
        { "count 0", le32(0), 4 },
        { "bytes after the container are not counted", container({ { "a", "xy" } }) + "tail", 4 + 136 + 2 },
        { "padding and filler are not looked at", le32(1) + header("a", 1, -1, '\xFF') + "z", 4 + 136 + 1 },
        { "a negative count", le32(0xFFFFFFFFu), std::nullopt },
        { "headers past the end", le32(2) + header("a", 0), std::nullopt },
        { "a header cut short", le32(1) + header("a", 0).substr(0, 135), std::nullopt },
        { "a block past the end", le32(1) + header("a", 3) + "xy", std::nullopt },
        { "a size of four billion", le32(2) + header("a", 0xFFFFFFF0u) + header("b", 0x20) + std::string(16, 'q'), std::nullopt },
        { "a count of two billion over a few bytes", le32(2000000000) + std::string(20, 'q'), std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(containerLength(row.bytes), row.length);
    }
}

// The packer strips a package from the player it copies, and the player's preview tells a
// packaged player from a plain one: both must agree on what counts as a package.
TEST(PackageFormat, APlainPlayerIsKeptWholeEvenWhenItsEndLooksLikeATrailer)
{
    const std::string package = packageOfEntries({ { "menu1", "m" } });
    // The package without its 4-byte trailer, so that rows can close the same container with a
    // different one.
    const std::string containerOnly = package.substr(0, package.size() - 4);
    const struct {
        const char* title;
        std::string executable;
        // How many leading bytes withoutPackage must keep; the full size of the file means that it
        // holds no package.
        size_t playerSize;
    } rows[] = {
        { "a packaged player", Player + package, Player.size() },
        { "a package with nothing before it", package, 0 },
        { "an empty package", Player + le32(0) + le32(8), Player.size() },
        { "a plain player", Player, Player.size() },
        { "a trailer pointing into the player with no container before it", Player + "tail" + le32(12), Player.size() + 8 },
        { "a trailer of 4 before which no count lies", Player + le32(4), Player.size() + 4 },
        { "a trailer of 3", Player + le32(3), Player.size() + 4 },
        { "a trailer beyond the file", Player + le32(0x7FFFFFFFu), Player.size() + 4 },
        { "a negative trailer", Player + containerOnly + le32(0xFFFFFFF0u), Player.size() + containerOnly.size() + 4 },
        { "bytes between the container and the trailer", Player + containerOnly + "x" + le32(static_cast<uint32_t>(package.size() + 1)),
            Player.size() + package.size() + 1 },
        { "a block that runs into the trailer", Player + le32(1) + header("a", 9) + "xy" + le32(4 + 136 + 2 + 4),
            Player.size() + 4 + 136 + 2 + 4 },
        { "shorter than a trailer", "\x7F" "E", 2 },
    };
    test::TemporaryFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(withoutPackage(row.executable), std::string_view(row.executable).substr(0, row.playerSize));
        const std::string path = folder.file("player");
        test::writeFile(path, row.executable);
        // A package is reported exactly when withoutPackage would cut something off.
        EXPECT_EQ(carriesMenuPackage(path), row.playerSize != row.executable.size());
    }
}

}
}
