/*
 * Parses small menu texts with TVirtualIniFile and checks which section numbers
 * objectSectionNumbers returns: sorted ascending, no larger than the count, and without
 * duplicates.
 */
#include "ini/ObjectSections.h"
#include "ini/TVirtualIniFile.h"

#include <gtest/gtest.h>

#include <climits>

using namespace autorun;

TEST(ObjectSections, TheNumbersOfTheObjectSectionsWithinTheCountInOrder)
{
    struct Row {
        const char* menu;
        int32_t count;
        std::vector<int32_t> numbers;
    };
    // The fifth row holds only names that must not count: a leading zero, a sign, a blank, a
    // trailing letter, no digits, numbers past INT_MAX and a foreign prefix.
    const Row rows[] = {
        { "[main]\n[obj_3]\n[obj_1]\n", 5, { 1, 3 } },
        { "[main]\n[obj_1]\n[obj_3]\n", 2, { 1 } },
        { "[obj_2147483647]\n[obj_7]\n", INT_MAX, { 7, INT_MAX } },
        { "[OBJ_9]\n[Obj_4]\n[obj_9]\n", 100, { 4, 9 } }, // found whatever their case, once
        { "[obj_07]\n[obj_+8]\n[obj_-1]\n[obj_ 6]\n[obj_5x]\n[obj_]\n[obj_99999999999]\n[obj_2147483648]\n[xobj_4]\n", INT_MAX, {} },
        { "[obj_1]\n", 0, {} },
        { "[obj_1]\n", -5, {} },
        { "", INT_MAX, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menu);
        TVirtualIniFile menu;
        menu.LoadFromText(row.menu);
        EXPECT_EQ(objectSectionNumbers(menu, row.count), row.numbers);
    }
}
