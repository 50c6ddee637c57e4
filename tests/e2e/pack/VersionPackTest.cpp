// What Explorer shows of a packed autorun.exe: the author's product in its version
// resource; and how Windows starts it: its manifest.
#include "PackRunner.h"
#include "VersionReader.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// The tests read the version resource back from the file's bytes with versionInfoOf, so they need
// neither Windows nor a signing tool, only the player built by mingw-w64.
class VersionPack : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    const std::string windowsPlayer = (test::buildBin() / "autorun.exe").string();

    void SetUp() override
    {
        if (!fs::exists(windowsPlayer))
            GTEST_SKIP() << "no autorun.exe beside autorun-pack: mingw-w64 is not installed";
        // This text is 25 bytes long, a number that the packing test below repeats in the file
        // size and in the listing; change them together.
        test::writeFile(folder.file("menu1.ini"), "[main]\r\ncaption=Product\r\n");
    }
    test::Finished pack(const std::vector<std::string>& arguments)
    {
        return test::runProgram(test::packProgram(), arguments, folder.path());
    }
};

TEST_F(VersionPack, ThePlayerSaysWhatItIs)
{
    const auto info = test::versionInfoOf(readFile(windowsPlayer));
    // versionInfoOf may come back empty, and reading through info would then be undefined. A key
    // that is absent makes at() throw, which googletest reports as a failure of the test.
    ASSERT_TRUE(info);
    // The room the packer writes into is spaces after each text.
    EXPECT_TRUE(info->texts.at("ProductName").starts_with("Autorun menu ")) << info->texts.at("ProductName");
    EXPECT_EQ(info->texts.at("OriginalFilename"), "autorun.exe");
    EXPECT_EQ(info->texts.at("FileVersion"), "1.0.0.0");
}

