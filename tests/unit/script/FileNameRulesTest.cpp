/*
 * Checks which script lines mayNameFile accepts as a possible file name, so that the rest can run
 * as commands.
 */
#include "script/FileNameRules.h"

#include <gtest/gtest.h>

using namespace autorun;

namespace {

struct NameCase {
    const char* path;
    bool mayName;
};

const NameCase nameCases[] = {
    { "readme.txt", true },
    { "i=6", true },
    { "docs\\readme.txt", true },
    { "C:\\setup\\setup.exe", true },
    { "c:setup.exe", true },
    { "..\\up.txt", true },
    { "Имя файла.txt", true },
    { "a b (1).txt", true },
    { "", false },
    { "loop:", false },        // a label
    { "if (5<10000)", false }, // a condition
    { "if (a>b)", false },
    { "message(\"Hello\")", false },
    { "a|b", false },
    { "what?", false },
    { "*.txt", false },
    { "1:2", false },
    { "ab:c", false },
    { "line\rtwo", false },
    { "tab\there", false },
    { "docs\\", false }, // a folder
    { "docs/", false },
    { "\\\\?\\C:\\long\\path.txt", true },
    { "\\\\.\\device", true },
};

TEST(FileNameRules, OnlyPossibleNamesAreAskedAbout)
{
    for (const NameCase& c : nameCases)
        EXPECT_EQ(mayNameFile(c.path), c.mayName) << c.path;
}

}
