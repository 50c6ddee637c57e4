// Every command that acts on "an existing file" holds one rule: a regular file, reached
// through any links. A folder is none, a FIFO or a device is none (opening a FIFO waits for a
// writer, a device never ends), and a dangling link names nothing.
#include "TestHost.h"
#include "support/PathKinds.h"

#include "core/Exception.h"
#include "core/Replace.h"
#include "script/FileCommands.h"

#include <algorithm>

using namespace autorun;
using namespace autorun::test;
namespace fs = std::filesystem;

namespace {

// Runs the same set of entries through each command. Commands remove or overwrite entries, so
// tests ask for a fresh set instead of using one twice.
class PathKindsTest : public ScriptFixture {
protected:
    // The entries made afresh in a folder of their own, named as a menu names them.
    std::vector<PathKindRow> freshEntries()
    {
        // The counter gives each call its own folder, round1, round2 and so on, so a new set does
        // not collide with what an earlier one left.
        const std::string round = "round" + std::to_string(++m_rounds);
        fs::create_directory(round);
        std::vector<PathKindRow> rows = makePathKinds(folder.path() / round);
        for (PathKindRow& row : rows) {
            // System paths keep their own name because they do not lie in the round's folder.
            if (!row.isSystemPath)
                row.name = round + "\\" + row.name;
        }
        return rows;
    }

    // Gives the path in the form std::filesystem needs on POSIX, where a backslash is an ordinary
    // character of a name.
    static fs::path nativeName(const PathKindRow& row)
    {
        std::string name = row.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }

    // What the entry itself is (a link, not its target).
    static std::string kindOf(const fs::path& path)
    {
        // The overload with an error code does not throw on a missing entry, which must come out
        // as "nothing".
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        // The link test comes first, so a dangling link counts as "link" and not as "nothing".
        return fs::is_symlink(status) ? "link" : fs::is_regular_file(status) ? "file" : fs::is_directory(status) ? "folder"
            : fs::exists(status) ? "other" : "nothing";
    }

    TemporaryCurrentFolder folder;

private:
    int m_rounds { 0 };
};

TEST_F(PathKindsTest, TheExistenceTestsAndLoadTakeOnlyAFileOrAFolder)
{
    for (const PathKindRow& row : freshEntries()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileExists(row.name), row.isFile);
        EXPECT_EQ(DirectoryExists(row.name), row.isFolder);
        // Cleared for each row, so that the size below counts this row's load alone.
        host.trace.clear();
        engine.script("load(\"" + row.name + "\")");
        EXPECT_EQ(host.trace.size(), row.isFile ? 1u : 0u);
    }
}

TEST_F(PathKindsTest, ABareLineOpensOnlyAFile)
{
    for (const PathKindRow& row : freshEntries()) {
        SCOPED_TRACE(row.name);
        host.recordingShell.calls.clear();
        engine.script(row.name);
        EXPECT_EQ(host.recordingShell.calls.size(), row.isFile ? 1u : 0u);
        fs::current_path(folder.path()); // opening made the entry's folder current
    }
}

TEST_F(PathKindsTest, DeleteRenameAndCutTakeOnlyAFile)
{
    // This set, round1, serves only to count the rows; the loops make a new one for every command
    // and row.
    const size_t count = freshEntries().size();
    const std::vector<std::string> commands = { "delete_file(\"%\")", "rename_file(\"%\",\"%.moved\")",
        "cut_file(\"%\",\"%.moved\")" };
    for (const std::string& command : commands) {
        for (size_t i = 0; i < count; ++i) {
            // Copied by value, because the returned vector is gone at the end of this statement.
            const PathKindRow row = freshEntries()[i];
            // Entries outside the test's folder must not be deleted or moved.
            if (row.isSystemPath)
                continue;
            // Every % is replaced, so rename_file("%","%.moved") gets the same entry name in both
            // arguments.
            const std::string line = replaceAll(command, "%", row.name);
            SCOPED_TRACE(line);
            const std::string before = kindOf(nativeName(row));
            engine.script(line);
            // isFile looks through links and kindOf does not: for a link to a file it is the link
            // itself that must be gone.
            EXPECT_EQ(kindOf(nativeName(row)), row.isFile ? "nothing" : before);
            // The first command, delete_file, has no destination to check.
            if (command != commands.front()) {
                EXPECT_EQ(kindOf(nativeName(row).string() + ".moved") != "nothing", row.isFile);
            }
        }
    }
}

TEST_F(PathKindsTest, CopyReadsOnlyAFileAndReplacesOnlyAFileOrNothing)
{
    for (const PathKindRow& row : freshEntries()) {
        SCOPED_TRACE(row.name);
        // Without this a copy made for an earlier row would count for this one.
        fs::remove("copy.out");
        engine.script("copy_file(\"" + row.name + "\",\"copy.out\")");
        EXPECT_EQ(fs::exists("copy.out"), row.isFile);
    }
    writeFile("source.txt", "copied");
    for (const PathKindRow& row : freshEntries()) {
        // Here the entry is the destination, so a link that leads to a system path would be
        // written through.
        if (row.isSystemPath || row.leadsToSystem)
            continue;
        SCOPED_TRACE(row.name);
        const std::string before = kindOf(nativeName(row));
        const std::string shown = "Cannot create file \"" + row.name + "\". ";
        // An empty text means success, also for a dangling link: the copy creates its target, and
        // reading through the link then gives "copied".
        const std::string expected = row.isFolder ? shown + "Is a directory"
            : row.isOther                         ? shown + "The path is not a regular file"
                                                  : "";
        EXPECT_EQ(errorOf("copy_file(\"source.txt\",\"" + row.name + "\")"), expected);
        if (expected.empty()) {
            EXPECT_EQ(readFile(nativeName(row)), "copied");
        } else {
            // A refused destination must stay what it was; a FIFO, for instance, must not be
            // replaced by a file.
            EXPECT_EQ(kindOf(nativeName(row)), before);
        }
    }
}

}
