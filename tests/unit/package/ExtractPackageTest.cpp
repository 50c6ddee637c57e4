/*
 * Exercises ExtractPackage, which finds a package through the last four bytes of a file, a
 * little-endian count of the package plus those four bytes. Each row's file is written to a
 * temporary folder and read back from disk, and a refused file must leave the destination string
 * as it was.
 */
#include "PackageBytes.h"
#include "support/Files.h"

#include "package/ExtractPackage.h"

#include <gtest/gtest.h>

#include <optional>

namespace autorun {
namespace {

using test::le32;

struct ExtractCase {
    const char* title;
    std::string file;
    std::optional<std::string> package; // nullopt: no package, the destination untouched
};

TEST(ExtractPackage, ReadsTheTrailer)
{
    const std::string player = "MZ\x90\x00 player code";
    // The limits of the trailer: "whole" has 5 bytes and the trailer 4, so 9 reaches back to the
    // first byte and 10 goes past it. 0xFFFFFFFB is -5 when read as a signed 32-bit number.
    const ExtractCase rows[] = {
        { "a package", test::executableWith(player, "PACKAGE"), "PACKAGE" },
        { "a trailer of exactly 4 gives an empty package", player + le32(4), "" },
        { "a trailer equal to the file size starts at the first byte", "whole" + le32(9), "whole" },
        { "a trailer one beyond the file size", "whole" + le32(10), std::nullopt },
        { "a trailer of 3", player + le32(3), std::nullopt },
        { "a trailer of 0", player + le32(0), std::nullopt },
        { "a negative trailer", player + le32(0xFFFFFFFBu), std::nullopt },
        { "a file shorter than a trailer", "\x04\x00", std::nullopt },
        { "an empty file", "", std::nullopt },
    };
    test::TemporaryFolder folder;
    for (const ExtractCase& row : rows) {
        SCOPED_TRACE(row.title);
        const std::string path = folder.file("player");
        test::writeFile(path, row.file);
        // Starts with a marker, so a failed call that cleared or partly filled the string would
        // show.
        std::string destination = "untouched";
        EXPECT_EQ(ExtractPackage(path, destination), row.package.has_value());
        EXPECT_EQ(destination, row.package.value_or("untouched"));
    }
}

TEST(ExtractPackage, AMissingFileHasNoPackage)
{
    test::TemporaryFolder folder;
    std::string destination = "untouched";
    EXPECT_FALSE(ExtractPackage(folder.file("missing"), destination));
    EXPECT_FALSE(ExtractPackage(folder.path().string(), destination)); // a folder is no executable
    EXPECT_EQ(destination, "untouched");
}

}
}
