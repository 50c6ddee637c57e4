// A packed autorun.exe signed with Authenticode: signed by autorun-pack --sign or by the
// author afterwards, it keeps its menus, and the signature verifies.
#include "PackRunner.h"
#include "TestCertificate.h"

#include "package/CertificateTable.h"
#include "package/ContainerLength.h"
#include "package/ExtractPackage.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// The text is 29 bytes long with its two CRLF line ends, and --list prints that length. The tests
// take it from size(), so a new caption needs no number changed, but
// AnAlteredSignedPlayerFailsToVerify searches the packed file for the words of the caption.
const std::string MenuText = "[main]\r\ncaption=Signed menu\r\n";
const std::string OtherText = "[main]\r\ncaption=Other\r\n";

// Googletest builds a new fixture object for each test, so a test gets its own certificate, key
// and menu files and depends on no other test's output. File names in the arguments are relative
// to the folder, which run() hands to the program it starts.
class SignedPack : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    const std::string windowsPlayer = (test::buildBin() / "autorun.exe").string();
    test::TestCertificate certificate;

    // A skip or a failed ASSERT returns from here at once, and googletest then leaves out the
    // test's body. The bodies can therefore count on the player, both tools and a certificate
    // being there.
    void SetUp() override
    {
        if (!fs::exists(windowsPlayer))
            GTEST_SKIP() << "no autorun.exe beside autorun-pack: mingw-w64 is not installed";
        if (!fs::exists("/usr/bin/osslsigncode") || !fs::exists("/usr/bin/openssl"))
            GTEST_SKIP() << "osslsigncode and openssl are installed by scripts/setup";
        certificate = test::makeTestCertificate(folder.path(), "signer");
        // makeTestCertificate tells of a failed openssl run by empty paths alone. Without this
        // stop, an empty path would go on to --sign and -CAfile, and the test would fail far from
        // the cause.
        ASSERT_FALSE(certificate.certificate.empty());
        test::writeFile(folder.file("menu1.ini"), MenuText);
        test::writeFile(folder.file("other.ini"), OtherText);
    }
    test::Finished run(const std::string& program, const std::vector<std::string>& arguments)
    {
        return test::runProgram(program, arguments, folder.path());
    }
    test::Finished pack(const std::vector<std::string>& arguments) { return run(test::packProgram(), arguments); }
    // osslsigncode's verdict, with the test's certificate as the one trusted root.
    test::Finished verify(const std::string& file)
    {
        return run("/usr/bin/osslsigncode", { "verify", "-CAfile", certificate.certificate, "-in", file });
    }
    bool isSigned(const std::string& file)
    {
        const std::string bytes = readFile(folder.file(file));
        // Only the head of the file and its full length are handed over; substr shortens the view
        // for a file smaller than ProgramHeadSize. The view points into bytes, which has to live
        // until the call is done. A table found here means that a signature is present, while
        // verify() tells whether it holds.
        return certificateTableOf(std::string_view(bytes).substr(0, ProgramHeadSize), bytes.size()).has_value();
    }
    // What the player reads, what --list and --extract read.
    void expectMenus(const std::string& file, const std::string& menu)
    {
        std::string package;
        EXPECT_TRUE(ExtractPackage(folder.file(file), package));
        EXPECT_TRUE(carriesMenuPackage(folder.file(file)));
        const auto listed = pack({ "--list", file });
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        // The whole output is compared, so a leftover second menu fails as well. For MenuText the
        // one line expected is 0, menu1 and 29, parted by tabs.
        EXPECT_EQ(listed.out, "0\tmenu1\t" + std::to_string(menu.size()) + "\n");
        // Some tests call this helper more than once in the same folder. Without the removal, a
        // menu1.ini extracted by an earlier call could satisfy the comparison below although this
        // extraction wrote nothing.
        fs::remove_all(folder.file("extracted"));
        const auto extracted = pack({ "--extract", file, "extracted" });
        EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
        EXPECT_EQ(readFile(folder.file("extracted/menu1.ini")), menu);
    }
};

