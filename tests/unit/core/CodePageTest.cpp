/*
 * Checks letter folding and UTF-8 conversion under the menu's code pages. A test first selects a
 * page through the fixture; the conversion and folding functions take no page argument and follow
 * that shared setting, even those with 1251 in their names. TearDown puts 1251 back, so a test's
 * choice does not leak into the next.
 */
#include "core/CodePages.h"
#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace autorun {
namespace {

// Sets a page for one test and Windows-1251 again after it.
class CodePageTest : public testing::Test {
protected:
    void use(int number)
    {
        // A failed ASSERT leaves only use(), before the null page is dereferenced; the calling
        // test goes on with the page set before.
        ASSERT_NE(ansiCodePage(number), nullptr) << number;
        setMenuCodePage(*ansiCodePage(number));
    }
    void TearDown() override { setMenuCodePage(*ansiCodePage(1251)); }
};

TEST_F(CodePageTest, EachPageFoldsItsOwnLetters)
{
    struct Row {
        int page;
        std::string small; // UTF-8
        std::string capital;
    };
    const std::vector<Row> rows {
        { 1251, "привет, ёжик", "ПРИВЕТ, ЁЖИК" },
        { 1250, "łódź żółć ščř", "ŁÓDŹ ŻÓŁĆ ŠČŘ" },
        { 1252, "größe café œuvre ÿ", "GRÖßE CAFÉ ŒUVRE Ÿ" },
        { 1253, "αβγ ωμέγα", "ΑΒΓ ΩΜΈΓΑ" },
        // Turkish dotless and dotted i are letters of their own: i and I stay one pair.
        { 1254, "ğüşöç i ı", "ĞÜŞÖÇ I ı" },
        { 1257, "ąčęėįšųūž", "ĄČĘĖĮŠŲŪŽ" },
        { 866, "привет, ёжик", "ПРИВЕТ, ЁЖИК" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        use(row.page);
        const std::optional<std::string> small = utf8ToCp1251(row.small);
        const std::optional<std::string> capital = utf8ToCp1251(row.capital);
        ASSERT_TRUE(small && capital);
        EXPECT_EQ(upperAnsi(*small), *capital);
        EXPECT_EQ(lowerAnsi(*capital), lowerAnsi(*small));
        EXPECT_TRUE(equalsIgnoreCaseAnsi(*small, *capital));
        EXPECT_EQ(cp1251ToUtf8(*small), row.small);
        EXPECT_EQ(cp1251ToUtf8(*capital), row.capital);
    }
}

TEST_F(CodePageTest, EveryByteOfEveryPageGoesToItsCharacterAndBack)
{
    for (const uint16_t number : ansiCodePageNumbers()) {
        SCOPED_TRACE(number);
        use(number);
        for (int byte = 0; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            // U+FFFD, the replacement character, marks a byte that has no character in this page,
            // so there is nothing to convert back.
            if (unicodeOf1251(static_cast<unsigned char>(byte)) == 0xFFFD)
                continue;
            EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(one)), one) << byte;
            // Folding never leaves the page's letters nor changes a byte's case twice.
            EXPECT_EQ(upperAnsi(upperAnsi(one)), upperAnsi(one)) << byte;
            EXPECT_TRUE(equalsIgnoreCaseAnsi(lowerAnsi(one), upperAnsi(one))) << byte;
        }
    }
}

TEST_F(CodePageTest, ACharacterOutsideThePageIsNotWritten)
{
    use(1252);
    EXPECT_FALSE(utf8ToCp1251("Привет"));
    use(1250);
    // 1250 has é but no à: one letter outside the page refuses the whole text, while the next
    // line's text passes.
    EXPECT_FALSE(utf8ToCp1251("café à"));
    EXPECT_TRUE(utf8ToCp1251("café"));
    // 1200 and 65001, Windows' numbers for UTF-16 and UTF-8, are not single-byte pages.
    EXPECT_EQ(ansiCodePage(1200), nullptr);
    EXPECT_EQ(ansiCodePage(65001), nullptr);
    EXPECT_EQ(ansiCodePageNumbers().front(), 1251);
}

}
}
