#include "win32/WideText.h"

#include <gtest/gtest.h>

namespace autorun::win32 {
namespace {

TEST(WideText, MenuTextIsWindows1251WhateverTheSystemCodePage)
{
    struct Row {
        std::string menu;
        std::wstring wide;
    };
    const Row rows[] = {
        { "Setup", L"Setup" },
        { "\xCC\xE5\xED\xFE", L"\u041C\u0435\u043D\u044E" }, // the Cyrillic word for menu
        { "\xB8\xA8", L"\u0451\u0401" }, // yo, small and capital, outside the alphabet's run
        { "\x88 \x93q\x94 \xB9", L"\u20AC \u201Cq\u201D \u2116" }, // euro, quotes, numero
        { "", L"" },
        { std::string("a\0b", 3), std::wstring(L"a\0b", 3) }, // the length decides, not a zero
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menu);
        EXPECT_EQ(wideFromMenuText(row.menu), row.wide);
        EXPECT_EQ(menuTextFromWide(row.wide), row.menu);
    }
    EXPECT_EQ(menuTextFromWide(L"\u4E2D"), "?"); // a character that Windows-1251 lacks
}

TEST(WideText, NativePathsAreUtf8)
{
    const std::string native = "C:\\\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E\\\xE4\xB8\xAD.txt";
    const std::wstring wide = L"C:\\\u041C\u0435\u043D\u044E\\\u4E2D.txt";
    EXPECT_EQ(wideFromNative(native), wide);
    EXPECT_EQ(nativeFromWide(wide), native);
}

}
}
