// autorun-pack --verify on media damaged on purpose, and the signature of the manifest with
// the right and the wrong key.
#include "support/BuiltPrograms.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

// Lays out a small medium or image with the real packer, changes it in a known way, and expects
// --verify to fail with a message naming just that change. Each test starts with a new folder
// holding the menu, two files to pack and, where signatures are tested, its own openssl keys.
// Signature failures are told apart from content failures: the files can match the manifest while
// the signature does not, and a signed medium can be checked without a key.
const std::string MenuText = "[main]\ncaption=Verify\nobj_count=1\n[obj_1]\ntype=picture\nname=p\nfile_name=pictures/logo.png\n";

// The folder is the run's current folder: menu1.ini is found in it by its bare name, and with
// --iso its files go on the disc.
test::Finished pack(const std::vector<std::string>& arguments, const fs::path& folder)
{
    return test::runProgram(test::builtProgram("autorun-pack"), arguments, folder, test::Output::Merged);
}

// The medium is built anew for every test, so the damage one test does cannot reach another.
class Verify : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(test::builtProgram("autorun-pack")) || !fs::exists(test::builtProgram("autorun-player")))
            GTEST_SKIP() << "autorun-pack or autorun-player is not built";
        test::writeFile(m_folder.path() / "menu1.ini", MenuText);
        fs::create_directories(medium() / "pictures");
        // The image test looks for the first words of this text in the raw bytes of the image, so
        // the two have to be changed together.
        test::writeFile(medium() / "pictures" / "logo.png", "not really a picture, but bytes to check");
        test::writeFile(medium() / "readme.txt", "read me");
    }

    fs::path medium() const { return m_folder.path() / "medium"; }

    // Can be called again on the same medium: the run then writes the manifest afresh, and without
    // a key removes an earlier signature. Extra options go before the menu.
    test::Finished layOut(std::vector<std::string> extra = {})
    {
        std::vector<std::string> arguments { "--media", medium().string() };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back("menu1.ini");
        return pack(arguments, m_folder.path());
    }

    // A key pair made as the manual says.
    fs::path makeKey(const std::string& name)
    {
        // Returns the private key. The public one lies beside it as NAME.pub.pem, a name the tests
        // put together themselves.
        const fs::path key = m_folder.path() / (name + ".pem");
        const fs::path pub = m_folder.path() / (name + ".pub.pem");
        // The second command reads the key the first one wrote. These are EXPECTs because a
        // function that returns a value cannot use ASSERT.
        EXPECT_EQ(test::runProgram("/usr/bin/openssl", { "genpkey", "-algorithm", "ed25519", "-out", key.string() }, m_folder.path()).exitCode, 0);
        EXPECT_EQ(test::runProgram("/usr/bin/openssl", { "pkey", "-in", key.string(), "-pubout", "-out", pub.string() }, m_folder.path()).exitCode, 0);
        return key;
    }

    TemporaryFolder m_folder;
};

TEST_F(Verify, AWholeMediumMatchesAndADamagedOneNamesEachFault)
{
    const test::Finished laidOut = layOut();
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.out;
    EXPECT_NE(laidOut.out.find("autorun.sha256 names"), std::string::npos) << laidOut.out;
    const test::Finished whole = pack({ "--verify", medium().string() }, m_folder.path());
    EXPECT_EQ(whole.exitCode, 0) << whole.out;
    EXPECT_NE(whole.out.find("matches its manifest"), std::string::npos) << whole.out;

    // One byte changed, one file gone, one file more.
    std::string library = test::readFile(medium() / ".autorun-lib" / "lib" / "libQt6Core.so.6");
    // An empty text has no middle byte to change.
    ASSERT_FALSE(library.empty());
    // Flipping the lowest bit is sure to change the byte, and the length stays the same, so only
    // the checksum can tell.
    library[library.size() / 2] ^= 1;
    test::writeFile(medium() / ".autorun-lib" / "lib" / "libQt6Core.so.6", library);
    fs::remove(medium() / "readme.txt");
    test::writeFile(medium() / "pictures" / "new.png", "extra");

    const test::Finished damaged = pack({ "--verify", medium().string() }, m_folder.path());
    EXPECT_EQ(damaged.exitCode, 1) << damaged.out;
    // The newline after each name makes sure that it ends there. The count of 3 shows that the
    // three changes are all that was reported.
    for (const char* line : { "changed: .autorun-lib/lib/libQt6Core.so.6\n", "missing: readme.txt\n", "extra: pictures/new.png\n",
             "does not match its manifest: 3 differences" })
        EXPECT_NE(damaged.out.find(line), std::string::npos) << line << " not in:\n" << damaged.out;
    // The untouched picture lies in the same folder as the extra file, and must not be named with
    // it.
    EXPECT_EQ(damaged.out.find("logo.png"), std::string::npos) << damaged.out;
}

