/*
 * Checks SHA-256 digests, the manifest text built on them and the check of a folder against its
 * manifest. Entries hold a path, a size and a digest; manifestText writes them, parseManifest
 * reads them back or throws, and checkMediumAgainstItsManifest compares the listed files with
 * those on disk. The folder tests write real files into a temporary folder and take their digests,
 * so that later changes to the files or the manifest show up as problems.
 */
#include "core/MediumManifest.h"
#include "core/Sha256.h"

#include "core/Exception.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace autorun;

namespace {

namespace fs = std::filesystem;

TEST(Sha256, KnownDigests)
{
    struct Row {
        std::string input;
        const char* digest;
    };
    const Row rows[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        // 55, 56 and 64 bytes: the padding's edge cases.
        { std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318" },
        { std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a" },
        { std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Sha256::hexOf(row.input), row.digest) << row.input.size() << " bytes";
        // Fed in uneven pieces, the same.
        Sha256 pieces;
        // The comma moves `at` by the old step before the next step is worked out: pieces of 1,
        // 14, 27 and 40 bytes start at 0, 1, 15 and 42, so the fourth runs over the 64-byte block
        // boundary. substr cuts the last piece short, and empty input reaches finish() without an
        // update.
        for (size_t at = 0, step = 1; at < row.input.size(); at += step, step = step % 97 + 13)
            pieces.update(std::string_view(row.input).substr(at, step));
        EXPECT_EQ(Sha256::hex(pieces.finish()), row.digest) << row.input.size() << " bytes in pieces";
    }
}

TEST(MediumManifest, TextRoundTripsSortedAndInSha256sumForm)
{
    // Given out of order, so that a.txt coming first below proves the sorting.
    const std::vector<ManifestEntry> entries {
        { "b/c.txt", 3, Sha256::hexOf("abc") },
        { "a.txt", 0, Sha256::hexOf("") },
    };
    const std::string text = manifestText(entries);
    EXPECT_NE(text.find("# size 0\ne3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  a.txt\n# size 3\nba78"), std::string::npos)
        << text;
    const std::vector<ManifestEntry> read = parseManifest(text);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].path, "a.txt");
    EXPECT_EQ(read[1].path, "b/c.txt");
    EXPECT_EQ(read[1].size, 3u);
    // Sorting moved b/c.txt from index 0 to 1, hence the crossed indexes.
    EXPECT_EQ(read[1].sha256, entries[0].sha256);
}

TEST(MediumManifest, DamagedLinesAndPathsOutsideTheMediumAreRefused)
{
    const std::string hash = Sha256::hexOf("");
    struct Row {
        std::string text;
        const char* error;
    };
    const Row rows[] = {
        { hash + "  a.txt\n", "damaged at line 1" }, // no size
        { "# size 1\n" + hash + " a.txt\n", "damaged at line 2" },
        { "# size x\n", "damaged at line 1" },
        { "# size 1\n" + hash.substr(1) + "  a.txt\n", "damaged at line 2" },
        { "# size 1\n" + hash + "  ../etc/passwd\n", "damaged at line 2" },
        { "# size 1\n" + hash + "  /etc/passwd\n", "damaged at line 2" },
        { "# size 1\n" + hash + "  a//b\n", "damaged at line 2" },
        { "# size 1\n" + hash + "  a\\b\n", "damaged at line 2" },
        { "\n# comment\n# size 1\n" + hash + "  ok\ngarbage\n", "damaged at line 5" },
    };
    for (const Row& row : rows) {
        try {
            parseManifest(row.text);
            ADD_FAILURE() << "no error for " << row.text;
        } catch (const Exception& error) {
            EXPECT_NE(error.message().find(row.error), std::string::npos) << error.message();
        }
    }
    // A line break in a path would split its entry over two lines, so writing refuses it.
    EXPECT_THROW(manifestText({ { "a\nb", 0, hash } }), Exception);
    // CR LF line ends are accepted, and the CR does not become part of the path.
    EXPECT_EQ(parseManifest("# size 1\r\n" + hash + "  ok\r\n").at(0).path, "ok");
}

TEST(MediumManifest, ACheckNamesMissingChangedAndExtraFiles)
{
    test::TemporaryFolder medium;
    const fs::path root = medium.path();
    fs::create_directories(root / "sub");
    test::writeFile(root / "same.txt", "same");
    test::writeFile(root / "sub" / "changed.bin", "one byte differs");
    test::writeFile(root / "sub" / "longer.bin", "short");
    std::vector<ManifestEntry> entries;
    // Listed before the manifest exists, so the entries hold just the three files written above.
    for (const std::string& file : mediumFiles(root.string()))
        entries.push_back(digestOfFile(root.string(), file));
    entries.push_back({ "gone.txt", 4, Sha256::hexOf("gone") });
    test::writeFile(root / std::string(MediumManifestName), manifestText(entries));
    test::writeFile(root / std::string(MediumSignatureName), "not a file of the medium");

    // Still 16 bytes, so only the digest can tell the change; longer.bin also changes its size,
    // from 5 to 16.
    test::writeFile(root / "sub" / "changed.bin", "one byte differS");
    test::writeFile(root / "sub" / "longer.bin", "short and longer");
    test::writeFile(root / "sub" / "new.txt", "extra");

    uint64_t last = 0;
    uint64_t total = 0;
    const MediumCheck check = checkMediumAgainstItsManifest(root.string(), [&](uint64_t read, uint64_t all) {
        last = read;
        total = all;
        return true;
    });
    EXPECT_TRUE(check.finished);
    EXPECT_FALSE(check.whole());
    std::vector<std::string> described;
    for (const MediumProblem& problem : check.problems)
        described.push_back(describeProblem(problem));
    EXPECT_EQ(described, (std::vector<std::string> { "missing: gone.txt", "changed: sub/changed.bin", "changed: sub/longer.bin", "extra: sub/new.txt" }));
    // The total adds up the manifest's sizes, with 5 for longer.bin and 4 for the absent gone.txt:
    // 29 bytes.
    EXPECT_EQ(total, 4u + 16u + 5u + 4u);
    // The bytes read come from the disk: longer.bin counts its present 16 and gone.txt nothing, so
    // 36 ends up above the total of 29.
    EXPECT_EQ(last, 4u + 16u + 16u);

    // Stopped by its progress, the check is not whole and says so.
    const MediumCheck stopped = checkMediumAgainstItsManifest(root.string(), [](uint64_t, uint64_t) { return false; });
    EXPECT_FALSE(stopped.finished);
    EXPECT_FALSE(stopped.whole());
}

TEST(MediumManifest, AMediumWithoutAManifestOrWithADamagedOneIsNotWhole)
{
    test::TemporaryFolder medium;
    test::writeFile(medium.path() / "a.txt", "a");
    const MediumCheck none = checkMediumAgainstItsManifest(medium.path().string());
    // Without a manifest a.txt is not reported as extra; the missing manifest is the only problem.
    ASSERT_EQ(none.problems.size(), 1u);
    EXPECT_EQ(describeProblem(none.problems[0]), "missing: autorun.sha256");
    test::writeFile(medium.path() / "autorun.sha256", "nonsense\n");
    const MediumCheck damaged = checkMediumAgainstItsManifest(medium.path().string());
    ASSERT_EQ(damaged.problems.size(), 1u);
    EXPECT_EQ(describeProblem(damaged.problems[0]), "changed: autorun.sha256");
    // A whole medium.
    test::writeFile(medium.path() / "autorun.sha256", manifestText({ digestOfFile(medium.path().string(), "a.txt") }));
    EXPECT_TRUE(checkMediumAgainstItsManifest(medium.path().string()).whole());
}

}
