// A signed Windows program ends with its certificate table; a package packed before the
// signing lies before the table and the zeros that align it.
#include "PackageBytes.h"
#include "PackagedEntries.h"
#include "support/Files.h"

#include "package/CertificateTable.h"
#include "package/ContainerLength.h"
#include "package/PackageFormat.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

using test::le32;

enum class Layout {
    Pe32,
    Pe32Plus,
};

constexpr size_t PeStart = 0x40;
constexpr size_t OptionalStart = PeStart + 24;

size_t securityEntryOffset(Layout layout)
{
    return OptionalStart + (layout == Layout::Pe32Plus ? 112 : 96) + 4 * 8;
}

// The headers of a Windows program, spelt out field by field, and some code after them.
std::string programHead(Layout layout)
{
    std::string bytes(0x200, '\0');
    bytes.replace(0, 2, "MZ");
    bytes.replace(0x3C, 4, le32(PeStart));
    bytes.replace(PeStart, 4, std::string("PE\0\0", 4));
    const bool plus = layout == Layout::Pe32Plus;
    bytes.replace(PeStart + 4 + 16, 2, std::string(plus ? "\xF0\x00" : "\xE0\x00", 2)); // SizeOfOptionalHeader
    bytes.replace(OptionalStart, 2, std::string(plus ? "\x0B\x02" : "\x0B\x01", 2));
    bytes.replace(OptionalStart + (plus ? 108 : 92), 4, le32(16)); // NumberOfRvaAndSizes
    bytes += "program code";
    return bytes;
}

// `program` signed as the signing tools do: zeros to a multiple of 8, then the table, which
// the security directory names.
std::string signedProgram(std::string program, Layout layout, const std::string& table = std::string(24, '\xC5'))
{
    program.resize((program.size() + 7) / 8 * 8, '\0');
    program.replace(securityEntryOffset(layout), 8, le32(static_cast<uint32_t>(program.size())) + le32(static_cast<uint32_t>(table.size())));
    return program + table;
}

const std::string Menus = test::container({ { "menu1", "[main]\r\ncaption=Signed\r\n" } });

TEST(CertificateTable, APackageBeforeTheSignatureIsFound)
{
    struct Row {
        const char* title;
        std::string file;
        std::optional<std::string> package;
    };
    std::vector<Row> rows;
    for (const Layout layout : { Layout::Pe32, Layout::Pe32Plus }) {
        for (size_t extra = 0; extra < 8; ++extra) {
            // Each length of the program gives another number of aligning zeros.
            const std::string packed = test::executableWith(programHead(layout) + std::string(extra, 'c'), Menus);
            rows.push_back({ "signed after packing", signedProgram(packed, layout), Menus });
        }
        rows.push_back({ "a package appended after the signature stays at the end",
            test::executableWith(signedProgram(programHead(layout), layout), Menus), Menus });
        rows.push_back({ "signed, with no package", signedProgram(programHead(layout), layout), std::nullopt });
    }
    // A package whose data ends in zeros: the zeros are the package's, the trailer is last.
    const std::string zeros = test::container({ { "menu1", std::string("[main]\0\0\0", 9) } });
    rows.push_back({ "data ending in zeros", signedProgram(test::executableWith(programHead(Layout::Pe32Plus), zeros), Layout::Pe32Plus), zeros });
    // A security directory that names bytes the file does not end with is no signature.
    std::string unsignedEntry = test::executableWith(programHead(Layout::Pe32Plus), Menus);
    unsignedEntry.replace(securityEntryOffset(Layout::Pe32Plus), 8, le32(0x100) + le32(8));
    rows.push_back({ "a table that is not at the end", unsignedEntry, Menus });

    test::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const std::string path = folder.file("autorun.exe");
        test::writeFile(path, row.file);
        std::string package = "untouched";
        EXPECT_EQ(ExtractPackage(path, package), row.package.has_value());
        EXPECT_EQ(package, row.package.value_or("untouched"));
        EXPECT_EQ(carriesMenuPackage(path), row.package.has_value());
        if (row.package == Menus) {
            EXPECT_EQ(test::packagedEntries(path), (std::vector<test::PackagedEntry> { { "menu1", "[main]\r\ncaption=Signed\r\n" } }));
        }
    }
}

TEST(CertificateTable, TheTableIsReadFromTheSecurityDirectory)
{
    const std::string program = programHead(Layout::Pe32Plus) + "1234";
    const std::string file = signedProgram(program, Layout::Pe32Plus, std::string(16, 'T'));
    const auto table = certificateTableOf(std::string_view(file).substr(0, ProgramHeadSize), file.size());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->directoryOffset, securityEntryOffset(Layout::Pe32Plus));
    EXPECT_EQ(table->start, file.size() - 16);
    EXPECT_EQ(table->size, 16u);

    struct Row {
        const char* title;
        std::string head;
    };
    const Row noTable[] = {
        { "an ELF program", "\x7F" "ELF" + file.substr(4) },
        { "no PE signature", file.substr(0, PeStart) + "NE\0\0" + file.substr(PeStart + 4) },
        { "an unsigned program", program },
        { "a head cut inside the headers", file.substr(0, OptionalStart + 40) },
        { "a PE offset beyond the head", file.substr(0, 0x3C) + le32(0xFFFFFFF0u) + file.substr(0x40) },
    };
    for (const Row& row : noTable) {
        SCOPED_TRACE(row.title);
        EXPECT_FALSE(certificateTableOf(std::string_view(row.head).substr(0, ProgramHeadSize), file.size()));
    }
}

// The packer puts new menus on a signed player: the old package and the signature go, the
// security directory is cleared, so the copy is an unsigned program again.
TEST(CertificateTable, TheUnsignedPlayerOfASignedCopy)
{
    for (const Layout layout : { Layout::Pe32, Layout::Pe32Plus }) {
        const std::string player = programHead(layout) + "abc";
        EXPECT_EQ(unsignedPlayerOf(signedProgram(test::executableWith(player, Menus), layout)), player);
        // A signed player without a package keeps its aligning zeros, which are no package.
        EXPECT_EQ(unsignedPlayerOf(signedProgram(player, layout)), player + std::string(8 - player.size() % 8, '\0'));
        EXPECT_EQ(unsignedPlayerOf(test::executableWith(player, Menus)), player);
        EXPECT_EQ(withoutPackage(signedProgram(test::executableWith(player, Menus), layout)).size(), player.size());
    }
}

}
}