TEST_F(VersionPack, TheAuthorsProductIsWrittenIntoThePackedCopy)
{
    // The file tries what an editor may leave in it: a byte order mark, a comment, CRLF line ends
    // and an empty line. If the mark were not skipped, the first line would not begin with # and
    // would not be a KEY=VALUE line either.
    test::writeFile(folder.file("version.txt"),
        "\xEF\xBB\xBF# the properties of our disc\r\nProductName=Atlas of Birds\r\nProductVersion=3.2.1.7\r\n"
        "CompanyName=Ornithology Press\r\nLegalCopyright=(c) 2026 Ornithology Press\r\n\r\nFileDescription=Atlas of Birds, setup\r\n");
    struct Row {
        const char* title;
        std::vector<std::string> options;
        std::map<std::string, std::string> texts; // expected, the others as the player's
        std::pair<uint32_t, uint32_t> productVersion;
    };
    const Row rows[] = {
        { "the three options", { "--product", "Atlas of Birds", "--product-version", "2.5", "--company", "Ornithology Press" },
            { { "ProductName", "Atlas of Birds" }, { "FileDescription", "Atlas of Birds" }, { "ProductVersion", "2.5" },
                { "CompanyName", "Ornithology Press" }, { "LegalCopyright", "autorun-menu developers" } },
            { 0x00020005, 0 } },
        { "a product version that is no number", { "--product-version", "2026 edition" },
            { { "ProductName", "Autorun menu" }, { "ProductVersion", "2026 edition" }, { "CompanyName", "autorun-menu" } },
            { 0x00010000, 0 } },
        { "a file", { "--version-info", "version.txt" },
            { { "ProductName", "Atlas of Birds" }, { "FileDescription", "Atlas of Birds, setup" }, { "ProductVersion", "3.2.1.7" },
                { "CompanyName", "Ornithology Press" }, { "LegalCopyright", "(c) 2026 Ornithology Press" } },
            { 0x00030002, 0x00010007 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        std::vector<std::string> arguments = { "-o", "packed.exe", "--windows" };
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back("menu1.ini");
        const auto packed = pack(arguments);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        const std::string bytes = readFile(folder.file("packed.exe"));
        const auto info = test::versionInfoOf(bytes);
        ASSERT_TRUE(info);
        // Only the keys that a row lists are compared, so a text has to be named in the row to be
        // checked.
        for (const auto& [key, value] : row.texts)
            EXPECT_EQ(info->texts.at(key), value) << key;
        EXPECT_EQ(info->texts.at("OriginalFilename"), "autorun.exe");
        EXPECT_EQ(std::pair(info->productVersionMs, info->productVersionLs), row.productVersion);
        // The player is as long as before, and the menus follow it.
        EXPECT_EQ(bytes.size(), readFile(windowsPlayer).size() + 4 + 136 + 25 + 4);
        const auto listed = pack({ "--list", "packed.exe" });
        EXPECT_EQ(listed.out, "0\tmenu1\t25\n") << listed.err;
    }
}

TEST_F(VersionPack, TextsThatDoNotFitAreRefused)
{
    test::writeFile(folder.file("unknown.txt"), "ProductName=Atlas\r\nComments=birds\r\n");
    test::writeFile(folder.file("broken.txt"), "ProductName=Atlas\r\njust words\r\n");
    struct Row {
        std::vector<std::string> options;
        const char* message;
    };
    // The two files that exist start with a good line, so one bad line refuses the whole file.
    // Lines are counted from 1, which makes the bad line of broken.txt number 2. For the missing
    // file, the message need only contain its name.
    const Row rows[] = {
        { { "--product", std::string(1000, 'P') }, "more than the" },
        { { "--version-info", "unknown.txt" }, "has no key Comments" },
        { { "--version-info", "broken.txt" }, "broken.txt:2: a line of KEY=VALUE" },
        { { "--version-info", "missing.txt" }, "missing.txt" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        std::vector<std::string> arguments = { "-o", "packed.exe", "--windows" };
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back("menu1.ini");
        const auto packed = pack(arguments);
        // These are failures of content, not of the combination of options, and end with 1 instead
        // of 2.
        EXPECT_EQ(packed.exitCode, 1);
        EXPECT_NE(packed.err.find(row.message), std::string::npos) << packed.err;
        EXPECT_FALSE(fs::exists(folder.file("packed.exe")));
    }
}

TEST_F(VersionPack, TheManifestStartsThePlayerAsItsUserOnEveryWindows)
{
    const std::string bytes = readFile(windowsPlayer);
    const size_t start = bytes.find("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\"");
    // If start was not found, this search begins at npos and finds nothing either, so both asserts
    // can wait until after it. They must stand before substr, which throws on a start beyond the
    // end.
    const size_t end = bytes.find("</assembly>", start);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string manifest = bytes.substr(start, end - start);
    for (const char* part : {
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // 10 and 11
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
         }) {
        // The search is literal, so the order of attributes and the spacing count. It stays inside
        // the manifest's text, where a match elsewhere in the program cannot help.
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }

    // It is the program's manifest: resource type 24, number 1, as objdump lists it.
    const char* objdump = "/usr/bin/x86_64-w64-mingw32-objdump";
    // The checks of the manifest's text have already run by now, so without objdump only the look
    // at the resource table is left out.
    if (!fs::exists(objdump))
        GTEST_SKIP() << "no objdump of mingw-w64";
    const auto listed = test::runProgram(objdump, { "-p", windowsPlayer }, folder.path());
    ASSERT_EQ(listed.exitCode, 0);
    const size_t table = listed.out.find("The .rsrc Resource Directory section");
    ASSERT_NE(table, std::string::npos);
    const size_t type = listed.out.find("Entry: ID: 0x000018", table); // RT_MANIFEST
    ASSERT_NE(type, std::string::npos) << listed.out.substr(table);
    // Searching from type, and not from table, skips an entry numbered 1 that is listed before the
    // manifest's type.
    EXPECT_NE(listed.out.find("Entry: ID: 0x000001", type), std::string::npos);
    // Type 16 is 0x10 in the listing. Numbered types are sorted upwards in a resource directory,
    // so it stands before 0x18 and the search has to start again from table.
    EXPECT_NE(listed.out.find("Entry: ID: 0x000010", table), std::string::npos) << "RT_VERSION";
}

}
}
