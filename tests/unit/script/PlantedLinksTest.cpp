// Links that another user planted in a shared sticky folder (a /tmp of its own, made by the
// test) must not lead the file commands into the victim's files.
#include "TestHost.h"

#include "core/Exception.h"

#ifdef _WIN32

// Registers one skipped test on Windows, so the reason shows up in the results there.
TEST(PlantedLinksTest, SharedStickyFolders)
{
    GTEST_SKIP() << "world-writable sticky folders and links owned by another user are POSIX's";
}

#else

#include <sys/stat.h>
#include <unistd.h>

using namespace autorun;
using namespace autorun::test;
namespace fs = std::filesystem;

namespace {

// What matters is that this id differs from root's 0, the user the tests run as and the first
// owner of the shared folder.
constexpr uid_t Nobody = 65534;

// Lays out a victim's files beside a shared folder in which each test plants its own links.
// Everything runs as root, so a refusal comes from the rule about links and not from ordinary file
// permissions.
class PlantedLinksTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (::geteuid() != 0)
            GTEST_SKIP() << "planting another user's link needs root";
        fs::create_directories("victim/.config");
        writeFile("victim/.bashrc", "precious");
        writeFile("a.txt", "attack");
        // The mode is set in a separate step because the umask applies at creation. 01777 lets
        // everyone write and adds the sticky bit, and the rule needs both.
        fs::create_directory("shared");
        ::chmod("shared", 01777);
    }

    // A link in the shared folder, owned by `owner`.
    static void plant(const std::string& name, const fs::path& target, uid_t owner)
    {
        const fs::path link = fs::path("shared") / name;
        fs::create_symlink(target, link);
        // lchown changes the owner of the link itself; chown would follow it to the target. A
        // failed assertion here returns only from this helper, not from the test.
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    }

    TemporaryCurrentFolder folder;
};

TEST_F(PlantedLinksTest, NoCommandWritesThroughAnotherUsersLink)
{
    plant("licence.txt", folder.path() / "victim/.bashrc", Nobody);
    plant("dirlink", folder.path() / "victim/.config", Nobody);
    // A relative target is resolved from the shared folder, so this one leads to the same file as
    // licence.txt.
    plant("relative", "../victim/.bashrc", Nobody);
    struct Row {
        std::string line;
        std::string error; // empty: the command fails silently
    };
    // The rows reach a planted link as the last part of a path, as a folder in its middle, through
    // dots, and as the source of a copy. Copying and cutting raise an error; the other commands
    // fail silently.
    const Row rows[] = {
        { "copy_file(\"a.txt\",\"shared\\licence.txt\")", "Cannot create file \"shared\\licence.txt\". Permission denied" },
        { "cut_file(\"a.txt\",\"shared\\licence.txt\")", "Cannot create file \"shared\\licence.txt\". Permission denied" },
        { "copy_file(\"a.txt\",\"shared\\relative\")", "Cannot create file \"shared\\relative\". Permission denied" },
        { "copy_file(\"a.txt\",\"shared\\dirlink\\settings\")", "Cannot create file \"shared\\dirlink\\settings\". Permission denied" },
        { "copy_file(\"a.txt\",\"shared\\.\\dirlink\\..\\dirlink\\x\")", "Cannot create file \"shared\\.\\dirlink\\..\\dirlink\\x\". Permission denied" },
        { "copy_file(\"shared\\licence.txt\",\"stolen.txt\")", "Cannot open file \"shared\\licence.txt\". Permission denied" },
        { "create_dir(\"shared\\dirlink\\sub\\deeper\")", "" },
        { "delete_file(\"shared\\dirlink\\..\\.bashrc\")", "" },
        { "rename_file(\"a.txt\",\"shared\\dirlink\\moved\")", "" },
        { "delete_dir(\"shared\\dirlink\\..\\.config\")", "" },
    };
    // The checks after each row expect the untouched starting state, so rows do not depend on
    // their order. a.txt must survive the failed cut as well.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(errorOf(row.line), row.error);
        EXPECT_EQ(readFile("victim/.bashrc"), "precious");
        EXPECT_EQ(listing("victim"), ".bashrc .config/");
        EXPECT_EQ(listing("victim/.config"), "");
        EXPECT_EQ(listing("."), "a.txt shared/ victim/");
        EXPECT_EQ(readFile("a.txt"), "attack");
    }
    // The links themselves also stay; dirlink has a slash because the listing shows it as the
    // folder it leads to.
    EXPECT_EQ(listing("shared"), "dirlink/ licence.txt relative");
}

// A link is refused only when its folder is sticky and writable by everyone and its owner is
// neither the current user nor the folder's owner. Each of the two links here misses one of these
// conditions.
TEST_F(PlantedLinksTest, LinksTheKernelWouldFollowAreFollowed)
{
    // The user's own link in the shared folder, and another user's link outside it.
    plant("mine.txt", folder.path() / "victim/.bashrc", ::geteuid());
    fs::create_directory("private");
    fs::create_symlink(folder.path() / "victim/.config", "private/theirs");
    // The owner is a stranger, but the private folder is not sticky, so the link is followed.
    ASSERT_EQ(::lchown("private/theirs", Nobody, Nobody), 0);

    engine.script("copy_file(\"a.txt\",\"shared\\mine.txt\")");
    EXPECT_EQ(readFile("victim/.bashrc"), "attack");
    engine.script("create_dir(\"private\\theirs\\sub\")");
    EXPECT_TRUE(fs::is_directory("victim/.config/sub"));
}

TEST_F(PlantedLinksTest, ALinkOwnedByTheSharedFoldersOwnerIsFollowed)
{
    // Like /tmp, whose owner root may leave links there for everyone.
    ASSERT_EQ(::chown("shared", Nobody, Nobody), 0);
    // The link and the shared folder now have the same owner, which is enough even though the test
    // runs as root.
    plant("owners.txt", folder.path() / "victim/.bashrc", Nobody);
    engine.script("copy_file(\"a.txt\",\"shared\\owners.txt\")");
    EXPECT_EQ(readFile("victim/.bashrc"), "attack");
}

}

// Uses the plain fixture, so it needs no root. A copy that first writes under a longer name beside
// the destination would fail here: with a limit of 255 bytes, a name of 249 leaves six for a
// suffix and one of 255 leaves none.
TEST_F(ScriptFixture, CopyToTheLongestNameAFolderTakes)
{
    TemporaryCurrentFolder folder;
    writeFile("a.txt", "long");
    for (const size_t length : { 249, 255 }) {
        const std::string name(length, 'n');
        engine.script("copy_file(\"a.txt\",\"" + name + "\")");
        EXPECT_EQ(readFile(name), "long") << length;
        // Cutting tries the long destination again and removes the first copy, so only the m names
        // remain in the final listing.
        engine.script("cut_file(\"" + name + "\",\"" + std::string(length, 'm') + "\")");
        EXPECT_EQ(readFile(std::string(length, 'm')), "long") << length;
    }
    EXPECT_EQ(listing("."), "a.txt " + std::string(249, 'm') + " " + std::string(255, 'm'));
}

#endif