TEST_F(SignedPack, SignKeepsTheMenusAndVerifies)
{
    struct Row {
        const char* title;
        std::vector<std::string> options;
    };
    const Row rows[] = {
        { "packing", { "-o", "signed.exe", "--windows" } },
        { "a Windows medium", { "--media", "medium", "--windows" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        std::vector<std::string> arguments = row.options;
        // The menu file comes last, after the row's own options, so both rows sign the same menu
        // with the same key and differ only in where the player is written.
        arguments.insert(arguments.end(), { "--sign", certificate.certificate, "--key", certificate.key, "menu1.ini" });
        const auto packed = pack(arguments);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        // With -o the output has the name given; with --media the player lies inside the medium's
        // folder as autorun.exe.
        const std::string file = row.options[0] == "-o" ? "signed.exe" : "medium/autorun.exe";
        // A fatal failure here ends the whole test, later rows included, since ASSERT returns from
        // the function.
        ASSERT_TRUE(isSigned(file));
        const auto verified = verify(folder.file(file));
        EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
        EXPECT_NE(verified.out.find("Signature verification: ok"), std::string::npos) << verified.out;
        expectMenus(file, MenuText);
    }
}

// The signed file has to be packed without error first, as otherwise a failed verification would
// prove nothing about the altered letter.
TEST_F(SignedPack, AnAlteredSignedPlayerFailsToVerify)
{
    ASSERT_EQ(pack({ "-o", "signed.exe", "--windows", "--sign", certificate.certificate, "--key", certificate.key, "menu1.ini" }).exitCode, 0);
    std::string bytes = readFile(folder.file("signed.exe"));
    // A letter of the menu's caption: the signature covers the menus too.
    const size_t caption = bytes.rfind("Signed menu");
    ASSERT_NE(caption, std::string::npos);
    // One letter is replaced by another, S by Z, so the file's length and all its offsets stay as
    // they were and only the signed content differs.
    bytes[caption] = 'Z';
    test::writeFile(folder.file("altered.exe"), bytes);
    const auto verified = verify(folder.file("altered.exe"));
    EXPECT_NE(verified.exitCode, 0) << verified.out;
    EXPECT_EQ(verified.out.find("Signature verification: ok"), std::string::npos) << verified.out;
}

// An author who signs the packed copy with a tool of their own, and then packs new menus
// onto that signed copy.
TEST_F(SignedPack, ASignedCopyIsReadAndPackedAgain)
{
    // The form NAME=FILE sets the menu's name, while a bare other.ini is listed as other. The
    // numbers 0 and 1 in the listing below follow the order of these arguments.
    ASSERT_EQ(pack({ "-o", "packed.exe", "--windows", "other.ini", "menu1=menu1.ini" }).exitCode, 0);
    const auto signedByAuthor = run("/usr/bin/osslsigncode",
        { "sign", "-certs", certificate.certificate, "-key", certificate.key, "-in", "packed.exe", "-out", "author.exe" });
    ASSERT_EQ(signedByAuthor.exitCode, 0) << signedByAuthor.out << signedByAuthor.err;
    // This shows that the signature is valid before the packer touches the copy, so the later
    // checks start from a properly signed player.
    ASSERT_EQ(verify(folder.file("author.exe")).exitCode, 0);
    const auto listed = pack({ "--list", "author.exe" });
    EXPECT_EQ(listed.out, "0\tother\t" + std::to_string(OtherText.size()) + "\n1\tmenu1\t" + std::to_string(MenuText.size()) + "\n");

    // Packed again without --sign: the old menus and the signature go, with a warning.
    const auto repacked = pack({ "-o", "repacked.exe", "--player", "author.exe", "menu1.ini" });
    ASSERT_EQ(repacked.exitCode, 0) << repacked.err;
    EXPECT_NE(repacked.err.find("the player was signed; its signature is removed"), std::string::npos) << repacked.err;
    EXPECT_FALSE(isSigned("repacked.exe"));
    // Since expectMenus wants a listing of menu1 alone, this also proves that other, packed into
    // author.exe, is gone.
    expectMenus("repacked.exe", MenuText);
    // The same bytes as packing onto the unsigned player, but for the checksum that the
    // signing tool set.
    ASSERT_EQ(pack({ "-o", "plain.exe", "--windows", "menu1.ini" }).exitCode, 0);
    const std::string plain = readFile(folder.file("plain.exe"));
    std::string repackedBytes = readFile(folder.file("repacked.exe"));
    // Equal lengths show that no bytes of the old menus or the signature stay behind. They also
    // let the offset read from one file be used in the other.
    ASSERT_EQ(repackedBytes.size(), plain.size());
    // The PE header's offset is stored little-endian at 0x3C; its two low bytes are read, which is
    // enough below 64 KiB. The casts to uint8_t keep a byte of 0x80 or more from turning negative
    // and spoiling the sum.
    const uint32_t pe = uint8_t(plain[0x3C]) | uint8_t(plain[0x3D]) << 8;
    // The checksum lies 64 bytes into the optional header, which itself begins 24 bytes after the
    // PE offset: 4 for the signature and 20 for the file header. Copying those 4 bytes leaves
    // every other difference visible.
    repackedBytes.replace(pe + 24 + 64, 4, plain.substr(pe + 24 + 64, 4));
    // Compared inside EXPECT_TRUE, a mismatch does not print two whole executables, as EXPECT_EQ
    // would.
    EXPECT_TRUE(repackedBytes == plain);

    // Packed again with --sign: one signature, over the new menus.
    const auto resigned = pack({ "-o", "resigned.exe", "--windows", "--player", "author.exe", "--sign", certificate.certificate, "--key", certificate.key, "menu1.ini" });
    ASSERT_EQ(resigned.exitCode, 0) << resigned.err;
    EXPECT_EQ(resigned.err.find("sign the packed copy with --sign"), std::string::npos) << resigned.err;
    EXPECT_EQ(verify(folder.file("resigned.exe")).exitCode, 0);
    expectMenus("resigned.exe", MenuText);
}

TEST_F(SignedPack, AKeyWithAPassphraseReadsItFromAFile)
{
    // The name locked gives this pair its own files beside those of signer, so the fixture's
    // certificate is not overwritten.
    const auto locked = test::makeTestCertificate(folder.path(), "locked", "pass phrase 1");
    ASSERT_FALSE(locked.certificate.empty());
    // The file ends in a newline that the passphrase itself does not have, so signing succeeds
    // only if the line end is not taken as part of it.
    test::writeFile(folder.file("passphrase"), "pass phrase 1\n");
    const auto packed = pack({ "-o", "signed.exe", "--windows", "--sign", locked.certificate, "--key", locked.key,
        "--password-file", "passphrase", "menu1.ini" });
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // The helper verify() trusts the fixture's certificate, which did not sign this file, so the
    // locked one is named here directly.
    EXPECT_EQ(run("/usr/bin/osslsigncode", { "verify", "-CAfile", locked.certificate, "-in", "signed.exe" }).exitCode, 0);

    // A wrong passphrase fails, and leaves no output behind.
    test::writeFile(folder.file("wrong"), "another\n");
    const auto wrong = pack({ "-o", "wrong.exe", "--windows", "--sign", locked.certificate, "--key", locked.key,
        "--password-file", "wrong", "menu1.ini" });
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(fs::exists(folder.file("wrong.exe")));
}

// No time-stamping server is reachable from the tests: the one at a closed local port shows
// that the URL reaches osslsigncode, whose failure fails the run without an output.
TEST_F(SignedPack, TheTimestampServerIsAskedAndItsFailureFailsTheRun)
{
    const auto packed = pack({ "-o", "signed.exe", "--windows", "--sign", certificate.certificate, "--key", certificate.key,
        "--timestamp", "http://127.0.0.1:9/", "menu1.ini" });
    // Exit code 1 stands for a run that failed at its work; SigningOptionsNeedTheirPartners
    // expects 2 for options that do not fit together.
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_NE(packed.err.find("-ts http://127.0.0.1:9/"), std::string::npos) << packed.err;
    EXPECT_FALSE(fs::exists(folder.file("signed.exe")));
}

TEST_F(SignedPack, SigningOptionsNeedTheirPartners)
{
    struct Row {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The first row lacks --windows and the next two lack --sign. The --list and --check rows have
    // both but pack nothing, and the last gives the product twice over, as an option and as a
    // file. No test creates c.pem, k.pem or v.txt, so the message about the options has to come
    // without those files being there.
    const Row rows[] = {
        { { "-o", "out", "--sign", "c.pem", "menu1.ini" }, "--sign, --product, --product-version, --company and --version-info go with --windows" },
        { { "-o", "out", "--windows", "--key", "k.pem", "menu1.ini" }, "--key, --password-file and --timestamp go with --sign" },
        { { "-o", "out", "--windows", "--timestamp", "http://x/", "menu1.ini" }, "--key, --password-file and --timestamp go with --sign" },
        { { "--list", "out", "--windows", "--sign", "c.pem" }, "go with --windows, packing, --media or --iso" },
        { { "--check", "--windows", "--sign", "c.pem", "menu1.ini" }, "go with --windows, packing, --media or --iso" },
        { { "-o", "out", "--windows", "--product", "P", "--version-info", "v.txt", "menu1.ini" }, "it takes no --product" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const auto packed = pack(row.arguments);
        EXPECT_EQ(packed.exitCode, 2);
        EXPECT_NE(packed.err.find(row.message), std::string::npos) << packed.err;
        EXPECT_FALSE(fs::exists(folder.file("out")));
    }
}

}
}
