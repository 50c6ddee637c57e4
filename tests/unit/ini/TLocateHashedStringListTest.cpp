/*
 * Exercises a list of text lines that is searched by whole line or by the name before the first
 * equals sign. Both searches ignore case and return the index of the last match, or -1. The tests
 * interleave changes with lookups, because lookup tables built earlier must follow each add,
 * replacement, removal and clear. A line can also carry a child list, which the parent owns.
 */
#include "ini/TLocateHashedStringList.h"

#include <gtest/gtest.h>

#include <string>

using namespace autorun;

namespace {

// Lines are added in the order given, so an expected index is the position in the braces.
TLocateHashedStringList listOf(std::initializer_list<const char*> lines)
{
    TLocateHashedStringList list;
    for (const char* line : lines)
        list.add(line);
    return list;
}

}

TEST(TLocateHashedStringList, LookupsFoldCaseAndFindTheLastMatch)
{
    // "\xcc\xe5\xed\xfe" is a Cyrillic word in Windows-1251, "\xcc\xc5\xcd\xde" its capitals.
    const TLocateHashedStringList list = listOf({
        "alpha=1", "Beta", "ALPHA=2", "beta", "\xcc\xe5\xed\xfe=3", "=empty", "gamma", " alpha=4",
    });
    struct Case {
        const char* text;
        int line;
        int name;
    };
    const Case cases[] = {
        { "alpha", -1, 2 },
        { "Alpha", -1, 2 },
        { "BETA", 3, -1 },
        { "beta", 3, -1 },
        { "alpha=1", 0, -1 },
        { "ALPHA=1", 0, -1 },
        { "alpha=2", 2, -1 },
        { "\xcc\xc5\xcd\xde", -1, 4 },
        { "\xcc\xc5\xcd\xde=3", 4, -1 },
        { "", -1, 5 },
        { "=EMPTY", 5, -1 },
        // A bare line has no name, and nothing is trimmed.
        { "gamma", 6, -1 },
        { " alpha", -1, 7 },
        { "alpha ", -1, -1 },
        { "delta", -1, -1 },
        { "alph", -1, -1 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(list.IndexOf(row.text), row.line);
        EXPECT_EQ(list.IndexOfName(row.text), row.name);
    }
}

TEST(TLocateHashedStringList, NameAndValueSplitAtTheFirstEquals)
{
    const TLocateHashedStringList list = listOf({ "a=b=c", "bare", "=v", "k=" });
    EXPECT_EQ(list.name(0), "a");
    EXPECT_EQ(list.value(0), "b=c");
    // name and value are empty for a bare line, as the name is for "=v", so hasName is what
    // separates the two.
    EXPECT_FALSE(list.hasName(1));
    EXPECT_EQ(list.name(1), "");
    EXPECT_EQ(list.value(1), "");
    EXPECT_TRUE(list.hasName(2));
    EXPECT_EQ(list.name(2), "");
    EXPECT_EQ(list.value(2), "v");
    EXPECT_EQ(list.value(3), "");
}

TEST(TLocateHashedStringList, EveryChangeIsSeenByTheNextLookup)
{
    TLocateHashedStringList list = listOf({ "a=1", "b=2", "c=3" });
    // Looking up before the first change gives the list tables that could go stale.
    ASSERT_EQ(list.IndexOfName("b"), 1);
    ASSERT_EQ(list.IndexOf("c=3"), 2);

    list.add("B=4");
    EXPECT_EQ(list.IndexOfName("b"), 3);
    EXPECT_EQ(list.IndexOf("b=4"), 3);

    // Replacing "B=4" uncovers the older "b=2" at index 1, which it had shadowed.
    list.setLine(3, "d=5");
    EXPECT_EQ(list.IndexOfName("b"), 1);
    EXPECT_EQ(list.IndexOfName("d"), 3);
    EXPECT_EQ(list.IndexOf("B=4"), -1);

    // Later lines move down by one: "b=2" from 1 to 0 and "d=5" from 3 to 2.
    list.remove(0);
    EXPECT_EQ(list.IndexOfName("a"), -1);
    EXPECT_EQ(list.IndexOfName("b"), 0);
    EXPECT_EQ(list.IndexOfName("d"), 2);

    list.setLine(0, "no name");
    EXPECT_EQ(list.IndexOfName("b"), -1);
    EXPECT_EQ(list.IndexOf("NO NAME"), 0);

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.IndexOfName("d"), -1);
    EXPECT_EQ(list.IndexOf("c=3"), -1);
}

TEST(TLocateHashedStringList, AppendsAfterALookupKeepTheTablesExact)
{
    // Lookups between appends grow the built tables line by line; every line and every
    // shadowed duplicate must come out as a full rebuild would give it.
    TLocateHashedStringList list;
    // Searching the empty list first means that even the first append meets a list already
    // searched.
    EXPECT_EQ(list.IndexOfName("k0"), -1);
    EXPECT_EQ(list.IndexOf("k0=0"), -1);
    constexpr int lines = 5000;
    for (int i = 0; i < lines; ++i) {
        // Each of the 1000 names gets five lines; at i = 1000, "k0=1000" takes over from "k0=0".
        list.add("k" + std::to_string(i % 1000) + "=" + std::to_string(i));
        ASSERT_EQ(list.IndexOfName("K" + std::to_string(i % 1000)), i);
    }
    for (int i = 0; i < lines; ++i)
        ASSERT_EQ(list.IndexOf("k" + std::to_string(i % 1000) + "=" + std::to_string(i)), i);
    // The last thousand lines hold the winning entries, so k7 is found at 4007.
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(list.IndexOfName("k" + std::to_string(k)), lines - 1000 + k);
}

TEST(TLocateHashedStringList, OwnsAttachedListsUntilTheLineGoes)
{
    TLocateHashedStringList list;
    auto child = std::make_unique<TLocateHashedStringList>();
    child->add("x=1");
    // Kept only to compare addresses, as std::move hands the child over to the list.
    TLocateHashedStringList* raw = child.get();
    list.addObject("section", std::move(child));
    list.add("plain");
    EXPECT_EQ(list.object(0), raw);
    EXPECT_EQ(list.object(1), nullptr);
    EXPECT_EQ(list.object(0)->IndexOfName("X"), 0);
    list.remove(0);
    EXPECT_EQ(list.count(), 1);
    // The plain line has moved to index 0 and must not inherit the removed line's child.
    EXPECT_EQ(list.object(0), nullptr);
}
