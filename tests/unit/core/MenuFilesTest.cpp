/*
 * Checks the file operations on real files: telling kinds of path apart, comparing, writing,
 * replacing, moving and removing files, and sweeping up partial copies. Each test works in a
 * folder of its own that the fixture makes before it and deletes after it. The write functions
 * take both a path and the name to show in messages, and errorOf turns a thrown Exception into
 * text to compare. A FileReplacement gathers its content in a partial copy beside the target and
 * takes the target's place only at commit(); starting one also sweeps that folder.
 */
#include "core/MenuFiles.h"

#include "core/Exception.h"
#include "support/PathKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace autorun;
using namespace autorun::test;

namespace {

namespace fs = std::filesystem;

class MenuFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps tests of one run apart. A run that was killed may have left a
        // folder of the same name, so it is emptied before use.
        folder = fs::temp_directory_path()
            / ("menu-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return nativePathOf(folder / name); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before its path is returned. Binary mode keeps Windows from changing line ends.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return path(name);
    }

    static std::string read(const std::string& file)
    {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(filesystemPath(file), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // Catches only Exception; anything else escapes and fails the test. When nothing is thrown,
    // the text "no error" makes the comparison fail readably.
    template<typename Action>
    static std::string errorOf(Action action)
    {
        try {
            action();
        } catch (const Exception& error) {
            return error.message();
        }
        return "no error";
    }

    fs::path folder;
};

TEST_F(MenuFiles, EveryKindOfPathIsToldApart)
{
    for (const PathKindRow& row : makePathKinds(folder)) {
        SCOPED_TRACE(row.name);
        const PathKind expected = row.isFile ? PathKind::File
            : row.isFolder                   ? PathKind::Folder
            : row.isOther                    ? PathKind::Other
                                             : PathKind::Nothing;
        // A system path is used as it stands; the other rows are names inside the test's folder.
        EXPECT_EQ(pathKind(row.isSystemPath ? row.name : path(row.name)), expected);
    }
    EXPECT_EQ(pathKind(""), PathKind::Nothing);
}

TEST_F(MenuFiles, TheSameFileHoweverItIsSpelled)
{
    write("a.txt", "a");
    write("b.txt", "b");
    fs::create_directory(folder / "sub");
    // A hard link has another name but the same file behind it, so comparing path texts would not
    // be enough.
    fs::create_hard_link(folder / "a.txt", folder / "hard.txt");
    struct Case {
        std::string other;
        bool same;
    };
    std::vector<Case> cases {
        { path("a.txt"), true },
        { nativePathOf(folder / "sub" / ".." / "a.txt"), true },
        { path("hard.txt"), true },
        { path("b.txt"), false },
        { path("missing.txt"), false },
    };
#ifndef _WIN32
    // The link's target is relative and is looked up beside the link, not in the working
    // directory.
    fs::create_symlink("a.txt", folder / "link.txt");
    cases.push_back({ path("link.txt"), true });
#endif
    for (const Case& row : cases) {
        SCOPED_TRACE(row.other);
        EXPECT_EQ(isSameFile(path("a.txt"), row.other), row.same);
    }
    // Equal paths are not enough: a file that does not exist is not the same as itself.
    EXPECT_FALSE(isSameFile(path("missing.txt"), path("missing.txt")));
}

TEST_F(MenuFiles, AWholeWriteReplacesTheContentOfAFileOnly)
{
    const std::string file = write("a.txt", "a longer old content");
    // The new content is shorter than the old, so a write that did not truncate would leave a tail
    // behind.
    writeWholeFile(file, "new", "a.txt");
    EXPECT_EQ(read(file), "new");
    writeWholeFile(path("fresh.txt"), "made", "fresh.txt");
    EXPECT_EQ(read(path("fresh.txt")), "made");

    fs::create_directory(folder / "dir");
    EXPECT_EQ(errorOf([&] { writeWholeFile(path("dir"), "x", "dir"); }), "Cannot create file \"dir\". Is a directory");
    EXPECT_EQ(errorOf([&] { writeWholeFile(path("none/x.txt"), "x", "none\\x.txt"); }),
        "Cannot create file \"none\\x.txt\". No such file or directory");
#ifndef _WIN32
    // Opening a FIFO for writing would wait for a reader.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The refusal has to come before a blocking open, or this call would hang the test instead of
    // failing it.
    EXPECT_EQ(errorOf([&] { writeWholeFile(path("fifo"), "x", "fifo"); }),
        "Cannot create file \"fifo\". The path is not a regular file");
    EXPECT_EQ(pathKind(path("fifo")), PathKind::Other);
#endif
}

TEST_F(MenuFiles, AReplacementTakesThePlaceOfTheOldFileOnlyWhenCommitted)
{
    const std::string file = write("a.txt", "old");
    {
        // Leaves the scope without commit(), so the destructor has to drop the half-written copy.
        FileReplacement replacement(file, "a.txt");
        replacement.write("half");
    }
    EXPECT_EQ(read(file), "old");
    {
        FileReplacement replacement(file, "a.txt");
        replacement.write("new ");
        replacement.write("content");
        replacement.commit();
    }
    EXPECT_EQ(read(file), "new content");
    // Only a.txt is left in the folder: neither the abandoned nor the committed replacement leaves
    // a partial copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The constructor itself throws, so a missing folder is noticed before any content is written.
    EXPECT_EQ(errorOf([&] { FileReplacement(path("none/x.txt"), "none\\x.txt"); }),
        "Cannot create file \"none\\x.txt\". No such file or directory");
}

#ifndef _WIN32

TEST_F(MenuFiles, AReplacementKeepsTheOldFilesPermissions)
{
    const std::string file = write("a.txt", "old");
    // The replacement is a new file that takes over the name, so the old mode, here 0640, has to
    // be carried over to it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FileReplacement replacement(file, "a.txt");
    replacement.write("new");
    replacement.commit();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

#endif

TEST_F(MenuFiles, AMoveNeverReplacesWhatIsThere)
{
    write("a.txt", "a");
    write("b.txt", "b");
    EXPECT_FALSE(moveWithoutReplacing(path("a.txt"), path("b.txt")));
    EXPECT_EQ(read(path("a.txt")), "a");
    EXPECT_EQ(read(path("b.txt")), "b");
    EXPECT_TRUE(moveWithoutReplacing(path("a.txt"), path("c.txt")));
    EXPECT_EQ(read(path("c.txt")), "a");
    EXPECT_EQ(pathKind(path("a.txt")), PathKind::Nothing);
}

#ifndef _WIN32

TEST_F(MenuFiles, RemovingALinkLeavesWhatItPointsTo)
{
    write("a.txt", "a");
    fs::create_symlink("a.txt", folder / "link.txt");
    EXPECT_TRUE(removeFile(path("link.txt")));
    EXPECT_EQ(read(path("a.txt")), "a");
    // The link is gone by now, and removing nothing gives false.
    EXPECT_FALSE(removeFile(path("link.txt")));
}

#endif

}

namespace {

// A partial copy that a killed player left goes at the next copy into its folder; one being
// written, one just made, and anything not named as a copy stays.
TEST_F(MenuFiles, ACopyIntoAFolderSweepsThePartialCopiesLeftThere)
{
    // Five minutes back is enough for a copy to count as left over; one with a fresh time is
    // spared.
    const auto age = [&](const std::string& name) {
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    write(".~copy0123abcd", "left by a killed copy");
    age(".~copy0123abcd");
    write(".~copyzzzzzzzz", "just made");
    // Eight characters follow the prefix as in a real copy's name, but they are capitals.
    write(".~copyABCDEFGH", "not a name copies take");
    age(".~copyABCDEFGH");
    write(".~case0123abcd", "a rename's file is the user's own");
    age(".~case0123abcd");
    write("notes.txt", "the user's");
    age("notes.txt");

    // A copy being written (held by its writer) is never taken, however old it looks.
    FileReplacement writing(path("first.txt"), "first.txt");
    // The partial copy's name is not known beforehand, so it is found as the one .~copy name that
    // this test did not write.
    std::string held;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".~copy") && name != ".~copy0123abcd" && name != ".~copyzzzzzzzz" && name != ".~copyABCDEFGH")
            held = name;
    }
    ASSERT_FALSE(held.empty());
    // Constructing the replacement has already swept the folder; no write or commit is needed for
    // that.
    EXPECT_FALSE(fs::exists(folder / ".~copy0123abcd"));
    // Windows refuses even that while the writer holds the file.
    std::error_code refused;
    fs::last_write_time(folder / held, fs::file_time_type::clock::now() - std::chrono::minutes(5), refused);

    // Sweeps again, now that the held copy looks five minutes old where the system allowed the
    // change. What spares it is its writer's hold, not its age.
    FileReplacement second(path("second.txt"), "second.txt");
    second.write("two");
    second.commit();
    EXPECT_TRUE(fs::exists(folder / held));
    EXPECT_TRUE(fs::exists(folder / ".~copyzzzzzzzz"));
    EXPECT_TRUE(fs::exists(folder / ".~copyABCDEFGH"));
    EXPECT_TRUE(fs::exists(folder / ".~case0123abcd"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    // The first writer can still finish after the second sweep, so its partial copy was left
    // intact.
    writing.write("one");
    writing.commit();
    EXPECT_EQ(read(path("first.txt")), "one");
    EXPECT_EQ(read(path("second.txt")), "two");
}

#ifndef _WIN32
TEST_F(MenuFiles, TheSweepOfPartialCopiesNeverFollowsALinkNorTakesAnotherUsersFile)
{
    const auto age = [&](const std::string& name) {
        // Access and modification time, both 300 seconds back. AT_SYMLINK_NOFOLLOW ages the link
        // itself; fs::last_write_time would age target.txt instead.
        const timespec old[2] = { { ::time(nullptr) - 300, 0 }, { ::time(nullptr) - 300, 0 } };
        ::utimensat(AT_FDCWD, (folder / name).c_str(), old, AT_SYMLINK_NOFOLLOW);
    };
    write("target.txt", "pointed at");
    fs::create_symlink("target.txt", folder / ".~copylinklink");
    age(".~copylinklink");
    write(".~copyotheruse", "another user's");
    age(".~copyotheruse");
    // Only root can give a file to another user. Otherwise the file stays the test's own and may
    // be swept, so the check below accepts either result.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((folder / ".~copyotheruse").c_str(), 65534, 65534), 0);
    }
    write(".~copytwolinks", "two links");
    // The second name raises the link count to two, which alone spares this old and well-named
    // copy.
    fs::create_hard_link(folder / ".~copytwolinks", folder / "kept-link.txt");
    age(".~copytwolinks");
    sweepStaleCopies(nativePathOf(folder));
    EXPECT_TRUE(fs::is_symlink(folder / ".~copylinklink"));
    EXPECT_EQ(read(path("target.txt")), "pointed at");
    EXPECT_TRUE(fs::exists(folder / ".~copyotheruse") || !root);
    EXPECT_TRUE(fs::exists(folder / ".~copytwolinks"));
}
#endif

}