TEST_F(Verify, ASignedManifestChecksWithItsKeyAndFailsWithAnother)
{
    // Has to come before makeKey(), which runs openssl and would fail instead of skipping.
    if (!fs::exists("/usr/bin/openssl"))
        GTEST_SKIP() << "openssl is not installed (scripts/setup installs it)";
    const fs::path author = makeKey("author");
    const fs::path stranger = makeKey("stranger");
    const test::Finished laidOut = layOut({ "--manifest-key", author.string() });
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.out;
    // An Ed25519 signature is 64 bytes, so the file holds the raw signature with nothing around
    // it.
    ASSERT_EQ(test::readFile(medium() / "autorun.sha256.sig").size(), 64u);

    struct Row {
        fs::path key; // empty: none given
        int status;
        const char* output;
    };
    // All rows check the same signed medium, so the key given is the only difference. Having no
    // key is no failure, just a note; a file that is not a key is a failure.
    const Row rows[] = {
        { m_folder.path() / "author.pub.pem", 0, "the signature is that of the key" },
        { author, 0, "the signature is that of the key" }, // the private key holds the public one
        { m_folder.path() / "stranger.pub.pem", 1, "bad signature: autorun.sha256.sig" },
        { {}, 0, "its signature is not checked (give --manifest-key)" },
        { m_folder.path() / "menu1.ini", 1, "is no Ed25519 key" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.string());
        std::vector<std::string> arguments { "--verify", medium().string() };
        // The empty path stands for leaving the option out altogether, not for an empty value.
        if (!row.key.empty())
            arguments.insert(arguments.end(), { "--manifest-key", row.key.string() });
        const test::Finished result = pack(arguments, m_folder.path());
        EXPECT_EQ(result.exitCode, row.status) << result.out;
        EXPECT_NE(result.out.find(row.output), std::string::npos) << result.out;
    }

    // A manifest changed after signing: the files still match it, the signature does not.
    std::string manifest = test::readFile(medium() / "autorun.sha256");
    // The added line is a comment and names no file, so the failure that follows can come only
    // from the signature over the manifest's bytes.
    manifest += "# a comment that changes nothing but the bytes\n";
    test::writeFile(medium() / "autorun.sha256", manifest);
    const test::Finished tampered = pack({ "--verify", medium().string(), "--manifest-key", (m_folder.path() / "author.pub.pem").string() }, m_folder.path());
    EXPECT_EQ(tampered.exitCode, 1) << tampered.out;
    EXPECT_NE(tampered.out.find("bad signature"), std::string::npos) << tampered.out;

    // Laid out again without a key, the old signature goes, and a key asked for finds none.
    ASSERT_EQ(layOut().exitCode, 0);
    EXPECT_FALSE(fs::exists(medium() / "autorun.sha256.sig"));
    // Asking for a key demands a signature: the same unsigned medium would pass without the
    // option, but here the missing signature is itself the failure.
    const test::Finished bare = pack({ "--verify", medium().string(), "--manifest-key", (m_folder.path() / "author.pub.pem").string() }, m_folder.path());
    EXPECT_EQ(bare.exitCode, 1) << bare.out;
    EXPECT_NE(bare.out.find("not signed: autorun.sha256 has no autorun.sha256.sig"), std::string::npos) << bare.out;
}

TEST_F(Verify, ADamagedImageNamesItsFaultAndASignedImageChecksItsKey)
{
    if (!fs::exists("/usr/bin/openssl"))
        GTEST_SKIP() << "openssl is not installed (scripts/setup installs it)";
    const fs::path author = makeKey("author");
    // Only the public key file this leaves in the folder is used, so the returned path is dropped.
    makeKey("stranger");
    const fs::path image = m_folder.path() / "disc.iso";
    // Run in the medium's folder so that its files become the disc's; the menu lies outside it and
    // is given by its full path.
    const test::Finished made = pack({ "--iso", image.string(), "--manifest-key", author.string(), (m_folder.path() / "menu1.ini").string() }, medium());
    ASSERT_EQ(made.exitCode, 0) << made.out;
    EXPECT_EQ(pack({ "--verify", image.string(), "--manifest-key", (m_folder.path() / "author.pub.pem").string() }, m_folder.path()).exitCode, 0);
    const test::Finished stranger = pack({ "--verify", image.string(), "--manifest-key", (m_folder.path() / "stranger.pub.pem").string() }, m_folder.path());
    EXPECT_EQ(stranger.exitCode, 1) << stranger.out;
    EXPECT_NE(stranger.out.find("bad signature"), std::string::npos) << stranger.out;

    // One byte of the picture changed in the image itself.
    std::string bytes = test::readFile(image);
    // An ISO image holds a file's bytes as they are, in one run, so the picture's text can be
    // found by a plain search.
    const size_t at = bytes.find("not really a picture");
    ASSERT_NE(at, std::string::npos);
    // One letter for another, n to N, keeps every offset in the image valid: it can still be read,
    // and only the picture's checksum is wrong.
    bytes[at] = 'N';
    test::writeFile(image, bytes);
    // No key is given this time, so the failure comes from the changed file and not from the
    // signature.
    const test::Finished damaged = pack({ "--verify", image.string() }, m_folder.path());
    EXPECT_EQ(damaged.exitCode, 1) << damaged.out;
    EXPECT_NE(damaged.out.find("changed: pictures/logo.png\n"), std::string::npos) << damaged.out;
}

}
}
