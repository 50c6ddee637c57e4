/*
 * Checks that readFileBounded returns a file's bytes up to a limit, flags larger files instead of
 * returning a part, and raises an Exception for what it cannot open. The fixture gives each test a
 * temporary folder, in which write creates the input and errorOf turns a raised Exception into
 * text to compare. The tests on links, FIFOs and sparse files use POSIX calls and are left out on
 * Windows.
 */
#include "core/BoundedRead.h"

#include "core/Exception.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace autorun;

namespace {

namespace fs = std::filesystem;

class BoundedRead : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = folder / name;
        test::writeFile(path, bytes);
        return path.string();
    }

    // Gives "no error" when the read succeeds, so a missing exception shows up as a text mismatch.
    // Other exception types pass through and fail the test.
    static std::string errorOf(const std::string& path, size_t limit)
    {
        try {
            readFileBounded(path, limit);
        } catch (const Exception& error) {
            return error.message();
        }
        return "no error";
    }

    const test::TemporaryFolder temporary { "bounded-read" };
    // Must stay below temporary: members are initialised in declaration order, and this one takes
    // its path from it.
    const fs::path folder { temporary.path() };
};

TEST_F(BoundedRead, ReadsAFileUpToItsLimitAndRefusesOneByteMore)
{
    struct Case {
        size_t size;
        size_t limit;
        bool tooLarge;
    };
    const Case cases[] = {
        { 0, 0, false },
        { 10, 10, false },
        { 11, 10, true },
        { 200000, 200000, false }, // several chunks
        { 200001, 200000, true },
        { 70000, 65536, true },    // past the limit inside the second chunk
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.size) + " bytes, limit " + std::to_string(row.limit));
        std::string bytes(row.size, 'a');
        // Every seventh byte gets a varying value, zero and bytes above 127 included. The pattern
        // repeats only after 7 * 251 = 1757 bytes, so chunks swapped or read twice would not
        // compare equal.
        for (size_t i = 0; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>(i % 251);
        const BoundedFile file = readFileBounded(write("f.bin", bytes), row.limit);
        EXPECT_EQ(file.tooLarge, row.tooLarge);
        EXPECT_EQ(file.bytes, row.tooLarge ? std::string() : bytes);
    }
}

TEST_F(BoundedRead, AMissingFileRaisesCannotOpen)
{
    const std::string path = (folder / "none.txt").string();
    EXPECT_EQ(errorOf(path, 100), "Cannot open file \"" + path + "\". No such file or directory");
}

#ifndef _WIN32

// Devices, FIFOs and folders are refused at once, whatever they would give: a link to
// /dev/zero never ends, a FIFO without a writer never starts.
TEST_F(BoundedRead, WhatIsNoRegularFileIsRefusedBeforeAnyRead)
{
    fs::create_symlink("/dev/zero", folder / "zero.jpg");
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    fs::create_directory(folder / "dir.bmp");
    fs::create_symlink(folder / "pipe.txt", folder / "to-pipe.rtf");
    for (const char* name : { "zero.jpg", "pipe.txt", "dir.bmp", "to-pipe.rtf" }) {
        SCOPED_TRACE(name);
        const std::string path = (folder / name).string();
        EXPECT_EQ(errorOf(path, size_t { 1 } << 30), "Cannot open file \"" + path + "\". The path is not a regular file");
    }
}

// A sparse file of 3 GiB is known to be too large from its size, and nothing is read.
TEST_F(BoundedRead, AHugeFileIsTooLargeWithoutBeingRead)
{
    const std::string path = write("huge.png", "");
    // truncate needs an existing file, hence the empty write before it.
    ASSERT_EQ(::truncate(path.c_str(), off_t { 3 } << 30), 0);
    const BoundedFile file = readFileBounded(path, size_t { 256 } << 20);
    EXPECT_TRUE(file.tooLarge);
    EXPECT_TRUE(file.bytes.empty());
}

#endif

}
